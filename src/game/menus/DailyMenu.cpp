/*
 * Builds the screen of playable daily puzzles and keeps it current while their levels are being
 * generated. init fixes today's day number, requests the levels, creates the nodes and then calls
 * refresh, which works on the label and ready lists that initDays fills. From then on update polls
 * the generator and calls refresh when a waiting day turns ready. A press on a day goes through
 * playDay, which hands the level to GameController and flips to the play scene. m_dayLabels and
 * m_ready run in parallel, indexed by days back from m_today.
 */
#include "game/menus/DailyMenu.h"

#include "engine/base/Factory.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/control/DailyProgress.h"
#include "game/control/GameController.h"
#include "game/control/GeneratedLevels.h"
#include "game/control/Progress.h"
#include "game/menus/ApplicationShell.h"
#include "game/menus/MainMenu.h"
#include "game/model/rules/DailyPuzzle.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ExtensionNode.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/NodePlacement.h"
#include "game/ui/VisibleRect.h"

namespace {

constexpr float kTransitionTime = 0.5f; // seconds
constexpr float kTitleDrop = 40.0f;     // points below the top, title centre
constexpr float kStatsDrop = 72.0f;     // points below the top, the streak line
constexpr float kFirstDayDrop = 118.0f; // points below the top, today's button centre
constexpr float kDaySpacing = 46.0f;    // points between the day buttons' centres
constexpr float kBackInset = 10.0f;     // points
constexpr float kTitleSize = 24.0f;
constexpr float kStatsSize = 13.0f;
constexpr float kDaySize = 14.0f;
constexpr float kBackSize = 12.0f;
const pe::Vec2 kCentre{0.5f, 0.5f};
const pe::Vec2 kBackLabelPosition{8.0f, 2.0f};

// The row has the same length for each score: 2 stars give two filled signs, then hollow ones up
// to Progress::kMaxStars, and 0 or less gives hollow ones only.
std::string starsText(int stars)
{
    std::string text;
    for (int i = 0; i < Progress::kMaxStars; ++i) {
        text += i < stars ? "\u2605" : "\u2606";
    }
    return text;
}

} // namespace

pe::Scene* DailyMenu::createScene()
{
    DailyMenu* menu = create();
    // No scene is made without a menu, and the caller gets null if either is missing.
    pe::Scene* scene = menu ? pe::Scene::create() : nullptr;
    if (!scene)
        return nullptr;
    scene->setName("DailyMenu");
    scene->addChild(menu);
    return scene;
}

DailyMenu* DailyMenu::create()
{
    return pe::makeAutoreleased(new DailyMenu(), &DailyMenu::init);
}

void DailyMenu::requestWeek(long today)
{
    for (long back = 0; back < levels::DailyPuzzle::kPlayableDays; ++back) {
        // Day numbers below 0 are skipped: with today at 2, only days 2, 1 and 0 are requested.
        if (today - back >= 0)
            GeneratedLevels::getInstance().request(levels::DailyPuzzle::levelId(today - back));
    }
}

bool DailyMenu::init()
{
    if (!KeyboardLayer::init())
        return false;
    // Read once and kept, so that requests, button texts, colours and playDay agree on which day
    // an index means, even if the date changes while the screen is open.
    m_today = DailyProgress::today();
    requestWeek(m_today);
    initBackground();
    initTexts();
    initDays();
    initBack();
    // Has to follow initDays, whose lists it walks. It replaces the blank texts and makes days
    // whose levels are already finished playable before the first update.
    refresh();
    scheduleUpdate();
    return true;
}

void DailyMenu::initBackground()
{
    // The visible area need not start at 0, 0, so the layer takes its corner as well as its size.
    const VisibleRect screen = VisibleRect::screen();
    auto* background = pe::LayerColor::create(ThemeManager::getInstance()->getColor("Daily", "Background"),
                                              screen.width, screen.height);
    background->setPosition(screen.x, screen.y);
    addChild(background);
}

