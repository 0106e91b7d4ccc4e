/*
 * Draws the level editor and turns taps, drags and key presses into edits of a level kept in a
 * shared session. A successful edit goes through levelChanged(), which drops the old proof and
 * calls showLevel() to rebuild the board, ask the session's worker for a new proof and refresh
 * keys, panel and code. update() collects the answer later and takes it only if the level's
 * revision still matches. Trying and saving need a solvable proof, whose steps become the level's
 * hints. The session outlives the scene, so coming back to the editor finds the same level, tool,
 * selection and proof.
 */
#include "game/editor/EditorScene.h"

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardMove.h"
#include "game/control/GameController.h"
#include "game/control/UserLevels.h"
#include "game/data/BoardLimits.h"
#include "game/menus/ApplicationShell.h"
#include "game/menus/MainMenu.h"
#include "game/model/rules/LevelCode.h"
#include "game/pieces/ArrowSet.h"
#include "game/pieces/Cell.h"
#include "game/pieces/RealCoin.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ExtensionNode.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/NodeDescriptions.h"
#include "game/ui/NodePlacement.h"
#include "game/ui/VisibleRect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr float kTransitionTime = 0.5f; // seconds
// Design points, from the bottom of the design area.
constexpr float kTitleY = 456.0f;
constexpr float kBoardKeysY = 424.0f;
constexpr float kToolsY = 392.0f;
constexpr float kDirectionsY = 186.0f;
constexpr float kPanelY = 136.0f;
// The proof's lines stay within this height, in points (Thai lines are taller).
constexpr float kPanelHeight = 56.0f;
constexpr float kCodeY = 88.0f;
constexpr float kStatusY = 60.0f;
// From the visible area's bottom edge.
constexpr float kActionsY = 30.0f;
constexpr float kDesignWidth = 320.0f;
// Five keys starting 36 points from the left edge end at 36 + 4 * 62 = 284, which is 36 points
// from the right edge of the 320-point design area.
constexpr float kToolSpacing = 62.0f;
constexpr float kDirectionSpacing = 36.0f;
constexpr float kPanelInset = 10.0f;
// A size stepper: its keys this far either side of its centre, and the
// caption between them at most this wide.
constexpr float kStepperReach = 42.0f;
constexpr float kStepperCaption = 50.0f;
constexpr float kTitleSize = 20.0f;
constexpr float kKeySize = 11.0f;
constexpr float kPanelSize = 11.0f;
constexpr float kStatusSize = 10.0f;
constexpr float kCodeSize = 8.0f;
// The code is shown in lines of this many characters (it has no spaces to
// break at).
constexpr std::size_t kCodeLine = 48;
// A key caption keeps this far inside its key's edges, in points.
constexpr float kCaptionMargin = 4.0f;
// A touch picks the slot whose centre is nearest, within this share of a cell.
constexpr float kSlotReach = 0.75f;
// The selection ring: its radius as a share of the cell's width, its width.
constexpr float kRingShare = 0.46f;
constexpr float kRingWidth = 2.0f;
// Each segment of the ring covers 360 / 32 = 11.25 degrees.
constexpr unsigned kRingSegments = 32;
// A direction key's ray spans this share of the key's height, so that a ray
// drawn from the centre and one drawn at a coin's rim both read.
constexpr float kRayShare = 0.95f;
const pe::Vec2 kCentre{0.5f, 0.5f};

// The direction keys, in the order they stand from left to right: the
// compass from up-left, clockwise.
constexpr std::array<std::uint32_t, 8> kDirectionBits = {DIRECTION_UL, DIRECTION_U, DIRECTION_UR, DIRECTION_R,
                                                         DIRECTION_DR, DIRECTION_D, DIRECTION_DL, DIRECTION_L};

// A key's position in this list is cast to Tool in initTools() and compared with the session's
// tool in refreshKeys(), so the order must stay that of the enumerators.
constexpr std::array<const char*, 5> kToolKeys = {"EDITOR_TOOL_HOLE", "EDITOR_TOOL_COIN", "EDITOR_TOOL_FORCE",
                                                  "EDITOR_TOOL_MOVE", "EDITOR_TOOL_ERASE"};

// Shrinks a caption that would reach past its key's edges (or a text past
// its box).
void fitCaption(pe::Label* caption, float width, float height = 0.0f)
{
    if (!caption)
        return;
    // Starts again from full size, so a caption that was shrunk for a long text grows back when a
    // shorter one replaces it.
    caption->setScale(1.0f);
    const pe::Size size = caption->getContentSize();
    float scale = 1.0f;
    if (size.width > width && size.width > 0.0f)
        scale = width / size.width;
    // Tests the height after the width has been fitted; a height of 0 means no limit. In a 300 x
    // 56 box, a 400 x 70 text gets 0.75 from its width and is then 52.5 high, so 0.75 stays. A 400
    // x 90 text would still be 67.5 high and gets 56 / 90, about 0.62.
    if (height > 0.0f && size.height * scale > height)
        scale = height / size.height;
    caption->setScale(scale);
}

// The x of the design area's left edge in the visible area's coordinates.
float designLeft()
{
    // The 320-point design area is centred across the screen: a visible area 400 points wide
    // starting at 0 puts its left edge at 40.
    const VisibleRect screen = VisibleRect::screen();
    return screen.getMidX() - kDesignWidth / 2.0f;
}

} // namespace

// Returns a reference to the one static pointer, so that init() can fill it and resetSession() can
// empty it in place.
std::shared_ptr<EditorScene::Session>& EditorScene::sharedSession()
{
    static std::shared_ptr<Session> session;
    return session;
}

