#pragma once

#include "engine/render/FontCatalog.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pe {

// Turns a label's font name and text into the font file that draws it.
//
// A font name is a font file (a full path, or a name the file utilities find
// on the search paths), "system:" followed by a family that the font catalog
// (fontconfig, or the fonts packed with the assets) looks up, or empty for the default sans-serif family. When the
// named font is missing, or lacks glyphs for some of the text (Thai in a Latin font), an installed font that covers the
// whole text takes its place and one log line says so; the same substitution is not logged twice.
class FontResolver {
public:
    struct Resolution {
        // Empty only when no installed font can be found at all.
        std::string file;
        // The face inside the file (font collections hold several).
        int faceIndex = 0;
        // The font name's own font could not be used for this text.
        bool fellBack = false;
    };

    static FontResolver& getInstance();

    // True when the name asks for an installed family: it holds a ':' and the
    // family is the piece after it ("system:Tahoma" -> "Tahoma").
    static bool isSystemFontName(std::string_view fontName);
    static std::string systemFamily(std::string_view fontName);

    Resolution resolve(const std::string& fontName, std::string_view text);

    // The codepoints of a UTF-8 text that need a glyph (not spaces or
    // controls), sorted, each once. Invalid bytes are skipped.
    static std::vector<std::uint32_t> codepointsNeedingGlyphs(std::string_view text);

    // How many substitutions were logged (tests, diagnostics).
    std::size_t fallbackCount() const { return m_fallbackCount; }

private:
    FontResolver();
    ~FontResolver();

    static constexpr std::size_t kMaxSubstitutes = 512;

    struct Face : FontCatalog::Face {
        // Stands in for a font that the name asked for and that is missing.
        bool substituted = false;

        Face() = default;
        Face(FontCatalog::Face face) : FontCatalog::Face(std::move(face)) {}
    };

    bool covers(const Face& face, const std::vector<std::uint32_t>& codepoints) const;

    // The face the name itself designates, before any coverage check.
    const Face& primaryFace(const std::string& fontName);
    Face defaultFace();

    std::unique_ptr<FontCatalog> m_catalog;
    std::unordered_map<std::string, Face> m_primary;
    // Font name + the text's codepoints -> the face used instead. Cleared
    // when it grows past kMaxSubstitutes.
    std::unordered_map<std::string, Face> m_substitutes;
    // (font name, substitute file) pairs already logged.
    std::set<std::pair<std::string, std::string>> m_logged;
    std::size_t m_fallbackCount = 0;
};

} // namespace pe
