/*
 * Checks how a Label measures, rasterises and draws its text. A test changes a label, sends it
 * through visit() into a DrawList as a frame would, and then reads its content size, its
 * rasterization count or the vertices in the list. Measuring and picture making are checked apart:
 * the size has to be right straight after a setter, while the picture is made during a visit and
 * kept until the text or look changes. The tests start at a content scale of 2, so a size reported
 * in pixels instead of points shows up as twice too large.
 */
#include "engine/nodes/Label.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/LabelRasterizer.h"
#include "engine/scene/Director.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pe {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The Director is shared by the whole process, so the scale has to go back to 1 or later tests
// would measure at 2. The tests never release the nodes they create; draining the pool between
// tests stops them from piling up.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->setContentScaleFactor(2.0f); }
    void TearDown() override
    {
        Director::getInstance()->setContentScaleFactor(1.0f);
        AutoreleasePool::instance().drain();
    }

    // Draws the label as one frame would; returns the triangles it added.
    std::size_t drawFrame(Label* label)
    {
        // Without this the triangles of earlier frames would still be counted, and the vertices
        // read after a draw could belong to an older picture.
        list.clear();
        label->visit(list, Mat4::identity(), true);
        return list.getTriangleCount();
    }

    DrawList list;
};

TEST_F(LabelTest, ContentSizeFollowsEveryChangeAtOnce)
{
    Label* label = Label::createWithTTF("Hello", kFont, 20);
    ASSERT_NE(label, nullptr);
    const Size hello = label->getContentSize();
    EXPECT_GT(hello.width, 20.0f);
    EXPECT_GT(hello.height, 20.0f);
    // At scale 2 the text is 40 pixels tall, so a height left in pixels would break this bound.
    EXPECT_LT(hello.height, 30.0f) << "one line of 20-point text, in points";

    label->setString("Hello, world");
    EXPECT_GT(label->getContentSize().width, hello.width);
    label->setString("Hello");
    label->enableOutline(Color4B(0, 0, 0, 255), 3);
    EXPECT_NEAR(label->getContentSize().width, hello.width + 6.0f, 0.01f) << "3 points of outline on each side";
    EXPECT_NEAR(label->getContentSize().height, hello.height + 6.0f, 0.01f);
    // The comparison is exact this time: taking the outline away must bring back the first size
    // with nothing left over.
    label->disableOutline();
    EXPECT_EQ(label->getContentSize(), hello);

    label->setDimensions(Size(100, 50));
    EXPECT_EQ(label->getContentSize(), Size(100, 50));
    label->setString("several words that will not fit on one line");
    // A height of 0 leaves the height to the text, so only the width of 60 is fixed; the 100 by 50
    // box above fixed both.
    label->setDimensions(Size(60, 0));
    EXPECT_EQ(label->getContentSize().width, 60.0f);
    EXPECT_GT(label->getContentSize().height, 3 * hello.height) << "wrapped onto several lines";
}

TEST_F(LabelTest, ContentSizeIsInPointsWhateverTheScale)
{
    Label* label = Label::createWithTTF("Moves: 12", kFont, 16);
    const Size atTwo = label->getContentSize();
    Director::getInstance()->setContentScaleFactor(1.0f);
    drawFrame(label); // a new scale makes a new picture and measures again
    // The text is laid out again at half as many pixels, so the sizes agree only roughly: within 6
    // percent in width and one point in height.
    EXPECT_NEAR(label->getContentSize().width, atTwo.width, atTwo.width * 0.06f);
    EXPECT_NEAR(label->getContentSize().height, atTwo.height, 1.0f);
    // The draw at scale 1 made the only picture; measuring at scale 2 made none.
    EXPECT_EQ(label->getRasterizationCount(), 1u);
}

