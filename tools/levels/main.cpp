// pelmora-levels: validates, solves, generates and describes level databases.
// See LevelsTool.h for the commands.

#include "levels/LevelsTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return levels::LevelsTool::run(args, std::cout, std::cerr);
}
