/*
 * Maps normalised full paths to plain texture pointers, so that users of one file share one
 * texture. Files are looked up before they are read, and textures loaded elsewhere join through
 * addTexture. A dying texture calls forget(), which removes its entry before the pointer dangles.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture.h"

#include <filesystem>

namespace pe {

std::string TextureCache::keyFor(const std::string& name)
{
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(name);
    // Normalising works on the text alone: "a/b/../c.png" becomes "a/c.png" without a look at the
    // disk.
    return fullPath.empty() ? std::string() : std::filesystem::path(fullPath).lexically_normal().string();
}

TextureCache& TextureCache::getInstance()
{
    // Never destroyed: textures held by other singletons may die during exit
    // and still report to the cache.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

Texture* TextureCache::addImage(const std::string& path)
{
    const std::string fullPath = keyFor(path);
    if (fullPath.empty()) {
        pe::log("TextureCache: no image file %s", path.c_str());
        return nullptr;
    }
    if (Texture* cached = getTextureForKey(fullPath)) {
        return cached;
    }
    Texture* texture = Texture::createWithImageFile(fullPath);
    if (texture) {
        m_textures[fullPath] = texture;
    }
    return texture;
}

Texture* TextureCache::addTexture(Texture* texture)
{
    if (!texture || texture->getPath().empty()) {
        return texture;
    }
    // emplace leaves an existing entry alone, so the first texture filed for a path wins.
    return m_textures.emplace(texture->getPath(), texture).first->second;
}

Texture* TextureCache::getTextureForKey(const std::string& path) const
{
    // Tries the name as a finished key first; only a miss costs a path resolution.
    auto it = m_textures.find(path);
    if (it == m_textures.end()) {
        const std::string fullPath = keyFor(path);
        it = fullPath.empty() ? m_textures.end() : m_textures.find(fullPath);
    }
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::forget(const Texture* texture)
{
    if (!texture->getPath().empty()) {
        auto it = m_textures.find(texture->getPath());
        // A texture that lost out in addTexture has the same path but must not remove the winner's
        // entry.
        if (it != m_textures.end() && it->second == texture) {
            m_textures.erase(it);
        }
    }
}

} // namespace pe
