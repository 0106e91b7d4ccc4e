/*
 * Takes one screen through a check at rest, an optional exercise with a second check, and then
 * back key presses, to see whether its dialogs close and the screen is left. step() is a state
 * machine run with the elapsed seconds: m_phase picks the branch and m_time counts within it.
 * pressBack() stores a snapshot before the key goes out, and judgePress() compares it with the
 * present state in later steps. What is found goes to LayoutAudit.
 */
#include "game/drive/LayoutWalk.h"

#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "game/drive/LayoutAudit.h"
#include "game/drive/SessionTrace.h"

#include <utility>

LayoutWalk::LayoutWalk(Screen screen) : m_screen(std::move(screen))
{
}

// To be called until it returns true; further calls then change nothing but the clock.
bool LayoutWalk::step(double elapsed)
{
    m_time += elapsed;
    switch (m_phase) {
    case Phase::Settling:
        if (m_time < m_screen.settleSeconds)
            break;
        checkAll();
        m_time = 0.0;
        if (m_screen.exercise) {
            m_screen.exercise(pe::Director::getInstance()->getRunningScene());
            m_phase = Phase::Opening;
        } else if (m_screen.back == Back::NotTried) {
            m_phase = Phase::Done;
        } else {
            pressBack();
        }
        break;
    case Phase::Opening:
        if (m_time < kOpenSeconds)
            break;
        checkAll();
        if (m_screen.back == Back::NotTried)
            m_phase = Phase::Done;
        else
            pressBack();
        break;
    case Phase::Pressing:
        switch (judgePress()) {
        case Outcome::Waiting:
            break;
        case Outcome::PressAgain:
            // The limit ends the walk even if closing one dialog keeps bringing up another.
            if (m_presses < kMaxBackPresses)
                pressBack();
            else
                m_phase = Phase::Done;
            break;
        case Outcome::Left:
            m_phase = Phase::Leaving;
            m_time = 0.0;
            break;
        case Outcome::Over:
            m_phase = Phase::Done;
            break;
        }
        break;
    case Phase::Leaving:
        if (m_time >= kLeaveSeconds)
            m_phase = Phase::Done;
        break;
    case Phase::Done:
        break;
    }
    return isDone();
}

LayoutWalk::Snapshot LayoutWalk::snapshot()
{
    Snapshot now;
    now.scene = pe::Director::getInstance()->getRunningScene();
    const std::vector<ModalLayer*>& stack = ModalLayer::getModalStack();
    now.dialogs = stack.size();
    now.topmost = stack.empty() ? nullptr : stack.back();
    return now;
}

void LayoutWalk::checkAll() const
{
    LayoutAudit& audit = LayoutAudit::getInstance();
    if (const pe::Scene* scene = pe::Director::getInstance()->getRunningScene())
        audit.checkLayer(*scene, m_screen.name);
    for (const ModalLayer* dialog : ModalLayer::getModalStack())
        audit.checkLayer(*dialog, m_screen.name + "/" + SessionTrace::dialogName(*dialog));
}

void LayoutWalk::pressBack()
{
    // Taken before the key is sent, because a handler may close a dialog or change the scene
    // during the dispatch itself.
    m_before = snapshot();
    ++m_presses;
    m_time = 0.0;
    m_phase = Phase::Pressing;
    pe::EventDispatcher& events = pe::Director::getInstance()->getEventDispatcher();
    events.dispatchKeyPressed(pe::KeyCode::Back);
    events.dispatchKeyReleased(pe::KeyCode::Back);
}

LayoutWalk::Outcome LayoutWalk::judgePress()
{
    // The scene is compared first, as leaving settles the matter whatever the dialogs did.
    const Snapshot after = snapshot();
    if (after.scene != m_before.scene)
        return Outcome::Left;
    if (m_before.topmost) {
        // Going from two dialogs to one counts as closed, and so does a new topmost dialog at the
        // same depth.
        if (after.dialogs < m_before.dialogs || after.topmost != m_before.topmost)
            return Outcome::PressAgain; // the dialog closed (or answered with another one): try the next
        if (m_time < kBackSeconds)
            return Outcome::Waiting;
        // Reached only while the same dialog is still on top, so the stored pointer is one the
        // stack still holds. The name is read before the dialog is removed.
        const std::string where = m_screen.name + "/" + SessionTrace::dialogName(*m_before.topmost);
        LayoutAudit::getInstance().addDeadEnd(where, "the back key does not close the dialog");
        // Taken away by hand, so that the dialogs below it are tried too.
        m_before.topmost->removeFromParent();
        return Outcome::PressAgain;
    }
    // With no dialog open before the press, one that is open now came after it. Under MayAsk that
    // is a good answer; otherwise it is reported at once, without waiting for kBackSeconds.
    if (after.dialogs > 0 && m_screen.back == Back::MayAsk)
        return Outcome::Over; // asked
    if (after.dialogs == 0 && m_time < kBackSeconds)
        return Outcome::Waiting;
    LayoutAudit::getInstance().addDeadEnd(m_screen.name, after.dialogs > 0
                                                             ? "the back key opens a dialog instead of leaving"
                                                             : "the back key does not leave the screen");
    return Outcome::Over;
}
