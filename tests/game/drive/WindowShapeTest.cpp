// Every screen of the scene registry, with the dialogs its audit hook opens,
// in a landscape, a tall and a square window and both themes: no label or
// button reaches past the visible area. (The play scene and the board need a
// running program; PlaySceneGoldenTest checks them on the same shapes.)
#include "game/drive/SceneRegistry.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "support/ShippedStageTest.h"
#include "support/VisibleBounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WindowShapeTest : public pe::test::ShippedStageTest {};

TEST_F(WindowShapeTest, NoLabelOrButtonOfAnyScreenLeavesTheWindow)
{
    struct Shape {
        pe::Size frame;
        const char* name;
    };
    for (const Shape& shape :
         {Shape{{1280, 720}, "1280x720"}, Shape{{780, 1688}, "780x1688"}, Shape{{640, 640}, "640x640"}}) {
        director->setFrameSize(shape.frame);
        director->setDesignResolutionSize(320, 480, pe::ResolutionPolicy::FitInside);
        for (const int theme : {1, 2}) {
            for (const SceneRegistry::Entry& entry : SceneRegistry::entries()) {
                const std::string name = entry.name;
                if (name == "game" || name == "board")
                    continue;
                ThemeManager::getInstance()->setCurrentTheme(theme);
                LocalizeManager::getInstance()->setCurrentLanguge(0);
                pe::Scene* scene = entry.create();
                ASSERT_NE(scene, nullptr) << name;
                director->runWithScene(scene);
                step(2.0f);
                if (entry.exercise) {
                    entry.exercise(director->getRunningScene());
                    step(1.0f);
                }
                EXPECT_EQ(pe::test::outsideVisibleArea(*director->getRunningScene()), std::vector<std::string>())
                    << name << " in theme " << theme << " at " << shape.name;
                pe::AutoreleasePool::instance().drain();
            }
        }
    }
}

} // namespace
