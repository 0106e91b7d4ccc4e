/*
 * Builds small screens with known faults and checks that the layout audit reports those and
 * nothing else. Two tests run a LayoutWalk over the running scene, frame by frame, and read what
 * it recorded in the LayoutAudit singleton. The third skips the walk and passes scenes straight to
 * the static findProblems(), comparing the kinds it returns. Because the singleton outlives a
 * test, the fixture empties it before and after each one. FixtureLayer supplies the screen whose
 * back key can be made to work or not.
 */
#include "game/drive/LayoutAudit.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Factory.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/drive/LayoutWalk.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/KeyboardLayer.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/ShapeNode.h"
#include "support/ShippedStageTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pe::test {
namespace {

using Kind = LayoutAudit::Kind;

// A screen layer whose back key either leaves (to an empty scene) or does nothing.
class FixtureLayer : public KeyboardLayer {
public:
    // The layer comes back autoreleased, so it has to be added to a parent before the pool is
    // drained. The flag is set after init(), which is early enough because only the back key reads
    // it.
    static FixtureLayer* create(bool backLeaves)
    {
        auto* layer = pe::makeAutoreleased(new FixtureLayer(), &FixtureLayer::init);
        layer->m_backLeaves = backLeaves;
        return layer;
    }
    void onKeyBackClicked() override
    {
        // Swapping in an empty scene is how this screen is left. With the flag false the key is
        // taken and nothing happens, which the walk has to report as a dead end.
        if (m_backLeaves)
            pe::Director::getInstance()->replaceScene(pe::Scene::create());
    }

private:
    bool m_backLeaves = false;
};

class LayoutAuditTest : public ShippedStageTest {
protected:
    // The stage is set up first and torn down last, so it exists for as long as the audit is in
    // use.
    void SetUp() override
    {
        ShippedStageTest::SetUp();
        ThemeManager::getInstance()->setCurrentTheme(1);
        LocalizeManager::getInstance()->setCurrentLanguge(0); // English
        LayoutAudit::getInstance().reset();
        // These texts are what findingLines() prints as theme, language and frame beside a
        // finding.
        LayoutAudit::getInstance().setContext("Classic", "English", "320x480");
    }
    void TearDown() override
    {
        LayoutAudit::getInstance().reset();
        ShippedStageTest::TearDown();
    }

    // Fixture texts come from the current string table by key, so they count as translated in
    // whichever language is set when this is called. A literal is used where a test wants to
    // bypass the table.
    static std::string text(const char* key) { return LocalizeManager::getInstance()->getLocalizedString(key, key); }

    // The anchor is the centre, so `at` is the middle of the text, in the parent's coordinates.
    // The label is returned so that a case can still change its anchor, opacity, visibility or
    // name.
    static pe::Label* label(pe::Node* parent, const std::string& shown, pe::Vec2 at)
    {
        pe::Label* made = pe::Label::createWithSystemFont(shown, LocalizeManager::getInstance()->getSystemFont(), 16);
        made->setAnchorPoint({0.5f, 0.5f});
        made->setPosition(at);
        parent->addChild(made);
        return made;
    }

    // A 60 x 40 button of two plain faces, with a title on its face unless it is empty.
    static ButtonControl* button(pe::Node* parent, pe::Vec2 at, const std::string& title)
    {
        std::vector<pe::Node*> faces;
        for (int i = 0; i < 2; ++i) {
            ShapeNode* face = ShapeNode::create(pe::Size(60, 40));
            face->fillColor(pe::Color4B(40, 120, 200, 255));
            faces.push_back(face);
        }
        ButtonControl* made = ButtonControl::create(faces, "", {});
        made->setPosition(at);
        parent->addChild(made);
        // (30, 20) is the middle of the 60 x 40 face in the button's own coordinates, so the title
        // lies wholly on the face.
        if (!title.empty())
            label(made, title, {30, 20});
        return made;
    }

    // A frame is run so that the scene is up before a walk or findProblems() looks at it.
    void show(pe::Scene* scene)
    {
        director->runWithScene(scene);
        director->mainLoop(kFrame);
    }

    // The audit's walk of the running scene, frame by frame, bounded.
    void walk(LayoutWalk::Screen screen)
    {
        LayoutWalk walk(std::move(screen));
        // At most 1800 frames, 30 seconds at 60 frames a second, so a walk that never ends fails
        // the check below instead of hanging the run. The director's frame comes first, so that
        // the walk looks at a stage that has already moved on.
        for (int frame = 0; frame < 60 * 30 && !walk.isDone(); ++frame) {
            director->mainLoop(kFrame);
            walk.step(kFrame);
        }
        EXPECT_TRUE(walk.isDone());
    }

