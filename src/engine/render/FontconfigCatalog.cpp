/*
 * Answers font questions through fontconfig: the nearest face for a family, the face that covers
 * the most of a set of codepoints, and the names and coverage of a font file. Each query builds or
 * reads a pattern, copies what it needs into a Face and destroys the pattern before returning.
 * Coverage is kept as a shared reference to a fontconfig character set, so faces must be released
 * before the catalog's destructor shuts the library down.
 */
#include "engine/render/FontconfigCatalog.h"

#include "engine/base/Log.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace pe {

namespace {

// The pattern owns the set it hands out, so a reference is taken with FcCharSetCopy to outlive it;
// the deleter gives that reference back when the last Face holding it goes.
std::shared_ptr<const void> shareCharset(FcCharSet* charset)
{
    if (!charset)
        return nullptr;
    return std::shared_ptr<const void>(
        FcCharSetCopy(charset), [](const void* c) { FcCharSetDestroy(static_cast<FcCharSet*>(const_cast<void*>(c))); });
}

// The characters belong to the pattern, so they are copied into a string before the caller
// destroys it. A missing value and an empty one both come back as an empty string.
std::string patternString(FcPattern* pattern, const char* object, int index = 0)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value)
        return {};
    return reinterpret_cast<const char*>(value);
}

FcPattern* familyPattern(const std::string& family)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    return pattern;
}

} // namespace

FontconfigCatalog::~FontconfigCatalog()
{
    if (m_initialised)
        FcFini();
}

// Initialisation is tried once, on first use, and a failure is remembered, so the log line appears
// a single time.
bool FontconfigCatalog::available()
{
    if (!m_tried) {
        m_tried = true;
        m_initialised = FcInit() == FcTrue;
        if (!m_initialised)
            pe::log("Font: fontconfig could not be initialised; only font files can be used");
    }
    return m_initialised;
}

// Reads the file directly, without going through available(), so font files still work when
// fontconfig's configuration could not be loaded. An unreadable file leaves the face empty.
FontCatalog::Face FontconfigCatalog::faceFromFile(const std::string& path)
{
    Face face;
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!pattern)
        return face;
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch)
        face.coverage = shareCharset(charset);
    face.file = path;
    face.family = patternString(pattern, FC_FAMILY);
    FcPatternDestroy(pattern);
    return face;
}

FontCatalog::Face FontconfigCatalog::faceForFamily(const std::string& family)
{
    Face face;
    if (!available())
        return face;
    FcPattern* pattern = familyPattern(family);
    // FcFontMatch expects both substitutions to have run, in this order: the configuration's rules
    // and aliases, then defaults for the properties still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return face;
    face.file = patternString(match, FC_FILE);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
        face.faceIndex = index;
    face.family = patternString(match, FC_FAMILY);
    FcCharSet* charset = nullptr;
    if (!face.file.empty() && FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch)
        face.coverage = shareCharset(charset);
    FcPatternDestroy(match);
    return face;
}

FontCatalog::Face FontconfigCatalog::faceCovering(const std::vector<std::uint32_t>& codepoints,
                                                  const std::string& preferredFamily)
{
    Face best;
    if (!available())
        return best;
    FcCharSet* wanted = FcCharSetCreate();
    for (std::uint32_t c : codepoints)
        FcCharSetAddChar(wanted, c);
    FcPattern* pattern = familyPattern(preferredFamily);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Sorted by closeness to the pattern, coverage first.
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    if (!fonts)
        return best;

    std::size_t bestCovered = 0;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch)
            continue;
        const std::string file = patternString(font, FC_FILE);
        if (file.empty())
            continue;
        const auto covered = std::size_t(std::count_if(
            codepoints.begin(), codepoints.end(), [charset](std::uint32_t c) { return FcCharSetHasChar(charset, c); }));
        // Strictly greater keeps the earlier, closer font on a tie. For five codepoints and fonts
        // covering 3, 3 and 5, the first is taken, the second passed over and the third wins. The
        // other test admits a font that covers nothing while there is no usable candidate.
        if (covered > bestCovered || !best.usable()) {
            bestCovered = covered;
            best.file = file;
            best.family = patternString(font, FC_FAMILY);
            int index = 0;
            best.faceIndex = FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
            best.coverage = shareCharset(charset);
        }
        // Full coverage cannot be beaten, and later fonts are further from the pattern. With no
        // codepoints this ends at the first font that has a file and a character set.
        if (covered == codepoints.size())
            break;
    }
    FcFontSetDestroy(fonts);
    return best;
}

std::vector<std::string> FontconfigCatalog::familyNames(const std::string& file, int faceIndex)
{
    std::vector<std::string> names;
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), faceIndex, nullptr, &count);
    // A face can list several family names, for instance in different languages. They are read by
    // index until one is absent; an unreadable file gives an empty list.
    for (int i = 0; pattern; ++i) {
        std::string name = patternString(pattern, FC_FAMILY, i);
        if (name.empty())
            break;
        names.push_back(std::move(name));
    }
    if (pattern)
        FcPatternDestroy(pattern);
    return names;
}

bool FontconfigCatalog::covers(const Face& face, std::uint32_t codepoint) const
{
    // A face without a character set covers nothing. The casts are needed because fontconfig's
    // functions take non-const pointers even for reading.
    return face.coverage
           && FcCharSetHasChar(static_cast<FcCharSet*>(const_cast<void*>(face.coverage.get())), codepoint);
}

} // namespace pe
