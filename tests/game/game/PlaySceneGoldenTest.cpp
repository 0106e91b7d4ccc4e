// Pictures of the play scene in both themes, drawn by the software renderer
// and compared with the references in tests/golden/.
#include "PlaySceneTestFixture.h"

#include "game/control/GeneratedLevels.h"

#include "support/GoldenImage.h"
#include "support/RenderTestSupport.h"
#include "support/VisibleBounds.h"

#include <cstdlib>
#include <ostream>

using pe::test::PlaySceneTest;

namespace {

struct ThemeCase {
    int themeID;
    const char* suffix;
};

void PrintTo(const ThemeCase& theme, std::ostream* out)
{
    *out << theme.suffix;
}

class PlaySceneGoldenTest : public PlaySceneTest, public ::testing::WithParamInterface<ThemeCase> {
protected:
    void SetUp() override
    {
        PlaySceneTest::SetUp();
        // The cells pop in and coins fly out in an order drawn at random.
        srand48(kSeed);
        useTheme(GetParam().themeID);
    }

    void expectPicture(const std::string& scene)
    {
        const pe::Image image =
            pe::rendertest::renderNode(director->getRunningScene(), {320, 480}, 1.0f, pe::Color4B(0, 0, 0, 255));
        EXPECT_TRUE(pe::golden::matchesGolden(image, "play_" + scene + "_" + GetParam().suffix));
    }

