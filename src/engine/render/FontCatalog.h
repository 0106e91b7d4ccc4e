#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pe {

// Where installed fonts come from. On a desktop system that is fontconfig;
// where there is none (the browser build) it is the fonts packed with the
// game, the font files in a "fonts" folder below a resource root. The font
// resolver asks only this interface, so both behave alike.
class FontCatalog {
public:
    struct Face {
        std::string file;
        // The face inside the file (font collections hold several).
        int faceIndex = 0;
        std::string family;
        // The catalog's record of which codepoints the face draws; null when
        // the face is unusable.
        std::shared_ptr<const void> coverage;

        bool usable() const { return coverage != nullptr; }
    };

    virtual ~FontCatalog() = default;

    // The catalog this build uses (fontconfig when built with it).
    static std::unique_ptr<FontCatalog> createDefault();

    // False when the catalog cannot be used at all (then only font files work).
    virtual bool available() = 0;
    // The closest installed face to a family; it may be of another family.
    virtual Face faceForFamily(const std::string& family) = 0;
    // The installed face covering the most of the codepoints, preferring the
    // given family among equals; unusable when nothing covers any of them.
    virtual Face faceCovering(const std::vector<std::uint32_t>& codepoints, const std::string& preferredFamily) = 0;
    virtual Face faceFromFile(const std::string& path) = 0;
    // Every family name the face gives itself (fonts name themselves in
    // several languages).
    virtual std::vector<std::string> familyNames(const std::string& file, int faceIndex) = 0;
    virtual bool covers(const Face& face, std::uint32_t codepoint) const = 0;
};

} // namespace pe