// Drops only the static pointer's share. An editor that is open holds its own share in m_session
// and goes on with the old session; the next one to be created starts afresh.
void EditorScene::resetSession()
{
    sharedSession().reset();
}

// Wraps the editor layer in a scene carrying kSceneName. Returns null when either of the two
// cannot be made.
pe::Scene* EditorScene::createScene()
{
    EditorScene* editor = create();
    pe::Scene* scene = editor ? pe::Scene::create() : nullptr;
    if (!scene)
        return nullptr;
    scene->setName(kSceneName);
    scene->addChild(editor);
    return scene;
}

EditorScene* EditorScene::create()
{
    return pe::makeAutoreleased(new EditorScene(), &EditorScene::init);
}

EditorScene::~EditorScene() = default;

// Builds the fixed parts first and the level's view last: showLevel() writes into captions, keys
// and labels that the init steps create.
bool EditorScene::init()
{
    if (!KeyboardLayer::init())
        return false;
    // The first editor makes the session; later ones share it, which is how a level survives a
    // visit to the play scene or the menu.
    std::shared_ptr<Session>& shared = sharedSession();
    if (!shared)
        shared = std::make_shared<Session>();
    m_session = shared;
    // The coins take their looks from the game's model, which reads them as a
    // level is chosen; a theme chosen since then must show here too.
    if (!GameController::getInstance()->getModel().readCoinPresents())
        pe::log("Error: the theme gives no coin looks; the editor's coins are drawn plain");
    initBackground();
    initTitle();
    initBoardKeys();
    initTools();
    initDirections();
    initPanel();
    initActions();
    // The holder stays for the scene's whole life while rebuildBoard() replaces what is in it. It
    // must exist before initTouches(), which ties the touch listener to it.
    m_boardHolder = pe::Node::create();
    addChild(m_boardHolder);
    initTouches();
    // Keys and pads reach the board's slots as they reach the keys: an arrow
    // moves the focus to the nearest one, Enter taps it.
    getKeyFocus().setExtraTargets([this](std::vector<KeyFocus::Target>& targets) {
        // The position is captured by value: tapping may rebuild the board and clear m_slots, so a
        // reference to the slot would not last.
        for (const Slot& slot : m_slots)
            targets.push_back({slot.node, [this, x = slot.x, y = slot.y] { tapSlot(x, y); }});
    });
    showLevel();
    // update() has to run each frame to pick up the worker's answers.
    scheduleUpdate();
    return true;
}

void EditorScene::initBackground()
{
    const VisibleRect screen = VisibleRect::screen();
    auto* background = pe::LayerColor::create(ThemeManager::getInstance()->getColor("Editor", "Background"),
                                              screen.width, screen.height);
    background->setPosition(screen.x, screen.y);
    addChild(background);
}

void EditorScene::initTitle()
{
    const pe::Color4B text = ThemeManager::getInstance()->getColor("Editor", "TextColor");
    if (pe::Label* title = StageUtils::createLabel(
            LocalizeManager::text("EDITOR_TITLE"),
            StageUtils::LabelAttribute::centred(LocalizeManager::getInstance()->getTitleFont(), kTitleSize, text, 2.0f),
            pe::Size{})) {
        title->setPosition(designLeft() + kDesignWidth / 2.0f, kTitleY);
        addChild(title);
    }
}

// Makes a themed key that plays the touch sound and then runs its action. An empty text key gives
// a key without a caption, as the direction keys need. `caption`, if given, receives the label,
// which may be null. It is left untouched when the button cannot be made or the text key is empty,
// so callers test their caption pointers before use.
ButtonControl* EditorScene::makeKey(const std::string& key, bool small, std::function<void()> action,
                                    pe::Label** caption)
{
    const pe::Value description = ThemeManager::getInstance()->getDict("Editor", small ? "SmallKey" : "Key");
    ButtonControl* button = ButtonControl::create(description, [action](pe::Node*) {
        ThemeManager::getInstance()->playSFX("BTN_TOUCH");
        action();
    });
    if (!button)
        return nullptr;
    if (!key.empty()) {
        pe::Label* label = StageUtils::createLabel(
            LocalizeManager::text(key),
            StageUtils::LabelAttribute::centred(LocalizeManager::getInstance()->getMessageFont(), kKeySize,
                                                ThemeManager::getInstance()->getColor("Editor", "TextColor"), 1.0f),
            pe::Size{});
        StageUtils::nodeAddLabel(button, label, {0.0f, 1.0f}, kCentre, 0);
        if (label) {
            label->setLocalZOrder(ButtonControl::kTitleZOrder);
            // Leaves the margin on both sides, so 8 points of the key's width in all stay free of
            // text.
            fitCaption(label, button->getContentSize().width - 2.0f * kCaptionMargin);
        }
        if (caption)
            *caption = label;
    }
    return button;
}