void DailyMenu::initTexts()
{
    ThemeManager* theme = ThemeManager::getInstance();
    LocalizeManager* localize = LocalizeManager::getInstance();
    const VisibleRect screen = VisibleRect::screen();
    const pe::Color4B text = theme->getColor("Daily", "TextColor");
    if (pe::Label* title = StageUtils::createLabel(
            LocalizeManager::text("DAILY_TITLE"),
            StageUtils::LabelAttribute::centred(localize->getTitleFont(), kTitleSize, text, 2.0f), pe::Size{})) {
        title->setPosition(screen.getMidX(), screen.getMaxY() - kTitleDrop);
        addChild(title);
    }
    // The blank is a placeholder until refresh writes the numbers. The pointer stays null if the
    // label cannot be made, which refresh checks.
    m_stats = StageUtils::createLabel(
        " ", StageUtils::LabelAttribute::centred(localize->getMessageFont(), kStatsSize, text, 1.0f), pe::Size{});
    if (m_stats) {
        m_stats->setPosition(screen.getMidX(), screen.getMaxY() - kStatsDrop);
        addChild(m_stats);
    }
}

void DailyMenu::initDays()
{
    const pe::Value description = ThemeManager::getInstance()->getDict("Daily", "DayButton");
    const VisibleRect screen = VisibleRect::screen();
    auto* menu = ExtensionNode::create();
    // Without a container both lists stay empty, so refresh and update have no days to visit and
    // playDay refuses each index.
    if (!menu)
        return;
    for (int index = 0; index < levels::DailyPuzzle::kPlayableDays; ++index) {
        ButtonControl* button = ButtonControl::create(description, [this, index](pe::Node*) { playDay(index); });
        // Pushed before the button is checked, because refresh writes m_ready[index] for each
        // entry of m_dayLabels. The lists must stay equally long, and a missing button still takes
        // its slot so that later days keep their index.
        m_ready.push_back(false);
        if (!button) {
            // No button to hold a label: none is kept (an autoreleased one
            // would be gone by the time a day is made and refreshed).
            m_dayLabels.push_back(nullptr);
            continue;
        }
        pe::Label* label = StageUtils::createLabel(
            " ",
            StageUtils::LabelAttribute::centred(LocalizeManager::getInstance()->getMessageFont(), kDaySize,
                                                {255, 255, 255, 255}, 1.0f),
            pe::Size{});
        m_dayLabels.push_back(label);
        button->setTag(kFirstDayTag + index);
        // Centres run downwards from today's: index 2 lies 118 + 46 × 2 = 210 points below the
        // top, index 6 lies 394 below it.
        button->setPosition(screen.getMidX(), screen.getMaxY() - kFirstDayDrop - kDaySpacing * index);
        StageUtils::nodeAddLabel(button, label, {0.0f, 2.0f}, kCentre, 0);
        if (label)
            label->setLocalZOrder(ButtonControl::kTitleZOrder);
        menu->addChild(button);
    }
    addChild(menu);
}

void DailyMenu::initBack()
{
    pe::Sprite* normal = pe::Sprite::createWithSpriteFrameName("btn_option_back.png");
    pe::Sprite* selected = pe::Sprite::createWithSpriteFrameName("btn_option_back_selected.png");
    // Both pictures are required; if one is missing, the screen simply has no back button.
    ButtonControl* back = normal && selected
                              ? ButtonControl::create(normal, selected, std::string(),
                                                      [this](pe::Node*) {
                                                          ThemeManager::getInstance()->playSFX("BTN_TOUCH");
                                                          onKeyBackClicked();
                                                      })
                              : nullptr;
    ExtensionNode* menu = ExtensionNode::create();
    if (!back || !menu)
        return;
    back->setTag(kBackButtonTag);
    back->setAnchorPoint({0.0f, 0.0f});
    back->setPosition(kBackInset, kBackInset);
    pe::Label* label =
        StageUtils::createLabel(LocalizeManager::text("BACK"),
                                StageUtils::LabelAttribute::centred(LocalizeManager::getInstance()->getMessageFont(),
                                                                    kBackSize, {255, 255, 255, 255}, 1.0f),
                                pe::Size{});
    StageUtils::nodeAddLabel(back, label, kBackLabelPosition, kCentre, 0);
    if (label)
        label->setLocalZOrder(ButtonControl::kTitleZOrder);
    menu->addChild(back);
    // Lifts the container to the bottom of the visible area, so the button's vertical inset of 10
    // points counts from there.
    menu->setPosition(0.0f, VisibleRect::screen().y);
    addChild(menu);
}