TEST_F(LabelTest, RasterisesOnlyWhenTheTextOrLookChanges)
{
    Label* label = Label::createWithTTF("Level 1", kFont, 14);
    label->setTextColor(Color4B(255, 200, 0, 255));
    label->enableOutline(Color4B(0, 0, 0, 255), 1);
    label->enableShadow(Color4B(0, 0, 0, 128), Size(1, -1), 1);
    EXPECT_EQ(label->getRasterizationCount(), 0u) << "changes before the first draw cost nothing";

    for (int frame = 0; frame < 10; ++frame)
        EXPECT_EQ(drawFrame(label), 2u) << "one quad";
    EXPECT_EQ(label->getRasterizationCount(), 1u);

    label->setString("Level 1");
    label->setTextColor(Color4B(255, 200, 0, 255));
    label->enableOutline(Color4B(0, 0, 0, 255), 1);
    drawFrame(label);
    EXPECT_EQ(label->getRasterizationCount(), 1u) << "setting what is already there is no change";

    // Two changes before one draw cost one picture, and the second draw reuses it, so the count
    // goes from 1 to 2.
    label->setString("Level 2");
    label->setTextColor(Color4B(255, 255, 255, 255));
    drawFrame(label);
    drawFrame(label);
    EXPECT_EQ(label->getRasterizationCount(), 2u);

    // The node's own colour and opacity tint the picture without a new one.
    label->setOpacity(100);
    label->setColor(Color3B(10, 20, 30));
    drawFrame(label);
    EXPECT_EQ(label->getRasterizationCount(), 2u);
    // The node's colour and opacity travel in the vertices, which is why the picture can stay as
    // it is.
    EXPECT_EQ(list.getVertices().front().color, Color4B(10, 20, 30, 100));
}

// A faded-out label draws nothing but makes its picture ahead from its second
// frame on, a few labels a frame, so neither the frame that builds it nor
// the one it fades in on makes them all.
TEST_F(LabelTest, AFadedOutLabelMakesItsPictureAheadAFewLabelsAFrame)
{
    Node* parent = Node::create();
    // Without cascading, the parent's opacity would not reach the labels and they would draw as
    // usual.
    parent->setCascadeOpacityEnabled(true);
    std::vector<Label*> labels;
    for (const char* text : {"Play", "Levels", "Daily"}) {
        labels.push_back(Label::createWithTTF(text, kFont, 14));
        parent->addChild(labels.back());
    }
    const Size measured = labels.front()->getContentSize();
    EXPECT_GT(measured.width, 0.0f) << "measured at once all the same, for layout";
    // The frame-by-frame counts below rest on a budget of two: three labels need two frames.
    // Another budget needs another number of labels here.
    ASSERT_EQ(DrawList::kAheadWorkPerFrame, 2u);

    parent->setOpacity(0);
    list.clear();
    parent->visit(list, Mat4::identity(), true);
    EXPECT_EQ(list.getTriangleCount(), 0u) << "faded out through its parent";
    for (Label* label : labels)
        EXPECT_EQ(label->getRasterizationCount(), 0u) << label->getString() << ": not in the frame that builds it";

    // Nothing but clear() separates one frame from the next in this test, so it also renews the
    // budget for work done ahead.
    list.clear();
    parent->visit(list, Mat4::identity(), true);
    EXPECT_EQ(labels[0]->getRasterizationCount() + labels[1]->getRasterizationCount(), 2u) << "two this frame";
    EXPECT_EQ(labels[2]->getRasterizationCount(), 0u) << "the third waits for the next frame";

    list.clear();
    parent->visit(list, Mat4::identity(), true);
    EXPECT_EQ(list.getTriangleCount(), 0u);
    for (Label* label : labels)
        EXPECT_EQ(label->getRasterizationCount(), 1u) << label->getString();

    // One step above zero is enough to draw: three labels of one quad each give 6 triangles.
    parent->setOpacity(1);
    list.clear();
    parent->visit(list, Mat4::identity(), true);
    EXPECT_EQ(list.getTriangleCount(), 6u) << "the first step of a fade-in shows them";
    for (Label* label : labels)
        EXPECT_EQ(label->getRasterizationCount(), 1u) << label->getString() << ": its picture made ahead";
    EXPECT_EQ(labels.front()->getContentSize(), measured);

    // A new text while faded out is made ahead again; an empty one needs nothing.
    parent->setOpacity(0);
    // This label has been visited before, so its new picture comes in the very next frame; only a
    // newly built label sits out a frame.
    labels[0]->setString("Play again");
    labels[1]->setString("");
    list.clear();
    parent->visit(list, Mat4::identity(), true);
    EXPECT_EQ(labels[0]->getRasterizationCount(), 2u);
    EXPECT_EQ(labels[1]->getRasterizationCount(), 1u);
}

