/*
 * Runs the scene in which a level is played: it lays out the themed background, bars and buttons,
 * holds the current board, and turns key presses, taps and game events into actions on them. The
 * scene registers itself with GameController and from then on is driven by onEvent. A level starts
 * with the title animation, whose last step restarts the board, and refresh then sets the buttons
 * from the board's readiness. Buttons, title and board are looked up by tag, and the code copes
 * with a missing one, since the theme decides which exist. Open dialogs are counted, and the scene
 * and board stay paused until the last has closed.
 */
#include "game/game/Game_Base.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/board/Board.h"
#include "game/board/BoardMove.h"
#include "game/board/Board_prototype.h"
#include "game/control/DailyProgress.h"
#include "game/control/GameController.h"
#include "game/control/Progress.h"
#include "game/control/UserLevels.h"
#include "game/data/StageUtils.h"
#include "game/game/GameWinDialog.h"
#include "game/game/OptionDialog.h"
#include "game/menus/LevelSelectDialog.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PuzzleItem.h"
#include "game/model/rules/DailyPuzzle.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/Asking.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ButtonControl_impl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/Letters.h"
#include "game/ui/NodeDescriptions.h"
#include "game/ui/TitleLook.h"
#include "game/ui/ToggleButton.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Z-orders of the scene's children.
constexpr int kBackgroundZ = 0;
// The background, the play field and the board share z 0 and are added in that order; the bars,
// the title and the buttons each have a higher z of their own.
constexpr int kPlayFieldZ = 0;
constexpr int kDecorZ = 1;
constexpr int kBoardZ = 0;
constexpr int kTitleZ = 2;
constexpr int kButtonZ = 3;

// The board keeps this much room (width, height) inside the play rectangle.
constexpr float kBoardMarginWidth = 10.0f;
// Both margins are totals for the two sides together: a play rectangle of 320 by 400 leaves the
// board 310 by 380.
constexpr float kBoardMarginHeight = 20.0f;

// The level title, seconds and scales.
constexpr float kTitleBigScale = 3.0f;
constexpr float kTitleBigLetterSpace = 5.0f;
constexpr float kTitleFlyInTime = 0.75f;
constexpr float kTitleFlyInAbove = 60.0f; // points above the visible top the letters start
// Counted from the start of the fly-in, not from its end: 0.975 less the 0.75 of the flight leaves
// 0.225 seconds before the hold begins.
constexpr float kTitleRestTime = 0.975f;
constexpr float kTitleHoldTime = 0.375f;
constexpr float kTitleShrinkTime = 0.125f;
// Applies to a title already built at three times the theme's font size, so it ends at 3 * 0.25 =
// 0.75 of that size before the small title takes over.
constexpr float kTitleShrinkScale = 0.25f;
constexpr float kTitleSquashTime = 0.08125f;
constexpr float kTitleSquashScale = 0.23f;
constexpr float kTitleSettleTime = 0.04375f;
constexpr float kTitleFlipTime = 0.6f;
constexpr float kTitleFlipSecond = 0.1f;
constexpr float kTitleSlideTime = 0.3f;
// From the board's entry (it enters with the title) to its restart, and on
// to its readiness: the cells' entry has ended by then.
constexpr float kTitleSeconds =
    kTitleRestTime + kTitleHoldTime + kTitleShrinkTime + kTitleSquashTime + kTitleSettleTime;
// The five steps add up to 1.6 seconds and mirror the sequence in levelTitleIntermission. A step
// added, dropped or retimed there must be reflected in the sum, or this check no longer describes
// the real start of the board.
static_assert(kTitleSeconds + BoardMove::kReadyDelay >= Board_prototype::kCellsInPlaceBy,
              "a board must be ready only once all its cells are shown");
const pe::Size kTitleShadowOffset{1.0f, -1.0f};
constexpr int kTitleShadowBlur = 1;

// The hint counter's turn about the vertical axis, seconds.
constexpr float kCounterTurnOutTime = 0.2f;
constexpr float kCounterTurnInTime = 0.1f;
// As long as one whole turn of the counter, 0.2 + 0.1 seconds, so a retry normally finds the turn
// finished.
constexpr float kCounterPollInterval = 0.3f;
const char* const kHintCountTimerKey = "WaitForAnotherHintCountAction";

// Questions: where they sit.
const pe::Vec2 kQuestionAnchor{0.5f, 0.0f};
const pe::Vec2 kQuestionOffset{0.0f, 150.0f};

constexpr float kMainMenuFlipTime = 0.5f;

// The next board comes in after this share of the old one's animation time base.
constexpr float kBoardExitShare = 0.5f;

