// pelmora-assets: builds themes, string tables, sprite sheets, sounds and
// music from the sources under art/ (see AssetsTool.h for the commands).
#include "AssetsTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return assets::runAssetsTool(args, std::cout, std::cerr);
}
