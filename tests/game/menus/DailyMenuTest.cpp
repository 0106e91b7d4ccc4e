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
// none) makes no buttons; the day lines it made for them are let go, and a
// day's level that is finished while the screen is up changes nothing that
// is gone (the sanitizers see a write to a freed label otherwise).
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