const char* const kButtonSound = "BTN_TOUCH";
const char* const kSolvedSound = "SOLVED";

void playButtonSound()
{
    ThemeManager::getInstance()->playSFX(kButtonSound);
}

// Asks the director on each call, so it follows the current window; m_playRect, in contrast, is
// worked out once during setup.
pe::Rect visibleRect()
{
    const pe::Director* director = pe::Director::getInstance();
    return {director->getVisibleOrigin(), director->getVisibleSize()};
}

pe::Vec2 centreOf(const pe::Rect& rect)
{
    return {rect.origin.x + rect.size.width * 0.5f, rect.origin.y + rect.size.height * 0.5f};
}

// The title's words come from the string tables, so that it reads in the
// player's language: "LEVEL 12", "MY LEVEL 3", or for a played record (a
// level code, the editor's level) its own word.
std::string levelTitleText()
{
    LocalizeManager* texts = LocalizeManager::getInstance();
    const auto id = static_cast<std::uint32_t>(GameController::getInstance()->getLevelIndex());
    if (id == MoveGameModel::kPlayedRecordId)
        return texts->getLocalizedString("CUSTOM_LEVEL", "CUSTOM LEVEL");
    if (UserLevels::isUserId(id))
        return texts->getLocalizedString("MY_LEVEL", "MY LEVEL") + " "
               + std::to_string(UserLevels::getInstance().numberOf(id));
    return texts->getLocalizedString("LEVEL", "LEVEL") + " " + std::to_string(id);
}

} // namespace

// The play rectangle starts as the whole visible area and keeps that value when the theme has no
// play field.
Game_Base::Game_Base() : m_playRect(visibleRect())
{
}

Game_Base::~Game_Base()
{
    // No later event may reach a scene that is gone.
    GameController* controller = GameController::getInstance();
    // During a change of scene the next game may already have registered itself, and clearing the
    // pointer without this test would cut that one off.
    if (controller->getGame() == this)
        controller->setGame(nullptr);
}

bool Game_Base::init()
{
    if (!KeyboardLayer::init())
        return false;
    // The board and the buttons are built before the key focus is set up. Both focus callbacks
    // below read m_board when they are called, so they follow a change of board without being set
    // again.
    initGame();
    // The board is one stop of the key focus, the first one; it shows its
    // focus with its cursor.
    getKeyFocus().setExtraTargets([this](std::vector<KeyFocus::Target>& targets) {
        if (m_board && m_board->isRunning() && m_board->isVisible())
            targets.push_back({m_board, nullptr, true});
    });
    getKeyFocus().setPreferredTarget([this]() -> pe::Node* { return m_board; });
    return true;
}

// Presses the child with this tag for a keyboard shortcut. The result is false when the child is
// missing, is no button, or cannot be pressed now, so a shortcut obeys the same disabled and
// hidden states as the button.
bool Game_Base::pressButton(int tag)
{
    pe::Node* node = getChildByTag(tag);
    if (!node)
        return false;
    auto* button = dynamic_cast<ButtonControl_impl*>(node);
    if (!button) {
        // A toggle: the state it shows is the button a tap would hit.
        for (pe::Node* child : node->getChildren())
            if (auto* item = dynamic_cast<ButtonControl_impl*>(child); item && KeyFocus::isPressable(item, this))
                button = item;
    }
    // For a plain button this is the first test of its state; a toggle with no pressable item
    // arrives here with a null button.
    if (!button || !KeyFocus::isPressable(button, this))
        return false;
    button->process();
    return true;
}