void EditorScene::initBoardKeys()
{
    ExtensionNode* keys = ExtensionNode::create();
    if (!keys)
        return;
    const float left = designLeft();
    if (ButtonControl* type = makeKey(
            "EDITOR_SQUARE", false,
            [this] {
                // Reads the type when the key is pressed, so the one key switches back and forth.
                setBoardType(getLevel().boardType() == EditorLevel::kSquare ? EditorLevel::kHexagonal
                                                                            : EditorLevel::kSquare);
            },
            &m_typeCaption)) {
        type->setTag(kTypeKeyTag);
        type->setPosition(left + 34.0f, kBoardKeysY);
        keys->addChild(type);
    }
    // Columns and rows: a minus key, the count, a plus key.
    const auto stepper = [&](float x, bool columns, pe::Label** caption) {
        // Captures `columns` by value, because this lambda lives on in the keys after the stepper
        // call has returned. The present size is read at each press; a step below 1 or past the
        // board limits is refused by EditorLevel::resize() and changes nothing.
        const auto step = [this, columns](int by) {
            const EditorLevel& level = getLevel();
            resize(level.columns() + (columns ? by : 0), level.rows() + (columns ? 0 : by));
        };
        if (ButtonControl* minus = makeKey(
                "EDITOR_LESS", true, [step] { step(-1); }, nullptr)) {
            minus->setPosition(x - kStepperReach, kBoardKeysY);
            keys->addChild(minus);
        }
        if (ButtonControl* plus = makeKey(
                "EDITOR_MORE", true, [step] { step(1); }, nullptr)) {
            plus->setPosition(x + kStepperReach, kBoardKeysY);
            keys->addChild(plus);
        }
        *caption = StageUtils::createLabel(
            " ",
            StageUtils::LabelAttribute::centred(LocalizeManager::getInstance()->getMessageFont(), kKeySize,
                                                ThemeManager::getInstance()->getColor("Editor", "TextColor"), 1.0f),
            pe::Size{});
        if (*caption) {
            (*caption)->setPosition(x, kBoardKeysY);
            keys->addChild(*caption);
        }
    };
    // The columns stepper has its keys at 90 and 174 points from the left edge, the rows stepper
    // at 214 and 298.
    stepper(left + 132.0f, true, &m_columnsCaption);
    stepper(left + 256.0f, false, &m_rowsCaption);
    addChild(keys);
}

void EditorScene::initTools()
{
    ExtensionNode* keys = ExtensionNode::create();
    if (!keys)
        return;
    const float left = designLeft();
    for (std::size_t index = 0; index < kToolKeys.size(); ++index) {
        const auto tool = static_cast<Tool>(index);
        if (ButtonControl* key = makeKey(
                kToolKeys[index], false, [this, tool] { chooseTool(tool); }, &m_toolCaptions[index])) {
            // Consecutive tags in the order of kToolKeys, so a tool's key can be found from its
            // index.
            key->setTag(kFirstToolTag + static_cast<int>(index));
            key->setPosition(left + 36.0f + kToolSpacing * static_cast<float>(index), kToolsY);
            keys->addChild(key);
        }
    }
    addChild(keys);
}

void EditorScene::initDirections()
{
    ExtensionNode* keys = ExtensionNode::create();
    if (!keys)
        return;
    const float centre = designLeft() + kDesignWidth / 2.0f;
    for (std::size_t index = 0; index < kDirectionBits.size(); ++index) {
        const std::uint32_t bit = kDirectionBits[index];
        ButtonControl* key = makeKey(
            std::string(), true, [this, bit] { toggleDirection(bit); }, nullptr);
        // Stored even when null, so that each index still stands for the same entry of
        // kDirectionBits; refreshKeys() skips the gaps.
        m_directionKeys[index] = key;
        if (!key)
            continue;
        key->setTag(kFirstDirectionTag + static_cast<int>(index));
        // Subtracting 3.5 centres the eight keys: the first stands 126 points left of the middle
        // and the last 126 points right of it.
        key->setPosition(centre + kDirectionSpacing * (static_cast<float>(index) - 3.5f), kDirectionsY);
        keys->addChild(key);
    }
    addChild(keys);
}

void EditorScene::initPanel()
{
    const float centre = designLeft() + kDesignWidth / 2.0f;
    const std::string font = LocalizeManager::getInstance()->getMessageFont();
    ThemeManager* theme = ThemeManager::getInstance();
    // Starts with a blank text; refreshPanel() fills it once init() reaches showLevel().
    m_proofLabel = StageUtils::createLabel(
        " ", StageUtils::LabelAttribute::centred(font, kPanelSize, theme->getColor("Editor", "TextColor"), 1.0f),
        pe::Size{});
    if (m_proofLabel) {
        m_proofLabel->setPosition(centre, kPanelY);
        addChild(m_proofLabel);
    }
    // A code is data, the same in every language: its own font shows every
    // one of its characters (the underscore too) whatever the language.
    const std::string codeFont = theme->getString("Editor", "CodeFont");
    // Falls back to the message font when the theme names no code font.
    m_codeLabel =
        StageUtils::createLabel(" ",
                                StageUtils::LabelAttribute::centred(codeFont.empty() ? font : codeFont, kCodeSize,
                                                                    theme->getColor("Editor", "DimColor"), 0.0f),
                                pe::Size{});
    if (m_codeLabel) {
        m_codeLabel->setName(StageUtils::kVerbatimLabelName);
        m_codeLabel->setPosition(centre, kCodeY);
        addChild(m_codeLabel);
    }
    m_statusLabel = StageUtils::createLabel(
        " ", StageUtils::LabelAttribute::centred(font, kStatusSize, theme->getColor("Editor", "TextColor"), 1.0f),
        pe::Size{});
    if (m_statusLabel) {
        m_statusLabel->setPosition(centre, kStatusY);
        addChild(m_statusLabel);
    }
}

