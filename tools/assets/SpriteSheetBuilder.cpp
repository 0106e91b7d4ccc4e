/*
 * Turns a list of SVG files into one packed texture per density, each with a property list of
 * frame positions and a file of prepared pixels. For each density, build() gathers a picture per
 * source, from the cache or freshly rendered, adds the white frame, and passes them all to
 * writeSheet(), which packs, draws and writes. Problems are collected as text so that one run can
 * report several bad sources, and a density's sheet is written only if none has been found by
 * then. The render counter is file-wide state that build() resets, so renderedCount() describes
 * the latest call.
 */
#include "SpriteSheetBuilder.h"

#include "PixelImage.h"
#include "SheetPacker.h"
#include "SvgRenderer.h"

#include "engine/base/Value.h"
#include "engine/io/PlistWriter.h"
#include "engine/render/PngStreamDecoder.h"
#include "engine/render/PreparedPixels.h"
#include "engine/render/TransparentBleed.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace assets {

namespace {

// Counts successful renders, not distinct sources: one SVG drawn at both densities adds 2.
int s_rendered = 0;

// The scale multiplies everything measured in points: the SVG rendering, the border and the white
// frame.
struct Density {
    const char* folder;
    int scale;
};
constexpr Density kDensities[] = {{"sd", 1}, {"hd", 2}};

// The name, ".png" included, becomes the frame's key in the property list; the picture is already
// in pixels at the sheet's density.
struct Frame {
    std::string name;
    PixelImage picture;
};

// Built piece by piece: g++ 12 warns falsely (-Wrestrict) on "{" + text.
std::string sizeText(int w, int h)
{
    std::string text = "{";
    text += std::to_string(w);
    text += ',';
    text += std::to_string(h);
    text += '}';
    return text;
}

// The corner goes through sizeText too, since both are "{a,b}" pairs: (1, 1, 10, 6) gives
// "{{1,1},{10,6}}".
std::string rectText(int x, int y, int w, int h)
{
    std::string text = "{";
    text += sizeText(x, y);
    text += ',';
    text += sizeText(w, h);
    text += '}';
    return text;
}

// The picture of one source at one scale, from the cache when the cached
// copy is newer than the source.
bool framePicture(const std::filesystem::path& source, const std::filesystem::path& cacheDir, int scale,
                  PixelImage& out, std::string& error)
{
    std::error_code ec;
    const std::filesystem::path cached = cacheDir / (source.stem().string() + "@" + std::to_string(scale) + "x.raw");
    const auto sourceTime = std::filesystem::last_write_time(source, ec);
    if (!ec) {
        std::error_code cachedError;
        const auto cachedTime = std::filesystem::last_write_time(cached, cachedError);
        // Equal times count as fresh. A missing or unreadable cached copy is no error; control
        // just falls through to rendering.
        if (!cachedError && cachedTime >= sourceTime && PixelImage::readRaw(cached.string(), out))
            return true;
    }
    if (!SvgRenderer::render(source.string(), scale, out, error))
        return false;
    ++s_rendered;
    // A cache that cannot be written only costs a render next time.
    out.writeRaw(cached.string());
    return true;
}

// Writes the sheet's prepared pixels beside its PNG: the pixels exactly as
// the engine makes them from that PNG (decoded, transparent pixels bled), so
// a texture read from either is the same.
bool writePreparedPixels(const std::string& png, std::vector<std::string>& errors)
{
    pe::PngStreamDecoder decoder(png);
    // The condition does the work: rows are decoded in batches until the picture is complete or a
    // call returns false. The check on the pixels below then reports the failure.
    while (!decoder.isComplete() && decoder.decodeRows(1 << 16)) {
    }
    std::unique_ptr<std::uint8_t[]> pixels = decoder.takePixels();
    std::ifstream in(png, std::ios::binary);
    // The PNG's own file bytes go into encode() with the pixels, so the PNG must be completely
    // written before this function runs.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!pixels || !in.is_open() || in.bad()) {
        errors.push_back("cannot read back " + png + (decoder.error().empty() ? "" : ": " + decoder.error()));
        return false;
    }
    const int w = decoder.width();
    const int h = decoder.height();
    pe::bleedColourIntoTransparentPixels(pixels.get(), w, h, w * 4, 0, h);
    const std::vector<std::uint8_t> prepared = pe::PreparedPixels::encode(pixels.get(), w, h, bytes);
    const std::string path = pe::PreparedPixels::companionOf(png);
    // Written under a temporary name and renamed at the end, so an interrupted write doesn't leave
    // a half-written file under the final name.
    const std::string temporary = path + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(prepared.data()), static_cast<std::streamsize>(prepared.size()));
    out.close();
    std::error_code ec;
    // The stream is closed first so that a failed flush shows up here. The rename runs only if the
    // stream is good, and the comma makes its error code the result.
    if (!out || (std::filesystem::rename(temporary, path, ec), ec)) {
        errors.push_back("cannot write " + path);
        return false;
    }
    return true;
}

