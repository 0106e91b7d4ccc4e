/*
 * Reads the sheet in the first call and steps its TextureLoad in the later ones, since only the
 * read sheet tells which texture file to load.
 */
#include "engine/render/SpriteSheetLoad.h"

namespace pe {

SpriteSheetLoad::SpriteSheetLoad(const std::string& plist, const std::string& textureFile)
    : m_plist(plist), m_textureFile(textureFile)
{
}

bool SpriteSheetLoad::advance()
{
    if (!m_started) {
        m_started = true;
        m_source = SpriteFrameCache::findSheet(m_plist, m_textureFile);
        if (m_source)
            m_texture = std::make_unique<TextureLoad>(m_source->texturePath);
        return isFinished();
    }
    if (m_texture)
        m_texture->advance();
    return isFinished();
}

bool SpriteSheetLoad::isFinished() const
{
    // Started with no texture load means findSheet failed, which ends the load too; commit() then
    // stops at the empty m_source.
    return m_started && (!m_texture || m_texture->isFinished());
}

bool SpriteSheetLoad::commit()
{
    while (!advance()) {
    }
    return m_source && SpriteFrameCache::getInstance().addSpriteFramesFromSource(*m_source, m_texture->getTexture());
}

} // namespace pe
