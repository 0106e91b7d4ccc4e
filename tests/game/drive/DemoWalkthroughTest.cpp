// The walkthrough's own bookkeeping: a step whose target is not on the
// screen is skipped, named to the person running it, and counted, so that a
// demo that showed only part of the game does not end as a success.
#include "game/drive/DemoWalkthrough.h"

#include "engine/base/Log.h"
#include "support/LogCapture.h"
#include "support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DemoWalkthroughTest : public pe::test::SceneTest {};

// An empty scene where the main menu should be: the step that looks for it
// and the ones that tap its buttons are skipped, each said once.
TEST_F(DemoWalkthroughTest, StepsWithoutTheirTargetAreSkippedAndSaid)
{
    std::vector<std::string> notices;
    const pe::LogSink previous = pe::setNoticeSink([&](const std::string& line) { notices.push_back(line); });
    pe::test::LogCapture log;
    runScene();
    DemoWalkthrough demo("");
    demo.start();
    frames(5 * 60); // the splash's picture, then the main menu's entrance time
    pe::setNoticeSink(previous);

    const std::vector<std::string>& skipped = demo.getSkipped();
    ASSERT_GE(skipped.size(), 2u);
    EXPECT_EQ(skipped[0], "the main menu");
    EXPECT_EQ(skipped[1], "the levels button");
    ASSERT_EQ(notices.size(), skipped.size());
    for (std::size_t i = 0; i < skipped.size(); ++i)
        EXPECT_EQ(notices[i], "demo: skipped \"" + skipped[i] + "\": what it needs is not on the screen") << i;
}

} // namespace