TEST_F(LabelTest, EmptyTextDrawsNothing)
{
    Label* label = Label::create();
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(drawFrame(label), 0u);
    EXPECT_EQ(label->getTexture(), nullptr);
    label->setDimensions(Size(40, 20));
    EXPECT_EQ(label->getContentSize(), Size(40, 20)) << "a fixed box keeps its size without text";
}

TEST_F(LabelTest, QuadCoversTheShadowOutsideTheContentBox)
{
    Label* label = Label::createWithTTF("Shadow", kFont, 14);
    // The first draw, without a shadow, is the baseline. Comparing quad with quad, not with the
    // content box, keeps any margin around the text out of the differences.
    label->setAnchorPoint(Vec2(0, 0));
    drawFrame(label);
    float minY = 1e9f, maxX = -1e9f;
    for (const DrawVertex& v : list.getVertices()) {
        minY = std::min(minY, v.position.y);
        maxX = std::max(maxX, v.position.x);
    }
    const Size box = label->getContentSize();
    // With a last argument of 0 the quad grows by the offset alone: 3 points to the right and,
    // since y points up, 2 points below the old lower edge.
    label->enableShadow(Color4B(0, 0, 0, 255), Size(3, -2), 0);
    drawFrame(label);
    float shadowMinY = 1e9f, shadowMaxX = -1e9f;
    for (const DrawVertex& v : list.getVertices()) {
        shadowMinY = std::min(shadowMinY, v.position.y);
        shadowMaxX = std::max(shadowMaxX, v.position.x);
    }
    EXPECT_EQ(label->getContentSize(), box) << "a shadow does not change the layout size";
    EXPECT_NEAR(shadowMaxX - maxX, 3.0f, 0.01f);
    EXPECT_NEAR(minY - shadowMinY, 2.0f, 0.01f);
}

TEST_F(LabelTest, MissingFontStillMakesALabelAndSaysSo)
{
    test::LogCapture log;
    // Creating, measuring and drawing all happen while the log is captured, and the message is
    // expected once for the three together.
    Label* label = Label::createWithTTF("Hello", "fonts/no-such-font-for-label-test.ttf", 12);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getContentSize().width, 0.0f);
    EXPECT_EQ(drawFrame(label), 2u);
    EXPECT_EQ(log.count("\"fonts/no-such-font-for-label-test.ttf\" not found; using"), 1u);
}

TEST_F(LabelTest, SystemFontFactoryAcceptsBothSpellings)
{
    Label* plain = Label::createWithSystemFont("Hi", "DejaVu Sans", 12);
    Label* prefixed = Label::createWithSystemFont("Hi", "system:DejaVu Sans", 12);
    // The bare name is stored with the prefix added and a prefixed one is not prefixed twice, so
    // both labels end up with the same font name and size.
    EXPECT_EQ(plain->getFontName(), "system:DejaVu Sans");
    EXPECT_EQ(prefixed->getFontName(), "system:DejaVu Sans");
    EXPECT_EQ(plain->getContentSize(), prefixed->getContentSize());
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

} // namespace
} // namespace pe
