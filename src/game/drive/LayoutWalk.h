#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "game/ui/ModalLayer.h"

#include <cstddef>
#include <functional>
#include <string>

// One screen's visit in `pelmora --audit`'s layout check, stepped with game
// time: once the screen has come to rest its layout is checked (LayoutAudit);
// then the screen's exercise hook opens what a player would open there and
// every dialog up is checked on its own; then the back key is pressed, one
// press at a time, through the event dispatcher as a key would come: each
// press must close the topmost dialog, and on the screen itself leave it (or,
// on a screen whose back key asks first, open a dialog). A press that changes
// nothing is a dead end; a dialog that stays is taken away so that the ones
// below are tried too.
class LayoutWalk {
public:
    // Seconds a screen is given to finish its entrance (the main menu's
    // buttons fade in last, 2.8 s after it is shown).
    static constexpr double kSettleSeconds = 3.2;
    // Seconds the dialogs the exercise hook opens are given to open.
    static constexpr double kOpenSeconds = 1.0;
    // Seconds a back press is given to close a dialog or leave the screen
    // (the corner menu folds back in 1.4 s); what it does is taken as soon
    // as it is seen.
    static constexpr double kBackSeconds = 2.5;
    // Seconds a screen that was left is given to finish its transition.
    static constexpr double kLeaveSeconds = 0.6;
    // No walk presses back more often than this.
    static constexpr int kMaxBackPresses = 16;

    enum class Back {
        // The screen's back key leaves it.
        Leaves,
        // It may open a dialog instead (the main menu asks before the game
        // ends, the play scene opens its options).
        MayAsk,
        // Not tried (the splash leaves by itself).
        NotTried
    };

    struct Screen {
        // The `--scene` name findings are filed under.
        std::string name;
        Back back = Back::Leaves;
        double settleSeconds = kSettleSeconds;
        // Opens the screen's dialogs; may be empty.
        std::function<void(pe::Scene*)> exercise;
    };

    // The walk of the running scene, which shows `screen`.
    explicit LayoutWalk(Screen screen);

    // Moves the walk on by `elapsed` seconds of game time; true once it is over.
    bool step(double elapsed);
    bool isDone() const { return m_phase == Phase::Done; }

private:
    enum class Phase {
        Settling,
        Opening,
        Pressing,
        Leaving,
        Done
    };

    struct Snapshot {
        pe::RefPtr<pe::Scene> scene;
        std::size_t dialogs = 0;
        pe::RefPtr<ModalLayer> topmost;
    };

    static Snapshot snapshot();
    // The screen and every dialog on it, each on its own.
    void checkAll() const;
    void pressBack();
    // What the last press did, once it shows or its time is up.
    enum class Outcome {
        Waiting,
        PressAgain,
        Left,
        Over
    };
    Outcome judgePress();

    Screen m_screen;
    Phase m_phase = Phase::Settling;
    double m_time = 0.0;
    int m_presses = 0;
    Snapshot m_before;
};
