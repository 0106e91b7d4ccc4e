#pragma once

#include <string>
#include <unordered_map>

namespace pe {

class Texture;

// Textures by file, each read from disk once. The cache does not keep a
// texture alive: it forgets it when the last user (a sprite frame, a sprite)
// releases it, so a texture lives exactly as long as something draws from it.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of the image file at `path` (a full path, or one the file
    // utilities resolve); null and a log line when it cannot be read. A newly
    // read texture is autoreleased: retain it to keep it.
    [[nodiscard]] Texture* addImage(const std::string& path);
    // Files a texture read elsewhere (a TextureLoad) under its path, which
    // must be keyFor(its file), and returns the cached texture of that file:
    // `texture`, or one already cached, which stays.
    Texture* addTexture(Texture* texture);
    // The full, normalised path an image file is cached under ("a/./b.png"
    // and "a//b.png" are one file); empty when the file is not found.
    static std::string keyFor(const std::string& name);
    // The cached texture of that file, or null; never reads.
    Texture* getTextureForKey(const std::string& path) const;

    std::size_t size() const { return m_textures.size(); }

    // Called by a texture as it dies.
    void forget(const Texture* texture);

private:
    TextureCache() = default;

    // Full path to texture, not owned.
    std::unordered_map<std::string, Texture*> m_textures;
};

} // namespace pe