void EditorScene::initActions()
{
    ExtensionNode* keys = ExtensionNode::create();
    if (!keys)
        return;
    struct Action {
        const char* key;
        int tag;
        std::function<void()> run;
    };
    // The array is local, but makeKey() takes each action by value and the button's callback keeps
    // its own copy.
    const Action actions[] = {
        {"BACK", kBackKeyTag, [this] { onKeyBackClicked(); }},   {"EDITOR_TRY", kTryKeyTag, [this] { tryLevel(); }},
        {"EDITOR_SAVE", kSaveKeyTag, [this] { saveLevel(); }},   {"EDITOR_COPY", kCopyKeyTag, [this] { copyCode(); }},
        {"EDITOR_PASTE", kPasteKeyTag, [this] { pasteCode(); }},
    };
    const float left = designLeft();
    for (std::size_t index = 0; index < std::size(actions); ++index) {
        const Action& action = actions[index];
        if (ButtonControl* key = makeKey(action.key, false, action.run, nullptr)) {
            key->setTag(action.tag);
            // Measured from the visible area's bottom edge, unlike the rows above, whose heights
            // are fixed design points.
            key->setPosition(left + 36.0f + kToolSpacing * static_cast<float>(index),
                             VisibleRect::screen().y + kActionsY);
            keys->addChild(key);
        }
    }
    addChild(keys);
}

void EditorScene::initTouches()
{
    auto* listener = pe::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](pe::Touch* touch) {
        // A press that is near no slot is declined here by returning false.
        const Slot* slot = slotAt(touch->getLocation());
        if (!slot)
            return false;
        // Keeps the grid position and not the slot pointer, since a rebuild of the board before
        // the release would clear m_slots.
        m_pressX = slot->x;
        m_pressY = slot->y;
        return true;
    };
    listener->onTouchEnded = [this](pe::Touch* touch) {
        const Slot* slot = slotAt(touch->getLocation());
        // Taken and reset together before the early return, so that a release outside the board
        // also ends the press.
        const int fromX = std::exchange(m_pressX, -1);
        const int fromY = std::exchange(m_pressY, -1);
        if (!slot)
            return;
        // Released on the slot where it began, the touch is a tap for the chosen tool; on another
        // slot it is a drag. Both calls take plain coordinates, so the slot pointer may go stale
        // inside them.
        if (slot->x == fromX && slot->y == fromY)
            tapSlot(slot->x, slot->y);
        else
            dragSlot(fromX, fromY, slot->x, slot->y);
    };
    listener->onTouchCancelled = [this](pe::Touch*) { m_pressX = m_pressY = -1; };
    pe::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, m_boardHolder);
}

void EditorScene::beginning()
{
    KeyboardLayer::beginning();
    // The board's own entry ran as it joined the stage with the scene.
    settleBoard();
    AnalyticsManager::getInstance()->logScreen("Editor");
}

// Leaves for the main menu without touching the session, so unsaved work is there when the editor
// opens again. If the menu scene cannot be made, the editor stays.
void EditorScene::onKeyBackClicked()
{
    if (pe::Scene* menu = MainMenu::createScene(false))
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, menu));
}

// The level does not change, so only the keys need redrawing and the proof stays valid.
void EditorScene::chooseTool(Tool tool)
{
    m_session->tool = tool;
    refreshKeys();
}

void EditorScene::setBoardType(std::uint32_t type)
{
    // A refused or empty edit returns false, which spares a rebuild and keeps the proof.
    if (m_session->level.setBoardType(type))
        levelChanged();
}

void EditorScene::resize(int columns, int rows)
{
    if (m_session->level.resize(columns, rows))
        levelChanged();
}

// Applies the chosen tool to one slot. A changed level goes through levelChanged(); otherwise the
// selection may still have moved, so the keys and the ring are refreshed alone.
void EditorScene::tapSlot(int x, int y)
{
    Session& session = *m_session;
    EditorLevel& level = session.level;
    // Looked up before the edit, because toggleHole() removes the coin together with its cell.
    const int coin = level.coinAt(x, y);
    bool changed = false;
    switch (session.tool) {
    case Tool::Hole:
        changed = level.toggleHole(x, y);
        // Removing a coin shifts the indices after it, so the selection is dropped even if it was
        // another coin. Without a coin on the slot the list is untouched and the selection still
        // holds.
        if (changed && coin >= 0)
            session.selected = -1;
        break;
    case Tool::Coin:
    case Tool::ForceTurn: {
        const std::uint32_t kind =
            session.tool == Tool::Coin ? EditorLevel::kOrdinaryCoin : EditorLevel::kForceTurnCoin;
        // A coin already of this kind makes setCoinType() return false, so the tap merely selects
        // it.
        if (coin >= 0) {
            // A tap on a coin of the other kind turns it into this one.
            changed = level.setCoinType(coin, kind);
            session.selected = coin;
        } else if (const int placed = level.placeCoin(x, y, kind); placed >= 0) {
            session.selected = placed;
            changed = true;
        }
        break;
    }
    case Tool::Move:
        // Moving takes two taps: the first picks a coin, the next on a free cell puts it there. A
        // tap on another coin changes the pick, and a hole is refused by moveCoin().
        if (coin >= 0) {
            session.selected = coin;
        } else if (session.selected >= 0) {
            changed = level.moveCoin(session.selected, x, y);
        }
        break;
    case Tool::Erase:
        // As with a hole, the remaining indices may shift, so nothing stays selected.
        if (coin >= 0) {
            changed = level.removeCoin(coin);
            session.selected = -1;
        }
        break;
    }
    if (changed)
        levelChanged();
    else
        refreshKeys();
}

// Moves a coin whatever tool is chosen. A drag that starts on no coin, or ends on a hole or an
// occupied cell, does nothing.
void EditorScene::dragSlot(int fromX, int fromY, int toX, int toY)
{
    const int coin = m_session->level.coinAt(fromX, fromY);
    if (coin < 0 || !m_session->level.moveCoin(coin, toX, toY))
        return;
    // Moving keeps the coin's index, so the one found at the start is still right.
    m_session->selected = coin;
    levelChanged();
}

