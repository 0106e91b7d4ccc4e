/*
 * Converts between UTF-8 and UTF-16 one scalar value at a time, and is strict: malformed input
 * returns false and is never replaced by a substitute character. utf8ToUtf16() and isValidUtf8()
 * share decodeUtf8() and so accept the same input, while utf16ToUtf8() pairs surrogates itself and
 * encodes through appendUtf8(). After a failure, the output string holds what was converted before
 * the fault.
 */
#include "engine/io/Utf.h"

namespace pe {

namespace {

constexpr char32_t kMaxScalar = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kSurrogateLast = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes one scalar value at text[index], advancing index; false on a fault.
bool decodeUtf8(std::string_view text, std::size_t& index, char32_t& scalar)
{
    // Requires index < text.size(), which both callers' loops ensure. index moves only on success.
    const auto lead = static_cast<unsigned char>(text[index]);
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        scalar = lead;
        ++index;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        scalar = lead & 0x1F;
        // The smallest scalar that needs this length. The check at the end uses it to reject
        // overlong forms: C0 80 decodes to 0, which is below 0x80.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        scalar = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        scalar = lead & 0x07;
        minimum = kFirstSupplementary;
    } else {
        return false;
    }
    if (text.size() - index < static_cast<std::size_t>(length)) {
        return false;
    }
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[index + static_cast<std::size_t>(i)]);
        if (!isContinuation(byte)) {
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        scalar = scalar << 6 | (byte & 0x3F);
    }
    if (scalar < minimum || scalar > kMaxScalar || (scalar >= kSurrogateFirst && scalar <= kSurrogateLast)) {
        return false;
    }
    index += static_cast<std::size_t>(length);
    return true;
}

void appendUtf8(char32_t scalar, std::string& out)
{
    if (scalar < 0x80) {
        out += static_cast<char>(scalar);
    } else if (scalar < 0x800) {
        out += static_cast<char>(0xC0 | scalar >> 6);
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    } else if (scalar < kFirstSupplementary) {
        out += static_cast<char>(0xE0 | scalar >> 12);
        out += static_cast<char>(0x80 | (scalar >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | scalar >> 18);
        out += static_cast<char>(0x80 | (scalar >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (scalar >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    }
}

} // namespace

bool utf8ToUtf16(std::string_view utf8, std::u16string& out)
{
    out.clear();
    // Enough for any input, as a sequence of UTF-8 bytes never yields more UTF-16 units than it
    // has bytes.
    out.reserve(utf8.size());
    std::size_t index = 0;
    while (index < utf8.size()) {
        char32_t scalar = 0;
        if (!decodeUtf8(utf8, index, scalar)) {
            return false;
        }
        if (scalar < kFirstSupplementary) {
            out += static_cast<char16_t>(scalar);
        } else {
            // Splits the 20-bit offset into two halves: 0x1F600 gives offset 0xF600, and so the
            // pair D83D DE00.
            const char32_t offset = scalar - kFirstSupplementary;
            out += static_cast<char16_t>(kSurrogateFirst + (offset >> 10));
            out += static_cast<char16_t>(kLowSurrogateFirst + (offset & 0x3FF));
        }
    }
    return true;
}

bool utf16ToUtf8(std::u16string_view utf16, std::string& out)
{
    out.clear();
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        if (unit < kSurrogateFirst || unit > kSurrogateLast) {
            appendUtf8(unit, out);
            continue;
        }
        // A low surrogate without a high one before it, or a high one at the very end, has no
        // partner.
        if (unit >= kLowSurrogateFirst || i + 1 == utf16.size()) {
            return false;
        }
        const char32_t low = utf16[i + 1];
        if (low < kLowSurrogateFirst || low > kSurrogateLast) {
            return false;
        }
        appendUtf8(kFirstSupplementary + ((unit - kSurrogateFirst) << 10) + (low - kLowSurrogateFirst), out);
        // Steps over the low surrogate, which the pair has already used.
        ++i;
    }
    return true;
}

bool isValidUtf8(std::string_view text)
{
    std::size_t index = 0;
    while (index < text.size()) {
        char32_t scalar = 0;
        if (!decodeUtf8(text, index, scalar)) {
            return false;
        }
    }
    return true;
}

} // namespace pe
