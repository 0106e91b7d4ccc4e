#pragma once

#include "engine/base/Geometry.h"
#include "game/game/Game.h"
#include "game/ui/ModalLayerDelegate.h"

#include <functional>
#include <string>

namespace pe {
class Label;
class Node;
} // namespace pe

class Letters;
class ToggleButton;

// Everything the play scene does apart from the move game's own counters:
// background, play field and decor from the theme, the board scaled into the
// play rectangle, the level title sequence, the option, hint and reset
// buttons with their questions, the option fan, the result dialog, the level
// change, and pausing the scene and its board while a dialog is up.
class Game_Base : public Game, public ModalLayerDelegate {
public:
    // Leaves the play scene for the main menu (the menu's flip); the game
    // goes on when the menu cannot be made.
    static void goToMainMenu();

    // Children and dialogs by tag (other screens and tests rely on these).
    static constexpr int kPlayFieldTag = 256;
    static constexpr int kBoardTag = 257;
    static constexpr int kLevelTitleTag = 260;
    static constexpr int kOptionButtonTag = 261;
    static constexpr int kResetButtonTag = 262;
    static constexpr int kHintButtonTag = 263;
    static constexpr int kUndoButtonTag = 264;
    static constexpr int kMoveCounterTag = 265;
    static constexpr int kRedoButtonTag = 266;
    static constexpr int kResultDialogTag = 512;
    static constexpr int kOptionDialogTag = 513;
    static constexpr int kResetPlayQuestionTag = 514;
    static constexpr int kHintRanOutQuestionTag = 515;
    static constexpr int kCancelHintQuestionTag = 516;
    static constexpr int kUseHintQuestionTag = 517;
    static constexpr int kLevelSelectDialogTag = 518;

    // Option fan items by tag: the back item, the main menu, the level select.
    static constexpr int kOptionBackItem = 0;
    static constexpr int kOptionMainMenuItem = 1;
    static constexpr int kOptionLevelSelectItem = 2;

    // Answers of a yes/no question.
    static constexpr int kAnswerYes = 0;

    // Hint toggle states.
    static constexpr int kHintOff = 0;
    static constexpr int kHintOn = 1;

    static constexpr float kResultDialogDelay = 0.5f; // seconds after the solved event
    // The wait between the solved event and the result dialog.
    static constexpr int kResultDialogActionTag = 512;

    bool init() override;
    void onEvent(_GAME_EVENTS_ event) override;
    Board* getBoard() const override { return m_board; }

    void onModalEntering(ModalLayer* dialog) override;
    void onModalDidClosed(ModalLayer* dialog) override;
    void onModalClosing(ModalLayer* dialog) override;

    // Option (261) and reset (262) buttons: disabled := !enabled.
    virtual void enableButtons(bool enabled);
    virtual void setupButtons();
    virtual void setupLabels();
    virtual void initGame();
    // Event 2: the controls follow the board's readiness and the counts.
    virtual void refresh();
    // Opens the option fan when the board is ready to play.
    void onKeyBackClicked() override;
    // The level title sequence, each time the scene enters the stage.
    void beginning() override;

    void setupFlatPlayField();
    // Replaces the board by `board` (null changes nothing), scaled down to fit.
    void setBoard(Board* board);
    const pe::Rect& getPlayRect() const { return m_playRect; }

    // Event 0: the result dialog after kResultDialogDelay.
    void invokeResultDialog();
    // Event 1.
    void gameRestart();
    // Event 3: the old title and board leave, the next level's come in.
    void changeLevel();
    // The level title: font size scaled by `scale`, letters `letterSpace` apart.
    Letters* createLevelTitle(float scale, float letterSpace, bool withShadow);
    void levelTitleIntermission();

    // The hint toggle's call-back; the toggle has already changed its index.
    void hintActive(ToggleButton* toggle);
    void usingHint(ToggleButton* toggle);
    // The hint counter follows the controller's count, turning when it changes.
    void hintUpdate();
    void resetDidPressed();
    void gameOptionInvoke();
    // What the option fan's call-back does with the item chosen (its tag).
    void optionChosen(int item);

protected:
    Game_Base();
    ~Game_Base() override;

    // The play scene's keys: Z / Ctrl+Z / pad X undo, Y / Ctrl+Shift+Z /
    // pad Y redo, R asks to restart, H asks for a hint (each as a tap on its
    // button, so only while that button can be tapped); arrows, Press and
    // Back go to the board while it has the key focus (it has it first).
    bool handleKeyPressed(pe::KeyCode code) override;
    void onKeyPressed(pe::KeyCode code) override;
    // Taps the button with `tag` (for the hint toggle: its shown state)
    // when a tap could press it now; false when it cannot.
    bool pressButton(int tag);

    // The hint toggle (263), or null.
    ToggleButton* getHintToggle() const;
    // Sets the hint toggle's index when there is one.
    void setHintIndex(int index);
    // Opens a yes/no question over the scene, its title in the theme's look
    // `titleLook` (DialogBox::TitleLook::kPlain or kWarning); `onYes` /
    // `onNo` run after it closed.
    void ask(int tag, const std::string& titleKey, const std::string& messageKey, const char* titleLook,
             std::function<void()> onYes, std::function<void()> onNo);

    // Not owned: the board is the child with kBoardTag.
    Board* m_board = nullptr;
    float m_resultDialogDelay = kResultDialogDelay;
    pe::Rect m_playRect;
    // Not owned: a child of the hint toggle, or null.
    pe::Label* m_hintCountLabel = nullptr;
    // Dialogs open over the scene; the scene and the board run again only
    // when the last one has closed (a question can open from the option
    // fan's closing call-back while the fan is still up).
    int m_openDialogs = 0;
};