void EditorScene::toggleDirection(std::uint32_t bit)
{
    // With nothing selected the index is -1, which the level refuses.
    if (m_session->level.toggleCoinDirection(m_session->selected, bit))
        levelChanged();
}

// The step after a successful edit: the old proof speaks of a level that no longer exists, so it
// goes before anything is drawn from it.
void EditorScene::levelChanged()
{
    m_session->proof.reset();
    showLevel();
}

void EditorScene::showLevel()
{
    Session& session = *m_session;
    const EditorLevel& level = session.level;
    // Coins may have gone since the selection was made, for instance in a resize. refreshKeys()
    // indexes the coin list with this value, so it must not lie past the end.
    if (session.selected >= static_cast<int>(level.level().coins.size()))
        session.selected = -1;
    // Comes before refreshKeys(), which draws the ring into the m_selection node made here and
    // takes the diagonal angle from the new board.
    rebuildBoard();
    // Asks once per revision. Coming back from the play scene finds the same revision already
    // asked, so a proof in the session is kept and shown at once.
    if (session.asked != level.revision()) {
        session.proof.reset();
        session.worker.ask(level.level(), level.revision());
        session.asked = level.revision();
    }
    refreshKeys();
    refreshPanel();
    if (m_codeLabel)
        m_codeLabel->setString(codeText());
}

// The code as shown, broken into lines, or a blank when the reader would not accept it. copyCode()
// encodes again and copies it without the breaks.
std::string EditorScene::codeText() const
{
    const std::string code = levels::LevelCode::encode(m_session->level.level());
    // A level the reader refuses (no coins yet) has no code a player could use.
    if (!levels::LevelCode::decode(code).level)
        return " ";
    std::string text;
    // A code of 100 characters becomes lines of 48, 48 and 4; the break goes before each line but
    // the first.
    for (std::size_t at = 0; at < code.size(); at += kCodeLine) {
        if (at > 0)
            text += '\n';
        text.append(code, at, kCodeLine);
    }
    return text;
}

// Plays the level only with a solvable proof in hand. No proof yet gives the waiting message, any
// other verdict the unsolved one. Returns true once the scene change has been requested.
bool EditorScene::tryLevel()
{
    if (!m_session->proof || m_session->proof->verdict != ProofAnswer::Verdict::Solvable) {
        showStatus(LocalizeManager::text(m_session->proof ? "EDITOR_TRY_UNSOLVED" : "EDITOR_TRY_WAIT"), true);
        return false;
    }
    // The hints go into a copy, so the level being edited and its revision stay as they are and
    // the proof remains valid on return.
    _Level_Data_ level = m_session->level.level();
    level.hints = m_session->proof->steps;
    GameController* controller = GameController::getInstance();
    // The play scene's way out opens the editor again, which finds this
    // session where it was.
    if (!controller->selectLevelRecord(level, [] { return EditorScene::createScene(); })) {
        showStatus(LocalizeManager::text("EDITOR_TRY_UNSOLVED"), true);
        return false;
    }
    ThemeManager::getInstance()->playSFX("TITLE_PLAY");
    AnalyticsManager::getInstance()->logEvent("Editor", "Try", "Fewest", m_session->proof->fewest);
    ApplicationShell* shell = ApplicationShell::current();
    // Made after the controller has accepted the level. Without a shell or a scene, the editor
    // stays on screen.
    pe::Scene* game = shell ? shell->createPlayScene() : nullptr;
    if (!game)
        return false;
    pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, game));
    return true;
}

bool EditorScene::saveLevel()
{
    // My levels are levels to play: only one proved solvable goes there,
    // with its solution as its hints.
    if (!m_session->proof || m_session->proof->verdict != ProofAnswer::Verdict::Solvable) {
        showStatus(LocalizeManager::text(m_session->proof ? "EDITOR_SAVE_UNSOLVED" : "EDITOR_TRY_WAIT"), true);
        return false;
    }
    _Level_Data_ level = m_session->level.level();
    level.hints = m_session->proof->steps;
    // An empty savedAs asks for a new entry; one set by an earlier save updates that entry, so
    // repeated saves do not pile up copies.
    std::optional<std::uint32_t> id = UserLevels::getInstance().save(level, m_session->savedAs);
    // Retried only if an earlier id was used; a first save that fails would just fail the same
    // way.
    if (!id && m_session->savedAs) {
        // The entry went (removed from My levels): a new one instead.
        id = UserLevels::getInstance().save(level);
    }
    if (!id) {
        showStatus(LocalizeManager::text("EDITOR_SAVE_FAILED"), true);
        return false;
    }
    // Remembers the id that worked, which after a retry is the new entry's, for the next save.
    m_session->savedAs = id;
    showStatus(LocalizeManager::text("EDITOR_SAVED") + " " + std::to_string(UserLevels::getInstance().numberOf(*id)),
               false);
    return true;
}

void EditorScene::copyCode()
{
    pe::Clipboard::setText(levels::LevelCode::encode(m_session->level.level()));
    showStatus(LocalizeManager::text("EDITOR_COPIED"), false);
}

void EditorScene::pasteCode()
{
    readCode(pe::Clipboard::text());
}

