// The manager made as the splash makes it: services, the application's own
// sprite sheet, the version check, and what happens when the description is
// missing or incomplete.
#include "game/app/AppTestFixture.h"

#include "engine/io/FileUtils.h"
#include "engine/io/SaveWriter.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

#include <filesystem>

using pe::test::AppTest;

namespace {

// Starts the manager through the fixture's manager() on different sets of application files. The
// search paths and resource roots must be set before that call, because making the manager already
// reads the description and loads the sheets.
class ApplicationStartTest : public AppTest {
protected:
    void TearDown() override
    {
        // FileUtils is a shared instance, so the search paths a test sets would otherwise carry
        // over into the next one.
        pe::FileUtils::getInstance().setSearchPaths({});
        AppTest::TearDown();
    }

    void useApplicationFixture(const std::string& name)
    {
        pe::FileUtils::getInstance().setResourceRoots({std::string(PELMORA_TEST_DIR) + "/fixtures/app/" + name});
    }
};

TEST_F(ApplicationStartTest, TheShippedDescriptionLoadsTheSheetAndDescribesTheVersion)
{
    // With "hd" listed first the sheet is found in its high resolution, which is why the logo
    // below has 240 pixels for 120 points, a scale of 2.
    pe::FileUtils::getInstance().setSearchPaths({"hd", "sd"});
    ApplicationManager* app = manager();
    EXPECT_TRUE(app->isInitailzed());
    EXPECT_EQ(app->getVersionInfoText(), "Pelmora. v1.0.0-300 (first release)");
    EXPECT_TRUE(logged("loading pelmora_app.plist : pelmora_app.png"));
    EXPECT_TRUE(logged("done pelmora_app.plist : pelmora_app.png"));

    // The generated sheet: the high-resolution art measures the same in points.
    for (const char* name : {"app_logo.png", "app_coin.png", "app_white.png"})
        EXPECT_TRUE(pe::SpriteFrameCache::getInstance().hasSpriteFrame(name)) << name;
    pe::SpriteFrame* logo = pe::SpriteFrameCache::getInstance().getSpriteFrameByName("app_logo.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getOriginalSize(), pe::Size(120.0f, 120.0f));
    EXPECT_EQ(logo->getOriginalSizeInPixels(), pe::Size(240.0f, 240.0f));
    // The description is saved through the SaveWriter, so the file is sure to be there only after
    // the flush.
    pe::SaveWriter::getInstance().flush();
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("app.plist")));
}

// Being initialised must not depend on the description, since the splash waits for that flag
// before it hands over to the menu. With no information to compare, nothing is stored and no
// install hook runs.
TEST_F(ApplicationStartTest, WithoutAppInfosTheManagerIsInitialisedWithEmptyInfo)
{
    useApplicationFixture("no_appinfos");
    ApplicationManager* app = manager();
    EXPECT_TRUE(app->isInitailzed());
    EXPECT_TRUE(app->getAppInfo().isNull());
    EXPECT_EQ(app->getVersionInfoText(), ". v0.0.0-0 ()");
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("app.plist")));
    EXPECT_FALSE(logged("onNewerVersionInstalled"));
}

// A sheet that fails costs its sprites but not the start: the loading line is followed by the
// error in place of the done line.
TEST_F(ApplicationStartTest, ASheetThatDoesNotLoadIsReportedNotDone)
{
    useApplicationFixture("missing_sheet");
    ApplicationManager* app = manager();
    EXPECT_TRUE(app->isInitailzed());
    EXPECT_TRUE(logged("loading absent_sheet.plist : absent_sheet.png"));
    EXPECT_FALSE(logged("done absent_sheet.plist : absent_sheet.png"));
    EXPECT_TRUE(logged("Error: absent_sheet.plist : absent_sheet.png did not load; its sprites will be missing"));
}

TEST_F(ApplicationStartTest, AnUnreadableDescriptionStillInitialisesTheManager)
{
    useApplicationFixture("broken");
    ApplicationManager* app = manager();
    EXPECT_TRUE(app->isInitailzed());
    EXPECT_TRUE(app->getAppInfo().isNull());
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("app.plist")));
    // An unreadable description names no sheets, so not even the loading line appears.
    EXPECT_FALSE(logged("loading pelmora_app.plist : pelmora_app.png"));
}

TEST_F(ApplicationStartTest, ADescriptionOfTheWrongShapeIsCalledSoNotUnreadable)
{
    useApplicationFixture("array_root");
    manager();
    EXPECT_TRUE(logged("Error: Application.plist holds no dictionary; no application sheets and no version check"));
}

TEST_F(ApplicationStartTest, ExitEndsTheLoopAndAFreshStartFindsTheStoredDescription)
{
    // The second start loads the same sheet again over the first one's frames.
    pe::FileUtils::getInstance().setSearchPaths({"sd"});
    director->runWithScene(pe::Scene::create());
    step(1.0f / kFramesPerSecond);
    // The running scene gives the director a loop to end; the result is checked after one more
    // frame.
    ApplicationManager::getInstance()->exit();
    step(1.0f / kFramesPerSecond);
    EXPECT_TRUE(director->isEnded());

    // Clearing the log keeps the first start's install line from being taken for one of the second
    // start.
    m_log.clear();
    ApplicationManager* again = manager();
    EXPECT_TRUE(again->isInitailzed());
    // The stored and the shipped description both have total 300, so the second start adopts the
    // stored one and runs no hook.
    EXPECT_FALSE(logged("onNewerVersionInstalled")) << "app.plist of the first start is found";
    EXPECT_EQ(again->getVersionInfoText(), "Pelmora. v1.0.0-300 (first release)");
    EXPECT_TRUE(pe::SpriteFrameCache::getInstance().hasSpriteFrame("app_logo.png"));
}

} // namespace
