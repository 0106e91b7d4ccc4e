/*
 * Feeds small property lists to the merger one at a time and looks at the combined tree and the
 * error list. Dictionaries under the same key are joined at each depth, while the other pairs
 * tried here collide and make addFragment return false. Errors collect in the merger across calls,
 * so each collision case starts with a merger of its own.
 */
#include "assets/PlistMerger.h"

#include "support/PlistDocument.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

namespace {

using assets::PlistMerger;

TEST(PlistMergerTest, DictionariesMergeRecursivelyInFragmentOrder)
{
    pe::test::TempDirectory dir;
    const std::string board = dir.write(
        "Board.plist",
        pe::test::plistDocument(
            "<dict><key>Game</key><dict><key>Cell</key><dict><key>Sprite</key><string>board_cell.png</string></dict>"
            "</dict><key>ID</key><integer>1</integer></dict>"));
    // Game and Cell exist in both fragments, so this one has to be merged two levels down: Size
    // joins Sprite inside Cell, and Background joins Cell inside Game.
    const std::string game = dir.write(
        "Game.plist", pe::test::plistDocument(
                          "<dict><key>Game</key><dict><key>Cell</key><dict><key>Size</key><string>40,40</string></dict>"
                          "<key>Background</key><string>204060FF</string></dict></dict>"));
    PlistMerger merger;
    ASSERT_TRUE(merger.addFragment(board));
    ASSERT_TRUE(merger.addFragment(game));
    const pe::Value& theme = merger.result();
    EXPECT_EQ(theme["Game"]["Cell"]["Sprite"].asText(), "board_cell.png");
    EXPECT_EQ(theme["Game"]["Cell"]["Size"].asText(), "40,40");
    EXPECT_EQ(theme["Game"]["Background"].asText(), "204060FF");
    EXPECT_EQ(theme["ID"].type(), pe::Value::Type::Integer);
    // Keys keep the order in which the fragments brought them.
    EXPECT_EQ(theme.asDictionary().keys(), (std::vector<std::string>{"Game", "ID"}));
    EXPECT_EQ(theme["Game"].asDictionary().keys(), (std::vector<std::string>{"Cell", "Background"}));
}

TEST(PlistMergerTest, CollisionsNameBothFilesAndTheKeyPath)
{
    struct Case {
        const char* first;
        const char* second;
    };
    // A text set twice (even to the same text), a dictionary against a text,
    // an array against an array: arrays are not concatenated.
    const Case cases[] = {
        {"<dict><key>Game</key><dict><key>HintGuide</key><string>a.png</string></dict></dict>",
         "<dict><key>Game</key><dict><key>HintGuide</key><string>a.png</string></dict></dict>"},
        {"<dict><key>Game</key><dict><key>HintGuide</key><dict/></dict></dict>",
         "<dict><key>Game</key><dict><key>HintGuide</key><string>b.png</string></dict></dict>"},
        {"<dict><key>Game</key><dict><key>HintGuide</key><array/></dict></dict>",
         "<dict><key>Game</key><dict><key>HintGuide</key><array/></dict></dict>"},
    };
    for (const Case& c : cases) {
        pe::test::TempDirectory dir;
        PlistMerger merger;
        ASSERT_TRUE(merger.addFragment(dir.write("A.plist", pe::test::plistDocument(c.first))));
        EXPECT_FALSE(merger.addFragment(dir.write("B.plist", pe::test::plistDocument(c.second))));
        // One error per clash, and its path joins the nested keys with a colon. The file added
        // first is named first.
        ASSERT_EQ(merger.errors().size(), 1u) << c.second;
        EXPECT_EQ(merger.errors()[0],
                  "key \"Game:HintGuide\" is set by both " + dir.file("A.plist") + " and " + dir.file("B.plist"));
    }
}

TEST(PlistMergerTest, AFragmentThatIsNoDictionaryIsRefused)
{
    pe::test::TempDirectory dir;
    PlistMerger merger;
    EXPECT_FALSE(merger.addFragment(dir.write("Array.plist", pe::test::plistDocument("<array/>"))));
    // The three refusals have different causes: a root that is an array, XML that stops before its
    // closing tags, and a path where no file was written. Each adds one error, and a refusal does
    // not keep the merger from taking the next call.
    EXPECT_FALSE(merger.addFragment(dir.write("Broken.plist", "<plist><dict><key>x</key>")));
    EXPECT_FALSE(merger.addFragment(dir.file("Missing.plist")));
    ASSERT_EQ(merger.errors().size(), 3u);
    EXPECT_NE(merger.errors()[0].find("Array.plist: not a property list with a dictionary"), std::string::npos);
}

} // namespace
