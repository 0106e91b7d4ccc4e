#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pe::test {

// The engine's floors, lowest first: a folder of src/engine may include its
// own floor and the ones before it, never one after it.
inline const std::vector<std::string> kEngineFloors = {"base",    "io",    "input", "render",  "scene",
                                                       "actions", "nodes", "audio", "platform"};

// The game's floors, lowest first, read the same way for the folders of
// src/game: the value readers and level data, the grid model and its rules,
// the theme and text services, the toolkit, the controller, the pieces, the
// board node, the menus, the play scene, the level editor, the code that
// drives or probes the game, and the application shell on top.
inline const std::vector<std::string> kGameFloors = {"data",  "model", "services", "ui",     "control", "pieces",
                                                     "board", "menus", "game",     "editor", "drive",   "app"};

// One #include that breaks the layering, with the file and line that holds it.
struct IncludeFault {
    std::string file; // relative to the repository root
    int line = 0;
    std::string included;
    std::string why;
};

// Reads every #include "..." line of the sources below root/src and reports
//  - a folder of src/engine or src/game including a floor above its own;
//  - a folder of src/engine or src/game that is not one of its floors;
//  - src/engine including src/game;
//  - anything in src including a file of root/tools.
// Names are resolved the way the build does: from src/, else from the
// including file's folder.
std::vector<IncludeFault> findIncludeFaults(const std::filesystem::path& root,
                                            const std::vector<std::string>& engineFloors = kEngineFloors,
                                            const std::vector<std::string>& gameFloors = kGameFloors);

} // namespace pe::test