// Shortcuts are tried first, then the board's cursor. True means the key is used up; false leaves
// it to the caller.
bool Game_Base::handleKeyPressed(pe::KeyCode code)
{
    const std::uint8_t modifiers = pe::Director::getInstance()->getEventDispatcher().getKeyModifiers();
    // Only Ctrl+Shift+Z is redo. Z alone, with Ctrl or with Shift is undo, and because the code
    // must be Z, the gamepad's X is undo whatever modifiers are held.
    const bool redoChord =
        code == pe::KeyCode::Z && (modifiers & pe::kShiftModifier) && (modifiers & pe::kControlModifier);
    switch (code) {
    case pe::KeyCode::Z:
    case pe::KeyCode::GamepadX:
        pressButton(redoChord ? kRedoButtonTag : kUndoButtonTag);
        // The key counts as used even when the button could not be pressed, so a shortcut never
        // goes on to the board or the focus.
        return true;
    case pe::KeyCode::Y:
    case pe::KeyCode::GamepadY:
        pressButton(kRedoButtonTag);
        return true;
    case pe::KeyCode::R:
        pressButton(kResetButtonTag);
        return true;
    case pe::KeyCode::H:
        pressButton(kHintButtonTag);
        return true;
    default:
        break;
    }
    auto* board = dynamic_cast<BoardMove*>(m_board);
    const pe::KeyNavigation navigation = pe::navigationOf(code);
    // Cursor keys need a BoardMove that has a cursor; with another board, or none, navigation is
    // left to the caller.
    if (!board || !board->getCursor() || navigation == pe::KeyNavigation::None)
        return false;
    KeyFocus& focus = getKeyFocus();
    pe::Node* focused = focus.getFocused();
    if (!focused && navigation != pe::KeyNavigation::Back) {
        // The first key goes to the board straight away.
        focus.focus(board);
        // Read back rather than assumed, because the request to focus the board may not have been
        // granted. If it was, the same key press goes on to the cursor below.
        focused = focus.getFocused();
    }
    if (focused != board)
        return false;
    if (board->cursorKey(navigation))
        return true;
    // No cell that way: the focus leaves the board for the nearest button.
    if (navigation != pe::KeyNavigation::Back && navigation != pe::KeyNavigation::Press)
        focus.move(navigation);
    // An arrow at the board's edge has moved the focus and is used up, and a press the board
    // declined is used up without effect. Only Back is handed on, so that it can still act as the
    // back key.
    return navigation != pe::KeyNavigation::Back;
}

void Game_Base::onKeyPressed(pe::KeyCode code)
{
    // The base class comes first because its handling can move the focus; the cursor is then
    // matched to where the focus ended up.
    KeyboardLayer::onKeyPressed(code);
    // The board shows the focus with its cursor, however the focus got there.
    if (auto* board = dynamic_cast<BoardMove*>(m_board); board && board->getCursor())
        board->getCursor()->setFocused(getKeyFocus().getFocused() == board);
}

// The order matters: the play field fixes m_playRect, which setBoard needs to scale and centre the
// board, and the controller knows this game before the board is created from it.
void Game_Base::initGame()
{
    setupFlatPlayField();
    GameController* controller = GameController::getInstance();
    controller->setGame(this);
    setBoard(Board::createBoard(*controller));
    setupButtons();
    setupLabels();
}

void Game_Base::setupFlatPlayField()
{
    ThemeManager* theme = ThemeManager::getInstance();
    if (pe::LayerColor* background = pe::LayerColor::create(theme->getColor("Game", "Background")))
        addChild(background, kBackgroundZ);

    const pe::Rect visible = visibleRect();
    if (pe::Node* field = StageUtils::createNodeFromDict(theme->getDict("Game", "PlayField"), nullptr)) {
        addChild(field, kPlayFieldZ, kPlayFieldTag);
        const pe::Size fieldSize = field->getContentSize();
        const pe::Size margin{visible.size.width - fieldSize.width, visible.size.height - fieldSize.height};
        // The rectangle is centred in the visible area by calculation; the field node's own
        // position is not read. With 400 by 600 visible and a field of 320 by 480, the margins are
        // 80 and 120 and the origin moves in by 40 and 60.
        m_playRect = {{visible.origin.x + margin.width * 0.5f, visible.origin.y + margin.height * 0.5f}, fieldSize};
    }

    const pe::Value decor = theme->getArray("Game", "Decor");
    if (!decor.isArray())
        return;
    for (const pe::Value& element : decor.asArray()) {
        if (!element.isDictionary())
            continue;
        pe::Node* node = StageUtils::createNodeFromDict(element, nullptr);
        if (!node)
            continue;
        // A strip drawn for the design width (the top and bottom bars)
        // spans a wider window, under the buttons at the window's edges.
        const float width = node->getContentSize().width;
        // Multiplies the themed scale and never narrows a strip: 320 wide in a window of 480 gives
        // 1.5, while in a window of 300 the factor stays 1. The test for a positive width keeps
        // the division valid.
        if (StageUtils::boolFromString(element["SpanWidth"].asText()) && width > 0.0f)
            node->setScaleX(node->getScaleX() * std::max(1.0f, visible.size.width / width));
        addChild(node, kDecorZ);
    }
}

void Game_Base::setBoard(Board* board)
{
    // A null board changes nothing: the board already in place stays.
    if (!board)
        return;
    removeChildByTag(kBoardTag, true);
    // Cleared along with the removal, since the old board may be gone by now and the focus
    // callbacks and event handlers go by this pointer.
    m_board = nullptr;

    const pe::Size boardSize = board->getContentSize();
    const pe::Size room{m_playRect.size.width - kBoardMarginWidth, m_playRect.size.height - kBoardMarginHeight};
    // Boards are only ever shrunk, with one factor for both axes to keep their shape. A board of
    // 620 by 500 in a room of 310 by 380 gets min(0.5, 0.76) = 0.5; one that fits keeps its scale.
    if (boardSize.width > room.width || boardSize.height > room.height)
        board->setScale(std::min(room.width / boardSize.width, room.height / boardSize.height));
    board->setAnchorPoint({0.5f, 0.5f});
    board->setPosition(centreOf(m_playRect));
    addChild(board, kBoardZ, kBoardTag);
    m_board = board;
}

