#include "game/game/GameWinDialog_impl.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/Director.h"
#include "game/board/BoardTrace.h"
#include "game/board/Board_prototype.h"
#include "game/control/DailyProgress.h"
#include "game/control/GameController.h"
#include "game/control/GameController_impl.h"
#include "game/data/StageUtils.h"
#include "game/game/Game.h"
#include "game/game/Game_Base.h"
#include "game/model/rules/DailyPuzzle.h"
#include "game/model/rules/EndlessLadder.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ReducedMotion.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/Letters.h"

#include <array>
#include <string>
#include <utility>

namespace {

// The drop: five moves, (distance in points, duration as a share of the time
// base); 414 points down in all.
constexpr std::array<std::pair<float, float>, 5> kDropSteps{{
    {-620.0f, 0.166f},
    {448.0f, 0.3f},
    {-230.0f, 0.4f},
    {108.0f, 0.5f},
    {-120.0f, 0.667f},
}};

// Each star: (scale, duration as a share of the time base); a negative scale is a pause.
constexpr std::array<std::pair<float, float>, 6> kStarPop{{
    {0.85f, 0.1f},
    {1.15f, 0.166f},
    {1.2f, 0.2f},
    {0.95f, 0.267f},
    {-1.0f, 0.3f},
    {1.0f, 0.367f},
}};
// With the 0.5 s time base the stars start 0.25 s apart. The shares of one pop add up to 1.4, or
// 0.7 s, so neighbouring pops overlap.
constexpr float kStarSpacing = 0.5f; // share of the time base between two stars
constexpr float kSettleAfter = 0.3f; // share of the time base after the last star starts

constexpr float kCaptionTime = 1.0f;
constexpr float kCaptionStartScale = 2.0f;
constexpr float kDescriptionTime = 1.0f;
constexpr float kGlitterTime = 4.0f;
constexpr float kGlitterDelay = 0.1f;
const pe::Color3B kGlitterTint{255, 127, 0};

constexpr float kMoveOutTime = 0.3f;

constexpr std::array<const char*, 3> kStarNames{"Star1", "Star2", "Star3"};
constexpr std::array<int, 3> kStarTags{GameWinDialog::kStar1Tag, GameWinDialog::kStar2Tag, GameWinDialog::kStar3Tag};

// The localised line for `key` with "{moves}" replaced by the number. The
// number is put in by replacement, never by handing the text to printf: the
// text comes from a data file.

std::string movesLine(const std::string& key, int moves)
{
    std::string text = LocalizeManager::text(key);
    const std::string placeholder = "{moves}";
    const std::string number = std::to_string(moves);
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + number.size()))
        text.replace(at, placeholder.size(), number);
    return text;
}

} // namespace

GameWinDialog_impl* GameWinDialog_impl::create()
{
    return pe::makeAutoreleased(new GameWinDialog_impl(), &GameWinDialog_impl::init);
}

void GameWinDialog_impl::initLayout()
{
    const pe::Value dictionary = ThemeManager::getInstance()->getDict("Game", "ResultDialog");
    // A theme may dim the board behind the panel its own way (high contrast:
    // fully, where a half dim would turn its white to grey).
    if (dictionary.isDictionary() && dictionary["DimColor"].isString())
        setDimOpacity(StageUtils::Color4BFromHexString(dictionary["DimColor"].asText()));
    ModalLayer::initLayout();
    m_rank = GameController::getInstance()->getCurrentLevelRank();
    pe::log("Game Rank: %zd", static_cast<std::size_t>(m_rank));
    m_timeBase = kTimeBase;
    traceShown();
    initWithDict(dictionary);
}

void GameWinDialog_impl::traceShown() const
{
    // Before the look-ahead for a next level, which may replace the level
    // record the rank is computed from.
    const auto* game = dynamic_cast<const Game*>(GameController::getInstance()->getGame());
    // Only a play scene whose board is a Board_prototype can be traced; in other cases no line is
    // recorded.
    if (const auto* board = game ? dynamic_cast<const Board_prototype*>(game->getBoard()) : nullptr)
        BoardTrace::record(*board, "result");
}

