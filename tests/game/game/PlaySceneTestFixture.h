#pragma once

// The play scene driven headless as a player drives it: the shipped themes,
// texts and levels, a stepped clock (1/60 s), and touches and the back key
// injected through the real event dispatcher.
#include "engine/base/AutoreleasePool.h"
#include "engine/input/KeyCode.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/app/AppTestFixture.h"
#include "game/app/ApplicationManager.h"
#include "game/app/Splash.h"
#include "game/board/BoardMove.h"
#include "game/control/GameController.h"
#include "game/drive/BoardAutoplay.h"
#include "game/game/Game.h"
#include "game/game/Game_Base.h"
#include "game/pieces/Cell.h"
#include "game/pieces/Coin.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager_impl.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/CustomDirector.h"
#include "game/ui/KeyFocus.h"
#include "game/ui/ModalLayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pe::test {

class PlaySceneTest : public AppTest {
protected:
    static constexpr int kClassicTheme = 1;
    static constexpr int kContrastTheme = 2;

    void SetUp() override
    {
        AppTest::SetUp();
        // The shipped level database (with its hint steps) is copied in on first use.
        std::filesystem::remove(m_dir.file("levels.movegame.db"));
        pe::FileUtils& files = pe::FileUtils::getInstance();
        m_searchPaths = files.getSearchPaths();
        files.setSearchPaths({"sd"});
        director->setContentScaleFactor(1.0f);
        freshServices();
        if (m_installInSetUp)
            GameController::getInstance()->firstInstall();
    }

    void TearDown() override
    {
        director->end();
        step(2.0f / kFramesPerSecond);
        pe::FileUtils::getInstance().setSearchPaths(m_searchPaths);
        AppTest::TearDown();
    }

    // The theme and localisation managers made afresh from the shipped data.
    void freshServices()
    {
        pe::SpriteFrameCache::getInstance().removeSpriteFrames();
        static_cast<ThemeManager_impl*>(ThemeManager::getInstance())->release();
        ThemeManager::getInstance();
        m_themeReplaced = true;
        LocalizeManager::destroyInstance();
        LocalizeManager::getInstance();
    }

    // The program's start: the splash, which makes the application manager.
    void startFromSplash()
    {
        director->runWithScene(Splash::createScene());
        m_madeManager = true;
        step(1.5f);
        ASSERT_TRUE(ApplicationManager::getInstance()->isInitailzed());
    }

    // After the application's exit path: a new process's view of the data
    // directory, where only what was written to it survives.
    void becomeANewProcess()
    {
        m_madeManager = false;
        pe::Director::setInstance(new pe::test::FreshDirector());
        director = CustomDirector::getInstance();
        director->setContentScaleFactor(1.0f);
        pe::AutoreleasePool::instance().drain();
        GameController::destroyInstance();
        pe::KeyValueStore::getInstance().reload();
        freshServices();
    }

    void useTheme(int themeID) { ThemeManager::getInstance()->setCurrentTheme(themeID); }

    // Opens `level` in the play scene and waits until its board is ready.
    Game_Base* startLevel(int level)
    {
        GameController::getInstance()->setLevelIndex(level);
        pe::Scene* scene = Game::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return nullptr;
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        step(1.0f / kFramesPerSecond);
        EXPECT_TRUE(waitFor([this] { return board() && board()->isReady(); }, 5.0f)) << "the board became ready";
        return game();
    }

    Game_Base* game() const
    {
        pe::Scene* scene = director->getRunningScene();
        if (!scene || scene->getChildrenCount() != 1)
            return nullptr;
        return dynamic_cast<Game_Base*>(scene->getChildren().front());
    }

    BoardMove* board() const
    {
        Game_Base* layer = game();
        return layer ? dynamic_cast<BoardMove*>(layer->getBoard()) : nullptr;
    }

    pe::Node* child(int tag) const { return game() ? game()->getChildByTag(tag) : nullptr; }
    ButtonControl* button(int tag) const { return dynamic_cast<ButtonControl*>(child(tag)); }

