#pragma once

#include "engine/render/FontCatalog.h"

#include <vector>

namespace pe {

// The fonts shipped with the game's assets: every .ttf, .otf and .ttc file in
// a "fonts" folder below a resource root, read once on first use. A family
// matches a file by any of the names the font gives itself, case-insensitively;
// an unknown family gets the first font that names itself "DejaVu Sans", or
// else the first font found.
class PackedFontCatalog : public FontCatalog {
public:
    // Fonts are looked for in <root>/fonts for each root, in order.
    explicit PackedFontCatalog(std::vector<std::string> roots);
    ~PackedFontCatalog() override;

    bool available() override;
    Face faceForFamily(const std::string& family) override;
    Face faceCovering(const std::vector<std::uint32_t>& codepoints, const std::string& preferredFamily) override;
    Face faceFromFile(const std::string& path) override;
    std::vector<std::string> familyNames(const std::string& file, int faceIndex) override;
    bool covers(const Face& face, std::uint32_t codepoint) const override;

    std::size_t fontCount() { return available() ? m_faces.size() : 0; }

private:
    void scan();

    std::vector<std::string> m_roots;
    std::vector<Face> m_faces;
    bool m_scanned = false;
    bool m_ttfStarted = false;
};

} // namespace pe