// Replaces the level with a decoded one. The code passes two tests, the decoder's and
// EditorLevel::setLevel()'s own rules; failing either shows a message and leaves level, selection
// and proof alone.
bool EditorScene::readCode(const std::string& code)
{
    const levels::LevelCodeResult read = levels::LevelCode::decode(code);
    if (!read.level) {
        pe::log("Editor: the pasted level code was not read: %s", read.detail.c_str());
        showStatus(LocalizeManager::text(read.messageKey()), true);
        return false;
    }
    if (!m_session->level.setLevel(*read.level)) {
        pe::log("Editor: the pasted level is not one the editor can hold");
        showStatus(LocalizeManager::text("LEVEL_CODE_REFUSED"), true);
        return false;
    }
    // The index belonged to the old level's coins.
    m_session->selected = -1;
    // The pasted level is a different one, so saving it must make a new entry and not overwrite
    // the one saved before.
    m_session->savedAs.reset();
    levelChanged();
    showStatus(LocalizeManager::text("EDITOR_PASTED"), false);
    return true;
}

// Throws away the board and lays it out again from the record, with a slot for each position, cell
// or hole. If the layout fails, m_board stays null and the slot list empty, which slotAt(),
// settleBoard() and refreshKeys() allow for.
void EditorScene::rebuildBoard()
{
    // A slot with the keys' focus is made anew: the focus follows it.
    std::optional<std::pair<int, int>> focused;
    // The focus is found by comparing nodes, so this must come before they are removed. Only the
    // grid position is kept, as the node will be another one.
    for (const Slot& slot : m_slots)
        if (slot.node == getKeyFocus().getFocused())
            focused = std::pair{slot.x, slot.y};
    if (m_board)
        m_board->removeFromParent();
    m_board = nullptr;
    // The slots and the ring refer to nodes of the old board, so they are cleared along with it.
    m_slots.clear();
    m_selection = nullptr;
    m_boardHolder->removeAllChildren();

    const _Level_Data_& record = m_session->level.level();
    pe::RefPtr<BoardMove> board = BoardMove::create();
    if (!board || !board->setup(record)) {
        pe::log("Error: the editor cannot lay out its %dx%d board", m_session->level.columns(),
                m_session->level.rows());
        return;
    }
    m_board = board;
    // Holes are drawn as faint slots, so that a tap can turn them back.
    const pe::Color4B holeColor = ThemeManager::getInstance()->getColor("Editor", "HoleColor");
    for (int y = 0; y < m_session->level.rows(); ++y) {
        for (int x = 0; x < m_session->level.columns(); ++x) {
            const pe::Vec2 grid{static_cast<float>(x), static_cast<float>(y)};
            // The board has a cell only where the record lists one; any other position is a hole
            // and gets its own faint cell below.
            if (Cell* cell = board->getCellFromGrid(grid)) {
                m_slots.push_back(Slot{x, y, cell});
                continue;
            }
            Cell* hole = Cell::create(record.type);
            if (!hole)
                continue;
            hole->setGridPos(x, y);
            hole->setAnchorPoint({0.5f, 0.5f});
            hole->setBoardPosition(board->getCellPositionWith(grid) + hole->getCenterPos());
            hole->setColor({holeColor.r, holeColor.g, holeColor.b});
            hole->setCascadeOpacityEnabled(true);
            // The theme colour's alpha makes the hole faint; cascading passes it on to the cell's
            // children.
            hole->setOpacity(holeColor.a);
            board->addChild(hole, 0);
            // Holes are slots as well, which lets taps and key focus reach them.
            m_slots.push_back(Slot{x, y, hole});
        }
    }
    board->setCoins();
    const pe::Size size = board->getContentSize();
    const float height = kBoardTop - kBoardBottom;
    // The smaller ratio fits the board both ways without distorting it. The floor of 1 point keeps
    // an empty size from dividing by zero.
    const float scale = std::min(kBoardWidth / std::max(size.width, 1.0f), height / std::max(size.height, 1.0f));
    board->setScale(scale);
    board->setAnchorPoint(kCentre);
    board->setPosition(designLeft() + kDesignWidth / 2.0f, (kBoardTop + kBoardBottom) / 2.0f);
    m_boardHolder->addChild(board.get());
    // Has to follow addChild(): on a running scene, joining the stage sets off the board's entry
    // movement, which is not wanted after each edit.
    settleBoard();
    for (const pe::RefPtr<RealCoin>& coin : board->getCoins())
        coin->addPoweringCoins();

    // A child of the board, so the ring is drawn in the board's coordinates and scales with it.
    m_selection = pe::DrawNode::create(kRingWidth);
    board->addChild(m_selection, Board_prototype::kHintZOrder);
    // If the focused position fell outside a smaller board, no slot matches and no focus is set
    // here.
    if (focused)
        for (const Slot& slot : m_slots)
            if (slot.x == focused->first && slot.y == focused->second)
                getKeyFocus().focus(slot.node);
}

// Ends the entry movement at once: running actions are stopped, then cells get full scale and
// coins lie flat. Stopping alone would leave them wherever the movement had got to.
void EditorScene::settleBoard()
{
    if (!m_board)
        return;
    for (const Slot& slot : m_slots) {
        slot.node->stopAllActions();
        slot.node->setScale(1.0f);
    }
    for (const pe::RefPtr<RealCoin>& coin : m_board->getCoins()) {
        coin->stopAllActions();
        coin->setRotation3D({0.0f, 0.0f, 0.0f});
    }
}

