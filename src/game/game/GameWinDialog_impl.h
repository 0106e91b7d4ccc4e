#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "game/game/GameWinDialog.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ButtonControl;
class Letters;

// The result dialog as the game builds it from the theme's "Game"
// "ResultDialog" component tree.
class GameWinDialog_impl : public GameWinDialog {
public:
    static GameWinDialog_impl* create();

    // The panel falls in with a bounce, then the texts and stars animate.
    virtual void MoveIn();
    // Every wired button is disabled; the panel goes back up, then `callback`.
    virtual void MoveOut(std::function<void()> callback);

    // The dim layer, the rank, then the panel from the theme.
    void initLayout() override;
    // Leaves as restart does not: the panel goes up, then the layer closes.
    void menuCloseCallback(pe::Node* sender) override;
    // Restart, when the restart button is there and enabled; after the last
    // designed level, the main menu.
    void onKeyBackClicked() override;
    void onEnter() override;

    void initWithDict(const pe::Value& dictionary);
    void movedIn();
    void animateStars();
    void onButtonProcess(int code);

    // The text the share button of a daily puzzle puts on the clipboard:
    // the date, the stars, the moves against the fewest and the streak;
    // nothing of the solution.
    std::string shareText() const;
    // Puts shareText on the clipboard.
    void share();

    std::int32_t getRank() const { return m_rank; }
    // The level solved is the last of the designed set: the panel says the
    // set is complete and offers the main menu and the endless levels.
    bool isSetComplete() const { return m_setComplete; }
    pe::Node* getPanel() const { return m_panel; }
    // The menu, restart, next and share buttons that were wired up, in that order.
    const std::vector<ButtonControl*>& getButtons() const { return m_buttons; }
    // True once the stars have popped in and the buttons are enabled.
    bool isSettled() const { return m_settled; }
    // True once the caption's and the description's letters have all
    // arrived and turned to face the player; the glitter that follows them
    // may still run.
    bool areTextsAtRest() const;

    static constexpr float kTimeBase = 0.5f; // seconds

protected:
    GameWinDialog_impl() = default;

private:
    // The lines under the stars: the moves made, the fewest possible and,
    // when fewer than three stars were earned, the moves three stars need.
    void fillMoveLines();
    // The "result" line of the board's trace, with the stars.
    void traceShown() const;
    void enableButtons(bool enabled);
    // Wires the buttons the level offers and hides the others.
    void setupButtons();
    // The shown buttons of the bottom row, in the themed places of the
    // restart and next buttons, or one alone in the middle.
    void centreButtons(const std::vector<ButtonControl*>& row) const;
    // The modal layer's own closing.
    void closeLayer();

    std::int32_t m_rank = 0;
    // Not owned: parts of the panel, or null.
    Letters* m_caption = nullptr;
    Letters* m_description = nullptr;
    pe::Node* m_panel = nullptr;
    std::vector<ButtonControl*> m_buttons;
    pe::Vec2 m_startPosition;
    // Where the panel's drop ends.
    pe::Vec2 m_restPosition;
    ButtonControl* m_restartButton = nullptr;
    ButtonControl* m_menuButton = nullptr;
    bool m_setComplete = false;
    float m_timeBase = kTimeBase;
    // Set when a choice was made: the stars' end must not enable the buttons again.
    bool m_leaving = false;
    bool m_settled = false;
};