void GameWinDialog_impl::initWithDict(const pe::Value& dictionary)
{
    if (!dictionary.isDictionary())
        return;
    ComponnetsNode* tree = ComponnetsNode::create(dictionary);
    if (!tree)
        return;
    m_panel = tree->getChildByName("ResultGameDialog");
    if (m_panel) {
        const pe::Vec2 themed = m_panel->getPosition();
        const float visibleHeight = pe::Director::getInstance()->getVisibleSize().height;
        m_startPosition = {themed.x, themed.y + visibleHeight - m_panel->getContentSize().height / 2};
        // Where the drop ends on the 480-point screen its bounces were drawn
        // for, the same on every screen height.
        float designedFall = 0.0f;
        for (const auto& step : kDropSteps)
            designedFall += step.first;
        const float designHeight = pe::Director::getInstance()->getDesignSize().height;
        m_restPosition = {themed.x, themed.y + designHeight - m_panel->getContentSize().height / 2 + designedFall};
        m_panel->setPosition(m_startPosition);
    }
    addChild(tree, 0, kTreeTag);
    if (!m_panel)
        return;

    const auto level = static_cast<std::uint32_t>(GameController::getInstance()->getLevelIndex());
    m_setComplete = level + 1 == levels::EndlessLadder::kFirstId;
    // After the last designed level the panel's own line says the set is
    // complete in place of the usual one; the other is hidden.
    pe::Node* usual = m_panel->getChildByName("Description");
    pe::Node* complete = m_panel->getChildByName("CompleteDescription");
    if (m_setComplete && complete && usual)
        usual->setVisible(false);
    else if (complete)
        complete->setVisible(false);
    m_caption = dynamic_cast<Letters*>(m_panel->getChildByName("Caption"));
    m_description = dynamic_cast<Letters*>(m_setComplete && complete ? complete : usual);
    if (m_caption)
        m_caption->setVisible(false);
    if (m_description)
        m_description->setVisible(false);

    // rank + 1 stars get their tags; a star without one is never shown.
    for (std::size_t i = 0; i < kStarNames.size(); ++i) {
        pe::Node* star = m_panel->getChildByName(kStarNames[i]);
        if (!star)
            continue;
        star->setVisible(false);
        if (static_cast<int>(i) <= m_rank)
            star->setTag(kStarTags[i]);
    }

    fillMoveLines();
    setupButtons();
}

void GameWinDialog_impl::setupButtons()
{
    GameController* controller = GameController::getInstance();
    std::vector<ButtonControl*> row;
    m_menuButton = dynamic_cast<ButtonControl*>(m_panel->getChildByName("MenuButton"));
    if (m_menuButton) {
        if (m_setComplete) {
            m_menuButton->setCallback([this](pe::Node*) { onButtonProcess(kMenuCode); });
            m_buttons.push_back(m_menuButton);
            row.push_back(m_menuButton);
        } else {
            m_menuButton->setVisible(false);
            m_menuButton = nullptr;
        }
    }
    // The set complete, the way on is the menu or the endless levels.
    m_restartButton = dynamic_cast<ButtonControl*>(m_panel->getChildByName("RestartButton"));
    if (m_restartButton && m_setComplete && m_menuButton) {
        m_restartButton->setVisible(false);
        m_restartButton = nullptr;
    }
    if (m_restartButton) {
        m_restartButton->setCallback([this](pe::Node*) { onButtonProcess(kRestartCode); });
        m_buttons.push_back(m_restartButton);
        row.push_back(m_restartButton);
    }
    bool next = false;
    if (auto* nextButton = dynamic_cast<ButtonControl*>(m_panel->getChildByName("NextButton"))) {
        if (controller->isLastLevel()) {
            nextButton->setVisible(false);
        } else {
            nextButton->setCallback([this](pe::Node*) { onButtonProcess(kNextCode); });
            m_buttons.push_back(nextButton);
            row.push_back(nextButton);
            next = true;
        }
    }
    if (auto* endless = m_panel->getChildByName("EndlessLabel"))
        endless->setVisible(m_setComplete && next);
    // Only a daily puzzle's result is shared; the dialog stays up.
    if (auto* shareButton = dynamic_cast<ButtonControl*>(m_panel->getChildByName("ShareButton"))) {
        const auto level = static_cast<std::uint32_t>(controller->getLevelIndex());
        if (levels::DailyPuzzle::isDailyId(level)) {
            shareButton->setCallback([this](pe::Node*) {
                ThemeManager::getInstance()->playSFX("BTN_TOUCH");
                share();
            });
            m_buttons.push_back(shareButton);
            row.push_back(shareButton);
        } else {
            shareButton->setVisible(false);
        }
    }
    centreButtons(row);
}

void GameWinDialog_impl::centreButtons(const std::vector<ButtonControl*>& row) const
{
    const auto* restart = m_panel->getChildByName("RestartButton");
    const auto* next = m_panel->getChildByName("NextButton");
    if (row.size() == 1) {
        row.front()->setPositionX(m_panel->getContentSize().width / 2.0f);
    } else if (row.size() == 2 && restart && next) {
        row[0]->setPositionX(restart->getPositionX());
        row[1]->setPositionX(next->getPositionX());
    }
}

