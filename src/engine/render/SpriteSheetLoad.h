#pragma once

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureLoad.h"

#include <memory>
#include <optional>
#include <string>

namespace pe {

// The adding of one sprite sheet, spread over slices of work: the first
// slice reads the sheet, the next ones load its texture (TextureLoad), and
// commit() adds the frames to the sprite frame cache, which is then quick.
// Loads the same parts as SpriteFrameCache::addSpriteFramesWithFile.
class SpriteSheetLoad {
public:
    // textureFile may be empty: the sheet's metadata or its own name tells.
    SpriteSheetLoad(const std::string& plist, const std::string& textureFile);

    // Does the next slice; true once everything is read (or has failed).
    bool advance();
    bool isFinished() const;
    // Does what is left, then adds the frames; false (and a log line naming
    // the file) when the sheet or its texture cannot be read.
    [[nodiscard]] bool commit();

    const std::string& getPlist() const { return m_plist; }

private:
    std::string m_plist;
    std::string m_textureFile;
    bool m_started = false;
    std::optional<SpriteFrameCache::SheetSource> m_source;
    std::unique_ptr<TextureLoad> m_texture;
};

} // namespace pe