// Brings captions, tool highlight, direction keys and selection ring into line with the session.
// It reads the level but never edits it, so it can be called after a mere change of tool or
// selection.
void EditorScene::refreshKeys()
{
    ThemeManager* theme = ThemeManager::getInstance();
    const pe::Color4B text = theme->getColor("Editor", "TextColor");
    const pe::Color4B active = theme->getColor("Editor", "ActiveColor");
    const pe::Color4B dim = theme->getColor("Editor", "DimColor");
    const EditorLevel& level = m_session->level;
    const bool hex = level.boardType() == EditorLevel::kHexagonal;
    if (m_typeCaption) {
        m_typeCaption->setString(LocalizeManager::text(hex ? "EDITOR_HEX" : "EDITOR_SQUARE"));
        // Leaves 56 - 8 = 48 points for the text. Fitted again each time because the two type
        // names differ in length.
        fitCaption(m_typeCaption, 56.0f - 2.0f * kCaptionMargin);
    }
    if (m_columnsCaption) {
        m_columnsCaption->setString(LocalizeManager::text("EDITOR_COLUMNS") + " " + std::to_string(level.columns()));
        fitCaption(m_columnsCaption, kStepperCaption);
    }
    if (m_rowsCaption) {
        m_rowsCaption->setString(LocalizeManager::text("EDITOR_ROWS") + " " + std::to_string(level.rows()));
        fitCaption(m_rowsCaption, kStepperCaption);
    }
    for (std::size_t index = 0; index < m_toolCaptions.size(); ++index)
        if (pe::Label* caption = m_toolCaptions[index])
            caption->setTextColor(static_cast<std::size_t>(m_session->tool) == index ? active : text);

    // The direction keys show the chosen coin's directions with the board's
    // own rays, turned as the board turns them.
    const int selected = m_session->selected;
    // Without a selected coin the mask is 0, so each direction reads as off.
    const std::uint32_t mask = selected >= 0 ? level.level().coins[static_cast<std::size_t>(selected)].direction : 0;
    // Without a board to ask, the square board's diagonal stands in.
    const float upRight = m_board ? m_board->getUpRightDegrees() : ArrowSet::kSquareDiagonalDegrees;
    const pe::Value ray = theme->getDict("Game:Arrow", ArrowSet::kRayName);
    const pe::Color4B offKey = theme->getColor("Editor", "OffKeyTint");
    for (std::size_t index = 0; index < m_directionKeys.size(); ++index) {
        ButtonControl* key = m_directionKeys[index];
        if (!key)
            continue;
        const std::uint32_t bit = kDirectionBits[index];
        const bool allowed = (level.allowedDirections() & bit) != 0;
        // Directions the board type lacks are hidden, not moved together, so a hexagonal board
        // leaves gaps where U and D stand.
        key->setVisible(allowed);
        key->setDisabled(selected < 0);
        // The arrow from the last refresh goes first, or arrows would pile up on the key.
        key->removeChildByTag(ButtonControl::kTitleTag);
        const float angle = ArrowSet::directionAngle(bit, hex, upRight);
        // A theme without a ray or a direction without an angle leaves the key without an arrow.
        pe::Node* arrow = ray.isDictionary() && !std::isnan(angle) ? StageUtils::createNodeFromDict(ray) : nullptr;
        if (!arrow)
            continue;
        arrow->setAnchorPoint(kCentre);
        const pe::Size size = key->getContentSize();
        const float rayWidth = arrow->getContentSize().width;
        // Scales by the ray's width, since that is its length before it is turned: on a key 30
        // points high, a ray 57 points wide gets 28.5 / 57 = 0.5.
        arrow->setScale(rayWidth > 0.0f ? size.height * kRayShare / rayWidth : 1.0f);
        // Negated because directionAngle() and setRotation() count angles in opposite senses.
        arrow->setRotation(-angle);
        const bool on = (mask & bit) != 0;
        const pe::Color4B tint = on ? active : dim;
        arrow->setColor({tint.r, tint.g, tint.b});
        // A direction that is on is fully opaque; one that is off takes the alpha of the dim
        // colour.
        arrow->setOpacity(on ? 255 : tint.a);
        // A direction that is off dims its whole key, so on and off read
        // apart even where the theme's ray is only a head at the rim.
        if (pe::Node* face = key->getNormalNode()) {
            face->setCascadeColorEnabled(true);
            face->setColor(on ? pe::Color3B{255, 255, 255} : pe::Color3B{offKey.r, offKey.g, offKey.b});
        }
        arrow->setPosition(size.width / 2.0f, size.height / 2.0f + 1.0f);
        key->addChild(arrow, ButtonControl::kTitleZOrder, ButtonControl::kTitleTag);
    }

    if (m_selection) {
        // Cleared first, so that dropping the selection also removes the ring.
        m_selection->clear();
        if (selected >= 0 && m_board) {
            const _Coin_Data_& coin = level.level().coins[static_cast<std::size_t>(selected)];
            if (Cell* cell =
                    m_board->getCellFromGrid({static_cast<float>(coin.gridX), static_cast<float>(coin.gridY)})) {
                const pe::Color4B ring = theme->getColor("Editor", "SelectionColor");
                const float radius = m_board->getCellSize().width * kRingShare;
                const pe::Vec2 centre = cell->getPosition();
                // Starts at angle 0, to the right of the centre. The last step reaches a full turn
                // and so closes the ring at the same point.
                pe::Vec2 last = centre + pe::Vec2{radius, 0.0f};
                for (unsigned step = 1; step <= kRingSegments; ++step) {
                    const float turn = 2.0f * static_cast<float>(M_PI) * static_cast<float>(step) / kRingSegments;
                    const pe::Vec2 next = centre + pe::Vec2{radius * std::cos(turn), radius * std::sin(turn)};
                    m_selection->drawSegment(last, next, kRingWidth / 2.0f, pe::Color4F(ring));
                    last = next;
                }
            }
        }
    }
}