// Each button is added only if the theme yields the expected type. All start disabled and the hint
// toggle also hidden, until refresh finds a board that is ready.
void Game_Base::setupButtons()
{
    ThemeManager* theme = ThemeManager::getInstance();

    if (auto* option = dynamic_cast<ButtonControl*>(
            StageUtils::createButtonFromDict(theme->getDict("Game:Buttons", "Option"), nullptr))) {
        // The button behaves like the back key.
        option->setCallback([this](pe::Node*) {
            playButtonSound();
            onKeyBackClicked();
        });
        option->setDisabled(true);
        addChild(option, kButtonZ, kOptionButtonTag);
    }

    if (auto* hint = dynamic_cast<ToggleButton*>(
            StageUtils::createToggleButtonFromDict(theme->getDict("Game:Buttons", "Hint"), nullptr))) {
        // The toggle has already switched when this runs, so hintActive sees the new selection and
        // must put it back if the player declines.
        hint->setCallback([this](pe::Node* sender) {
            playButtonSound();
            hintActive(static_cast<ToggleButton*>(sender));
        });
        hint->setSelectedIndex(kHintOff);
        hint->setEnabled(false);
        hint->setVisible(false);
        addChild(hint, kButtonZ, kHintButtonTag);
        // Belongs to the toggle and may be null when the theme has no such label; hintUpdate then
        // does nothing.
        m_hintCountLabel = dynamic_cast<pe::Label*>(hint->getChildByName("HintCountLabel"));
        hintUpdate();
    }

    if (auto* reset = dynamic_cast<ButtonControl*>(
            StageUtils::createButtonFromDict(theme->getDict("Game:Buttons", "Reset"), nullptr))) {
        reset->setCallback([this](pe::Node*) {
            playButtonSound();
            resetDidPressed();
        });
        reset->setDisabled(true);
        addChild(reset, kButtonZ, kResetButtonTag);
    }
}

void Game_Base::setupLabels()
{
}

// Covers the option and reset buttons only, not the hint toggle. The next refresh overrides what
// is set here with the board's own state.
void Game_Base::enableButtons(bool enabled)
{
    if (auto* option = dynamic_cast<ButtonControl*>(getChildByTag(kOptionButtonTag)))
        option->setDisabled(!enabled);
    if (auto* reset = dynamic_cast<ButtonControl*>(getChildByTag(kResetButtonTag)))
        reset->setDisabled(!enabled);
}

// Brings the buttons in line with the board. Without a board nothing counts as ready, so
// everything is disabled and the hint toggle is hidden.
void Game_Base::refresh()
{
    const bool ready = m_board && m_board->isReady();
    if (ToggleButton* hint = getHintToggle()) {
        const bool available = m_board && m_board->isHintAvailable();
        // Showing a node shows all of its children: a toggle shown again
        // would show every item, the first on top, whatever is selected. So
        // it is shown only when it was hidden, and its selection put back.
        if (hint->isVisible() != available) {
            hint->setVisible(available);
            const int index = hint->getSelectedIndex();
            if (available && index != kHintOff) {
                // Going through kHintOff first makes the second call a real change of selection,
                // which puts the right item back on show.
                hint->setSelectedIndex(kHintOff);
                hint->setSelectedIndex(index);
            }
        }
        hint->setEnabled(ready);
    }
    if (auto* option = dynamic_cast<ButtonControl*>(getChildByTag(kOptionButtonTag)))
        option->setDisabled(!ready);
    // Reset also needs at least one move, as an untouched level has nothing to take back.
    if (auto* reset = dynamic_cast<ButtonControl*>(getChildByTag(kResetButtonTag)))
        reset->setDisabled(!(ready && GameController::getInstance()->getModel().getMoveCount() >= 1));
    hintUpdate();
}

void Game_Base::onKeyBackClicked()
{
    // The option button's callback ends here too, so neither a tap nor the back key opens the
    // options while the board is entering or leaving.
    if (m_board && m_board->isReady())
        gameOptionInvoke();
}

void Game_Base::beginning()
{
    KeyboardLayer::beginning();
    levelTitleIntermission();
}

