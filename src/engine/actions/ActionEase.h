#pragma once

#include "engine/actions/ActionInterval.h"

namespace pe {

// Runs an action with its progress reshaped by an easing curve (Easing.h).
class ActionEase : public ActionInterval {
public:
    enum class Curve {
        In,
        Out,
        BackIn,
        BackOut,
        BounceIn,
        BounceOut
    };

    // In: slow start (t^rate); Out: slow end (t^(1/rate)).
    static ActionEase* createIn(ActionInterval* action, float rate);
    static ActionEase* createOut(ActionInterval* action, float rate);
    static ActionEase* createBackIn(ActionInterval* action);
    static ActionEase* createBackOut(ActionInterval* action);
    static ActionEase* createBounceIn(ActionInterval* action);
    static ActionEase* createBounceOut(ActionInterval* action);

    ActionEase* clone() const override;
    // The inner action reversed, with the mirrored curve (in <-> out).
    ActionEase* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Curve getCurve() const { return m_curve; }
    float getRate() const { return m_rate; }
    ActionInterval* getInnerAction() const { return m_inner.get(); }

    // The curve's value at t (0..1).
    static float ease(Curve curve, float rate, float t);

private:
    ActionEase(ActionInterval* action, Curve curve, float rate);
    static ActionEase* make(ActionInterval* action, Curve curve, float rate);

    RefPtr<ActionInterval> m_inner;
    Curve m_curve;
    float m_rate;
};

} // namespace pe
