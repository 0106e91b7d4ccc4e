/*
 * Picks the font file and face index that can draw a given text, and remembers the choice. resolve
 * takes the face that the font name stands for from primaryFace, then compares the text's
 * codepoints with that face's coverage. When glyphs are lacking it asks the catalog for a
 * substitute, keeps it under the name and the codepoints, and logs the swap once. The caches, the
 * log set and the counter live in one shared instance and are changed without a lock, so calls
 * must come one at a time.
 */
#include "engine/render/FontResolver.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <strings.h>

namespace pe {

namespace {

// The family asked for when nothing better is known.
constexpr const char* kDefaultFamily = "sans-serif";

// Counts zero-width and formatting characters as blank along with spaces and controls. Many fonts
// have no glyph for them, so asking for coverage would replace a font that draws the visible text
// well.
bool isBlank(std::uint32_t c)
{
    return c < 0x20 || c == 0x7F || c == 0xA0 || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F)
           || (c >= 0x205F && c <= 0x206F) || c == 0xFEFF || c == 0x3000 || c == ' ';
}

std::string hexList(const std::vector<std::uint32_t>& codepoints, std::size_t limit)
{
    std::string out;
    char buffer[16];
    for (std::size_t i = 0; i < codepoints.size() && i < limit; ++i) {
        snprintf(buffer, sizeof buffer, "%sU+%04X", i ? " " : "", unsigned(codepoints[i]));
        out += buffer;
    }
    if (codepoints.size() > limit)
        out += " ...";
    return out;
}

} // namespace

FontResolver& FontResolver::getInstance()
{
    static FontResolver resolver;
    return resolver;
}

FontResolver::FontResolver() : m_catalog(FontCatalog::createDefault())
{
}

FontResolver::~FontResolver()
{
    // Faces hold the catalog's coverage records: gone before the catalog.
    m_primary.clear();
    m_substitutes.clear();
}

bool FontResolver::isSystemFontName(std::string_view fontName)
{
    return fontName.find(':') != std::string_view::npos;
}

// Takes the piece between the first colon and the second, if there is one: "system:Tahoma:x" gives
// "Tahoma". A name without a colon gives an empty string.
std::string FontResolver::systemFamily(std::string_view fontName)
{
    const auto colon = fontName.find(':');
    if (colon == std::string_view::npos)
        return {};
    const auto rest = fontName.substr(colon + 1);
    return std::string(rest.substr(0, rest.find(':')));
}

std::vector<std::uint32_t> FontResolver::codepointsNeedingGlyphs(std::string_view text)
{
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // A stray continuation byte, or a sequence cut off by the end of the text, costs one byte,
        // and decoding resumes at the next.
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For E0 B8 81 the value goes 0, 0x38, 0xE01, which is U+0E01.
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            ++i;
            continue;
        }
        i += length;
        if (!isBlank(c))
            out.push_back(c);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// An empty codepoint list passes for a usable face, so blank text keeps the named font.
bool FontResolver::covers(const Face& face, const std::vector<std::uint32_t>& codepoints) const
{
    return face.usable() && std::all_of(codepoints.begin(), codepoints.end(), [&](std::uint32_t c) {
               return m_catalog->covers(face, c);
           });
}

FontResolver::Face FontResolver::defaultFace()
{
    return m_catalog->faceForFamily(kDefaultFamily);
}

const FontResolver::Face& FontResolver::primaryFace(const std::string& fontName)
{
    auto found = m_primary.find(fontName);
    if (found != m_primary.end())
        return found->second;

    Face face;
    if (fontName.empty()) {
        // No font named: the default family, nothing to report.
        face = defaultFace();
    } else if (isSystemFontName(fontName)) {
        const std::string family = systemFamily(fontName);
        face = m_catalog->faceForFamily(family);
        bool exact = false;
        if (face.usable()) {
            // The catalog always answers with something; only a face whose own
            // family names include the request is that family.
            for (const std::string& name : m_catalog->familyNames(face.file, face.faceIndex))
                exact = exact || strcasecmp(name.c_str(), family.c_str()) == 0;
        }
        if (!exact) {
            face.substituted = true;
            ++m_fallbackCount;
            pe::log("Font: system font \"%s\" is not installed; using \"%s\" (%s)", family.c_str(), face.family.c_str(),
                    face.file.empty() ? "no font found" : face.file.c_str());
        }
    } else {
        const std::string path = FileUtils::getInstance().fullPathForFilename(fontName);
        if (!path.empty())
            face = m_catalog->faceFromFile(path);
        if (!face.usable()) {
            face = defaultFace();
            face.substituted = true;
            ++m_fallbackCount;
            pe::log("Font: font file \"%s\" %s; using \"%s\" (%s)", fontName.c_str(),
                    path.empty() ? "not found" : "cannot be read", face.family.c_str(),
                    face.file.empty() ? "no font found" : face.file.c_str());
        }
    }
    // Failed lookups are stored too, so a missing font is searched for and logged once per name.
    // The returned reference survives later insertions, because an unordered_map does not move its
    // elements when it rehashes.
    return m_primary.emplace(fontName, std::move(face)).first->second;
}

FontResolver::Resolution FontResolver::resolve(const std::string& fontName, std::string_view text)
{
    const Face& primary = primaryFace(fontName);
    const std::vector<std::uint32_t> needed = codepointsNeedingGlyphs(text);
    if (covers(primary, needed) || !m_catalog->available())
        return {primary.file, primary.faceIndex, primary.substituted};

    // The codepoints are sorted and unique, so texts using the same characters share an entry:
    // U+0E02 U+0E01 U+0E02 gives the name, a newline and "3585,3586,".
    std::string key = fontName;
    key += '\n';
    for (std::uint32_t c : needed)
        key += std::to_string(c) + ",";
    auto found = m_substitutes.find(key);
    if (found == m_substitutes.end()) {
        // Emptying the whole map is enough to bound it, since resolve returns copies and no caller
        // holds a reference into it.
        if (m_substitutes.size() >= kMaxSubstitutes)
            m_substitutes.clear();
        Face substitute = m_catalog->faceCovering(needed, kDefaultFamily);
        // Nothing covers the text better than the named font: keep it.
        if (!substitute.usable())
            substitute = primary;
        found = m_substitutes.emplace(std::move(key), std::move(substitute)).first;
    }
    const Face& face = found->second;
    if (face.file == primary.file)
        return {face.file, face.faceIndex, primary.substituted};

    // The insertion succeeds only the first time this name meets this file, which keeps both the
    // log line and the counter from repeating for each new text.
    if (m_logged.emplace(fontName, face.file).second) {
        std::vector<std::uint32_t> missing;
        for (std::uint32_t c : needed)
            if (!covers(primary, {c}))
                missing.push_back(c);
        ++m_fallbackCount;
        pe::log("Font: \"%s\" has no glyphs for %s; using \"%s\" (%s)", fontName.c_str(), hexList(missing, 4).c_str(),
                face.family.c_str(), face.file.c_str());
    }
    return {face.file, face.faceIndex, true};
}

} // namespace pe
