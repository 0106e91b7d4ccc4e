/*
 * Sorts platform events by type and passes them to the director, its event dispatcher or the
 * application delegate. Touches go through a filter that follows a single pointer from press to
 * release and converts its position to design points. Going to the background ends a touch in
 * progress first, and the background flag keeps repeated reports from reaching the delegate again.
 */
#include "engine/platform/PlatformEventRouter.h"

#include "engine/io/SaveWriter.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

namespace pe {

using Type = PlatformEvent::Type;

bool PlatformEventRouter::route(const PlatformEvent& event)
{
    switch (event.type) {
    case Type::TouchBegan:
    case Type::TouchMoved:
    case Type::TouchEnded:
    case Type::TouchCancelled:
        routeTouch(event);
        return true;
    case Type::KeyPressed:
        // A key the engine has no code for is dropped but still counts as handled, since only Quit
        // returns false.
        if (event.keyCode != KeyCode::None)
            m_director.getEventDispatcher().dispatchKeyPressed(event.keyCode, event.modifiers);
        return true;
    case Type::KeyReleased:
        if (event.keyCode != KeyCode::None)
            m_director.getEventDispatcher().dispatchKeyReleased(event.keyCode, event.modifiers);
        return true;
    case Type::EnteredBackground:
        // The order matters: the touch is cancelled while the application is still in front, and
        // the saves are on disk before the delegate is told.
        if (!m_inBackground) {
            // The finger-up of a touch in progress will not come back to us.
            cancelActiveTouch();
            m_inBackground = true;
            // The system may end a program in the background without a word:
            // what was saved must be on disk before that.
            SaveWriter::getInstance().flush();
            m_delegate.applicationDidEnterBackground();
        }
        return true;
    case Type::EnteredForeground:
        if (m_inBackground) {
            m_inBackground = false;
            m_delegate.applicationWillEnterForeground();
        }
        return true;
    case Type::FrameResized:
        // A size without area is dropped, so the director keeps the last one it was given.
        if (event.width > 0 && event.height > 0)
            m_director.setFrameSize(Size(float(event.width), float(event.height)));
        return true;
    case Type::Quit:
        return false;
    }
    return true;
}

// The first pointer to go down owns the touch until it ends or is cancelled. Events of other
// pointers are ignored, including the release of a second finger whose press was ignored.
void PlatformEventRouter::routeTouch(const PlatformEvent& event)
{
    EventDispatcher& dispatcher = m_director.getEventDispatcher();
    if (event.type == Type::TouchBegan) {
        if (m_activeTouch)
            return; // a second finger while the first is down
        m_activeTouch = event.touchId;
    } else if (!m_activeTouch || *m_activeTouch != event.touchId) {
        return;
    }
    // Kept in frame pixels for cancelActiveTouch(), which has no event to take a position from and
    // converts it when it is needed.
    m_lastX = event.x;
    m_lastY = event.y;
    const Vec2 location = m_director.convertToDesign(Vec2(event.x, event.y));
    switch (event.type) {
    case Type::TouchBegan:
        dispatcher.dispatchTouchBegan(kDispatchedTouchId, location);
        break;
    case Type::TouchMoved:
        dispatcher.dispatchTouchMoved(kDispatchedTouchId, location);
        break;
    case Type::TouchEnded:
        // Cleared before the dispatch, so a handler that leads back here already finds the touch
        // over.
        m_activeTouch.reset();
        dispatcher.dispatchTouchEnded(kDispatchedTouchId, location);
        break;
    // Only TouchCancelled comes here, because route() passes no other types than the four touch
    // ones.
    default:
        m_activeTouch.reset();
        dispatcher.dispatchTouchCancelled(kDispatchedTouchId, location);
        break;
    }
}

void PlatformEventRouter::cancelActiveTouch()
{
    if (!m_activeTouch)
        return;
    // With no owner left, a late move or release of the same pointer is ignored until a new press.
    m_activeTouch.reset();
    m_director.getEventDispatcher().dispatchTouchCancelled(kDispatchedTouchId,
                                                           m_director.convertToDesign(Vec2(m_lastX, m_lastY)));
}

} // namespace pe
