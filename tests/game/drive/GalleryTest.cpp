/*
 * Drives the gallery through real frames with dispatched touches and keys, then checks the page
 * index, label texts, running scene and rendered pictures. The tests build their page through
 * open(), which chooses theme and language before it creates the scene. find() turns a node name
 * into a node and tap() turns a node into a touch at its centre, so buttons are pressed through
 * the event dispatcher and not by calling their handlers. Time passes only when a test steps the
 * director, so dialogs and scene changes need a step() before their result is read.
 */
#include "game/drive/Gallery.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager_impl.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/QuaterDialog.h"
#include "support/GoldenImage.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/ShippedStageTest.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Regenerate the references after an intended change of the gallery or the
// shipped themes:
//   PELMORA_UPDATE_GOLDEN=1 build-test/tests/pelmora_game_tests --gtest_filter='GalleryTest.*Golden*'
// and look at tests/golden/gallery_*.png before committing them.

namespace pe::test {
namespace {

// Themes are numbered from 1 here, languages from 0.
constexpr int kClassic = 1;
constexpr int kContrast = 2;
constexpr int kEnglish = 0;
constexpr int kThai = 1;

// The shipped themes and languages on a 320 x 480 point stage, one pixel a point.
class GalleryTest : public pe::test::ShippedStageTest {
protected:
    // The gallery at a page, in a theme and a language, run for `seconds`.
    Gallery* open(int page, int theme = kClassic, int language = kEnglish, float seconds = 0.0f)
    {
        // Both settings come before createScene(), so that the page is built under them.
        ThemeManager::getInstance()->setCurrentTheme(theme);
        LocalizeManager::getInstance()->setCurrentLanguge(language);
        pe::Scene* scene = Gallery::createScene(page);
        if (!scene)
            return nullptr;
        director->runWithScene(scene);
        // One frame runs in any case, even when `seconds` is left at 0.
        director->mainLoop(kFrame);
        step(seconds);
        // The gallery is expected as the scene's first child. A child of another type gives
        // nullptr, which the tests check before they go on.
        return dynamic_cast<Gallery*>(scene->getChildren().at(0));
    }
    void tap(const pe::Node* node)
    {
        // A fatal assertion in a helper leaves only the helper: the failure is recorded, no touch
        // is sent, and the calling test carries on.
        ASSERT_NE(node, nullptr);
        const pe::Size size = node->getContentSize();
        // The middle is taken in the node's own space and then converted, so parents and anchor
        // need no thought here: a 60 x 40 node is touched at its own (30, 20).
        const pe::Vec2 at = node->convertToWorldSpace(pe::Vec2(size.width * 0.5f, size.height * 0.5f));
        // Both events carry touch id 1 and the same point, with no frame between them, which makes
        // a press and release on the spot.
        director->getEventDispatcher().dispatchTouchBegan(1, at);
        director->getEventDispatcher().dispatchTouchEnded(1, at);
    }
    // Depth first: a child is compared before its own descendants, and the first match wins. The
    // root's own name is not compared. Without a match the result is nullptr, which tap() reports
    // as a failure.
    static pe::Node* find(pe::Node* root, const std::string& name)
    {
        for (pe::Node* child : root->getChildren()) {
            if (child->getName() == name)
                return child;
            if (pe::Node* found = find(child, name))
                return found;
        }
        return nullptr;
    }
};

TEST_F(GalleryTest, PageButtonsMoveBetweenPagesAndTheBackKeyLeavesForTheMainMenu)
{
    Gallery* gallery = open(0);
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->getPageCount(), 4);
    tap(find(gallery, "Next"));
    EXPECT_EQ(gallery->getPageIndex(), 1);
    tap(find(gallery, "Prev"));
    // The first Prev went from page 1 to 0; this one goes below 0 and comes out at 3, the last of
    // four pages.
    tap(find(gallery, "Prev"));
    EXPECT_EQ(gallery->getPageIndex(), 3) << "wraps to the last page";
    step(kFrame);
    // Page 3 is the one with the corner menu, so two back keys are needed: one for the menu, with
    // the gallery still running, and one for the gallery.
    director->getEventDispatcher().dispatchKeyReleased(pe::KeyCode::Back);
    step(2.0f); // the menu folds back
    EXPECT_EQ(gallery->getChildByTag(Gallery::kCornerTag), nullptr) << "the corner menu takes the first back key";
    EXPECT_EQ(director->getRunningScene()->getName(), "gallery");
    director->getEventDispatcher().dispatchKeyReleased(pe::KeyCode::Back);
    step(1.0f);
    EXPECT_EQ(director->getRunningScene()->getName(), "MainMenu");
}

TEST_F(GalleryTest, TheQuestionIsAnsweredByTouchAndThePageSaysTheAnswer)
{
    Gallery* gallery = open(2, kClassic, kEnglish, 1.0f);
    ASSERT_NE(gallery, nullptr);
    auto* question = dynamic_cast<DialogBox::BasicDialogBox*>(gallery->getChildByTag(Gallery::kQuestionTag));
    ASSERT_NE(question, nullptr);
    tap(find(gallery, "Next"));
    EXPECT_EQ(gallery->getPageIndex(), 2) << "the page buttons are under the question";
    // The item at the bare tag base, offset 0, is the yes, as the answer label confirms below.
    tap(question->getDialogContent()->getChildByTag(DialogBox::BasicDialogBox::kMenuItemTagBase));
    step(1.0f);
    EXPECT_EQ(gallery->getChildByTag(Gallery::kQuestionTag), nullptr);
    auto* answer = dynamic_cast<pe::Label*>(find(gallery, "Answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->getString(), "You answered yes");
    // No frame runs between this tap and the check, so the question has to be attached within the
    // touch itself.
    tap(find(gallery, "AskAgain"));
    EXPECT_NE(gallery->getChildByTag(Gallery::kQuestionTag), nullptr);
}

TEST_F(GalleryTest, TheCornerMenuReportsTheChoice)
{
    Gallery* gallery = open(3, kContrast, kThai, 0.5f);
    ASSERT_NE(gallery, nullptr);
    auto* corner = dynamic_cast<QuaterDialog*>(gallery->getChildByTag(Gallery::kCornerTag));
    ASSERT_NE(corner, nullptr);
    // Offset 2 belongs to the second star, which is what the Thai text below names.
    tap(corner->getChildByTag(QuaterDialog::kCornerButtonTag + 2));
    step(2.0f);
    EXPECT_EQ(gallery->getChildByTag(Gallery::kCornerTag), nullptr);
    auto* chosen = dynamic_cast<pe::Label*>(find(gallery, "Chosen"));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->getString(), "คุณเลือกดาวดวงที่สอง");
}

TEST_F(GalleryTest, PagesMatchTheirGoldenPictures)
{
    struct Shot {
        const char* name;
        int page;
        int theme;
        int language;
        float seconds;
    };
    // Before the first letter animation; dialogs at rest.
    const Shot shots[] = {
        {"gallery_labels_classic", 0, kClassic, kEnglish, 0.5f},
        {"gallery_labels_contrast_thai", 0, kContrast, kThai, 0.5f},
        {"gallery_buttons_classic", 1, kClassic, kEnglish, 0.5f},
        {"gallery_buttons_contrast", 1, kContrast, kEnglish, 0.5f},
        {"gallery_question_classic", 2, kClassic, kEnglish, 0.8f},
        {"gallery_question_contrast", 2, kContrast, kEnglish, 0.8f},
        {"gallery_corner_classic", 3, kClassic, kEnglish, 0.5f},
    };
    for (const Shot& shot : shots) {
        // A page that does not open ends the whole test, while a picture that differs only fails
        // its own shot and lets the later ones be compared.
        ASSERT_NE(open(shot.page, shot.theme, shot.language, shot.seconds), nullptr) << shot.name;
        EXPECT_TRUE(pe::golden::matchesGolden(picture(), shot.name)) << shot.name;
        // Lets go of what this shot left in the autorelease pool before the next scene is built.
        pe::AutoreleasePool::instance().drain();
    }
}

} // namespace
} // namespace pe::test
