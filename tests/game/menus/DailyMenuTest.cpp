#include "game/menus/MenuTestFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "game/control/DailyProgress.h"
#include "game/control/GeneratedLevels.h"
#include "game/menus/DailyMenu.h"
#include "game/model/rules/DailyPuzzle.h"

#include <gtest/gtest.h>

using pe::test::MenuTest;

namespace {

class DailyMenuTest : public MenuTest {
protected:
    void TearDown() override
    {
        DailyProgress::setToday(std::nullopt);
        MenuTest::TearDown();
    }
};

// A theme without the day buttons' description (the menus' fixture has
// none) makes no buttons and keeps no day lines for them, so a day's level
// finished while the screen is up writes to nothing that is gone (the
// sanitizers saw a write to a freed label before).
TEST_F(DailyMenuTest, ADayFinishedLaterWithoutDayButtonsTouchesNoFreedLine)
{
    DailyProgress::setToday(20'000);
    run(DailyMenu::createScene(), 0.1f);
    pe::AutoreleasePool::instance().drain();
    GeneratedLevels::getInstance().waitIdle();
    step(0.5f);
    EXPECT_EQ(GeneratedLevels::getInstance().status(levels::DailyPuzzle::levelId(20'000)),
              GeneratedLevels::Status::Ready);
    EXPECT_NE(runningLayer<DailyMenu>(), nullptr);
}

} // namespace
