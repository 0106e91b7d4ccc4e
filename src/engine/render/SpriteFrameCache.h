#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/render/SpriteFrame.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pe {

class SpriteFrame;
class Texture;

// Sprite frames by name, loaded from sprite sheets: an XML property list in
// the format texture packers write (a "frames" dictionary, formats 0 to 3)
// beside its texture. Sheets found in an "hd" folder hold high-density art:
// their frames measure pixels / kHighDensity points.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Adds the frames of a sheet; the texture is the one the sheet's metadata
    // names, else the sheet's name with ".png". False (and a log line) when
    // the sheet or its texture cannot be read; nothing is added then.
    [[nodiscard]] bool addSpriteFramesWithFile(const std::string& plist);
    // Same, with the texture file given (resolved through the search paths,
    // then beside the sheet).
    [[nodiscard]] bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Where a sheet's parts are: the sheet read, the texture file found, and
    // the density its folder gives it.
    struct SheetSource {
        std::string sheetPath;
        Value sheet;
        std::string texturePath;
        float density = 1.0f;
    };
    // Reads a sheet and finds its texture the way addSpriteFramesWithFile
    // does (textureFile may be empty); nullopt and a log line when either is
    // missing or the sheet has no frames. A sheet found first that is
    // damaged (no frames, or a texture whose header cannot be read) is
    // skipped for the next one of that name, said once on the notice sink.
    [[nodiscard]] static std::optional<SheetSource> findSheet(const std::string& plist, const std::string& textureFile);

    // Adds the frames of a found sheet drawing from its texture, once read;
    // a null texture means it could not be read: false and a log line.
    [[nodiscard]] bool addSpriteFramesFromSource(const SheetSource& source, Texture* texture);
    // Adds the frames of an already-read sheet drawing from `texture`;
    // `sheetKey` names the sheet for removeSpriteFramesFromFile.
    [[nodiscard]] bool addSpriteFramesWithDictionary(const ValueDictionary& sheet, Texture* texture,
                                                     const std::string& sheetKey, float density = 1.0f);
    // Adds (or replaces) one frame under a name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Removes the frames that a sheet added (those another sheet has since
    // replaced stay); their textures go when nothing else uses them.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

    // The frame, or null with a log line naming it.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Whether a frame of that name is loaded; never logs.
    bool hasSpriteFrame(const std::string& name) const;
    std::size_t size() const { return m_frames.size(); }

    // Pixels per point of high-density ("hd") sheets: the content scale
    // factor the high-resolution art is made for.
    static constexpr float kHighDensity = 2.0f;

private:
    // One candidate of findSheet: the sheet at sheetPath and its texture;
    // nullopt with the fault described.
    static std::optional<SheetSource> readSheet(const std::string& plist, const std::string& sheetPath,
                                                const std::string& textureFile, std::string& fault);
    SpriteFrameCache() = default;

    std::string sheetKeyFor(const std::string& plist) const;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
    // Sheet key to the frames it added, by name and identity. A loaded sheet
    // keeps its frames (and so its texture) even where another sheet has
    // since taken over a name.
    std::unordered_map<std::string, std::vector<std::pair<std::string, RefPtr<SpriteFrame>>>> m_sheets;
};

} // namespace pe