void Game_Base::onModalEntering(ModalLayer*)
{
    // Dialogs can overlap, for example when one question leads to another. With two open, closing
    // one brings the count to 1 and the game stays paused.
    ++m_openDialogs;
    pause();
    if (m_board)
        m_board->pause();
}

void Game_Base::onModalDidClosed(ModalLayer*)
{
    // The guard keeps an unmatched close from taking the count below zero, which would make later
    // dialogs resume the game too early or not pause it properly.
    if (m_openDialogs > 0)
        --m_openDialogs;
    if (m_openDialogs > 0)
        return;
    resume();
    if (m_board)
        m_board->resume();
}

void Game_Base::onModalClosing(ModalLayer*)
{
}

// ---- level title -------------------------------------------------------------

Letters* Game_Base::createLevelTitle(float scale, float letterSpace, bool withShadow)
{
    const pe::Value description = ThemeManager::getInstance()->getDict("Game", "LevelLabel");
    StageUtils::LabelAttribute attribute;
    attribute.setFontName(LocalizeManager::getInstance()->getMessageFont());
    // The scale goes into the font size, not the node's scale: a theme size of 20 at scale 3
    // builds letters of size 60, so the large title is not a magnified small one.
    attribute.setFontSize(static_cast<float>(description["FontSize"].asDouble()) * scale);
    attribute.setTextColor(StageUtils::Color4BFromHexString(description["TextColor"].asText()));
    attribute.setStorkeColor(StageUtils::Color4BFromHexString(description["TextStrokeColor"].asText()));
    attribute.setStorkeWidth(static_cast<float>(description["StrokeWidth"].asDouble()));
    if (withShadow) {
        attribute.setShadowColor(StageUtils::Color4BFromHexString(description["ShadowColor"].asText()));
        attribute.setShadowOffset(kTitleShadowOffset);
        attribute.setShadowBlurRadius(kTitleShadowBlur);
    }
    const std::string text = levelTitleText();
    Letters* title = Letters::create(text, attribute, 1.0f, letterSpace);
    if (title)
        title->setAnchorPoint(StageUtils::anchorFromString(description["Anchor"].asText()));
    // May be null when the letters could not be made; callers have to check.
    return title;
}

void Game_Base::levelTitleIntermission()
{
    // At most one title holds the tag, so a repeated call replaces the title instead of stacking a
    // second one.
    removeChildByTag(kLevelTitleTag, true);
    Letters* big = createLevelTitle(kTitleBigScale, kTitleBigLetterSpace, false);
    if (!big) {
        // Without a title the board still has to start.
        if (m_board)
            m_board->restart();
        return;
    }
    const pe::Rect visible = visibleRect();
    big->setPosition(centreOf(m_playRect));
    addChild(big, kTitleZ, kLevelTitleTag);
    big->moveBackOut(kTitleFlyInTime, {0.0f, visible.origin.y + visible.size.height + kTitleFlyInAbove}, 0.0f);

    // The theme's offset is from the middle of the design area; the title
    // keeps that distance below the visible top, so it sits in the top bar
    // whatever the window's shape.
    const pe::Vec2 offset = ThemeManager::getInstance()->getVec2("Game:LevelLabel", "Offset");
    const float designHeight = pe::Director::getInstance()->getDesignSize().height;
    const float visibleTop = visible.origin.y + visible.size.height;
    // With a design height of 480 and an offset of 200, the title sits 240 - 200 = 40 below the
    // visible top: at 560 when that top is at 600.
    const pe::Vec2 target{centreOf(visible).x + offset.x, visibleTop - (designHeight * 0.5f - offset.y)};

    // The board is restarted by the last step, so stopping this sequence early would leave the
    // board unstarted. The squash to 0.23 and back to 0.25 gives the landing a small bounce.
    big->runAction(pe::Sequence::create({
        pe::DelayTime::create(kTitleRestTime),
        pe::DelayTime::create(kTitleHoldTime),
        pe::CallFunc::createWithNode([](pe::Node* node) { static_cast<Letters*>(node)->setLetterSpace(0.0f); }),
        pe::Spawn::create(
            {pe::ScaleTo::create(kTitleShrinkTime, kTitleShrinkScale), pe::MoveTo::create(kTitleShrinkTime, target)}),
        pe::ScaleTo::create(kTitleSquashTime, kTitleSquashScale),
        pe::ScaleTo::create(kTitleSettleTime, kTitleShrinkScale),
        pe::CallFunc::create([this, target] {
            Letters* small = createLevelTitle(1.0f, 0.0f, true);
            // The big title runs this very step: it goes at the end of the frame.
            removeChildByTag(kLevelTitleTag, true);
            // The small title takes over at the same target point. If it cannot be made the level
            // goes on without one, as the restart below does not depend on it.
            if (small) {
                small->setPosition(target);
                addChild(small, kTitleZ, kLevelTitleTag);
                small->flip(kTitleFlipTime, kTitleFlipSecond);
            }
            if (m_board)
                m_board->restart();
        }),
    }));
}

