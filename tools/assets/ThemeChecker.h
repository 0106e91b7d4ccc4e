#pragma once

#include <string>
#include <vector>

namespace assets {

// Checks one built theme file the way the game will read it, for theme
// authors: every key the game looks up is there with the right kind of
// value, every sprite frame it names is in one of the theme's sheets (or the
// application's own sheet) at both densities, every sound and music file it
// names exists, the screenshot exists, and values parse (colours as
// RRGGBBAA, points as "x,y", anchors, booleans, numbers). Each finding
// carries the line of the theme file it is about.
class ThemeChecker {
public:
    struct Finding {
        int line = 0;
        std::string message;
        // A key missing for a screen named as pending: reported, not a failure.
        bool pending = false;
    };

    // assetRoots: the folders the game searches (each with sd/ and hd/), in
    // order. The application's own sheets are those Application.plist names
    // under the first root that holds it. pendingScreens: readers ("the game
    // scene") whose missing keys are still to come.
    static std::vector<Finding> check(const std::string& themeFile, const std::vector<std::string>& assetRoots,
                                      const std::vector<std::string>& pendingScreens = {});
};

} // namespace assets