std::string DailyMenu::dayText(int index) const
{
    const long day = m_today - index;
    // Past days look up their name by weekday number: weekday 3 uses the key "WEEKDAY_3".
    const std::string when =
        index == 0 ? LocalizeManager::text("DAILY_TODAY")
                   : LocalizeManager::text("WEEKDAY_" + std::to_string(levels::DailyPuzzle::weekday(day)));
    std::string text = when + "  " + levels::DailyPuzzle::dateText(day) + "  ";
    // Relies on m_ready instead of asking the generator, so refresh must store a day's state
    // before it calls this. The size test comes first to keep the read within the list.
    if (static_cast<std::size_t>(index) < m_ready.size() && !m_ready[static_cast<std::size_t>(index)])
        return text + LocalizeManager::text("DAILY_MAKING");
    return text + starsText(DailyProgress::stars(day));
}

void DailyMenu::refresh()
{
    ThemeManager* theme = ThemeManager::getInstance();
    const pe::Color4B solved = theme->getColor("Daily", "SolvedColor");
    const pe::Color4B waiting = theme->getColor("Daily", "WaitingColor");
    const pe::Color4B text = theme->getColor("Daily", "TextColor");
    for (std::size_t index = 0; index < m_dayLabels.size(); ++index) {
        const long day = m_today - static_cast<long>(index);
        // Stored before the label is handled, since both dayText and the colour choice below read
        // it.
        m_ready[index] =
            GeneratedLevels::getInstance().status(levels::DailyPuzzle::levelId(day)) == GeneratedLevels::Status::Ready;
        if (pe::Label* label = m_dayLabels[index]) {
            label->setString(dayText(static_cast<int>(index)));
            // Waiting outranks solved: a day that has stars but whose level is not ready still
            // gets the waiting colour.
            const pe::Color4B color = !m_ready[index] ? waiting : DailyProgress::stars(day) > 0 ? solved : text;
            label->setTextColor(color);
        }
    }
    if (m_stats) {
        m_stats->setString(
            LocalizeManager::text("DAILY_STREAK") + " " + std::to_string(DailyProgress::currentStreak(m_today)) + "   "
            + LocalizeManager::text("DAILY_LONGEST") + " " + std::to_string(DailyProgress::longestStreak()) + "   "
            + LocalizeManager::text("DAILY_SOLVED") + " " + std::to_string(DailyProgress::solvedCount()));
    }
}

void DailyMenu::update(float)
{
    // Only a day still being made can change while the screen is up.
    for (std::size_t index = 0; index < m_ready.size(); ++index) {
        // The stored flag is tested first, so the generator is not asked again about days already
        // known to be ready.
        if (!m_ready[index]
            && GeneratedLevels::getInstance().status(levels::DailyPuzzle::levelId(m_today - static_cast<long>(index)))
                   == GeneratedLevels::Status::Ready) {
            // One call is enough even if several days finished together, because refresh rereads
            // the status of each. It also sets their flags, so the next frame does not trigger it
            // again.
            refresh();
            return;
        }
    }
}

bool DailyMenu::playDay(int index)
{
    // The negative test must precede the cast, which would turn -1 into a huge unsigned number.
    if (index < 0 || static_cast<std::size_t>(index) >= m_ready.size() || !m_ready[static_cast<std::size_t>(index)])
        return false;
    // The index counts backwards: with m_today at 20000, index 3 plays the level of day 19997.
    const auto level = static_cast<std::int32_t>(levels::DailyPuzzle::levelId(m_today - index));
    GameController* controller = GameController::getInstance();
    controller->setLevelIndex(level);
    // The index is read back to learn whether the controller took the level. If not, the method
    // ends before the sound, the log entry and the scene change.
    if (controller->getLevelIndex() != level)
        return false;
    ThemeManager::getInstance()->playSFX("TITLE_PLAY");
    AnalyticsManager::getInstance()->logEvent("Puzzle", "Play", "Daily", index);
    ApplicationShell* shell = ApplicationShell::current();
    // The result is true once the controller has the level; the scene changes only if there is a
    // shell and it delivers a play scene.
    if (pe::Scene* game = shell ? shell->createPlayScene() : nullptr)
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, game));
    return true;
}

void DailyMenu::beginning()
{
    KeyboardLayer::beginning();
    AnalyticsManager::getInstance()->logScreen("Daily");
}

// Shared by the back key and the on-screen button. If no main menu scene can be made, this screen
// stays.
void DailyMenu::onKeyBackClicked()
{
    if (pe::Scene* menu = MainMenu::createScene(false))
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, menu));
}
