#include "engine/render/FontResolver.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <strings.h>

namespace pe {

namespace {

// The family asked for when nothing better is known.
constexpr const char* kDefaultFamily = "sans-serif";

std::shared_ptr<void> shareCharset(FcCharSet* charset)
{
    if (!charset) return nullptr;
    return std::shared_ptr<void>(FcCharSetCopy(charset), [](void* c) { FcCharSetDestroy(static_cast<FcCharSet*>(c)); });
}

std::string patternString(FcPattern* pattern, const char* object, int index = 0)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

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
    if (codepoints.size() > limit) out += " ...";
    return out;
}

} // namespace

FontResolver& FontResolver::getInstance()
{
    static FontResolver resolver;
    return resolver;
}

FontResolver::~FontResolver()
{
    m_primary.clear();
    m_substitutes.clear();
    if (m_initialised) FcFini();
}

bool FontResolver::isSystemFontName(std::string_view fontName) { return fontName.find(':') != std::string_view::npos; }

std::string FontResolver::systemFamily(std::string_view fontName)
{
    const auto colon = fontName.find(':');
    if (colon == std::string_view::npos) return {};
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
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            ++i;
            continue;
        }
        i += length;
        if (!isBlank(c)) out.push_back(c);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool FontResolver::Face::covers(const std::vector<std::uint32_t>& codepoints) const
{
    if (!charset) return false;
    auto* set = static_cast<FcCharSet*>(charset.get());
    return std::all_of(codepoints.begin(), codepoints.end(), [set](std::uint32_t c) { return FcCharSetHasChar(set, c); });
}

bool FontResolver::ensureInitialised()
{
    if (!m_initialised) {
        m_initialised = FcInit() == FcTrue;
        if (!m_initialised) pe::log("Font: fontconfig could not be initialised; only font files can be used");
    }
    return m_initialised;
}

FontResolver::Face FontResolver::faceFromFile(const std::string& path)
{
    Face face;
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!pattern) return face;
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch) face.charset = shareCharset(charset);
    face.file = path;
    face.family = patternString(pattern, FC_FAMILY);
    FcPatternDestroy(pattern);
    return face;
}

FontResolver::Face FontResolver::systemFace(const std::string& family)
{
    Face face;
    if (!ensureInitialised()) return face;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return face;
    face.file = patternString(match, FC_FILE);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.faceIndex = index;
    face.family = patternString(match, FC_FAMILY);
    FcCharSet* charset = nullptr;
    if (!face.file.empty() && FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch)
        face.charset = shareCharset(charset);
    FcPatternDestroy(match);
    return face;
}

FontResolver::Face FontResolver::defaultFace() { return systemFace(kDefaultFamily); }

FontResolver::Face FontResolver::faceCovering(const std::vector<std::uint32_t>& codepoints)
{
    Face best;
    if (!ensureInitialised()) return best;
    FcCharSet* wanted = FcCharSetCreate();
    for (std::uint32_t c : codepoints) FcCharSetAddChar(wanted, c);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kDefaultFamily));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Sorted by closeness to the pattern, coverage first.
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    if (!fonts) return best;

    std::size_t bestCovered = 0;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
        const std::string file = patternString(font, FC_FILE);
        if (file.empty()) continue;
        const auto covered = std::size_t(std::count_if(codepoints.begin(), codepoints.end(),
                                                       [charset](std::uint32_t c) { return FcCharSetHasChar(charset, c); }));
        if (covered > bestCovered || !best.usable()) {
            bestCovered = covered;
            best.file = file;
            best.family = patternString(font, FC_FAMILY);
            int index = 0;
            best.faceIndex = FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
            best.charset = shareCharset(charset);
        }
        if (covered == codepoints.size()) break;
    }
    FcFontSetDestroy(fonts);
    return best;
}

const FontResolver::Face& FontResolver::primaryFace(const std::string& fontName)
{
    auto found = m_primary.find(fontName);
    if (found != m_primary.end()) return found->second;

    Face face;
    if (fontName.empty()) {
        // No font named: the default family, nothing to report.
        face = defaultFace();
    } else if (isSystemFontName(fontName)) {
        const std::string family = systemFamily(fontName);
        face = systemFace(family);
        bool exact = false;
        if (face.usable()) {
            // fontconfig always answers with something; only a face whose own
            // family names include the request is that family.
            int count = 0;
            FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face.file.c_str()), face.faceIndex, nullptr, &count);
            for (int i = 0; pattern && !exact; ++i) {
                const std::string name = patternString(pattern, FC_FAMILY, i);
                if (name.empty()) break;
                exact = strcasecmp(name.c_str(), family.c_str()) == 0;
            }
            if (pattern) FcPatternDestroy(pattern);
        }
        if (!exact) {
            face.substituted = true;
            ++m_fallbackCount;
            pe::log("Font: system font \"%s\" is not installed; using \"%s\" (%s)", family.c_str(),
                    face.family.c_str(), face.file.empty() ? "no font found" : face.file.c_str());
        }
    } else {
        const std::string path = FileUtils::getInstance().fullPathForFilename(fontName);
        if (!path.empty()) face = faceFromFile(path);
        if (!face.usable()) {
            face = defaultFace();
            face.substituted = true;
            ++m_fallbackCount;
            pe::log("Font: font file \"%s\" %s; using \"%s\" (%s)", fontName.c_str(),
                    path.empty() ? "not found" : "cannot be read", face.family.c_str(),
                    face.file.empty() ? "no font found" : face.file.c_str());
        }
    }
    return m_primary.emplace(fontName, std::move(face)).first->second;
}

FontResolver::Resolution FontResolver::resolve(const std::string& fontName, std::string_view text)
{
    const Face& primary = primaryFace(fontName);
    const std::vector<std::uint32_t> needed = codepointsNeedingGlyphs(text);
    if (primary.covers(needed) || !ensureInitialised()) return {primary.file, primary.faceIndex, primary.substituted};

    std::string key = fontName;
    key += '\n';
    for (std::uint32_t c : needed) key += std::to_string(c) + ",";
    auto found = m_substitutes.find(key);
    if (found == m_substitutes.end()) {
        if (m_substitutes.size() >= kMaxSubstitutes) m_substitutes.clear();
        Face substitute = faceCovering(needed);
        // Nothing covers the text better than the named font: keep it.
        if (!substitute.usable()) substitute = primary;
        found = m_substitutes.emplace(std::move(key), std::move(substitute)).first;
    }
    const Face& face = found->second;
    if (face.file == primary.file) return {face.file, face.faceIndex, primary.substituted};

    if (m_logged.emplace(fontName, face.file).second) {
        std::vector<std::uint32_t> missing;
        for (std::uint32_t c : needed)
            if (!primary.covers({c})) missing.push_back(c);
        ++m_fallbackCount;
        pe::log("Font: \"%s\" has no glyphs for %s; using \"%s\" (%s)", fontName.c_str(), hexList(missing, 4).c_str(),
                face.family.c_str(), face.file.c_str());
    }
    return {face.file, face.faceIndex, true};
}

} // namespace pe