bool writeSheet(const std::vector<Frame>& frames, const std::string& folder, const std::string& name, int border,
                std::vector<std::string>& errors, const char* density)
{
    // Each rectangle includes the border on both sides: a 10x6 picture with border 1 asks for
    // 12x8.
    std::vector<SheetPacker::Size> sizes;
    for (const Frame& f : frames)
        sizes.push_back({f.picture.width() + 2 * border, f.picture.height() + 2 * border});
    const auto packed = SheetPacker::pack(sizes, SpriteSheetBuilder::kMaxSheetSide);
    if (!packed) {
        long long area = 0;
        for (const auto& s : sizes)
            area += static_cast<long long>(s.width) * s.height;
        errors.push_back("sheet " + name + ": its " + std::to_string(frames.size()) + " frames (" + std::to_string(area)
                         + " pixels with borders) do not fit in " + std::to_string(SpriteSheetBuilder::kMaxSheetSide)
                         + "x" + std::to_string(SpriteSheetBuilder::kMaxSheetSide) + " at " + density
                         + "; shrink sprites or move some to another sheet");
        return false;
    }
    PixelImage texture(packed->width, packed->height);
    pe::ValueDictionary frameList;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const PixelImage& p = frames[i].picture;
        // The placement is the corner of the bordered rectangle, so the picture starts one border
        // further in: placed at (0, 0) with border 1, it is drawn and listed at (1, 1).
        const int x = packed->placements[i].x + border, y = packed->placements[i].y + border;
        texture.blitExtruded(p, x, y, border);
        pe::ValueDictionary entry;
        entry.set("frame", pe::Value(rectText(x, y, p.width(), p.height())));
        // Pictures are packed whole and upright, hence no offset, no rotation, and a source size
        // equal to the frame's size.
        entry.set("offset", pe::Value(std::string("{0,0}")));
        entry.set("rotated", pe::Value::boolean(false));
        entry.set("sourceColorRect", pe::Value(rectText(0, 0, p.width(), p.height())));
        entry.set("sourceSize", pe::Value(sizeText(p.width(), p.height())));
        frameList.set(frames[i].name, pe::Value(std::move(entry)));
    }
    pe::ValueDictionary metadata;
    metadata.set("format", pe::Value::integer(2));
    metadata.set("size", pe::Value(sizeText(packed->width, packed->height)));
    metadata.set("textureFileName", pe::Value(name + ".png"));
    pe::ValueDictionary root;
    root.set("frames", pe::Value(std::move(frameList)));
    root.set("metadata", pe::Value(std::move(metadata)));

    // The PNG comes first because the prepared pixels are made by reading it back. A failure at
    // any step leaves the files already written in place.
    const std::string png = folder + "/" + name + ".png";
    const std::string plist = folder + "/" + name + ".plist";
    if (!texture.writePng(png)) {
        errors.push_back("cannot write " + png);
        return false;
    }
    if (!writePreparedPixels(png, errors))
        return false;
    if (!pe::PlistWriter::writeFile(pe::Value(std::move(root)), plist)) {
        errors.push_back("cannot write " + plist);
        return false;
    }
    return true;
}

} // namespace

int SpriteSheetBuilder::renderedCount()
{
    return s_rendered;
}

bool SpriteSheetBuilder::build(const Options& options, std::vector<std::string>& errors)
{
    s_rendered = 0;
    // The caller's list may already hold messages; only those added after this point make the
    // build fail.
    const std::size_t errorsBefore = errors.size();
    std::vector<std::filesystem::path> sources(options.sources.begin(), options.sources.end());
    // Frame order follows the names, not the order the build system lists files in.
    std::sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    // Sorting has put equal file names next to each other, so comparing neighbours finds every
    // clash, even between different folders.
    for (std::size_t i = 1; i < sources.size(); ++i) {
        if (sources[i].filename() == sources[i - 1].filename())
            errors.push_back("sheet " + options.name + ": " + sources[i - 1].string() + " and " + sources[i].string()
                             + " both make frame " + sources[i].stem().string() + ".png");
    }
    std::error_code ec;
    std::filesystem::create_directories(options.cacheDir, ec);
    // Each density is finished before the next starts, so a failure at "hd" leaves the "sd" files
    // already written.
    for (const Density& density : kDensities) {
        const std::string folder = options.outRoot + "/" + density.folder;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            errors.push_back("cannot create " + folder + ": " + ec.message());
            return false;
        }
        std::vector<Frame> frames;
        for (const auto& source : sources) {
            Frame frame{source.stem().string() + ".png", {}};
            // Frame names are keys in one dictionary, so a source may not share the white frame's
            // name. The loop goes on, to report other bad sources too.
            if (frame.name == options.whiteFrameName) {
                errors.push_back(source.string() + ": the frame name " + frame.name + " is the sheet's white frame");
                continue;
            }
            std::string error;
            if (!framePicture(source, options.cacheDir, density.scale, frame.picture, error)) {
                errors.push_back(source.string() + ": " + error);
                continue;
            }
            frames.push_back(std::move(frame));
        }
        // 4x4 pixels at scale 1 and 8x8 at scale 2, appended after the sorted sources.
        PixelImage white(kWhitePoints * density.scale, kWhitePoints * density.scale);
        white.fill(0xFFFFFFFFu);
        frames.push_back({options.whiteFrameName, std::move(white)});
        // Name clashes found before the loop also stop the build here, after every source has been
        // tried at the first density but before any sheet is written.
        if (errors.size() != errorsBefore)
            return false;
        if (!writeSheet(frames, folder, options.name, kBorderPoints * density.scale, errors, density.folder))
            return false;
    }
    return errors.size() == errorsBefore;
}

} // namespace assets
