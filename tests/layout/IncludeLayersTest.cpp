#include "layout/IncludeLayers.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using pe::test::findIncludeFaults;
using pe::test::IncludeFault;

std::string describe(const std::vector<IncludeFault>& faults)
{
    std::ostringstream text;
    for (const IncludeFault& fault : faults) {
        text << fault.file << ":" << fault.line << ": #include \"" << fault.included << "\": " << fault.why << "\n";
    }
    return text.str();
}

// One expected fault: where, and the reason given.
struct Expected {
    const char* file;
    int line;
    const char* why;
};

// The faults found are exactly the expected ones, in order.
void expectFaults(const std::vector<IncludeFault>& faults, const std::vector<Expected>& expected)
{
    // Ends this function on a mismatch, so the loop never indexes past the shorter list. It does
    // not end the calling test.
    ASSERT_EQ(faults.size(), expected.size()) << describe(faults);
    for (std::size_t i = 0; i < faults.size(); ++i) {
        EXPECT_EQ(faults[i].file, expected[i].file) << i;
        EXPECT_EQ(faults[i].line, expected[i].line) << i;
        // A std::string against a char pointer compares the text, not the address.
        EXPECT_EQ(faults[i].why, expected[i].why) << i;
    }
}

TEST(IncludeLayers, TheSourceTreeIncludesOnlyDownward)
{
    // PELMORA_SOURCE_DIR must be the folder that contains src. A wrong path yields a fault too, so
    // it cannot pass unnoticed.
    const std::vector<IncludeFault> faults = findIncludeFaults(PELMORA_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << describe(faults);
}

// A small tree with one fault of each kind beside includes that are allowed.
TEST(IncludeLayers, EachKindOfFaultIsReportedWithItsFileAndLine)
{
    pe::test::TempDirectory root;
    root.write("src/engine/base/Ref.h", "#pragma once\n");
    root.write("src/engine/render/Texture.h", "#pragma once\n#include \"engine/base/Ref.h\"\n");
    root.write("src/engine/scene/Node.h", "#pragma once\n#include \"engine/render/Texture.h\"\n#include <vector>\n");
    root.write("src/engine/render/DrawList.cpp", "#include \"engine/render/Texture.h\"\n"
                                                 "// #include \"engine/scene/Node.h\" in a comment is no include\n"
                                                 "  #  include \"engine/scene/Node.h\"\n");
    // Not found from src/, so it resolves from the including file's own folder, to
    // src/engine/scene/Node.h.
    root.write("src/engine/render/Camera.cpp", "#include \"../scene/Node.h\"\n");
    root.write("src/engine/base/Log.cpp", "#include \"game/data/LevelData.h\"\n");
    // Gives only the folder's fault: without a floor of its own, its include cannot be judged as
    // pointing up or down.
    root.write("src/engine/widgets/Button.h", "#include \"engine/base/Ref.h\"\n");
    root.write("src/game/data/LevelData.h", "#include \"engine/scene/Node.h\"\n");
    // The first name is found from tools/, the second from the root; both end outside src.
    root.write("src/game/data/Reader.cpp", "#include \"levels/LevelText.h\"\n#include \"tools/levels/LevelText.h\"\n");
    root.write("tools/levels/LevelText.h", "#pragma once\n");

    const std::vector<IncludeFault> faults = findIncludeFaults(root.path());
    expectFaults(
        faults,
        {
            {"src/engine/base/Log.cpp", 1, "src/engine includes src/game"},
            {"src/engine/render/Camera.cpp", 1, "src/engine/render includes src/engine/scene, a floor above it"},
            {"src/engine/render/DrawList.cpp", 3, "src/engine/render includes src/engine/scene, a floor above it"},
            {"src/engine/widgets/Button.h", 0, "src/engine/widgets is not one of the engine's floors"},
            {"src/game/data/Reader.cpp", 1, "src includes a file outside src (tools or elsewhere)"},
            {"src/game/data/Reader.cpp", 2, "src includes a file outside src (tools or elsewhere)"},
        });
}

// The game's floors are read like the engine's: a coin that reaches up into
// the board node, a menu that reaches the application shell by a relative
// path, and a folder outside the list are faults; the board including the
// pieces, and any game floor including the engine, are not.
TEST(IncludeLayers, AGameBackEdgeIsReportedWithItsFileAndLine)
{
    pe::test::TempDirectory root;
    root.write("src/engine/scene/Node.h", "#pragma once\n");
    root.write("src/game/model/BoardBase.h", "#pragma once\n#include \"engine/scene/Node.h\"\n");
    root.write("src/game/pieces/Coin.h", "#pragma once\n#include \"game/model/BoardBase.h\"\n");
    root.write("src/game/board/Board.h", "#pragma once\n#include \"game/pieces/Coin.h\"\n");
    root.write("src/game/pieces/Coin.cpp", "#include \"game/pieces/Coin.h\"\n#include \"game/board/Board.h\"\n");
    root.write("src/game/app/Shell.h", "#pragma once\n");
    root.write("src/game/menus/Menu.cpp", "#include \"engine/scene/Node.h\"\n#include \"../app/Shell.h\"\n");
    root.write("src/game/sandbox/Sandbox.h", "#include \"game/board/Board.h\"\n");

    const std::vector<IncludeFault> faults = findIncludeFaults(root.path());
    expectFaults(faults,
                 {
                     {"src/game/menus/Menu.cpp", 2, "src/game/menus includes src/game/app, a floor above it"},
                     {"src/game/pieces/Coin.cpp", 2, "src/game/pieces includes src/game/board, a floor above it"},
                     {"src/game/sandbox/Sandbox.h", 0, "src/game/sandbox is not one of the game's floors"},
                 });
}

TEST(IncludeLayers, ARootWithoutSourcesIsAFaultNotAPass)
{
    pe::test::TempDirectory root;
    // The folder is empty, so the one fault is the missing src. An empty list here would look like
    // a tree in good order.
    EXPECT_EQ(findIncludeFaults(root.path()).size(), 1u);
}

} // namespace
