/*
 * Reads just enough of a PNG or JPEG file to learn its declared size, and decides whether that
 * size is acceptable. readSize tells the formats apart by their first bytes: PNG has its size at a
 * fixed place, while JPEG segments must be walked until a frame header turns up. admits applies
 * the limit to that result and lets a file of unknown size through, so a caller needs admitsSize
 * again after decoding.
 */
#include "engine/render/ImageHeader.h"

#include "engine/base/Log.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace pe {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Width and height follow the signature, the IHDR chunk's length and its type.
constexpr std::streamoff kPngSizeOffset = 16;
constexpr std::uint8_t kJpegMarker = 0xff;
constexpr std::uint8_t kJpegStart = 0xd8;
// A JPEG header that has not named its size within this many segments is not one we read.
constexpr int kMaxJpegSegments = 256;

// Most significant byte first: 0x01 0x02 gives 258. At most four bytes fit in the result.
std::uint32_t bigEndian(const std::uint8_t* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// A short read counts as failure, so callers do not go on with a partly filled buffer.
bool readBytes(std::ifstream& in, std::uint8_t* out, std::streamsize count)
{
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out), count));
}

// Start-of-frame markers carry the size: C0..CF but C4 (Huffman tables), C8
// (reserved) and CC (arithmetic coding conditions).
bool isStartOfFrame(std::uint8_t marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Expects the stream just after the two start bytes. Each round reads a marker and either skips
// its segment or, at a frame header, returns the size.
std::optional<std::pair<int, int>> jpegSize(std::ifstream& in)
{
    for (int segment = 0; segment < kMaxJpegSegments; ++segment) {
        std::uint8_t marker[2];
        if (!readBytes(in, marker, 2) || marker[0] != kJpegMarker) {
            return std::nullopt;
        }
        // Markers without a length: fill bytes and restart markers.
        if (marker[1] == kJpegMarker || (marker[1] >= 0xd0 && marker[1] <= 0xd7) || marker[1] == 0x01) {
            if (marker[1] == kJpegMarker) {
                // The second 0xFF may itself open the real marker. For FF FF C0, stepping back one
                // byte makes the next read FF C0.
                in.seekg(-1, std::ios::cur);
            }
            continue;
        }
        std::uint8_t length[2];
        if (!readBytes(in, length, 2)) {
            return std::nullopt;
        }
        const std::uint32_t segmentLength = bigEndian(length, 2);
        // The stored length includes its own two bytes, so a smaller value is malformed and would
        // make the skip below go backwards.
        if (segmentLength < 2) {
            return std::nullopt;
        }
        if (isStartOfFrame(marker[1])) {
            std::uint8_t frame[5]; // precision, height, width
            if (!readBytes(in, frame, 5)) {
                return std::nullopt;
            }
            // The frame header stores height before width; the pair is returned width first.
            return std::pair{static_cast<int>(bigEndian(frame + 3, 2)), static_cast<int>(bigEndian(frame + 1, 2))};
        }
        // The two length bytes are already consumed: a length of 16 leaves 14 to skip. If this
        // lands past the end of the file, the next read fails and ends the walk.
        in.seekg(static_cast<std::streamoff>(segmentLength) - 2, std::ios::cur);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::pair<int, int>> ImageHeader::readSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::array<std::uint8_t, 8> start{};
    if (!in || !readBytes(in, start.data(), 2)) {
        return std::nullopt;
    }
    if (start[0] == kJpegMarker && start[1] == kJpegStart) {
        return jpegSize(in);
    }
    // Two bytes were read for the JPEG test, so six more complete the eight of the PNG signature.
    if (!readBytes(in, start.data() + 2, 6) || start != kPngSignature) {
        return std::nullopt;
    }
    std::uint8_t size[8];
    in.seekg(kPngSizeOffset);
    if (!readBytes(in, size, 8)) {
        return std::nullopt;
    }
    // PNG sizes are unsigned 31-bit numbers; larger ones are refused below.
    const std::uint32_t width = bigEndian(size, 4);
    const std::uint32_t height = bigEndian(size + 4, 4);
    constexpr std::uint32_t kLargest = 0x7fffffff;
    // Clamping keeps the conversion to int from turning negative. A clamped side is still far
    // above kMaxSide, so admitsSize refuses it.
    return std::pair{static_cast<int>(width > kLargest ? kLargest : width),
                     static_cast<int>(height > kLargest ? kLargest : height)};
}

bool ImageHeader::isPng(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::array<std::uint8_t, 8> start{};
    return in && readBytes(in, start.data(), start.size()) && start == kPngSignature;
}

bool ImageHeader::admits(const std::string& path)
{
    const auto size = readSize(path);
    return !size || admitsSize(path, size->first, size->second);
}

bool ImageHeader::admitsSize(const std::string& path, int width, int height)
{
    // The limit is inclusive: a side of 8192 passes and 8193 does not.
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
        return true;
    }
    log("Image: %s is %dx%d pixels; refused, pictures are at most %d pixels a side", path.c_str(), width, height,
        kMaxSide);
    return false;
}

} // namespace pe