    // Steps frames until `done` holds (true) or `seconds` have passed (false).
    bool waitFor(const std::function<bool()>& done, float seconds)
    {
        const int frames = static_cast<int>(seconds * kFramesPerSecond);
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            director->mainLoop(1.0f / kFramesPerSecond);
        }
        return done();
    }

    static pe::Vec2 centreOf(const pe::Node* node)
    {
        const pe::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    void touch(pe::Vec2 at)
    {
        pe::EventDispatcher& events = director->getEventDispatcher();
        events.dispatchTouchBegan(1, at);
        step(1.0f / kFramesPerSecond);
        events.dispatchTouchEnded(1, at);
        step(1.0f / kFramesPerSecond);
    }

    void tap(const pe::Node* node)
    {
        ASSERT_NE(node, nullptr);
        touch(centreOf(node));
    }

    void backKey()
    {
        director->getEventDispatcher().dispatchKeyPressed(pe::KeyCode::Back);
        director->getEventDispatcher().dispatchKeyReleased(pe::KeyCode::Back);
        step(1.0f / kFramesPerSecond);
    }

    // A finger pressed at `from`, moved to `to` in a few steps; lifted there
    // unless `lift` is false.
    void drag(pe::Vec2 from, pe::Vec2 to, bool lift = true)
    {
        pe::EventDispatcher& events = director->getEventDispatcher();
        events.dispatchTouchBegan(1, from);
        step(1.0f / kFramesPerSecond);
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            events.dispatchTouchMoved(1, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            step(1.0f / kFramesPerSecond);
        }
        if (!lift)
            return;
        events.dispatchTouchEnded(1, to);
        step(1.0f / kFramesPerSecond);
    }

    // Where the board's coin number `index` and its cell (x, y) are on screen.
    pe::Vec2 coinPosition(int index) const
    {
        const pe::Node* coin = board()->getChildByTag(board()->getCoinTagBase() + index);
        return coin ? centreOf(coin) : pe::Vec2{};
    }
    static pe::Vec2 gridOf(const GridData_& step) { return {static_cast<float>(step.x), static_cast<float>(step.y)}; }
    pe::Vec2 cellPosition(const pe::Vec2& grid) const
    {
        const pe::Node* cell = board()->getCellFromGrid(grid);
        return cell ? centreOf(cell) : pe::Vec2{};
    }

    // Plays hint step `step` of the level through the touch path and waits
    // until the board is ready again.
    void playHintStep(std::size_t index)
    {
        const GridData_ move = board()->getHints().at(index);
        drag(coinPosition(static_cast<int>(move.value)), cellPosition(gridOf(move)));
        waitFor([this] { return board() && board()->isReady() && !board()->getIsReturning(); }, 2.0f);
    }

    // Solves the level with its stored steps and waits for the result dialog.
    ModalLayer* solveLevel()
    {
        const std::size_t steps = board()->getHints().size();
        for (std::size_t i = 0; i < steps; ++i)
            playHintStep(i);
        waitFor([this] { return child(Game_Base::kResultDialogTag) != nullptr; }, 4.0f);
        return dynamic_cast<ModalLayer*>(child(Game_Base::kResultDialogTag));
    }

    // The first label below `node` showing `text`, or null.
    static pe::Label* findText(pe::Node* node, const std::string& text)
    {
        if (auto* label = dynamic_cast<pe::Label*>(node); label && label->getString() == text)
            return label;
        for (pe::Node* c : node->getChildren())
            if (pe::Label* found = findText(c, text))
                return found;
        return nullptr;
    }

    // The first button below `node` with that tag, or null.
    static ButtonControl* findButton(pe::Node* node, int tag)
    {
        for (pe::Node* c : node->getChildren()) {
            if (auto* b = dynamic_cast<ButtonControl*>(c); b && c->getTag() == tag)
                return b;
            if (ButtonControl* found = findButton(c, tag))
                return found;
        }
        return nullptr;
    }

    static std::string text(const std::string& key)
    {
        return LocalizeManager::getInstance()->getLocalizedString(key, key);
    }

    // The question with `tag`, once it has opened.
    ModalLayer* question(int tag)
    {
        waitFor([] { return false; }, kDialogSettleSeconds);
        return dynamic_cast<ModalLayer*>(child(tag));
    }

    // Answers the open question `tag` by touching its yes or no button, and
    // waits for it to close.
    void answer(int tag, bool yes)
    {
        ModalLayer* dialog = question(tag);
        ASSERT_NE(dialog, nullptr) << "question " << tag << " is up";
        ButtonControl* choice = findButton(dialog, yes ? kYesButtonTag : kNoButtonTag);
        ASSERT_NE(choice, nullptr);
        tap(choice);
        EXPECT_TRUE(waitFor([this, tag] { return child(tag) == nullptr; }, 2.0f)) << "question " << tag << " closed";
        step(2.0f / kFramesPerSecond);
    }

    // The first shipped level whose stored solution has at least `steps`
    // moves (so a move can be made without solving it); 0 when none has.
    int levelWithSteps(std::size_t steps)
    {
        MoveGameModel& model = GameController::getInstance()->getModel();
        for (int id = 1; id <= kLevelsSearched; ++id)
            if (model.getLevelData(id).hints.size() >= steps)
                return id;
        ADD_FAILURE() << "no level with " << steps << " steps";
        return 0;
    }

    int moves() { return GameController::getInstance()->getModel().getMoveCount(); }
    int hints() { return GameController::getInstance()->getMaxHint(); }

    // ---- keys -------------------------------------------------------------
    // A key pressed and released through the real dispatcher, a frame each.
    void key(pe::KeyCode code, std::uint8_t modifiers = pe::kNoModifier)
    {
        pe::EventDispatcher& events = director->getEventDispatcher();
        events.dispatchKeyPressed(code, modifiers);
        step(1.0f / kFramesPerSecond);
        events.dispatchKeyReleased(code, modifiers);
        step(1.0f / kFramesPerSecond);
    }

    // The arrows a player who sees `target` presses until `focus` is on it:
    // towards it along the longer way, along the other when that one moves
    // nothing. False when it was not reached.
    bool steer(KeyFocus& focus, const pe::Node* target)
    {
        std::vector<const pe::Node*> visited;
        for (int i = 0; i < kMostArrows && target && focus.getFocused() != target; ++i) {
            pe::Node* at = focus.getFocused();
            if (!at) {
                key(pe::KeyCode::Down); // the first key shows the focus
                continue;
            }
            visited.push_back(at);
            const pe::Vec2 way = centreOf(target) - centreOf(at);
            const pe::KeyCode across = way.x > 0.0f ? pe::KeyCode::Right : pe::KeyCode::Left;
            const pe::KeyCode along = way.y > 0.0f ? pe::KeyCode::Up : pe::KeyCode::Down;
            const bool wide = std::fabs(way.x) > std::fabs(way.y);
            key(wide ? across : along);
            // Nowhere new that way (the focus stayed, or went back to where
            // it was): the other way towards the target.
            const pe::Node* now = focus.getFocused();
            const bool stale = now == at || std::find(visited.begin(), visited.end(), now) != visited.end();
            if (now != target && stale && std::fabs(wide ? way.y : way.x) > 1.0f) {
                if (now != at)
                    key(wide ? (across == pe::KeyCode::Right ? pe::KeyCode::Left : pe::KeyCode::Right)
                             : (along == pe::KeyCode::Up ? pe::KeyCode::Down : pe::KeyCode::Up));
                key(wide ? along : across);
            }
        }
        return target && focus.getFocused() == target;
    }
    // Steers onto `target` and presses Enter.
    bool pressWithKeys(KeyFocus& focus, const pe::Node* target)
    {
        if (!steer(focus, target))
            return false;
        key(pe::KeyCode::Enter);
        return true;
    }

    // Hint step `index` with the keys: the cursor to the coin, Enter, to the
    // target cell, Space; then waits until the board is ready again.
    void playHintStepWithKeys(std::size_t index)
    {
        const GridData_ move = board()->getHints().at(index);
        const auto* coin = dynamic_cast<const Coin*>(board()->getChildByTag(board()->getCoinTagBase() + move.value));
        ASSERT_NE(coin, nullptr);
        Cell* from = board()->getCellFromGrid(coin->getGridPos());
        Cell* to = board()->getCellFromGrid(gridOf(move));
        if (game()->getKeyFocus().getFocused() != board())
            ASSERT_TRUE(steer(game()->getKeyFocus(), board()));
        walkCursor(board()->getCursor()->getCell(), from);
        key(pe::KeyCode::Enter);
        walkCursor(from, to);
        key(pe::KeyCode::Space);
        waitFor([this] { return board()->isReady() && !board()->getIsReturning(); }, 2.0f);
    }
    void walkCursor(const Cell* from, const Cell* to)
    {
        const BoardAutoplay keys(BoardAutoplay::Mode::Hints, 0, BoardAutoplay::Input::Keys);
        for (pe::KeyNavigation arrow : BoardAutoplay::cursorWalk(*board(), from, to))
            key(keys.keyFor(arrow));
    }
    // Solves the level with its stored steps through the keys and waits for
    // the result dialog.
    ModalLayer* solveLevelWithKeys()
    {
        const std::size_t steps = board()->getHints().size();
        for (std::size_t i = 0; i < steps; ++i)
            playHintStepWithKeys(i);
        waitFor([this] { return child(Game_Base::kResultDialogTag) != nullptr; }, 4.0f);
        return dynamic_cast<ModalLayer*>(child(Game_Base::kResultDialogTag));
    }
    static constexpr int kMostArrows = 40;

    // Menu buttons of a dialog box: yes is the first, no the second.
    static constexpr int kYesButtonTag = 256;
    static constexpr int kNoButtonTag = 257;
    // A dialog's opening animation is over by then.
    static constexpr float kDialogSettleSeconds = 0.7f;
    static constexpr int kLevelsSearched = 60;

    std::vector<std::string> m_searchPaths;
    // False for tests that start the application themselves.
    bool m_installInSetUp = true;
};

} // namespace pe::test
