#pragma once

#include <string>
#include <vector>

namespace pe {
class Scene;
}

// The scenes `pelmora --scene NAME` can open directly once start-up has
// finished, and that `pelmora --audit` walks. Each screen adds one line to
// the table in SceneRegistry.cpp.
class SceneRegistry {
public:
    struct Entry {
        // What follows --scene.
        const char* name;
        // One line for --scene help.
        const char* description;
        // A new scene, or null when it cannot be made.
        pe::Scene* (*create)();
        // `pelmora --audit` shows every scene of this table in every theme
        // and language; this hook, when given, is called half a second into
        // the scene (with the running scene) to open what a player would
        // open there (a dialog, a page), so that their lookups are audited too.
        void (*exercise)(pe::Scene*) = nullptr;
        // The back key may open a dialog here instead of leaving (the main
        // menu asks before the game ends); the audit's walk takes that as an
        // answer, not as a dead end.
        bool backMayAsk = false;
    };

    static const std::vector<Entry>& entries();
    // The entry of that name, or null.
    static const Entry* find(const std::string& name);
    // The names and descriptions, one line each, for --scene help.
    static std::string listText();
};
