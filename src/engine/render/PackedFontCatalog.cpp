/*
 * Finds font files in the "fonts" folders of the given roots and answers which face suits a family
 * or a set of codepoints. The first query that needs the catalog scans the folders through
 * available(), and later ones reuse the faces kept in m_faces. Each face holds its font open
 * through a shared pointer, so coverage checks can ask SDL_ttf without reopening the file. SDL_ttf
 * itself starts when the first file is opened.
 */
#include "engine/render/PackedFontCatalog.h"

#include "engine/base/Log.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <strings.h>
#include <system_error>

namespace pe {

namespace {

// Coverage questions need a face, not a size; any size will do.
constexpr int kQuerySize = 16;
constexpr const char* kPreferredDefault = "DejaVu Sans";

bool isFontFile(const std::filesystem::path& path)
{
    // The extension is compared in lower case, so "A.TTF" passes too; the unsigned char parameter
    // keeps bytes above 127 from reaching tolower as negative values.
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

} // namespace

PackedFontCatalog::PackedFontCatalog(std::vector<std::string> roots) : m_roots(std::move(roots))
{
}

PackedFontCatalog::~PackedFontCatalog()
{
    // The faces' open fonts must close before SDL_ttf stops.
    m_faces.clear();
    // Balances only a TTF_Init that succeeded here.
    if (m_ttfStarted)
        TTF_Quit();
}

bool PackedFontCatalog::available()
{
    if (!m_scanned)
        scan();
    return !m_faces.empty();
}

FontCatalog::Face PackedFontCatalog::faceFromFile(const std::string& path)
{
    Face face;
    // A failed start leaves the flag false, so the next call tries again.
    if (!m_ttfStarted) {
        m_ttfStarted = TTF_Init() == 0;
        if (!m_ttfStarted)
            return face;
    }
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), kQuerySize, 0);
    if (!font)
        return face;
    face.file = path;
    if (const char* family = TTF_FontFaceFamilyName(font))
        face.family = family;
    // Copies of the face share this one open font, and the last copy to go closes it.
    face.coverage = std::shared_ptr<const void>(
        font, [](const void* f) { TTF_CloseFont(static_cast<TTF_Font*>(const_cast<void*>(f))); });
    return face;
}

void PackedFontCatalog::scan()
{
    // Set before the work, so a scan that finds nothing is not repeated.
    m_scanned = true;
    std::vector<std::filesystem::path> files;
    for (const std::string& root : m_roots) {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::path(root) / "fonts";
        // A missing folder sets the error code instead of throwing, and that root adds no files.
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            if (isFontFile(it->path()))
                files.push_back(it->path());
        }
    }
    // Directory order is the file system's; the catalog's is fixed.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        Face face = faceFromFile(file.string());
        if (face.usable())
            m_faces.push_back(std::move(face));
        else
            pe::log("Font: %s cannot be read as a font; skipped", file.string().c_str());
    }
    if (m_faces.empty())
        pe::log("Font: no fonts are packed with the assets; only font files can be used");
}

FontCatalog::Face PackedFontCatalog::faceForFamily(const std::string& family)
{
    if (!available())
        return {};
    // The asked-for family is tried against all faces before the default is.
    for (const char* wanted : {family.c_str(), kPreferredDefault}) {
        for (const Face& face : m_faces)
            if (strcasecmp(face.family.c_str(), wanted) == 0)
                return face;
    }
    return m_faces.front();
}

FontCatalog::Face PackedFontCatalog::faceCovering(const std::vector<std::uint32_t>& codepoints,
                                                  const std::string& preferredFamily)
{
    Face best;
    std::size_t bestCovered = 0;
    if (!available())
        return best;
    for (const Face& face : m_faces) {
        const auto covered = std::size_t(
            std::count_if(codepoints.begin(), codepoints.end(), [&](std::uint32_t c) { return covers(face, c); }));
        const bool preferred = strcasecmp(face.family.c_str(), preferredFamily.c_str()) == 0;
        // With three codepoints, a face covering two beats one covering one; at two each, a later
        // face of the preferred family replaces the earlier. A face covering none is never chosen.
        if (covered > bestCovered || (covered == bestCovered && covered > 0 && preferred)) {
            bestCovered = covered;
            best = face;
        }
    }
    return best;
}

std::vector<std::string> PackedFontCatalog::familyNames(const std::string& file, int)
{
    if (!available())
        return {};
    for (const Face& face : m_faces)
        if (face.file == file)
            return {face.family};
    // A file outside the catalog is opened just for this answer.
    Face face = faceFromFile(file);
    if (!face.usable())
        return {};
    return {face.family};
}

bool PackedFontCatalog::covers(const Face& face, std::uint32_t codepoint) const
{
    auto* font = static_cast<TTF_Font*>(const_cast<void*>(face.coverage.get()));
    return font && TTF_GlyphIsProvided32(font, codepoint) != 0;
}

} // namespace pe