// ---- events ------------------------------------------------------------------

void Game_Base::onEvent(_GAME_EVENTS_ event)
{
    // Events without a case here are ignored.
    switch (event) {
    case GAME_EVENT_LEVEL_SOLVED:
        AnalyticsManager::getInstance()->logEvent("Game", "Solved", "Level",
                                                  GameController::getInstance()->getLevelIndex());
        invokeResultDialog();
        break;
    case GAME_EVENT_RESTART_LEVEL:
        gameRestart();
        break;
    case GAME_EVENT_REFRESH:
        refresh();
        break;
    case GAME_EVENT_LEVEL_CHANGED:
        changeLevel();
        break;
    default:
        break;
    }
}

void Game_Base::invokeResultDialog()
{
    // Comes before the check for a dialog already up, so every solved event switches the hint off
    // and stops the music, even a repeated one.
    setHintIndex(kHintOff);
    ThemeManager::getInstance()->stopBGM();
    // One dialog per solved level: a second solved event finds the first
    // dialog up, or still waiting (the scene is paused while a dialog is up,
    // so a wait started then would only run once the first one has gone).
    if (getChildByTag(kResultDialogTag) || getActionByTag(kResultDialogActionTag))
        return;
    // Reached once per pending or open dialog, so a repeated event does not record the level
    // again. The result is stored before the delay: a restart that cancels the dialog does not
    // take the stars away. Rank 2 is stored as 3 stars.
    GameController* controller = GameController::getInstance();
    // Ranks 0 to 2 are one to three stars.
    // A daily puzzle also counts its day and the streak (and keeps its stars).
    const auto level = static_cast<std::uint32_t>(controller->getLevelIndex());
    // A played record is kept nowhere, so its stars would belong to no level.
    if (levels::DailyPuzzle::isDailyId(level))
        DailyProgress::recordSolved(levels::DailyPuzzle::dayOfId(level), DailyProgress::today(),
                                    controller->getCurrentLevelRank() + 1);
    else if (level != MoveGameModel::kPlayedRecordId)
        Progress::recordStars(controller->getLevelIndex(), controller->getCurrentLevelRank() + 1);
    pe::Action* open = runAction(pe::Sequence::create({
        pe::DelayTime::create(m_resultDialogDelay),
        pe::CallFunc::create([this] {
            // Checked again because the delay lies between the first check and this step.
            if (getChildByTag(kResultDialogTag))
                return;
            ThemeManager::getInstance()->playSFX(kSolvedSound);
            GameWinDialog::resultDialog(this, kResultDialogTag, this);
        }),
    }));
    // The tag lets the check above find a waiting dialog, and lets gameRestart and changeLevel
    // cancel it.
    open->setTag(kResultDialogActionTag);
}

void Game_Base::gameRestart()
{
    // A dialog still waiting belongs to the level as it was.
    stopActionByTag(kResultDialogActionTag);
    // After a restart there are no moves to undo or redo. Tags without a button are skipped.
    for (int tag : {kUndoButtonTag, kRedoButtonTag})
        if (auto* button = dynamic_cast<ButtonControl*>(getChildByTag(tag)))
            button->setDisabled(true);
    if (m_board)
        m_board->restart();
}

void Game_Base::changeLevel()
{
    // A result dialog still waiting would otherwise open over the next level.
    stopActionByTag(kResultDialogActionTag);
    if (pe::Node* title = getChildByTag(kLevelTitleTag)) {
        title->setTag(pe::Node::kInvalidTag); // the new title takes the tag before this one has gone
        title->runAction(pe::Sequence::create({
            pe::MoveBy::create(kTitleSlideTime, {-visibleRect().size.width, 0.0f}),
            pe::CallFunc::createWithNode([](pe::Node* node) { node->removeFromParent(); }),
        }));
    }
    refresh();
    float wait = 0.0f;
    if (m_board) {
        // Only a Board_prototype has an animation time base; any other board gives a wait of 0. A
        // base of 0.5 would mean a wait of 0.25 seconds.
        if (const auto* board = dynamic_cast<const Board_prototype*>(m_board))
            wait = board->getAnimationTimeBase() * kBoardExitShare;
        m_board->destroy();
    }
    // Runs on the scene, so it outlives the old board and is held up with the scene while a dialog
    // is open. The new board is created when the wait ends, from the controller's state at that
    // moment.
    runAction(pe::Sequence::create({
        pe::DelayTime::create(wait),
        pe::CallFunc::create([this] {
            setBoard(Board::createBoard(*GameController::getInstance()));
            levelTitleIntermission();
        }),
    }));
}