std::string GameWinDialog_impl::shareText() const
{
    GameController* controller = GameController::getInstance();
    const auto level = static_cast<std::uint32_t>(controller->getLevelIndex());
    const long day = levels::DailyPuzzle::dayOfId(level);
    std::string stars;
    for (int i = 0; i < 3; ++i)
        stars += i <= m_rank ? "\u2605" : "\u2606";
    const std::size_t fewest = controller->getModel().getLevelData(controller->getLevelIndex()).hints.size();
    std::string text = LocalizeManager::getInstance()->getLocalizedString(
        "DAILY_SHARE_TEXT", "Pelmora daily {date}: {stars} in {moves} moves (fewest {best}), streak {streak}");
    const std::pair<const char*, std::string> fields[] = {
        {"{date}", levels::DailyPuzzle::dateText(day)},
        {"{stars}", stars},
        {"{moves}", std::to_string(controller->getModel().getMoveCount())},
        {"{best}", std::to_string(fewest)},
        {"{streak}", std::to_string(DailyProgress::currentStreak(DailyProgress::today()))},
    };
    for (const auto& [placeholder, value] : fields) {
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, std::string(placeholder).size(), value);
    }
    return text;
}

void GameWinDialog_impl::share()
{
    const std::string text = shareText();
    if (!pe::Clipboard::setText(text))
        pe::log("Result: the daily result stays unshared: %s", text.c_str());
}

void GameWinDialog_impl::fillMoveLines()
{
    GameController* controller = GameController::getInstance();
    if (auto* moves = dynamic_cast<pe::Label*>(m_panel->getChildByName("MovesLabel")))
        moves->setString(movesLine("RESULT_MOVES", controller->getModel().getMoveCount()));
    if (auto* best = dynamic_cast<pe::Label*>(m_panel->getChildByName("BestLabel"))) {
        // The stored hint steps are a shortest solution.
        const std::size_t fewest = controller->getModel().getLevelData(controller->getLevelIndex()).hints.size();
        if (fewest > 0)
            best->setString(movesLine(fewest == 1 ? "RESULT_BEST_ONE" : "RESULT_BEST", static_cast<int>(fewest)));
        else
            best->setVisible(false);
    }
    if (auto* three = dynamic_cast<pe::Label*>(m_panel->getChildByName("ThreeStarsLabel"))) {
        // What the third star asks for, when it was not earned: at most one
        // move beyond one per coin.
        const int needed =
            static_cast<int>(controller->getModel().getLevelData(controller->getLevelIndex()).coins.size()) + 1;
        // After the last designed level its place says where the game goes on.
        if (m_rank < GameController_impl::kRankTop && !m_setComplete)
            three->setString(movesLine(needed == 1 ? "RESULT_THREE_STARS_ONE" : "RESULT_THREE_STARS", needed));
        else
            three->setVisible(false);
    }
}

bool GameWinDialog_impl::areTextsAtRest() const
{
    // A text the theme leaves out does not count against the rest. One that is still hidden does,
    // because its animation has not started yet.
    for (const Letters* text : {m_caption, m_description}) {
        if (!text)
            continue;
        if (!text->isVisible() || text->getNumberOfRunningActions() > 0)
            return false;
        // The letters are nodes that can run actions of their own, so the text being still is not
        // enough.
        for (const pe::Node* letter : text->getChildren()) {
            if (letter->getNumberOfRunningActions() > 0)
                return false;
        }
    }
    return true;
}

void GameWinDialog_impl::onEnter()
{
    GameWinDialog::onEnter();
    MoveIn();
}

void GameWinDialog_impl::MoveIn()
{
    if (!m_panel)
        return;
    // On a screen of another height the bounces stretch, so that the panel
    // comes to rest where it does on the 480-point one, inside the visible
    // area, and not above it.
    float designedFall = 0.0f;
    for (const auto& step : kDropSteps)
        designedFall += step.first;
    const float stretch = (m_restPosition.y - m_startPosition.y) / designedFall;
    std::vector<pe::ActionInterval*> steps;
    if (pe::Director::getInstance()->isReducedMotion()) {
        // No bounces: one short move to where they would have ended, then
        // the rest of their time.
        float seconds = 0.0f;
        float drop = 0.0f;
        for (const auto& [distance, share] : kDropSteps) {
            seconds += m_timeBase * share;
            drop += distance * stretch;
        }
        steps.push_back(ReducedMotion::flight(seconds, [drop](float moving) {
            return pe::MoveBy::create(moving, {0.0f, drop});
        }));
    } else {
        for (const auto& [distance, share] : kDropSteps)
            steps.push_back(pe::MoveBy::create(m_timeBase * share, {0.0f, distance * stretch}));
    }
    steps.push_back(pe::CallFunc::create([this] { movedIn(); }));
    m_panel->runAction(pe::Sequence::create(steps));
}

