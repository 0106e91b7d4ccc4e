#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>

namespace pe {

namespace {

// readFrame() reads whatever is not 0, 1 or 2 as format 3, so raising this limit calls for a
// branch there too.
constexpr std::int64_t kNewestFormat = 3;
constexpr const char* kHighDensityFolder = "hd";

// Reads exactly N numbers out of a brace text such as "{{1,2},{3,4}}".
template <std::size_t N>
std::optional<std::array<float, N>> numbersFromText(const std::string& text)
{
    std::array<float, N> numbers{};
    std::size_t count = 0;
    const char* p = text.c_str();
    while (*p) {
        // Braces and commas are skipped like blanks and the nesting is not checked:
        // "{{1,2},{3,4}}" and "1 2 3 4" give the same four numbers.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
            ++p;
            continue;
        }
        char* end = nullptr;
        // strtod also accepts "nan" and "inf"; frameFault() turns such values away later.
        const double number = std::strtod(p, &end);
        // Either no number starts here or there is one too many. The count is tested before the
        // store, so the array cannot be overrun.
        if (end == p || count == N) {
            return std::nullopt;
        }
        numbers[count++] = static_cast<float>(number);
        p = end;
    }
    // Too few numbers, which includes an empty text.
    if (count != N) {
        return std::nullopt;
    }
    return numbers;
}

std::optional<Rect> rectFromText(const std::string& text)
{
    auto n = numbersFromText<4>(text);
    if (!n) {
        return std::nullopt;
    }
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<Vec2> pointFromText(const std::string& text)
{
    auto n = numbersFromText<2>(text);
    if (!n) {
        return std::nullopt;
    }
    return Vec2((*n)[0], (*n)[1]);
}

std::optional<Size> sizeFromText(const std::string& text)
{
    auto p = pointFromText(text);
    if (!p) {
        return std::nullopt;
    }
    return Size(p->x, p->y);
}

// Keeps the final slash so that a file name can be appended directly: "a/b/c.plist" gives "a/b/",
// and a bare name gives an empty text.
std::string directoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether a folder named "hd" lies on the way from the resource root to the
// sheet (for a sheet outside every root: anywhere in its path), so that a
// root that happens to sit below some ".../hd/..." folder does not count.
bool isUnderHighDensityFolder(const std::string& fullPath)
{
    std::size_t start = 0;
    for (const std::string& root : FileUtils::getInstance().getResourceRoots()) {
        const std::string prefix = root.empty() || root.back() == '/' ? root : root + "/";
        // The prefix ends in a slash, so a root /data/res does not match a sheet under /data/res2.
        if (!prefix.empty() && fullPath.compare(0, prefix.size(), prefix) == 0) {
            // When roots lie inside one another, the longest match counts.
            start = std::max(start, prefix.size());
        }
    }
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "/" + text.
    std::string folder = "/";
    folder += kHighDensityFolder;
    folder += '/';
    std::string relative = "/";
    relative.append(fullPath, start, std::string::npos);
    return relative.find(folder) != std::string::npos;
}

// One frame's geometry in texture pixels, read in the given format.
struct FrameGeometry {
    // The size is the picture's before turning, even when rotated is set; the origin is where it
    // lies in the texture.
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    // Stays at its default when the sheet gives none; SpriteFrame::create() takes a size that is
    // not positive as "untrimmed" and uses the rectangle's.
    Size originalSize;
    // Further names for the same frame; only format 3 fills them.
    std::vector<std::string> aliases;
};

// Gives nothing only when the frame's rectangle is missing or unreadable. In formats 1 to 3 an
// unreadable offset or original size is passed over and keeps its default. Whether the numbers
// make sense is left to frameFault().
std::optional<FrameGeometry> readFrame(const Value& frame, std::int64_t format)
{
    FrameGeometry g;
    if (format == 0) {
        // Only these four keys are required in format 0; the offset and original size may be
        // absent.
        for (const char* key : {"x", "y", "width", "height"}) {
            if (frame[key].isNull()) {
                return std::nullopt;
            }
        }
        g.rect = Rect(static_cast<float>(frame["x"].asDouble()), static_cast<float>(frame["y"].asDouble()),
                      static_cast<float>(frame["width"].asDouble()), static_cast<float>(frame["height"].asDouble()));
        g.offset =
            Vec2(static_cast<float>(frame["offsetX"].asDouble()), static_cast<float>(frame["offsetY"].asDouble()));
        // Some writers store the original size negated.
        g.originalSize = Size(std::abs(static_cast<float>(frame["originalWidth"].asDouble())),
                              std::abs(static_cast<float>(frame["originalHeight"].asDouble())));
        return g;
    }
    if (format == 1 || format == 2) {
        auto rect = rectFromText(frame["frame"].asText());
        if (!rect) {
            return std::nullopt;
        }
        g.rect = *rect;
        // A "rotated" entry in a format 1 sheet is ignored.
        g.rotated = format == 2 && frame["rotated"].asBool();
        if (auto offset = pointFromText(frame["offset"].asText())) {
            g.offset = *offset;
        }
        if (auto source = sizeFromText(frame["sourceSize"].asText())) {
            g.originalSize = *source;
        }
        return g;
    }
    auto textureRect = rectFromText(frame["textureRect"].asText());
    if (!textureRect) {
        return std::nullopt;
    }
    g.rect = *textureRect;
    if (auto spriteSize = sizeFromText(frame["spriteSize"].asText())) {
        // When readable, spriteSize takes the place of the size in textureRect, while the origin
        // stays.
        g.rect.size = *spriteSize;
    }
    g.rotated = frame["textureRotated"].asBool();
    if (auto offset = pointFromText(frame["spriteOffset"].asText())) {
        g.offset = *offset;
    }
    if (auto source = sizeFromText(frame["spriteSourceSize"].asText())) {
        g.originalSize = *source;
    }
    for (const Value& alias : frame["aliases"].asArray()) {
        if (alias.isString() && !alias.asText().empty()) {
            g.aliases.push_back(alias.asText());
        }
    }
    return g;
}

// No frame of ours comes near this many pixels a side.
constexpr float kMaxFrameSide = 8192.0f;

// NaN and infinity fail the first test; 0 and kMaxFrameSide itself pass. Callers that need a
// positive length test for zero themselves.
bool isSaneLength(float value)
{
    return std::isfinite(value) && value >= 0.0f && value <= kMaxFrameSide;
}

// Why a frame cannot be drawn from texture, or empty when it can: it must
// lie inside the texture (a rotated frame lies there turned, height by
// width), with positive sizes no larger than kMaxFrameSide and finite
// offsets.
std::string frameFault(const FrameGeometry& g, const Texture& texture)
{
    const Rect& r = g.rect;
    if (!isSaneLength(r.origin.x) || !isSaneLength(r.origin.y))
        return "its position is negative, not a number or too large";
    if (!isSaneLength(r.size.width) || !isSaneLength(r.size.height) || r.size.width <= 0.0f || r.size.height <= 0.0f)
        return "its size is not positive, not a number or too large";
    // Unlike the lengths, an offset may be negative, so its magnitude is what is limited.
    if (!std::isfinite(g.offset.x) || !std::isfinite(g.offset.y) || std::abs(g.offset.x) > kMaxFrameSide
        || std::abs(g.offset.y) > kMaxFrameSide)
        return "its offset is not a number or too large";
    // Zero passes, since it stands for a frame without an original size of its own.
    if (!isSaneLength(g.originalSize.width) || !isSaneLength(g.originalSize.height))
        return "its original size is not a number or too large";
    // A turned 30 x 50 frame at (60, 0) takes up 50 pixels across, so in a 100 x 100 texture it
    // ends at 110 and is refused; unturned it would end at 90 and fit. Touching the edge exactly
    // is allowed.
    const float wide = g.rotated ? r.size.height : r.size.width;
    const float high = g.rotated ? r.size.width : r.size.height;
    if (r.origin.x + wide > static_cast<float>(texture.getPixelsWide())
        || r.origin.y + high > static_cast<float>(texture.getPixelsHigh())) {
        char text[160];
        std::snprintf(text, sizeof text, "it lies outside its %dx%d texture", texture.getPixelsWide(),
                      texture.getPixelsHigh());
        return text;
    }
    return {};
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance()
{
    // Never destroyed, like the texture cache it feeds from.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

// The full path is the key, so different names that resolve to one file share a sheet record. A
// name that does not resolve is its own key.
std::string SpriteFrameCache::sheetKeyFor(const std::string& plist) const
{
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    return fullPath.empty() ? plist : fullPath;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    return addSpriteFramesWithFile(plist, std::string());
}

std::optional<SpriteFrameCache::SheetSource> SpriteFrameCache::findSheet(const std::string& plist,
                                                                         const std::string& textureFile)
{
    const std::vector<std::string> candidates = FileUtils::getInstance().allPathsForFilename(plist);
    if (candidates.empty()) {
        pe::log("SpriteFrameCache: no sprite sheet %s", plist.c_str());
        return std::nullopt;
    }
    // A damaged sheet found first (in an --assets folder, say) must not hide
    // a sound one further down the search: it is skipped, said once a run.
    static std::set<std::string> said;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        std::string fault;
        std::optional<SheetSource> source = readSheet(plist, candidates[i], textureFile, fault);
        if (source)
            return source;
        pe::log("SpriteFrameCache: %s", fault.c_str());
        if (said.insert(candidates[i]).second && candidates.size() > 1) {
            const bool next = i + 1 < candidates.size();
            pe::notice("the sprite sheet %s is damaged and is skipped%s%s", candidates[i].c_str(),
                       next ? "; using " : "", next ? candidates[i + 1].c_str() : "");
        }
    }
    return std::nullopt;
}

std::optional<SpriteFrameCache::SheetSource> SpriteFrameCache::readSheet(const std::string& plist,
                                                                         const std::string& sheetPath,
                                                                         const std::string& textureFile,
                                                                         std::string& fault)
{
    FileUtils& files = FileUtils::getInstance();
    SheetSource source;
    source.sheetPath = sheetPath;
    source.sheet = PlistReader::readFile(sheetPath);
    const Value& root = source.sheet;
    if (!root.isDictionary() || !root["frames"].isDictionary()) {
        fault = sheetPath + " is not a sprite sheet (no frames dictionary)";
        return std::nullopt;
    }

    // The texture: as given (looked up through the search paths, then beside
    // the sheet), else as the metadata names it, else the sheet's own name
    // with ".png" (both beside the sheet, then through the search paths).
    std::string textureName = textureFile;
    const bool given = !textureName.empty();
    if (textureName.empty()) {
        textureName = root["metadata"]["textureFileName"].asText();
    }
    if (textureName.empty()) {
        const auto dot = plist.find_last_of('.');
        textureName = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    const std::string besideSheet =
        textureName.front() == '/'
            ? std::string()
            : files.fullPathForFilename(directoryOf(sheetPath) + textureName.substr(textureName.find_last_of('/') + 1));
    const std::string onSearchPaths = files.fullPathForFilename(textureName);
    source.texturePath = given ? onSearchPaths : besideSheet;
    if (source.texturePath.empty()) {
        source.texturePath = given ? besideSheet : onSearchPaths;
    }
    if (source.texturePath.empty()) {
        fault = "no texture " + textureName + " for sprite sheet " + sheetPath;
        return std::nullopt;
    }
    // Only the header is checked here (a sheet's texture is a PNG or a
    // JPEG): the picture itself may be read a slice at a time, later.
    if (!ImageHeader::readSize(source.texturePath) || !ImageHeader::admits(source.texturePath)) {
        fault = "texture " + source.texturePath + " of sprite sheet " + sheetPath
                + " cannot be read (no PNG or JPEG header of an admitted size)";
        return std::nullopt;
    }
    source.density = isUnderHighDensityFolder(sheetPath) ? kHighDensity : 1.0f;
    return source;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    const std::optional<SheetSource> source = findSheet(plist, textureFile);
    if (!source) {
        return false;
    }
    return addSpriteFramesFromSource(*source, TextureCache::getInstance().addImage(source->texturePath));
}

// The second half of a load, after findSheet(). A null texture means that reading the picture
// failed, and it is reported here, where both paths are known.
bool SpriteFrameCache::addSpriteFramesFromSource(const SheetSource& source, Texture* texture)
{
    if (!texture) {
        pe::log("SpriteFrameCache: texture %s of sprite sheet %s cannot be read", source.texturePath.c_str(),
                source.sheetPath.c_str());
        return false;
    }
    return addSpriteFramesWithDictionary(source.sheet.asDictionary(), texture, source.sheetPath, source.density);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueDictionary& sheet, Texture* texture,
                                                     const std::string& sheetKey, float density)
{
    const Value* frames = sheet.find("frames");
    if (!texture || !frames || !frames->isDictionary()) {
        pe::log("SpriteFrameCache: sprite sheet %s has no frames or no texture", sheetKey.c_str());
        return false;
    }
    const Value* metadata = sheet.find("metadata");
    // A sheet without metadata is read as format 0.
    const std::int64_t format = metadata ? (*metadata)["format"].asInt(0) : 0;
    // Like the check above, this comes before the old frames are removed, so a refused sheet
    // leaves an earlier load in place.
    if (format < 0 || format > kNewestFormat) {
        pe::log("SpriteFrameCache: sprite sheet %s has unknown format %lld", sheetKey.c_str(),
                static_cast<long long>(format));
        return false;
    }

    // A sheet loaded again replaces its earlier frames. They may be all that
    // holds this very texture (the cache does not), so it is held meanwhile.
    const RefPtr<Texture> keepTexture(texture);
    removeSpriteFramesFromFile(sheetKey);
    // Taken after the removal, which erases this sheet's record and would leave an earlier
    // reference dangling.
    auto& added = m_sheets[sheetKey];
    for (const auto& [name, description] : frames->asDictionary()) {
        auto geometry = description.isDictionary() ? readFrame(description, format) : std::nullopt;
        if (!geometry) {
            pe::log("SpriteFrameCache: frame %s of %s is malformed; skipped", name.c_str(), sheetKey.c_str());
            continue;
        }
        // Checked before the frame is made, so only regions inside the texture reach getUvRect()
        // or adoptWhiteRegion().
        if (const std::string fault = frameFault(*geometry, *texture); !fault.empty()) {
            pe::log("SpriteFrameCache: frame %s of %s refused: %s; skipped", name.c_str(), sheetKey.c_str(),
                    fault.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, geometry->rect, geometry->rotated, geometry->offset,
                                                 geometry->originalSize, density);
        // The sheet's plain white frame (the asset pipeline adds one to every
        // sheet) lets plain-colour quads batch with the sheet's sprites. Any
        // other frame is refused at its first texel that is not white.
        if (!texture->hasWhiteRegion() && !geometry->rotated) {
            texture->adoptWhiteRegion(geometry->rect);
        }
        // A name that another sheet already uses passes to this frame. The other sheet's record
        // still lists its own frame under that name, which removal allows for.
        m_frames[name] = frame;
        added.emplace_back(name, frame);
        // An alias leads to the same frame object, and is recorded so that it leaves with the
        // sheet.
        for (const std::string& alias : geometry->aliases) {
            m_frames[alias] = frame;
            added.emplace_back(alias, frame);
        }
    }
    return true;
}

// Frames added this way belong to no sheet record, so removing a sheet leaves them alone unless
// the sheet holds the same frame under the same name. Null is ignored; a name in use is replaced.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (frame) {
        m_frames[name] = frame;
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    // The text is tried as a key first, which finds sheets added under a key that is no file, and
    // only then as a file name to resolve.
    auto sheet = m_sheets.find(plist);
    if (sheet == m_sheets.end()) {
        sheet = m_sheets.find(sheetKeyFor(plist));
    }
    if (sheet == m_sheets.end()) {
        return;
    }
    for (const auto& [name, frame] : sheet->second) {
        auto it = m_frames.find(name);
        // The frame is compared as well as the name. If sheets A and B both have "star" and B was
        // loaded later, removing A finds B's frame there and keeps it.
        if (it != m_frames.end() && it->second == frame) {
            m_frames.erase(it);
        }
    }
    // Comes last, because the loop reads the list this erases.
    m_sheets.erase(sheet);
}

// The sheet's record keeps the name; removing the sheet later finds nothing under it and moves on.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    m_frames.erase(name);
}

void SpriteFrameCache::removeSpriteFrames()
{
    m_frames.clear();
    m_sheets.clear();
}

// The pointer carries no reference of its own, so a caller that keeps the frame beyond its removal
// from the cache has to retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = m_frames.find(name);
    if (it == m_frames.end()) {
        pe::log("SpriteFrameCache: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

// Unlike getSpriteFrameByName(), a miss is not logged, which suits asking for a frame that may be
// absent.
bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const
{
    return m_frames.count(name) != 0;
}

} // namespace pe