// ---- hints, reset and options ---------------------------------------------------

ToggleButton* Game_Base::getHintToggle() const
{
    return dynamic_cast<ToggleButton*>(getChildByTag(kHintButtonTag));
}

void Game_Base::setHintIndex(int index)
{
    ToggleButton* hint = getHintToggle();
    if (!hint)
        return;
    hint->setSelectedIndex(index);
    // Only the selected item follows the board's readiness; the one shown now
    // may have been left disabled while another was selected.
    hint->setEnabled(m_board && m_board->isReady());
}

// Asks a yes or no question. Everything except an explicit yes counts as no, including a sender
// that is not a BasicDialogBox. Either callback may be empty, and that answer then has no further
// effect.
void Game_Base::ask(int tag, const std::string& titleKey, const std::string& messageKey, const char* titleLook,
                    std::function<void()> onYes, std::function<void()> onNo)
{
    DialogBox::Asking(
        tag, this, this,
        [onYes = std::move(onYes), onNo = std::move(onNo)](pe::Node* sender) {
            auto* dialog = dynamic_cast<DialogBox::BasicDialogBox*>(sender);
            const bool yes = dialog && dialog->getSelectedItemIndex() == kAnswerYes;
            if (yes && onYes)
                onYes();
            else if (!yes && onNo)
                onNo();
        },
        LocalizeManager::text(titleKey), LocalizeManager::text(messageKey), kQuestionAnchor, kQuestionOffset,
        titleLook);
}

void Game_Base::hintActive(ToggleButton* toggle)
{
    if (!toggle)
        return;
    // The item now on show may have been left disabled while the other was selected, so it is
    // matched to the board's readiness first.
    toggle->setEnabled(m_board && m_board->isReady());
    GameController* controller = GameController::getInstance();
    if (toggle->getSelectedIndex() == kHintOn) {
        if (controller->getMaxHint() > 0) {
            // The toggle already shows "on" while the question is open; a no puts it back.
            ask(
                kUseHintQuestionTag, "ASK_USE_HINT", "USE_HINT_MSG", DialogBox::TitleLook::kPlain,
                [this] { usingHint(getHintToggle()); }, [this] { setHintIndex(kHintOff); });
            return;
        }
        // With no hints left neither answer can activate one now, so the toggle goes back before
        // the question is asked. A yes only calls initMaxHint.
        setHintIndex(kHintOff);
        ask(
            kHintRanOutQuestionTag, "HINT_RANOUT", "PURCHASE_HINT_MSG", DialogBox::TitleLook::kPlain,
            [] { GameController::getInstance()->initMaxHint(); }, nullptr);
        return;
    }
    // The toggle was switched off while a hint was in use. A yes drops the hint and makes the
    // board playable again; a no shows the toggle as on once more.
    ask(
        kCancelHintQuestionTag, "CANCEL_HINT", "CANCEL_HINT_MSG", DialogBox::TitleLook::kWarning,
        [this] {
            GameController::getInstance()->deactivateHint();
            if (m_board)
                m_board->setReadyToPlay(true);
        },
        [this] { setHintIndex(kHintOn); });
}

void Game_Base::usingHint(ToggleButton*)
{
    GameController* controller = GameController::getInstance();
    // Moves already made would be lost to the hint, so the player is asked first. With no moves
    // the hint starts at once.
    if (controller->getModel().getMoveCount() >= 1) {
        ask(
            kResetPlayQuestionTag, "RESET_PLAY", "RESET_PLAY_MSG", DialogBox::TitleLook::kWarning,
            [] { GameController::getInstance()->usingHint(); }, [this] { setHintIndex(kHintOff); });
        return;
    }
    controller->usingHint();
    if (m_board)
        m_board->setReadyToPlay(true);
}

