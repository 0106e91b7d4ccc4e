#pragma once

#include <string>
#include <vector>

namespace pe {
class Scene;
}

// The scenes `pelmora --scene NAME` can open directly once start-up has
// finished. Each screen adds one line to the table in SceneRegistry.cpp.
class SceneRegistry {
public:
    struct Entry {
        // What follows --scene.
        const char* name;
        // One line for --scene help.
        const char* description;
        // A new scene, or null when it cannot be made.
        pe::Scene* (*create)();
    };

    static const std::vector<Entry>& entries();
    // The entry of that name, or null.
    static const Entry* find(const std::string& name);
    // The names and descriptions, one line each, for --scene help.
    static std::string listText();
};
