// Draws the application's own sprite sheet at 1x ("sd") and 2x ("hd") into a
// generated asset root: <root>/sd/<name>.{png,plist} and <root>/hd/....
#include "AppArt.h"
#include "SheetWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct Density {
    const char* folder;
    int scale;
};

constexpr Density kDensities[] = {{"sd", 1}, {"hd", 2}};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSET_ROOT SHEET_NAME\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const std::string sheetName = argv[2];
    for (const Density& d : kDensities) {
        const std::string folder = root + "/" + d.folder;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
            return 1;
        }
        if (!appsheets::writeSheet(folder, sheetName, appsheets::drawAppFrames(d.scale), d.scale))
            return 1;
    }
    return 0;
}
