/*
 * Loads sprite sheets into the shared SpriteFrameCache and checks the frames that come out, what
 * is refused and what is said about it. Apart from the texture coordinate test, the tests write
 * small pictures and property lists into a temporary folder, load them by path and look the frames
 * up by name. The string helpers build the documents, so a test can spell out one frame and leave
 * the rest to sheet(). The cache outlives a single test, so the fixture empties it before and
 * after. Textures are given up in two steps: the frames leave the cache, then the autorelease pool
 * is drained.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteSheetLoad.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/PlistDocument.h"
#include "support/RenderTestSupport.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pe {
namespace {

using test::LogCapture;
using test::TempDirectory;

// The helpers put text between the tags as it stands, without XML escaping, so callers must not
// pass <, > or & in names or values.
std::string key(const std::string& k)
{
    return "<key>" + k + "</key>";
}
std::string str(const std::string& s)
{
    return "<string>" + s + "</string>";
}
std::string integer(int i)
{
    return "<integer>" + std::to_string(i) + "</integer>";
}

// A sheet document with the given frames (name -> inner dict body) and format.
std::string sheet(const std::vector<std::pair<std::string, std::string>>& frames, int format,
                  const std::string& textureFileName = "")
{
    // One frame "a.png" with body F and format 1 becomes a dictionary with two entries: "frames",
    // which maps a.png to a dictionary around F, and "metadata", which holds the format number.
    // The opened tags are closed in reverse order at the end.
    std::string body = "<dict>" + key("frames") + "<dict>";
    for (const auto& [name, frame] : frames) {
        body += key(name) + "<dict>" + frame + "</dict>";
    }
    body += "</dict>" + key("metadata") + "<dict>" + key("format") + integer(format);
    // Without a name the key is left out altogether instead of written empty. The test for derived
    // and given textures relies on such sheets.
    if (!textureFileName.empty()) {
        body += key("textureFileName") + str(textureFileName);
    }
    body += "</dict></dict>";
    return test::plistDocument(body);
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override { cache().removeSpriteFrames(); }
    void TearDown() override
    {
        // The frames go first and the pool is drained after them, so that objects held by nothing
        // but the pool are released before the next test starts.
        cache().removeSpriteFrames();
        rendertest::endFrame();
    }
    static SpriteFrameCache& cache() { return SpriteFrameCache::getInstance(); }

    // A 32x32 texture file at relative path.
    std::string writeTexture(const std::string& relative)
    {
        const std::string path = m_dir.fileWithFolders(relative);
        // The helper returns a value, and ASSERT macros work only in functions returning void. A
        // failed save is therefore recorded as a failure while the test runs on.
        EXPECT_TRUE(Image(32, 32, Color4B(10, 20, 30, 255)).savePng(path));
        return path;
    }

    // GoogleTest builds a new fixture object for each test, so each test has a directory object of
    // its own.
    TempDirectory m_dir;
};

// The frame text is the inside of one frame's dictionary, and the format is the number written in
// the metadata. The flag is what isRotated() must answer after loading.
struct FormatCase {
    int format;
    std::string frame;
    bool rotated;
};

// The same trimmed frame written in each format the packers use: region
// (2, 4) 10x6 in pixels, trimmed centre 1 right and 1 down of the original
// 14x10 centre.
const FormatCase kFormats[] = {
    {0,
     key("x") + integer(2) + key("y") + integer(4) + key("width") + integer(10) + key("height") + integer(6)
         + key("offsetX") + "<real>1</real>" + key("offsetY") + "<real>-1</real>" + key("originalWidth") + integer(14)
         + key("originalHeight") + integer(-10),
     false},
    {1, key("frame") + str("{{2,4},{10,6}}") + key("offset") + str("{1,-1}") + key("sourceSize") + str("{14,10}"),
     false},
    {2,
     key("frame") + str("{{2, 4}, {10, 6}}") + key("offset") + str("{1,-1}") + key("rotated") + "<true/>"
         + key("sourceColorRect") + str("{{3,1},{10,6}}") + key("sourceSize") + str("{14,10}"),
     true},
    {3,
     key("textureRect") + str("{{2,4},{10,6}}") + key("spriteSize") + str("{10,6}") + key("textureRotated") + "<true/>"
         + key("spriteOffset") + str("{1,-1}") + key("spriteSourceSize") + str("{14,10}") + key("aliases") + "<array>"
         + str("alias.png") + "</array>",
     true},
};

// The four entries spell the same numbers differently, so one set of expectations serves them all.
// Format 0 gives the original height as -10 and must still yield 14x10. Formats 0 and 1 carry no
// rotation key here and must come out upright.
TEST_F(SpriteFrameCacheTest, ReadsEveryFormat)
{
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        // Appended, not "f" + text: g++ 12 warns falsely (-Wrestrict) on that.
        std::string folder = "f";
        folder += std::to_string(c.format);
        writeTexture(folder + "/atlas.png");
        const std::string plist = m_dir.write(folder + "/atlas.plist", sheet({{"coin.png", c.frame}}, c.format));
        ASSERT_TRUE(cache().addSpriteFramesWithFile(plist));

        SpriteFrame* frame = cache().getSpriteFrameByName("coin.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRectInPixels(), Rect(2, 4, 10, 6));
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_EQ(frame->getOffset(), Vec2(1, -1));
        EXPECT_EQ(frame->getOriginalSize(), Size(14, 10));
        // The size is that of the upright picture even for the rotated entries. Stored turned, the
        // 10x6 picture takes up 6x10 pixels of the sheet.
        EXPECT_EQ(frame->getSize(), Size(10, 6));
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), 32);
        EXPECT_EQ(cache().hasSpriteFrame("alias.png"), c.format == 3);
        // Every round uses the name coin.png, so the sheet is removed again before the next one.
        // Otherwise a frame left from the last format could pass for the new one.
        cache().removeSpriteFramesFromFile(plist);
        EXPECT_FALSE(cache().hasSpriteFrame("coin.png"));
    }
}

TEST_F(SpriteFrameCacheTest, UvRectCoversTheStoredRegion)
{
    Texture* texture = Texture::createWithImage(Image(100, 50));
    ASSERT_NE(texture, nullptr);
    // A picture 20 wide and 10 high at (10, 5); stored turned it occupies 10x20.
    const UvRect upright = SpriteFrame::create(texture, Rect(10, 5, 20, 10))->getUvRect();
    // The edges are divided by the texture's size: 10/100 = 0.1 and 5/50 = 0.1 for the near
    // corner, (10+20)/100 = 0.3 and (5+10)/50 = 0.3 for the far one.
    EXPECT_FLOAT_EQ(upright.u0, 0.1f);
    EXPECT_FLOAT_EQ(upright.v0, 0.1f);
    EXPECT_FLOAT_EQ(upright.u1, 0.3f);
    EXPECT_FLOAT_EQ(upright.v1, 0.3f);
    EXPECT_FALSE(upright.rotated);
    // The same rectangle marked as rotated swaps its extent in the texture: (10+10)/100 = 0.2
    // across and (5+20)/50 = 0.5 down. The near corner does not depend on the turn.
    const UvRect turned = SpriteFrame::create(texture, Rect(10, 5, 20, 10), true)->getUvRect();
    EXPECT_FLOAT_EQ(turned.u1, 0.2f);
    EXPECT_FLOAT_EQ(turned.v1, 0.5f);
    EXPECT_TRUE(turned.rotated);
}

TEST_F(SpriteFrameCacheTest, HighDensitySheetsMeasureHalfInPoints)
{
    // Both sheets get this same text and equal pictures, so a difference in the results can come
    // only from the folder name, hd or sd.
    const std::string frame =
        key("frame") + str("{{0,0},{20,12}}") + key("offset") + str("{2,4}") + key("sourceSize") + str("{24,16}");
    writeTexture("hd/atlas.png");
    writeTexture("sd/atlas.png");
    ASSERT_TRUE(cache().addSpriteFramesWithFile(m_dir.write("hd/atlas.plist", sheet({{"big.png", frame}}, 2))));
    ASSERT_TRUE(cache().addSpriteFramesWithFile(m_dir.write("sd/atlas.plist", sheet({{"small.png", frame}}, 2))));

    SpriteFrame* big = cache().getSpriteFrameByName("big.png");
    ASSERT_NE(big, nullptr);
    // The pixel rectangle stays as written, since it addresses the texture. Size, original size
    // and offset are halved: 20x12 becomes 10x6, 24x16 becomes 12x8 and (2,4) becomes (1,2).
    EXPECT_EQ(big->getRectInPixels().size, Size(20, 12));
    EXPECT_EQ(big->getSize(), Size(10, 6));
    EXPECT_EQ(big->getOriginalSize(), Size(12, 8));
    EXPECT_EQ(big->getOffset(), Vec2(1, 2));
    SpriteFrame* small = cache().getSpriteFrameByName("small.png");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->getSize(), Size(20, 12));
}

TEST_F(SpriteFrameCacheTest, OnlyAnHdFolderBelowTheResourceRootCounts)
{
    // A resource root that itself lies below a folder named "hd".
    FileUtils& files = FileUtils::getInstance();
    // The roots belong to a shared object, so they are saved here and put back before the test can
    // leave early.
    const std::vector<std::string> savedRoots = files.getResourceRoots();
    files.setResourceRoots({m_dir.path() + "/hd/assets"});
    const std::string frame = key("frame") + str("{{0,0},{20,12}}");
    writeTexture("hd/assets/sd/atlas.png");
    writeTexture("hd/assets/hd/atlas.png");
    m_dir.write("hd/assets/sd/atlas.plist", sheet({{"sd.png", frame}}, 1));
    m_dir.write("hd/assets/hd/atlas.plist", sheet({{"hd.png", frame}}, 1));
    // EXPECT and not ASSERT: a failing ASSERT would return at once and leave the changed roots in
    // place for later tests.
    EXPECT_TRUE(cache().addSpriteFramesWithFile("sd/atlas.plist"));
    EXPECT_TRUE(cache().addSpriteFramesWithFile("hd/atlas.plist"));
    files.setResourceRoots(savedRoots);
    ASSERT_TRUE(cache().hasSpriteFrame("sd.png"));
    ASSERT_TRUE(cache().hasSpriteFrame("hd.png"));
    // The full paths of both sheets contain the outer hd folder. The 20x12 result shows that this
    // one is ignored, and the 10x6 result that the inner one counts.
    EXPECT_EQ(cache().getSpriteFrameByName("sd.png")->getSize(), Size(20, 12));
    EXPECT_EQ(cache().getSpriteFrameByName("hd.png")->getSize(), Size(10, 6));
}

// A damaged sheet in the first root (an --assets folder) hid the sound one
// of the next: a sheet without frames, or whose texture is no picture, is
// skipped for the next of that name, and said once.
TEST_F(SpriteFrameCacheTest, ADamagedSheetFoundFirstIsSkippedForTheNextOne)
{
    FileUtils& files = FileUtils::getInstance();
    const std::vector<std::string> savedRoots = files.getResourceRoots();
    const std::string frame = key("frame") + str("{{0,0},{8,8}}");
    // The document breaks off inside the frames key, so it holds no frames, although a valid
    // picture lies next to it.
    m_dir.write("broken-list/atlas.plist", "<plist><dict><key>frames");
    writeTexture("broken-list/atlas.png");
    // Here the list is well formed and the picture is at fault. Its frame has a name of its own,
    // so a leftover from this sheet would show up in the cache.
    m_dir.write("broken-picture/atlas.plist", sheet({{"wrong.png", frame}}, 1));
    m_dir.write("broken-picture/atlas.png", "not a picture");
    m_dir.write("sound/atlas.plist", sheet({{"good.png", frame}}, 1));
    writeTexture("sound/atlas.png");
    files.setResourceRoots({m_dir.file("broken-list"), m_dir.file("broken-picture"), m_dir.file("sound")});
    std::vector<std::string> notices;
    // The sink writes into a local vector, so the previous one must be put back before the
    // function ends. The load result is kept in a variable for that reason, and checked after sink
    // and roots are restored.
    const LogSink previous = setNoticeSink([&](const std::string& line) { notices.push_back(line); });
    LogCapture log;
    const bool added = cache().addSpriteFramesWithFile("atlas.plist");
    setNoticeSink(previous);
    files.setResourceRoots(savedRoots);
    EXPECT_TRUE(added);
    EXPECT_TRUE(cache().hasSpriteFrame("good.png"));
    EXPECT_FALSE(cache().hasSpriteFrame("wrong.png"));
    // Two damaged sheets come before the sound one, one notice each. ASSERT stops here on a wrong
    // count, because the next checks index into the vector.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find(m_dir.file("broken-list/atlas.plist") + " is damaged and is skipped; using "
                              + m_dir.file("broken-picture/atlas.plist")),
              std::string::npos)
        << notices[0];
    EXPECT_NE(notices[1].find(m_dir.file("broken-picture/atlas.plist") + " is damaged"), std::string::npos)
        << notices[1];
}

TEST_F(SpriteFrameCacheTest, TextureIsSharedAndReleasedWhenNoFrameUsesIt)
{
    const std::string frame = key("frame") + str("{{0,0},{8,8}}");
    const std::string png = writeTexture("shared.png");
    const std::string a = m_dir.write("a.plist", sheet({{"a.png", frame}}, 1, "shared.png"));
    const std::string b = m_dir.write("b.plist", sheet({{"b.png", frame}}, 1, "shared.png"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile(a));
    ASSERT_TRUE(cache().addSpriteFramesWithFile(b));
    // Draining drops the references the pool still holds from loading. From here on the texture's
    // life depends on the frames that use it, which is what the test measures.
    rendertest::endFrame();
    EXPECT_EQ(cache().getSpriteFrameByName("a.png")->getTexture(), cache().getSpriteFrameByName("b.png")->getTexture());
    EXPECT_NE(TextureCache::getInstance().getTextureForKey(png), nullptr);

    cache().removeSpriteFramesFromFile(a);
    rendertest::endFrame();
    EXPECT_FALSE(cache().hasSpriteFrame("a.png"));
    EXPECT_NE(TextureCache::getInstance().getTextureForKey(png), nullptr) << "still used by b.png";

    // With the last user removed, the texture must be gone from the texture cache after the drain.
    // The cache itself must not keep it alive.
    cache().removeSpriteFramesFromFile(b);
    rendertest::endFrame();
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey(png), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetKeepsFramesAnotherSheetReplaced)
{
    writeTexture("one.png");
    writeTexture("two.png");
    const std::string one = m_dir.write("one.plist", sheet({{"shared.png", key("frame") + str("{{0,0},{4,4}}")},
                                                            {"only-one.png", key("frame") + str("{{4,0},{4,4}}")}},
                                                           1));
    const std::string two = m_dir.write("two.plist", sheet({{"shared.png", key("frame") + str("{{8,8},{4,4}}")}}, 1));
    ASSERT_TRUE(cache().addSpriteFramesWithFile(one));
    ASSERT_TRUE(cache().addSpriteFramesWithFile(two));
    // Both sheets define shared.png and the second was loaded later, so the name now belongs to
    // it. Removing the first sheet may take away only what still comes from it.
    cache().removeSpriteFramesFromFile(one);
    EXPECT_FALSE(cache().hasSpriteFrame("only-one.png"));
    ASSERT_TRUE(cache().hasSpriteFrame("shared.png"));
    // The origin tells the two versions apart: (0,0) would be the frame of the first sheet, (8,8)
    // is that of the second.
    EXPECT_EQ(cache().getSpriteFrameByName("shared.png")->getRectInPixels().origin, Vec2(8, 8));
}

TEST_F(SpriteFrameCacheTest, TextureGivenByCallerOrDerivedFromTheSheetName)
{
    const std::string frame = key("frame") + str("{{0,0},{8,8}}");
    writeTexture("derived.png");
    writeTexture("art/given.png");
    // Neither sheet in this test names a texture. For derived.plist the picture derived.png beside
    // it is found; no sheet.png exists for the second, so its texture must come from the argument.
    ASSERT_TRUE(cache().addSpriteFramesWithFile(m_dir.write("derived.plist", sheet({{"d.png", frame}}, 1))));
    ASSERT_TRUE(cache().addSpriteFramesWithFile(m_dir.write("sheet.plist", sheet({{"g.png", frame}}, 1)),
                                                m_dir.file("art/given.png")));
    EXPECT_NE(cache().getSpriteFrameByName("d.png"), nullptr);
    EXPECT_EQ(cache().getSpriteFrameByName("g.png")->getTexture()->getPath(), m_dir.file("art/given.png"));
}

TEST_F(SpriteFrameCacheTest, BadInputGivesNoFramesAndALogLine)
{
    const std::string frame = key("frame") + str("{{0,0},{8,8}}");
    struct Case {
        const char* what;
        std::string plist;
        const char* logged;
    };
    // The picture for the unknown format case is valid, so format 7 is the one thing wrong with
    // that sheet.
    writeTexture("ok.png");
    m_dir.write("garbage.png", "this is not a picture");
    const Case cases[] = {
        {"missing sheet", m_dir.path() + "/absent.plist", "no sprite sheet"},
        {"not a property list", m_dir.write("text.plist", "frames: yes"), "not a sprite sheet"},
        {"no frames dictionary", m_dir.write("empty.plist", test::plistDocument("<dict/>")), "not a sprite sheet"},
        {"missing texture", m_dir.write("lost.plist", sheet({{"x.png", frame}}, 1, "lost.png")), "no texture"},
        {"unreadable image", m_dir.write("bad.plist", sheet({{"x.png", frame}}, 1, "garbage.png")), "cannot be read"},
        {"unknown format", m_dir.write("future.plist", sheet({{"x.png", frame}}, 7, "ok.png")), "unknown format"},
    };
    // At once, and over slices of work: the same refusals, said the same way.
    const std::pair<const char*, std::function<bool(const std::string&)>> loaders[] = {
        {"at once", [](const std::string& plist) { return cache().addSpriteFramesWithFile(plist); }},
        {"in slices",
         [](const std::string& plist) {
             // The load is advanced until it reports that it is done, and commit() then gives the
             // result that is compared with loading at once.
             SpriteSheetLoad load(plist, "");
             while (!load.advance()) {
             }
             return load.commit();
         }},
    };
    for (const auto& [how, load] : loaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + how);
            // A new capture for each round keeps a line logged by an earlier case from satisfying
            // this one.
            LogCapture log;
            EXPECT_FALSE(load(c.plist));
            EXPECT_TRUE(log.contains({c.logged})) << (log.lines().empty() ? "" : log.lines().back());
            EXPECT_EQ(cache().size(), 0u);
            // This lookup must come before the next check, because the failed lookup itself writes
            // the line that is searched for.
            EXPECT_EQ(cache().getSpriteFrameByName("x.png"), nullptr);
            EXPECT_TRUE(log.contains({"no sprite frame named x.png"}));
        }
    }
}

TEST_F(SpriteFrameCacheTest, MalformedFramesAreSkippedOthersLoad)
{
    writeTexture("atlas.png");
    LogCapture log;
    // Loading succeeds although three of the four frames are bad: one has a size with a single
    // number, one has zero width and one has letters for numbers.
    ASSERT_TRUE(cache().addSpriteFramesWithFile(
        m_dir.write("atlas.plist", sheet({{"good.png", key("frame") + str("{{0,0},{8,8}}")},
                                          {"short.png", key("frame") + str("{{0,0},{8}}")},
                                          {"empty.png", key("frame") + str("{{0,0},{0,8}}")},
                                          {"words.png", key("frame") + str("{{a,b},{c,d}}")}},
                                         1))));
    EXPECT_TRUE(cache().hasSpriteFrame("good.png"));
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_TRUE(log.contains({"frame short.png"}));
    EXPECT_TRUE(log.contains({"frame empty.png"}));
    EXPECT_TRUE(log.contains({"frame words.png"}));
}

// Frames the sheet gets wrong would draw from outside the texture or with
// absurd sizes; each is refused by name and the sound ones still load.
TEST_F(SpriteFrameCacheTest, FramesOutsideTheTextureOrWithAbsurdNumbersAreRefused)
{
    writeTexture("atlas.png"); // 32 x 32
    // The name serves twice, as the frame's key in the sheet and as the text the log must mention.
    // The fault is a part of the reason given.
    struct Case {
        const char* name;
        std::string frame;
        const char* fault;
    };
    const auto region = [](const std::string& rect, const std::string& more = "") {
        return key("frame") + str(rect) + more;
    };
    // The first three overstep the 32 pixel texture: 30+8 = 38 across, 25+8 = 33 down, and the
    // turned 16x8 picture, stored 8 wide and 16 high, reaches 20+16 = 36 down.
    const Case cases[] = {
        {"right.png", region("{{30,0},{8,8}}"), "outside its 32x32 texture"},
        {"below.png", region("{{0,25},{8,8}}"), "outside its 32x32 texture"},
        {"turned.png", key("frame") + str("{{0,20},{16,8}}") + key("rotated") + "<true/>", "outside its 32x32"},
        {"negative.png", region("{{-1,0},{8,8}}"), "position is negative"},
        {"negative-size.png", region("{{8,8},{-4,8}}"), "size is not positive"},
        {"huge.png", region("{{0,0},{100000,8}}"), "size is not positive, not a number or too large"},
        {"nan.png", region("{{0,0},{8,8}}", key("offset") + str("{nan,0}")), "offset is not a number"},
        {"far.png", region("{{0,0},{8,8}}", key("offset") + str("{1e30,0}")), "offset is not a number or too large"},
    };
    // The sound frames end exactly on the edge, which is allowed: 24+8 = 32 both ways, and 16+16 =
    // 32 down for the turned one. They guard against a bounds check that is too strict by one.
    std::vector<std::pair<std::string, std::string>> frames{
        {"good.png", region("{{24,24},{8,8}}")},
        {"good-turned.png", key("frame") + str("{{0,16},{16,8}}") + key("rotated") + "<true/>"}};
    for (const Case& c : cases)
        frames.emplace_back(c.name, c.frame);
    LogCapture log;
    ASSERT_TRUE(cache().addSpriteFramesWithFile(m_dir.write("atlas.plist", sheet(frames, 2))));
    EXPECT_TRUE(cache().hasSpriteFrame("good.png"));
    EXPECT_TRUE(cache().hasSpriteFrame("good-turned.png"));
    EXPECT_EQ(cache().size(), 2u);
    for (const Case& c : cases)
        EXPECT_TRUE(log.contains({"frame " + std::string(c.name), "refused", c.fault}))
            << c.name << ": " << ::testing::PrintToString(log.lines());
}

} // namespace
} // namespace pe
