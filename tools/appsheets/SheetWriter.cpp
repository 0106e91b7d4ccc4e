/*
 * Turns a list of frames into one texture and a property list that says where each frame lies.
 * packShelves only computes positions; writeSheet then crops the width, copies the pictures into a
 * shared buffer and writes the PNG before the list. Placements keep the order of the frames, and
 * the copying step pairs the two by index.
 */
#include "SheetWriter.h"

#include "PngWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace appsheets {
namespace {

// Measured at scale 1, like the padding; at scale 2 they become 512 and 4 pixels.
constexpr int kSheetWidthPoints = 256;
constexpr int kPaddingPoints = 2;

// Frames are stored whole and upright, so the offset is zero, rotated is false and the source size
// equals the frame size.
std::string framePlist(const std::vector<Placement>& placements, const std::string& textureName, int width,
                       int height)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const Placement& p : placements) {
        out << "    <key>" << p.name << "</key>\n    <dict>\n"
            << "      <key>frame</key><string>{{" << p.x << "," << p.y << "},{" << p.width << "," << p.height
            << "}}</string>\n"
            << "      <key>offset</key><string>{0,0}</string>\n"
            << "      <key>rotated</key><false/>\n"
            << "      <key>sourceColorRect</key><string>{{0,0},{" << p.width << "," << p.height
            << "}}</string>\n"
            << "      <key>sourceSize</key><string>{" << p.width << "," << p.height << "}</string>\n"
            << "    </dict>\n";
    }
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>format</key><integer>2</integer>\n"
        << "    <key>size</key><string>{" << width << "," << height << "}</string>\n"
        << "    <key>textureFileName</key><string>" << textureName << "</string>\n"
        << "  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

} // namespace

std::vector<Placement> packShelves(const std::vector<ArtFrame>& frames, int sheetWidth, int padding,
                                   int& sheetHeight)
{
    std::vector<Placement> placements;
    // With width 256 and padding 2, frames of 100x50, 100x40 and 100x30 land at (2,2), (104,2) and
    // (2,54), and the height becomes 54 + 30 + 2 = 86.
    int x = padding, y = padding, shelfHeight = 0;
    for (const ArtFrame& f : frames) {
        const int w = f.picture.width(), h = f.picture.height();
        // The second test keeps a frame that is too wide from opening a new shelf when the current
        // one is still empty.
        if (x + w + padding > sheetWidth && x > padding) {
            y += shelfHeight + padding;
            x = padding;
            shelfHeight = 0;
        }
        placements.push_back({f.name, x, y, w, h});
        x += w + padding;
        shelfHeight = std::max(shelfHeight, h);
    }
    sheetHeight = y + shelfHeight + padding;
    return placements;
}

bool writeSheet(const std::string& folder, const std::string& baseName, const std::vector<ArtFrame>& frames,
                int scale)
{
    // Widened to the widest frame plus its padding, so that no frame sticks out of the texture.
    int width = kSheetWidthPoints * scale;
    for (const ArtFrame& f : frames)
        width = std::max(width, f.picture.width() + 2 * kPaddingPoints * scale);
    int height = 0;
    const std::vector<Placement> placements = packShelves(frames, width, kPaddingPoints * scale, height);
    // Crop the unused right-hand part of the shelves.
    int usedWidth = 0;
    // Without frames this stays 0, writePng refuses the zero width, and the function returns
    // false.
    for (const Placement& p : placements)
        usedWidth = std::max(usedWidth, p.x + p.width + kPaddingPoints * scale);
    width = usedWidth;

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i].picture.blitInto(pixels, width, placements[i].x, placements[i].y);

    const std::string textureName = baseName + ".png";
    // The texture goes first, so a failure here returns before a list naming it is written.
    if (!writePng(folder + "/" + textureName, width, height, pixels)) {
        std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), textureName.c_str());
        return false;
    }
    const std::string plistPath = folder + "/" + baseName + ".plist";
    std::ofstream plist(plistPath, std::ios::binary | std::ios::trunc);
    plist << framePlist(placements, textureName, width, height);
    // Closing flushes the stream, so the test after it also catches a failed open or a failed last
    // write.
    plist.close();
    if (!plist) {
        std::fprintf(stderr, "cannot write %s\n", plistPath.c_str());
        return false;
    }
    return true;
}

} // namespace appsheets