    static constexpr long kSeed = 20261224;
};

TEST_P(PlaySceneGoldenTest, AtRest)
{
    startLevel(levelWithSteps(2));
    step(0.5f);
    expectPicture("rest");
}

TEST_P(PlaySceneGoldenTest, DraggingWithItsPreview)
{
    startLevel(levelWithSteps(2));
    const GridData_ first = board()->getHints().front();
    drag(coinPosition(static_cast<int>(first.value)), cellPosition(gridOf(first)), false);
    step(0.4f);
    expectPicture("drag");
    director->getEventDispatcher().dispatchTouchEnded(1, cellPosition(gridOf(first)));
}

// With keys: a coin held by the board's cursor over a cell with its
// preview, and the focus ring on the option button after the focus left the board.
TEST_P(PlaySceneGoldenTest, WithTheKeyCursorAndTheFocusRing)
{
    startLevel(levelWithSteps(2));
    const GridData_ first = board()->getHints().front();
    const auto* coin = dynamic_cast<const Coin*>(board()->getChildByTag(board()->getCoinTagBase() + first.value));
    ASSERT_NE(coin, nullptr);
    ASSERT_TRUE(steer(game()->getKeyFocus(), board()));
    walkCursor(board()->getCursor()->getCell(), board()->getCellFromGrid(coin->getGridPos()));
    key(pe::KeyCode::Enter);
    walkCursor(board()->getCellFromGrid(coin->getGridPos()), board()->getCellFromGrid(gridOf(first)));
    step(0.4f);
    expectPicture("key_cursor");
    key(pe::KeyCode::Back);
    step(0.6f);
    ASSERT_TRUE(steer(game()->getKeyFocus(), child(Game_Base::kOptionButtonTag)));
    step(0.2f);
    expectPicture("focus_ring");
}

TEST_P(PlaySceneGoldenTest, WithTheHintGuide)
{
    startLevel(levelWithSteps(2));
    tap(child(Game_Base::kHintButtonTag));
    answer(Game_Base::kUseHintQuestionTag, true);
    // The guide has turned on the coin; its twin is on the way to the cell.
    step(0.7f);
    expectPicture("hint");
}

TEST_P(PlaySceneGoldenTest, WithTheHintLink)
{
    startLevel(levelWithSteps(2));
    tap(child(Game_Base::kHintButtonTag));
    answer(Game_Base::kUseHintQuestionTag, true);
    // The target has reached its cell and pulses; the dots run to it.
    step(1.3f);
    expectPicture("hint_link");
}

TEST_P(PlaySceneGoldenTest, WithAQuestionUp)
{
    startLevel(levelWithSteps(2));
    tap(button(Game_Base::kResetButtonTag));
    ASSERT_NE(question(Game_Base::kCancelHintQuestionTag), nullptr);
    expectPicture("question");
}

TEST_P(PlaySceneGoldenTest, WithTheOptionFanOpen)
{
    startLevel(levelWithSteps(2));
    tap(button(Game_Base::kOptionButtonTag));
    // The fan has grown in (0.1 s): every item and caption on screen.
    step(0.2f);
    ASSERT_NE(child(Game_Base::kOptionDialogTag), nullptr);
    expectPicture("option_fan");
}

TEST_P(PlaySceneGoldenTest, TheResultDialog)
{
    startLevel(1);
    ASSERT_NE(solveLevel(), nullptr);
    step(3.0f);
    expectPicture("result");
}

// After the last level of the designed set: the set is complete, and the
// menu and the endless levels are the two ways on, side by side.
TEST_P(PlaySceneGoldenTest, TheResultDialogAfterTheLastDesignedLevel)
{
    startLevel(220);
    GeneratedLevels::getInstance().waitIdle();
    ASSERT_NE(solveLevel(), nullptr);
    step(3.0f);
    expectPicture("result_set_complete");
}

// Any window shape shows the whole design area: a landscape window, a tall
// phone and a square one, each drawn at half its frame's size.
TEST_P(PlaySceneGoldenTest, OnEveryWindowShape)
{
    struct Shape {
        pe::Size frame;
        const char* name;
    };
    for (const Shape& shape :
         {Shape{{1280, 720}, "landscape"}, Shape{{780, 1688}, "tall"}, Shape{{640, 640}, "square"}}) {
        director->setFrameSize(shape.frame);
        director->setDesignResolutionSize(320, 480, pe::ResolutionPolicy::FitInside);
        srand48(kSeed);
        startLevel(1);
        step(0.5f);
        const std::string suffix = std::string(shape.name) + "_" + GetParam().suffix;
        EXPECT_TRUE(pe::golden::matchesGolden(
            pe::rendertest::renderVisibleArea(director->getRunningScene(), 2.0f, pe::Color4B(0, 0, 0, 255)),
            "play_rest_" + suffix));
        EXPECT_EQ(pe::test::outsideVisibleArea(*director->getRunningScene()), std::vector<std::string>()) << suffix;
        // The top and bottom bars reach both sides of the window, under the
        // buttons at its edges.
        const pe::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
        int bars = 0;
        for (const pe::Node* c : game()->getChildren()) {
            const pe::Rect box = c->getBoundingBox();
            bars += box.getMinX() <= visible.getMinX() + 0.5f && box.getMaxX() >= visible.getMaxX() - 0.5f
                    && box.size.height < visible.size.height / 4.0f;
        }
        EXPECT_EQ(bars, 2) << suffix;
        ASSERT_NE(solveLevel(), nullptr);
        step(3.0f);
        EXPECT_TRUE(pe::golden::matchesGolden(
            pe::rendertest::renderVisibleArea(director->getRunningScene(), 2.0f, pe::Color4B(0, 0, 0, 255)),
            "play_result_" + suffix));
        EXPECT_EQ(pe::test::outsideVisibleArea(*director->getRunningScene()), std::vector<std::string>()) << suffix;
    }
}

// Letters drawn mirrored under `node`: a negative handedness of the
// picture a label's world matrix draws.
int mirroredLetters(const pe::Node* node)
{
    int mirrored = 0;
    if (dynamic_cast<const pe::Label*>(node) && node->isVisible()) {
        const pe::Mat4 world = node->getNodeToWorldTransform();
        if (world.m[0] * world.m[5] - world.m[1] * world.m[4] < -1e-4f)
            ++mirrored;
    }
    for (const pe::Node* child : node->getChildren())
        mirrored += mirroredLetters(child);
    return mirrored;
}

// The level title flies in turning, then flips once in place; the result
// dialog's letters fly back turning. At no frame does a letter read
// backwards; two mid-turn frames are kept as pictures.
TEST_P(PlaySceneGoldenTest, TurningTextNeverReadsBackwards)
{
    GameController::getInstance()->setLevelIndex(levelWithSteps(2));
    pe::Scene* scene = Game::createScene();
    ASSERT_NE(scene, nullptr);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    int frame = 0;
    auto sweep = [&](float seconds, const char* stage) {
        for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond + 0.5f); ++i, ++frame) {
            step(1.0f / kFramesPerSecond);
            ASSERT_EQ(mirroredLetters(director->getRunningScene()), 0) << stage << ", frame " << frame;
        }
    };
    // The big title's letters are half way back from their half turn.
    sweep(0.3f, "flying in");
    expectPicture("title_flying_in");
    // The small title is in its flip, its letters past their quarter turns.
    sweep(1.65f, "flying in and flipping");
    expectPicture("title_flipping");
    sweep(1.5f, "the board coming in");
    ASSERT_TRUE(board() && board()->isReady());
    ASSERT_NE(solveLevel(), nullptr);
    sweep(3.0f, "the result dialog");
}