void GameWinDialog_impl::movedIn()
{
    if (m_caption) {
        m_caption->scaleAndFaceIn(kCaptionTime, kCaptionStartScale);
        m_caption->setVisible(true);
    }
    if (m_description) {
        // The visible width plus the widest letter is far enough for the letters to start out of
        // view.
        const float from = pe::Director::getInstance()->getVisibleSize().width + m_description->getMaxCharSize().width;
        m_description->moveBackOut(kDescriptionTime, {from, 0.0f}, 0.0f);
        m_description->setVisible(true);
    }
    animateStars();
}

void GameWinDialog_impl::animateStars()
{
    if (!m_panel)
        return;
    float delay = 0.0f;
    for (const int tag : kStarTags) {
        pe::Node* star = m_panel->getChildByTag(tag);
        // A star without its tag is passed over and adds no delay, so three shown stars start at
        // 0, 0.25 and 0.5 s.
        if (!star)
            continue;
        star->setVisible(true);
        // The star is already visible during its delay; scale 0 keeps it from being seen until its
        // pop begins.
        star->setScale(0.0f);
        std::vector<pe::ActionInterval*> steps{pe::DelayTime::create(delay)};
        for (const auto& [scale, share] : kStarPop) {
            if (scale < 0.0f)
                steps.push_back(pe::DelayTime::create(m_timeBase * share));
            else
                steps.push_back(pe::ScaleTo::create(m_timeBase * share, scale));
        }
        star->runAction(pe::Sequence::create(steps));
        delay += m_timeBase * kStarSpacing;
    }
    // By now delay is one spacing past the start of the last star. With three stars it is 0.75 s,
    // so the buttons come on after 0.15 + 0.75 = 0.9 s.
    runAction(pe::Sequence::create({
        pe::DelayTime::create(m_timeBase * kSettleAfter + delay),
        pe::CallFunc::create([this] {
            // A choice made before the stars ended keeps the buttons off.
            if (m_leaving)
                return;
            if (m_description)
                m_description->glitter(kGlitterTime, kGlitterTint, kGlitterDelay);
            enableButtons(true);
            m_settled = true;
        }),
    }));
}

void GameWinDialog_impl::enableButtons(bool enabled)
{
    for (ButtonControl* button : m_buttons)
        button->setDisabled(!enabled);
}

void GameWinDialog_impl::onButtonProcess(int code)
{
    if (m_leaving || (code != kRestartCode && code != kNextCode && code != kMenuCode))
        return;
    MoveOut([this, code] {
        // The controller's answer reaches the play scene once this layer is gone.
        const pe::RefPtr<GameWinDialog_impl> self(this);
        closeLayer();
        GameController* controller = GameController::getInstance();
        if (code == kNextCode)
            controller->nextLevel(true);
        else if (code == kMenuCode)
            Game_Base::goToMainMenu();
        else
            controller->restartLevel();
    });
}

void GameWinDialog_impl::MoveOut(std::function<void()> callback)
{
    // Raised first, so that the step waiting for the end of the stars finds it and leaves the
    // buttons off. Clearing m_settled stops the autoplay from pressing again.
    m_leaving = true;
    m_settled = false;
    enableButtons(false);
    // With nothing to raise the callback runs at once, so the dialog can still be closed.
    if (!m_panel) {
        if (callback)
            callback();
        return;
    }
    m_panel->runAction(pe::Sequence::create({
        pe::MoveTo::create(kMoveOutTime, m_startPosition),
        pe::CallFunc::create([callback = std::move(callback)] {
            if (callback)
                callback();
        }),
    }));
}

void GameWinDialog_impl::menuCloseCallback(pe::Node*)
{
    MoveOut([this] { closeLayer(); });
}

void GameWinDialog_impl::closeLayer()
{
    const pe::RefPtr<GameWinDialog_impl> self(this);
    // Named with its class on purpose: a plain call would reach the override above, which starts
    // MoveOut again and would never close the layer.
    ModalLayer::menuCloseCallback(this);
}

void GameWinDialog_impl::onKeyBackClicked()
{
    if (m_restartButton && !m_restartButton->isDisabled())
        onButtonProcess(kRestartCode);
    else if (m_menuButton && !m_menuButton->isDisabled())
        onButtonProcess(kMenuCode);
}
