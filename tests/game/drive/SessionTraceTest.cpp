/*
 * Checks the screen and dialog events that a session writes to its trace file. The fixture opens
 * the file and then starts the trace; the tests drive scenes and dialogs through frames and read
 * the file back while it is still open. Times are cut off for comparing whole lists of events and
 * are checked separately through the functions that build a line.
 */
#include "game/drive/SessionTrace.h"

#include "engine/input/KeyCode.h"
#include "engine/nodes/TransitionCrossFade.h"
#include "game/board/BoardTrace.h"
#include "game/drive/SceneRegistry.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/ThemeSelectScene.h"
#include "support/ShippedStageTest.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

class SessionTraceTest : public pe::test::ShippedStageTest {
protected:
    void SetUp() override
    {
        ShippedStageTest::SetUp();
        // The file is opened before the session trace starts, so that its events have somewhere to
        // go. TearDown() stops them in the reverse order.
        ASSERT_TRUE(BoardTrace::open(m_dir.file("trace.jsonl")));
        SessionTrace::start();
    }
    void TearDown() override
    {
        SessionTrace::stop();
        BoardTrace::close();
        ShippedStageTest::TearDown();
    }

    // The trace's lines without their times.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        std::istringstream in(pe::test::TempDirectory::read(m_dir.file("trace.jsonl")));
        for (std::string line; std::getline(in, line);) {
            // The time is the first member, so cutting at the first comma turns
            // {"t":1.000,"event":...} into {"event":...}. A line without a comma is kept whole.
            const std::size_t comma = line.find(',');
            out.push_back(comma == std::string::npos ? line : "{" + line.substr(comma + 1));
        }
        return out;
    }

    void pressBack()
    {
        director->getEventDispatcher().dispatchKeyPressed(pe::KeyCode::Back);
        director->getEventDispatcher().dispatchKeyReleased(pe::KeyCode::Back);
    }

    // A member is destroyed after TearDown() has run, so the trace file is closed before the
    // directory object goes.
    pe::test::TempDirectory m_dir;
};

TEST_F(SessionTraceTest, ScenesOfTheRegistryAreNamedAsScenePicksThem)
{
    // The play scene and the board need a running program (they read its
    // options); the scripted session tests see them named.
    for (const SceneRegistry::Entry& entry : SceneRegistry::entries()) {
        // The two entries left out are compared by their registry names, before create() is
        // called, so their scenes are not built at all.
        const std::string name = entry.name;
        if (name == "game" || name == "board")
            continue;
        pe::Scene* scene = entry.create();
        ASSERT_NE(scene, nullptr) << name;
        // The gallery's pages are one screen.
        const std::string expected = name.rfind("gallery", 0) == 0 ? "gallery" : name;
        EXPECT_EQ(SessionTrace::screenName(*scene), expected);
        pe::AutoreleasePool::instance().drain();
    }
}

TEST_F(SessionTraceTest, AScreenIsReportedWhenItIsShownAndEveryDialogWhenItOpensAndCloses)
{
    director->runWithScene(MainMenu::createScene(false));
    step(2.0f);
    auto* menu = dynamic_cast<MainMenu_Impl*>(director->getRunningScene()->getChildren().front());
    ASSERT_NE(menu, nullptr);
    // Opens the exit question, and the back key below closes it again, giving one open and one
    // closed event.
    menu->askForExit();
    step(1.5f);
    pressBack();
    step(1.5f);
    director->replaceScene(pe::TransitionCrossFade::create(0.5f, ThemeSelectScene::create()));
    // Halfway through the half-second cross-fade: the list must still have its three earlier lines
    // here, and the fourth comes only after the further second.
    step(0.25f);
    const std::size_t midTransition = lines().size();
    step(1.0f);
    // The whole list is compared, so an event written again on later frames would fail as well.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "{\"event\":\"screen\",\"name\":\"menu\"}",
                           "{\"event\":\"dialog\",\"name\":\"exit-question\",\"state\":\"open\"}",
                           "{\"event\":\"dialog\",\"name\":\"exit-question\",\"state\":\"closed\"}",
                           "{\"event\":\"screen\",\"name\":\"themes\"}",
                       }));
    EXPECT_EQ(midTransition, 3u) << "the theme select is reported once its transition is done";

    // Every line starts with the game time of the frame under way.
    char time[32];
    // Time is counted in frames at 60 a second, to three decimals: frame 330 would be written as
    // 5.500.
    std::snprintf(time, sizeof time, "{\"t\":%.3f,", double(director->getTotalFrames()) / 60.0);
    // A quotation mark within a name must come out escaped, or the line would no longer be valid
    // JSON.
    EXPECT_EQ(SessionTrace::screenLine("a\"b"), std::string(time) + "\"event\":\"screen\",\"name\":\"a\\\"b\"}");
    EXPECT_EQ(SessionTrace::dialogLine("result", false),
              std::string(time) + "\"event\":\"dialog\",\"name\":\"result\",\"state\":\"closed\"}");
}

} // namespace
