#pragma once

#include "engine/render/FontCatalog.h"

namespace pe {

// Installed fonts as fontconfig knows them.
class FontconfigCatalog : public FontCatalog {
public:
    FontconfigCatalog() = default;
    // Hands fontconfig's configuration back (it is not freed otherwise).
    ~FontconfigCatalog() override;

    bool available() override;
    Face faceForFamily(const std::string& family) override;
    Face faceCovering(const std::vector<std::uint32_t>& codepoints, const std::string& preferredFamily) override;
    Face faceFromFile(const std::string& path) override;
    std::vector<std::string> familyNames(const std::string& file, int faceIndex) override;
    bool covers(const Face& face, std::uint32_t codepoint) const override;

private:
    bool m_tried = false;
    bool m_initialised = false;
};

} // namespace pe
