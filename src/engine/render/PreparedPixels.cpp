/*
 * Stores a picture as run-length tokens beside its PNG, so that its pixels come back by copying
 * rather than inflating. Encoding writes a header holding the picture's size and the length and
 * CRC-32 of the source PNG, then tokens covering the pixels in row order. Opening reads both files
 * whole and gives up unless the header matches the PNG as it is now. Decoding then resumes from a
 * saved byte offset and pixel count on each call, and the pixels can be taken once the last token
 * has been read.
 */
#include "engine/render/PreparedPixels.h"

#include "engine/base/Log.h"
#include "engine/render/ImageHeader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace pe {

namespace {

constexpr char kMagic[8] = {'P', 'E', 'P', 'I', 'X', 'E', 'L', '1'};
// Magic, width, height, PNG length (64 bits), PNG CRC-32.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 4 + 4 + 8 + 4;

// A token is one 32-bit word: the top two bits give the kind, the low 30 the number of pixels.
// 0x80000005 repeats one pixel five times. The pattern 0x40000000 belongs to no kind, and the
// decoder refuses it.
constexpr std::uint32_t kKindMask = 0xC0000000u;
constexpr std::uint32_t kLiteral = 0x00000000u;
constexpr std::uint32_t kRepeat = 0x80000000u;
constexpr std::uint32_t kCopyAbove = 0xC0000000u;
constexpr std::uint32_t kCountMask = 0x3FFFFFFFu;
// Shorter runs are cheaper as literals: a token costs as much as a pixel.
constexpr std::size_t kMinRepeat = 3;
// Four copied pixels replace 16 bytes with one 4-byte token, which still pays when a new literal
// token has to follow.
constexpr std::size_t kMinCopyAbove = 4;

void putWord(std::vector<std::uint8_t>& out, std::uint32_t word)
{
    // Lowest byte first whatever the machine's own order, so 0x80000004 is stored as 04 00 00 80.
    // getWord must mirror this.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

std::uint32_t getWord(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

std::uint32_t pixelAt(const std::uint8_t* rgba, std::size_t index)
{
    // The value depends on the machine's byte order, so it serves only to compare pixels for
    // equality. memcpy spares the bytes any alignment requirement.
    std::uint32_t pixel;
    std::memcpy(&pixel, rgba + index * 4, 4);
    return pixel;
}

// The file's whole contents, or nothing when it cannot be read. Read in
// one piece into a buffer of its size: a sheet's bytes are megabytes.
std::optional<std::vector<std::uint8_t>> readWhole(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    struct stat status {};
    std::optional<std::vector<std::uint8_t>> bytes;
    // The size comes from the open handle, so it describes the same file that is read. Anything
    // but a regular file is refused, as its size would not tell how many bytes to expect.
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode)) {
        bytes.emplace(static_cast<std::size_t>(status.st_size));
        if (std::fread(bytes->data(), 1, bytes->size(), file) != bytes->size() || std::fgetc(file) != EOF)
            bytes.reset(); // short, or grown while read
    }
    std::fclose(file);
    return bytes;
}

// CRC-32 of a file of at most 4 GiB.
std::uint32_t crcOf(const std::vector<std::uint8_t>& bytes)
{
    // zlib takes the length as a uInt; openFor turns away a longer PNG before calling this.
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

} // namespace

std::string PreparedPixels::companionOf(const std::string& pngPath)
{
    constexpr std::string_view kPng = ".png";
    // The match is case-sensitive, and a path that is nothing but ".png" gets no companion. The
    // empty result makes openFor give up.
    if (pngPath.size() <= kPng.size() || pngPath.compare(pngPath.size() - kPng.size(), kPng.size(), kPng) != 0)
        return {};
    return pngPath.substr(0, pngPath.size() - kPng.size()) + kExtension;
}

std::vector<std::uint8_t> PreparedPixels::encode(const std::uint8_t* rgba, int width, int height,
                                                 const std::vector<std::uint8_t>& png)
{
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    putWord(out, static_cast<std::uint32_t>(width));
    putWord(out, static_cast<std::uint32_t>(height));
    const std::uint64_t pngLength = png.size();
    putWord(out, static_cast<std::uint32_t>(pngLength));
    putWord(out, static_cast<std::uint32_t>(pngLength >> 32));
    putWord(out, crcOf(png));
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(std::max(height, 0));
    const std::size_t row = static_cast<std::size_t>(width);
    std::size_t literalStart = 0;
    // Writes the pixels from literalStart up to end that no run has claimed. It must run before a
    // run's token goes out, or the pixels would be decoded out of order.
    const auto endLiteral = [&](std::size_t end) {
        while (literalStart < end) {
            const std::size_t n = std::min<std::size_t>(end - literalStart, kCountMask);
            putWord(out, kLiteral | static_cast<std::uint32_t>(n));
            out.insert(out.end(), rgba + literalStart * 4, rgba + (literalStart + n) * 4);
            literalStart += n;
        }
    };
    std::size_t at = 0;
    while (at < count) {
        const std::uint32_t pixel = pixelAt(rgba, at);
        std::size_t repeat = 1;
        while (at + repeat < count && repeat < kCountMask && pixelAt(rgba, at + repeat) == pixel)
            ++repeat;
        std::size_t above = 0;
        // The run may cross row ends, so several identical rows become a single token. The first
        // row has nothing above it and is left out by the at >= row test.
        while (at >= row && at + above < count && above < kCountMask
               && pixelAt(rgba, at + above) == pixelAt(rgba, at + above - row))
            ++above;
        // On a tie the repeat wins. For a 5 x 1 picture A A A A B, repeat is 4 and above is 0: the
        // output is 0x80000004 with A, then a literal token of 1 with B.
        if (above >= kMinCopyAbove && above > repeat) {
            endLiteral(at);
            putWord(out, kCopyAbove | static_cast<std::uint32_t>(above));
            at += above;
            literalStart = at;
        } else if (repeat >= kMinRepeat) {
            endLiteral(at);
            putWord(out, kRepeat | static_cast<std::uint32_t>(repeat));
            out.insert(out.end(), rgba + at * 4, rgba + at * 4 + 4);
            at += repeat;
            literalStart = at;
        } else {
            // One or two equal pixels stay in the pending literal, because literalStart does not
            // move.
            at += repeat;
        }
    }
    endLiteral(count);
    return out;
}

std::optional<PreparedPixels> PreparedPixels::fromBytes(std::vector<std::uint8_t> bytes, std::string* why)
{
    const auto refuse = [why](const char* fault) -> std::optional<PreparedPixels> {
        if (why)
            *why = fault;
        return std::nullopt;
    };
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return refuse("not a prepared picture");
    const std::uint32_t width = getWord(bytes.data() + sizeof kMagic);
    const std::uint32_t height = getWord(bytes.data() + sizeof kMagic + 4);
    const auto maxSide = static_cast<std::uint32_t>(ImageHeader::kMaxSide);
    // Compared unsigned, so a huge stored value cannot pass as a negative size. Only the header is
    // checked here; the tokens are checked as decodeSome reaches them.
    if (width == 0 || height == 0 || width > maxSide || height > maxSide)
        return refuse("no picture size, or one too large");
    PreparedPixels prepared;
    prepared.m_bytes = std::move(bytes);
    prepared.m_read = kHeaderBytes;
    prepared.m_width = static_cast<int>(width);
    prepared.m_height = static_cast<int>(height);
    return prepared;
}

std::optional<PreparedPixels> PreparedPixels::openFor(const std::string& pngPath)
{
    const std::string companion = companionOf(pngPath);
    if (companion.empty())
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> prepared = readWhole(companion);
    if (!prepared)
        return std::nullopt;
    const std::optional<std::vector<std::uint8_t>> png = readWhole(pngPath);
    if (!png || png->size() > UINT32_MAX)
        return std::nullopt;
    std::string why;
    std::optional<PreparedPixels> opened = fromBytes(std::move(*prepared), &why);
    if (!opened) {
        pe::log("PreparedPixels: %s is damaged (%s); reading %s instead", companion.c_str(), why.c_str(),
                pngPath.c_str());
        return std::nullopt;
    }
    // Stale (the PNG was drawn again, or replaced by hand) is no fault.
    const std::uint8_t* madeFrom = opened->m_bytes.data() + sizeof kMagic + 8;
    // The header keeps the PNG's length at byte 16, low word first, and its CRC at byte 24. The
    // length is compared first, so a PNG of another size is rejected without computing its CRC.
    const std::uint64_t length = std::uint64_t(getWord(madeFrom)) | std::uint64_t(getWord(madeFrom + 4)) << 32;
    if (length != png->size() || getWord(madeFrom + 8) != crcOf(*png))
        return std::nullopt;
    return opened;
}

bool PreparedPixels::fail(const char* fault)
{
    // A non-empty m_error is what marks the failure, so every fault needs a text. Clearing m_bytes
    // leaves decodeSome's at and end dangling, so it must return at once after calling this.
    m_error = fault;
    m_pixels.reset();
    m_destination = nullptr;
    m_bytes.clear();
    return false;
}

bool PreparedPixels::decodeSome(std::size_t pixels)
{
    if (!m_error.empty())
        return false;
    const std::size_t count = std::size_t(m_width) * std::size_t(m_height);
    const std::size_t rowBytes = std::size_t(m_width) * 4;
    if (!m_destination) {
        // Not cleared: every pixel is written once, or the picture is refused.
        m_pixels.reset(new std::uint8_t[count * 4]);
        m_destination = m_pixels.get();
    }
    // Capped at the pixels still missing, so a huge request cannot overflow. Tokens are never
    // split: a call may run past stop by the rest of its last token, which for a picture of one
    // colour is the whole picture.
    const std::size_t stop = m_written + std::min(pixels, count - m_written);
    const std::uint8_t* at = m_bytes.data() + m_read;
    const std::uint8_t* end = m_bytes.data() + m_bytes.size();
    // Once all pixels are written the loop still looks at leftover bytes. Any further token then
    // fails the count check below, so trailing data is refused instead of ignored.
    while (at < end && (m_written < stop || m_written == count)) {
        if (end - at < 4)
            return fail("a token is cut short");
        const std::uint32_t token = getWord(at);
        at += 4;
        const std::size_t n = token & kCountMask;
        // With 8 pixels in the picture and 6 written, a token for 3 is refused. This check keeps
        // every write below inside the buffer.
        if (n == 0 || n > count - m_written)
            return fail("a token reaches past the picture");
        std::uint8_t* to = m_destination + m_written * 4;
        switch (token & kKindMask) {
        case kLiteral:
            if (std::size_t(end - at) / 4 < n)
                return fail("pixels are cut short");
            std::memcpy(to, at, n * 4);
            at += n * 4;
            break;
        case kRepeat:
            if (end - at < 4)
                return fail("a repeated pixel is cut short");
            for (std::size_t i = 0; i < n; ++i)
                std::memcpy(to + i * 4, at, 4);
            at += 4;
            break;
        case kCopyAbove:
            if (m_written < std::size_t(m_width))
                return fail("a copy from above on the first row");
            // In pieces of at most a row, so no piece overlaps its source.
            for (std::size_t done = 0; done < n * 4;) {
                // For a width of 4 and n = 10, the 40 bytes go as 16, 16 and 8. The second piece
                // reads the row the first has just written, which is how one token fills several
                // rows.
                const std::size_t piece = std::min(n * 4 - done, rowBytes);
                std::memcpy(to + done, to + done - rowBytes, piece);
                done += piece;
            }
            break;
        default:
            return fail("an unknown token");
        }
        m_written += n;
    }
    // Kept as an offset from the start of m_bytes, so that the next call resumes at the following
    // token.
    m_read = static_cast<std::size_t>(at - m_bytes.data());
    // The picture is complete only when the tokens and the pixels run out together.
    if (at == end) {
        if (m_written != count)
            return fail("the pixels stop before the picture's end");
        m_complete = true;
        m_bytes.clear();
        m_bytes.shrink_to_fit();
    }
    return true;
}

std::unique_ptr<std::uint8_t[]> PreparedPixels::takePixels()
{
    // Null until the last token has been decoded, and null again after the pixels have been moved
    // out.
    return m_complete ? std::move(m_pixels) : nullptr;
}

} // namespace pe
