#pragma once

// A small sprite sheet drawn by the tests themselves (no outside art): a
// 64x64 atlas with an upright picture, the same picture stored turned, a
// trimmed frame and a nine-slice frame, described in packer format 3.

#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/PlistDocument.h"
#include "support/RenderTestSupport.h"
#include "support/TempDirectory.h"

#include <string>

namespace pe::rendertest {

constexpr Color4B kAtlasRed(230, 40, 40, 255);
constexpr Color4B kAtlasGreen(40, 200, 60, 255);
constexpr Color4B kAtlasBlue(40, 80, 230, 255);
constexpr Color4B kAtlasYellow(240, 220, 40, 255);
constexpr Color4B kAtlasWhite(255, 255, 255, 255);

// The 24x16 picture: quadrants red (top-left), green (top-right), blue
// (bottom-left), yellow (bottom-right), with a white notch in the top-left
// corner so any flip or turn shows.
inline Color4B pictureAt(int x, int y)
{
    if (x < 4 && y < 4) {
        return kAtlasWhite;
    }
    const bool left = x < 12;
    const bool top = y < 8;
    return top ? (left ? kAtlasRed : kAtlasGreen) : (left ? kAtlasBlue : kAtlasYellow);
}

inline Image atlasImage()
{
    Image atlas(64, 64, Color4B(0, 0, 0, 0));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            // "picture.png" upright at (0, 0).
            atlas.setPixel(x, y, pictureAt(x, y));
            // "picture_turned.png" turned clockwise at (32, 0): 16 wide, 24 high.
            atlas.setPixel(32 + (15 - y), x, pictureAt(x, y));
        }
    }
    // "trimmed.png": a 12x12 magenta square with a white centre, cut from a
    // 32x32 picture where it sat 6 right of and 6 above the centre.
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool centre = x >= 4 && x < 8 && y >= 4 && y < 8;
            atlas.setPixel(x, 32 + y, centre ? kAtlasWhite : Color4B(220, 40, 220, 255));
        }
    }
    // "frame9.png": 30x30, dark 10-pixel border with orange 10x10 corners
    // and a light centre.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool edgeX = x < 10 || x >= 20;
            const bool edgeY = y < 10 || y >= 20;
            Color4B c(200, 220, 255, 255);
            if (edgeX && edgeY) {
                c = Color4B(250, 140, 30, 255);
            } else if (edgeX || edgeY) {
                c = Color4B(30, 40, 110, 255);
            }
            atlas.setPixel(32 + x, 32 + y, c);
        }
    }
    return atlas;
}

inline std::string atlasPlist()
{
    auto frame = [](const std::string& name, const std::string& rect, bool rotated, const std::string& offset,
                    const std::string& source) {
        const std::string size = rect.substr(rect.find("},{") + 2, rect.size() - rect.find("},{") - 3);
        return "<key>" + name + "</key><dict><key>aliases</key><array/><key>spriteOffset</key><string>" + offset
               + "</string><key>spriteSize</key><string>" + size + "</string><key>spriteSourceSize</key><string>"
               + source + "</string><key>textureRect</key><string>" + rect + "</string><key>textureRotated</key>"
               + (rotated ? "<true/>" : "<false/>") + "</dict>";
    };
    return test::plistDocument("<dict><key>frames</key><dict>"
                               + frame("picture.png", "{{0,0},{24,16}}", false, "{0,0}", "{24,16}")
                               + frame("picture_turned.png", "{{32,0},{24,16}}", true, "{0,0}", "{24,16}")
                               + frame("trimmed.png", "{{0,32},{12,12}}", false, "{6,6}", "{32,32}")
                               + frame("frame9.png", "{{32,32},{30,30}}", false, "{0,0}", "{30,30}")
                               + "</dict><key>metadata</key><dict><key>format</key><integer>3</integer>"
                                 "<key>textureFileName</key><string>atlas.png</string></dict></dict>");
}

// Writes the sheet into dir (below `folder`) and loads it into the cache.
inline bool loadTestAtlas(const test::TempDirectory& dir, const std::string& folder = "sd")
{
    if (!atlasImage().savePng(dir.fileWithFolders(folder + "/atlas.png"))) {
        return false;
    }
    return SpriteFrameCache::getInstance().addSpriteFramesWithFile(dir.write(folder + "/atlas.plist", atlasPlist()));
}

} // namespace pe::rendertest