    // Gives the findings of one kind as "where: nodes", in the order the audit holds them.
    static std::vector<std::string> found(Kind kind)
    {
        std::vector<std::string> lines;
        for (const LayoutAudit::Finding& finding : LayoutAudit::getInstance().findings())
            if (finding.kind == kind)
                lines.push_back(finding.where + ": " + finding.nodes);
        return lines;
    }
};

TEST_F(LayoutAuditTest, AFixtureScreenWithOneFaultOfEachKindGivesOneFindingOfEachKind)
{
    pe::Scene* scene = pe::Scene::create();
    FixtureLayer* layer = FixtureLayer::create(false); // the back key does nothing
    scene->addChild(layer);
    label(layer, text("MENU_PLAY"), {10, 400});    // half off the left edge
    label(layer, text("MENU_LEVELS"), {160, 300}); // under ...
    label(layer, text("MENU_LEVELS"), {166, 304}); // ... this one
    label(layer, "Zqxwv 12", {160, 100});          // in no string table
    button(layer, {160, 200}, text("MENU_PLAY"));  // its title on its face: fine
    label(layer, "3 / 11", {250, 200});            // digits only: fine
    show(scene);

    // Back::Leaves states what the screen ought to do. The layer was created with false, and that
    // mismatch is the dead end counted below. The empty last member means that no dialog is
    // opened.
    walk({"fixture", LayoutWalk::Back::Leaves, 0.2, {}});

    const LayoutAudit& audit = LayoutAudit::getInstance();
    // All four counts are compared in one string, so a surplus finding fails the test just as a
    // missing one does.
    EXPECT_EQ(audit.summaryLine(), "layout: 1 off-screen, 1 overlaps, 1 untranslated, 1 dead ends\n")
        << audit.findingLines();
    // The size is asserted before element 0 is read, so an empty list ends the test instead of
    // being indexed. The same holds for the kinds below.
    ASSERT_EQ(found(Kind::OffScreen).size(), 1u);
    EXPECT_NE(found(Kind::OffScreen)[0].find("label \"Play\""), std::string::npos) << found(Kind::OffScreen)[0];
    ASSERT_EQ(found(Kind::Overlap).size(), 1u);
    // The expected text stops after the first digit of the position, so the test does not depend
    // on the exact coordinates printed.
    EXPECT_NE(found(Kind::Overlap)[0].find("\"Levels\" at (1"), std::string::npos);
    ASSERT_EQ(found(Kind::Untranslated).size(), 1u);
    // The label says "Zqxwv 12" but the finding quotes only the word: the number is not held
    // against the tables.
    EXPECT_NE(found(Kind::Untranslated)[0].find("\"Zqxwv\" is in no string table"), std::string::npos)
        << found(Kind::Untranslated)[0];
    EXPECT_EQ(found(Kind::DeadEnd), std::vector<std::string>{"fixture: the back key does not leave the screen"});
    // Each finding names where, theme, language and frame.
    EXPECT_NE(audit.findingLines().find("layout: dead end on fixture (theme \"Classic\", language \"English\", "
                                        "frame 320x480): the back key does not leave the screen\n"),
              std::string::npos)
        << audit.findingLines();
}

TEST_F(LayoutAuditTest, ACleanScreenWithADialogThatClosesAndABackKeyThatLeavesGivesZeros)
{
    pe::Scene* scene = pe::Scene::create();
    FixtureLayer* layer = FixtureLayer::create(true);
    scene->addChild(layer);
    // Two table texts joined by a space in one label must pass as translated.
    label(layer, text("MENU_PLAY") + " " + text("LEVEL"), {160, 400});
    button(layer, {160, 200}, text("MENU_LEVELS"));
    label(layer, text("MENU_LEVELS"), {160, 164}); // a caption under the face, clear of it
    // A language's own name counts as the tables' own.
    label(layer, LocalizeManager::getInstance()->getLangInfos().back().name, {160, 100});
    show(scene);
    // The exercise opens a dialog with a label that overlaps the screen's
    // labels: dialogs are checked on their own, and the back key closes it.
    auto exercise = [layer](pe::Scene*) {
        // This label's centre is (160, 400), exactly that of the screen's first label, so an audit
        // that mixed dialog and screen would count an overlap.
        ModalLayer* dialog = ModalLayer::create();
        label(dialog, text("MENU_PLAY"), {160, 400});
        dialog->doModal(layer);
    };

    walk({"clean", LayoutWalk::Back::Leaves, 0.2, exercise});

    EXPECT_EQ(LayoutAudit::getInstance().summaryLine(),
              "layout: 0 off-screen, 0 overlaps, 0 untranslated, 0 dead ends\n")
        << LayoutAudit::getInstance().findingLines();
    // The fixture scene has one child, its layer. A scene with none is the empty one that
    // onKeyBackClicked() puts in its place.
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 0u) << "the back key left the fixture screen";
}

