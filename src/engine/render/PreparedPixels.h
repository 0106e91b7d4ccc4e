#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pe {

// A sprite sheet's pixels as the texture keeps them (RGBA, transparent
// pixels already bled), stored by the asset build beside the sheet's PNG as
// "<name>.pixels", so that start-up copies them instead of inflating the
// PNG and bleeding it: a 2048 x 2048 sheet takes about 3 ms instead of 90.
//
// The file: a header (magic, width, height, the length and CRC-32 of the
// PNG it was made from), then tokens of one little-endian 32-bit word, whose
// two top bits say what follows and whose other bits count pixels (at least
// one): 00 that many pixels as they are, 10 one pixel repeated that many
// times, 11 that many pixels copied from the row above. Sheets are mostly
// flat colour and empty space, so this is 2-3 times the PNG's size and
// reads at the speed of a memory copy.
class PreparedPixels {
public:
    // The file beside a PNG: "a/b.png" -> "a/b.pixels"; empty for a name
    // that does not end in ".png".
    static std::string companionOf(const std::string& pngPath);

    // The file's bytes for a width x height RGBA picture (prepared as a
    // texture's are) made from the PNG file of those bytes.
    static std::vector<std::uint8_t> encode(const std::uint8_t* rgba, int width, int height,
                                            const std::vector<std::uint8_t>& png);

    // The companion of a PNG opened for decoding, when it was made from
    // exactly that PNG (same length and CRC-32); nullopt when there is none
    // or it is stale (nothing said: the PNG is read instead), and nullopt
    // with a log line naming the file when its header is damaged.
    [[nodiscard]] static std::optional<PreparedPixels> openFor(const std::string& pngPath);
    // Prepared pixels held in memory (tests, fuzzing); nullopt with the
    // fault in `why` when the header is not one of a picture of at most
    // ImageHeader::kMaxSide pixels a side.
    [[nodiscard]] static std::optional<PreparedPixels> fromBytes(std::vector<std::uint8_t> bytes, std::string* why);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Has the picture written to `rows` (height() rows of width() * 4 bytes,
    // one after the other, which must outlive the decoding) instead of to
    // memory of its own; before the first decodeSome only.
    void decodeInto(std::uint8_t* rows) { m_destination = rows; }
    // Decodes the next tokens, at least `pixels` pixels' worth (a token is
    // never split), or up to the end. False once the bytes have proved not
    // to be a whole, well-formed picture (error() says why).
    bool decodeSome(std::size_t pixels);
    bool isComplete() const { return m_complete; }
    const std::string& error() const { return m_error; }
    // The whole picture, RGBA rows top down, once complete; null before, and
    // when it was decoded into rows given to decodeInto.
    std::unique_ptr<std::uint8_t[]> takePixels();

    static constexpr const char* kExtension = ".pixels";

private:
    PreparedPixels() = default;
    bool fail(const char* fault);

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_read = 0;
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<std::uint8_t[]> m_pixels;
    // Where the picture goes: m_pixels, or rows given to decodeInto.
    std::uint8_t* m_destination = nullptr;
    std::size_t m_written = 0;
    bool m_complete = false;
    std::string m_error;
};

} // namespace pe