// The panel's text: a waiting message without a proof, one message for a level that is not
// solvable, or four lines for one that is. It only reads the session, so it can be called at any
// time after init().
std::string EditorScene::proofText() const
{
    if (!m_session->proof)
        return LocalizeManager::text("EDITOR_PROVING");
    const ProofAnswer& proof = *m_session->proof;
    switch (proof.verdict) {
    case ProofAnswer::Verdict::Unsolvable:
        return LocalizeManager::text("EDITOR_UNSOLVABLE");
    case ProofAnswer::Verdict::OverLimit:
        return LocalizeManager::text("EDITOR_OVER_LIMIT");
    case ProofAnswer::Verdict::Invalid:
    // Both verdicts mean there is no usable answer and share one message.
    case ProofAnswer::Verdict::Stopped:
        return LocalizeManager::text("EDITOR_INVALID");
    case ProofAnswer::Verdict::Solvable:
        break;
    }
    char difficulty[32];
    // One decimal place: a difficulty of 3.27 is shown as 3.3.
    std::snprintf(difficulty, sizeof difficulty, "%.1f", proof.difficulty);
    // Appended piece by piece: each line is one fact of the proof.
    std::string text = LocalizeManager::text(proof.fewest == 0 ? "EDITOR_SOLVED_AT_START" : "EDITOR_SOLVABLE");
    text += '\n';
    text += LocalizeManager::text("EDITOR_FEWEST") + ' ' + std::to_string(proof.fewest);
    text += "    ";
    text += LocalizeManager::text("EDITOR_ENDS") + ' ' + std::to_string(proof.optimalEnds);
    text += '\n';
    // Three cases: no force-turn coins at all, none of them inert, or the number of inert ones.
    if (proof.forceTurnCoins == 0)
        text += LocalizeManager::text("EDITOR_NO_FORCE_TURN");
    else if (proof.inertForceTurnCoins == 0)
        text += LocalizeManager::text("EDITOR_NONE_INERT");
    else
        text += LocalizeManager::text("EDITOR_INERT") + ' ' + std::to_string(proof.inertForceTurnCoins);
    text += '\n';
    text += LocalizeManager::text("EDITOR_DIFFICULTY") + ' ' + difficulty;
    // Marks a difficulty that does not come from an exact proof as an estimate.
    if (!proof.exact) {
        text += ' ';
        text += LocalizeManager::text("EDITOR_ESTIMATE");
    }
    return text;
}

// The plain message last shown, without the blank that showStatus() puts in the label for an empty
// one.
std::string EditorScene::statusText() const
{
    return m_status;
}

void EditorScene::refreshPanel()
{
    if (!m_proofLabel)
        return;
    ThemeManager* theme = ThemeManager::getInstance();
    // Neutral while the proof is awaited; with an answer, one colour for solvable and another for
    // each other verdict.
    const char* colour = "TextColor";
    if (m_session->proof)
        colour = m_session->proof->verdict == ProofAnswer::Verdict::Solvable ? "GoodColor" : "BadColor";
    m_proofLabel->setString(proofText());
    m_proofLabel->setTextColor(theme->getColor("Editor", colour));
    // Fitted after the text is set, as the scale depends on the new text's size. Four lines must
    // also stay within the panel's height, not just its width.
    fitCaption(m_proofLabel, kDesignWidth - 2.0f * kPanelInset, kPanelHeight);
}

void EditorScene::showStatus(const std::string& text, bool bad)
{
    // Kept even when the label could not be made, so statusText() still answers.
    m_status = text;
    if (!m_statusLabel)
        return;
    m_statusLabel->setString(text.empty() ? " " : text);
    m_statusLabel->setTextColor(ThemeManager::getInstance()->getColor("Editor", bad ? "BadColor" : "TextColor"));
    fitCaption(m_statusLabel, kDesignWidth - 2.0f * kPanelInset);
}

// Polls the worker once a frame and does not wait: without a finished answer, collect() gives
// nothing and the frame goes on.
void EditorScene::update(float)
{
    if (std::optional<ProofWorker::Result> result = m_session->worker.collect()) {
        // collect() hands out only the newest question's answer; the level
        // has not changed since it was asked when the revisions agree.
        if (result->revision == m_session->level.revision()) {
            // An answer to an older revision is dropped by the test above, so tryLevel() and
            // saveLevel() never take the steps of an earlier level as hints.
            m_session->proof = std::move(result->answer);
            refreshPanel();
        }
    }
}

// Finds the slot nearest to a point given in scene coordinates, or null if none is close enough.
// The pointer is into m_slots and lasts only until the next rebuildBoard().
const EditorScene::Slot* EditorScene::slotAt(const pe::Vec2& scenePoint) const
{
    if (!m_board)
        return nullptr;
    // Measured in the board's own space, so the reach follows the board's scale: with cells 40
    // units wide, a touch counts up to 30 units from a centre.
    const pe::Vec2 point = m_board->convertToNodeSpace(scenePoint);
    const float reach = m_board->getCellSize().width * kSlotReach;
    const Slot* best = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const Slot& slot : m_slots) {
        const float distance = slot.node->getPosition().distance(point);
        if (distance < nearest) {
            nearest = distance;
            best = &slot;
        }
    }
    // With no slots, `nearest` is still the largest float, which lies beyond the reach and gives
    // null.
    return nearest <= reach ? best : nullptr;
}

// The way back from slotAt(): the point, in world coordinates, at which a slot's centre is drawn.
// Gives the zero point when there is no such slot or no board, so a caller cannot tell that from a
// real centre at the origin.
pe::Vec2 EditorScene::slotCentre(int x, int y) const
{
    for (const Slot& slot : m_slots)
        if (slot.x == x && slot.y == y && m_board)
            return m_board->convertToWorldSpace(slot.node->getPosition());
    return {};
}