// Each row builds one small layer and lists the kinds of problem it must give. Several rows come
// in near pairs, where one property such as the label's name decides the result.
TEST_F(LayoutAuditTest, WhatCountsAsAnOverlapOrAsShown)
{
    // `build` is a plain function pointer, so the lambdas capture nothing and work only through
    // the layer they are given and the fixture's static helpers.
    struct Case {
        const char* name;
        // Builds into the layer; the problems expected.
        void (*build)(pe::Node* layer);
        // Compared as a whole and in order; an empty list means that nothing at all may be
        // reported.
        std::vector<Kind> expected;
        int language = 0; // English
    };
    const Case cases[] = {
        {"a caption reaching onto its button's face",
         [](pe::Node* layer) {
             ButtonControl* made = button(layer, {160, 200}, "");
             // The centre lies 2 points below the face's lower edge at y 0, so the text is partly
             // on the face and partly off it. A title wholly on the face, as at (30, 20), is no
             // overlap.
             label(made, text("MENU_PLAY"), {30, -2}); // the face's lower edge runs through it
         },
         {Kind::Overlap}},
        {"a hidden label off the screen",
         [](pe::Node* layer) {
             // Centred at x -100, it would be off the screen if hidden labels counted.
             label(layer, text("MENU_PLAY"), {-100, 200})->setVisible(false);
         },
         {}},
        {"a label faded out entirely over another",
         [](pe::Node* layer) {
             label(layer, text("MENU_PLAY"), {160, 200});
             // Same text and same place as the label before, so only the opacity of 0 keeps this
             // from being an overlap.
             label(layer, text("MENU_PLAY"), {160, 200})->setOpacity(0);
         },
         {}},
        {"a label clipped away off the screen",
         [](pe::Node* layer) {
             pe::ClippingNode* clip = pe::ClippingNode::create();
             clip->setClippingRect(pe::Rect(0, 0, 320, 480));
             layer->addChild(clip);
             // x 400 is outside both the screen and the clipping rectangle, which ends at 320.
             // Nothing of the label is drawn, so it is not reported as off the screen.
             label(clip, text("MENU_PLAY"), {400, 200});
         },
         {}},
        {"two labels side by side, one point apart",
         [](pe::Node* layer) {
             pe::Label* left = label(layer, text("MENU_PLAY"), {100, 200});
             // Anchored at its right edge, this text ends at x 100, and the next one, anchored at
             // its left edge, starts at 101. The gap is one point whatever the width of the text.
             left->setAnchorPoint({1.0f, 0.5f});
             label(layer, text("MENU_PLAY"), {101, 200})->setAnchorPoint({0.0f, 0.5f});
         },
         {}},
        {"an English text on a Spanish screen",
         [](pe::Node* layer) {
             // A literal and not text("MENU_PLAY"), which would give the Spanish word once
             // language 2 is set.
             label(layer, "Play", {160, 200});
         },
         {Kind::Untranslated},
         2},
        {"a Spanish text of the tables with its number",
         [](pe::Node* layer) {
             label(layer, text("LEVEL") + " 12", {160, 200});
         },
         {},
         2},
        {"a level code shown as data, not as a text",
         [](pe::Node* layer) {
             // The name alone marks the label as data. The next case shows the same letters
             // without it, and there they are reported.
             label(layer, "1AAADAQEHAgAEAQCQAIAAKBKPos", {160, 200})->setName(StageUtils::kVerbatimLabelName);
         },
         {}},
        {"the same letters as a plain label",
         [](pe::Node* layer) {
             label(layer, "1AAADAQEHAgAEAQCQAIAAKBKPos", {160, 200});
         },
         {Kind::Untranslated}},
    };
    const pe::Rect visible(0, 0, 320, 480);
    for (const Case& c : cases) {
        // The language has to be set before build() runs, because text() reads the current table
        // while the labels are being made.
        LocalizeManager::getInstance()->setCurrentLanguge(c.language);
        pe::Scene* scene = pe::Scene::create();
        pe::Layer* layer = pe::Layer::create();
        scene->addChild(layer);
        c.build(layer);
        show(scene);
        std::vector<Kind> kinds;
        // findProblems() returns its result directly, so the findings kept in the singleton play
        // no part here. The table texts are fetched anew for each case because the language may
        // have changed.
        for (const LayoutAudit::Problem& problem :
             LayoutAudit::findProblems(*scene, visible, LayoutAudit::currentTableTexts()))
            kinds.push_back(problem.kind);
        EXPECT_EQ(kinds, c.expected) << c.name;
        pe::AutoreleasePool::instance().drain();
    }
}

} // namespace
} // namespace pe::test
