#pragma once

#include "engine/base/Ref.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "game/ui/ButtonControl.h"

namespace pe {
class Touch;
}

// The button the factories make: faces shown by state, touch handling and
// the idle and active animations.
class ButtonControl_impl : public ButtonControl {
public:
    static ButtonControl_impl* create();

    // Title attribute with the button label profile, cascading opacity.
    bool init() override;
    // The engine's entry and beginning, then the touch listener and faces.
    void onEnter() override;
    // Listeners removed, then endding and the engine's exit.
    void onExit() override;

    // Changes only the text of an existing title label (tag 259); otherwise
    // makes one from the title attribute and hangs it at the attribute's
    // anchor position and offset of the button.
    void setTitle(const std::string& title) override;
    void setSelected(bool selected) override;
    // Disabling deselects first.
    void setDisabled(bool disabled) override;
    // The button takes the normal face's size; every face is centred.
    void setNormalNode(pe::Node* node) override;
    void setSelectedNode(pe::Node* node) override;
    void setDisabledNode(pe::Node* node) override;
    // Sprite faces, and the sprites directly inside composite faces.
    void setFlippedX(bool flipped) override;
    // Sprite faces only.
    void setFlippedY(bool flipped) override;
    // Stops the running idle animation and starts the new one.
    void setIdleAction(pe::ActionInterval* action) override;
    // Showing a node shows all of its children: the faces are then put back
    // to the ones the state shows, so a shown button never shows its
    // selected or disabled face by accident.
    void setVisible(bool visible) override;

    // True: a swallowing touch listener ordered by the scene graph; false:
    // every listener of the button removed.
    virtual void setTouchEnable(bool enable);
    // Shows the face that matches the state; the idle animation runs while
    // the normal face shows.
    virtual void invalidateNode();
    // Whether the touch lies on the normal face (in its own space, so an
    // animated face changes the area).
    virtual bool touchHits(const pe::Touch* touch) const;
    // A completed tap: onActive and the call-back at once, then the active
    // animation, after which the button is deselected.
    virtual void process();
    virtual void active();
    virtual void startIldeAction(bool start);
    // Centres a face in the button (or pins its lower-left corner while the
    // button has no size).
    virtual void setupNode(pe::Node* face);

protected:
    ButtonControl_impl() = default;

private:
    bool onTouchBegan(pe::Touch* touch);
    void onTouchMoved(pe::Touch* touch);
    void onTouchEnded(pe::Touch* touch);
    void onTouchCancelled(pe::Touch* touch);
    // Puts a new face in place of the old one under that tag.
    void replaceFace(pe::Node*& slot, pe::Node* face, int tag);
    // A visible button that shows itself: an ancestor hidden, the parent
    // fully transparent or the button itself either way makes it untouchable.
    bool isShown() const;
    void finishPress();

    pe::RefPtr<pe::EventListenerTouchOneByOne> m_touchListener;
};