void Game_Base::hintUpdate()
{
    if (!m_hintCountLabel)
        return;
    // The label still shows the old text for part of the turn, so comparing now could start a
    // second turn over the first. The update is tried again after 0.3 seconds.
    if (m_hintCountLabel->getNumberOfRunningActions() > 0) {
        schedule([this](float) { hintUpdate(); }, kCounterPollInterval, kHintCountTimerKey);
        return;
    }
    const std::string text = GameController::getInstance()->getHintCountText();
    // An unchanged count causes no turn, so refresh can call this as often as it likes.
    if (text == m_hintCountLabel->getString())
        return;
    // The text is swapped at 90 degrees, when the label is edge-on and cannot be read. The two
    // turns cancel out, so the label ends at its starting angle.
    m_hintCountLabel->runAction(pe::Sequence::create({
        pe::RotateBy::create(kCounterTurnOutTime, pe::Vec3{0.0f, 90.0f, 0.0f}),
        pe::CallFunc::createWithNode([text](pe::Node* node) { static_cast<pe::Label*>(node)->setString(text); }),
        pe::RotateBy::create(kCounterTurnInTime, pe::Vec3{0.0f, -90.0f, 0.0f}),
    }));
}

void Game_Base::resetDidPressed()
{
    // An active hint changes only the wording of the question; the yes branch does the same work
    // in both cases.
    const bool active = GameController::getInstance()->getHintActivated();
    ask(
        kCancelHintQuestionTag, active ? "CANCEL_HINT" : "RESTART", active ? "RESET_CANCEL_HINT_MSG" : "RESET_CONFIRM",
        DialogBox::TitleLook::kPlain,
        [this] {
            // The hint is dropped before the restart, so the level does not begin again with it.
            // The board is marked not ready around restartLevel and ready again only afterwards.
            GameController* controller = GameController::getInstance();
            controller->deactivateHint();
            setHintIndex(kHintOff);
            if (m_board)
                m_board->setReadyToPlay(false);
            controller->restartLevel();
            if (m_board)
                m_board->setReadyToPlay(true);
        },
        nullptr);
}

void Game_Base::gameOptionInvoke()
{
    pe::Node* optionButton = getChildByTag(kOptionButtonTag);
    // The menu is placed from the option button's centre, so without that button there is no menu.
    if (!optionButton)
        return;
    const pe::Vec2 centre = centreOf(optionButton->getBoundingBox());
    OptionDialog* dialog = OptionDialog::create(kOptionDialogTag, this);
    if (!dialog)
        return;

    ThemeManager* theme = ThemeManager::getInstance();
    std::vector<ButtonControl*> items;
    if (auto* back =
            dynamic_cast<ButtonControl*>(StageUtils::createButtonFromDict(theme->getDict("Game", "Option"), nullptr))) {
        // The theme places and colours the caption, so that it reads like the captions of the other items.
        back->setTitleAttribute(StageUtils::LabelAttribute(theme->getDict("Game:Option", "BackTitle")));
        back->setTitle(LocalizeManager::text("BACK"));
        // The back item goes in first and the theme's items follow in theme order. optionChosen
        // goes by the selected index alone, so this order has to agree with the kOption constants.
        items.push_back(back);
    }
    const pe::Value descriptions = theme->getArray("Game:Option", "items");
    if (descriptions.isArray()) {
        for (const pe::Value& description : descriptions.asArray()) {
            if (auto* item = dynamic_cast<ButtonControl*>(StageUtils::createButtonFromDict(description, nullptr)))
                items.push_back(item);
        }
    }
    dialog->setupOptionItems(items, centre, [this](OptionDialog* closed) {
        playButtonSound();
        optionChosen(closed->getSelectedItemIndex());
    });
    dialog->doModal(this);
}

void Game_Base::optionChosen(int item)
{
    switch (item) {
    case kOptionLevelSelectItem:
        DialogBox::LevelSelectDialog(kLevelSelectDialogTag, this, this, getLevelItems());
        return;
    case kOptionMainMenuItem:
        // Leaving would end the active hint, so the player confirms first; a no has no callback
        // and the game simply goes on.
        if (GameController::getInstance()->getHintActivated()) {
            ask(
                kCancelHintQuestionTag, "CANCEL_HINT", "MAIMMENU_CANCEL_HINT_MSG", DialogBox::TitleLook::kPlain,
                [this] {
                    GameController* controller = GameController::getInstance();
                    controller->getModel().setMoveCount(0);
                    controller->deactivateHint();
                    goToMainMenu();
                },
                nullptr);
            return;
        }
        goToMainMenu();
        return;
    default:
        // The back item (or the back key): the game goes on.
        return;
    }
}

void Game_Base::goToMainMenu()
{
    // A level played from the editor or a menu page goes back there.
    const GameController::SceneMaker& leave = GameController::getInstance()->getLeaveScene();
    // An empty leave function means the level was not opened from such a page, and the main menu
    // is made instead.
    pe::Scene* menu = leave ? leave() : MainMenu::createScene(false);
    // Checked before the transition is built, so a failure leaves the current game running.
    if (!menu) {
        pe::log("Error: the main menu cannot be made; the game goes on");
        return;
    }
    pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kMainMenuFlipTime, menu));
}