// With reduced motion the big title does not fly in: its letters fade in
// where they stand, and the board's cells are all in at once.
TEST_P(PlaySceneGoldenTest, WithReducedMotionTheTitleFadesInPlace)
{
    director->setReducedMotion(true);
    GameController::getInstance()->setLevelIndex(levelWithSteps(2));
    pe::Scene* scene = Game::createScene();
    ASSERT_NE(scene, nullptr);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    step(1.0f / kFramesPerSecond);
    const pe::Node* title = child(Game_Base::kLevelTitleTag);
    ASSERT_NE(title, nullptr);
    std::vector<pe::Vec2> homes;
    for (const pe::Node* letter : title->getChildren())
        homes.push_back(letter->getPosition());
    step(0.4f);
    ASSERT_EQ(title, child(Game_Base::kLevelTitleTag));
    for (std::size_t i = 0; i < homes.size(); ++i)
        EXPECT_EQ(title->getChildren()[i]->getPosition(), homes[i]) << "letter " << i << " stays home";
    expectPicture("title_reduced_motion");
    director->setReducedMotion(false);
}

// The phones whose tall screens cut the panel's top rim off when it rested
// as on a 2:3 screen plus the extra height: its whole box stays inside.
TEST_P(PlaySceneGoldenTest, TheResultPanelRestsInsideTallScreens)
{
    for (const pe::Size frame : {pe::Size{780, 1688}, pe::Size{720, 1480}, pe::Size{360, 740}}) {
        director->setFrameSize(frame);
        director->setDesignResolutionSize(320, 480, pe::ResolutionPolicy::FitInside);
        startLevel(1);
        ASSERT_NE(solveLevel(), nullptr);
        step(3.0f);
        pe::Node* dialog = child(Game_Base::kResultDialogTag);
        ASSERT_NE(dialog, nullptr);
        const pe::Node* panel = nullptr;
        auto find = [&](const pe::Node& node, auto&& self) -> void {
            if (node.getName() == "ResultGameDialog")
                panel = &node;
            for (const pe::Node* below : node.getChildren())
                self(*below, self);
        };
        find(*dialog, find);
        ASSERT_NE(panel, nullptr);
        const pe::Rect box = pe::test::worldBox(*panel);
        const pe::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
        EXPECT_GE(box.getMinY(), visible.getMinY()) << frame.width << "x" << frame.height;
        EXPECT_LE(box.getMaxY(), visible.getMaxY()) << frame.width << "x" << frame.height;
        EXPECT_GE(box.getMinX(), visible.getMinX()) << frame.width << "x" << frame.height;
        EXPECT_LE(box.getMaxX(), visible.getMaxX()) << frame.width << "x" << frame.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, PlaySceneGoldenTest,
                         ::testing::Values(ThemeCase{1, "classic"}, ThemeCase{2, "contrast"}),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) {
                             return std::string(info.param.suffix);
                         });

} // namespace
