/*
 * Turns a Value tree into property list XML in one depth-first pass and hands the text to
 * FileUtils. toXml() puts header and footer around what Emitter appends to the caller's string;
 * value() picks the form by type, and dictionary() and array() call it again one level deeper.
 * Number text is rewritten first, and an empty result from that step means refusal. A refusal at
 * any depth returns false through the whole recursion, after which toXml() clears the partial
 * text.
 */
#include "engine/io/PlistWriter.h"

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Utf.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pe {

namespace {

constexpr const char* kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
constexpr const char* kFooter = "</plist>\n";

bool isDigit(char c)
{
    // A plain comparison copes with bytes above 0x7F, which are negative where char is signed.
    return c >= '0' && c <= '9';
}

std::size_t countDigits(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
    }
    return end - from;
}

// Only text is folded to lower case, so word must be given in lower case.
bool equalsIgnoringCase(std::string_view text, const char* word)
{
    if (text.size() != std::strlen(word)) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) {
            return false;
        }
    }
    return true;
}

// Decimal reals with an optional exponent, or the words for infinity and
// not-a-number: the forms every reader's number conversion takes.
bool isRealText(std::string_view text)
{
    // The index i moves past each part in turn, and the text is a real only if it ends at the last
    // character. For "-1.5e3" it goes 1 after the sign, 2 after the whole part, 4 after the
    // fraction, 5 after the 'e' and 6 after the exponent, which is the length.
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    const std::string_view body = text.substr(i);
    if (equalsIgnoringCase(body, "inf") || equalsIgnoringCase(body, "infinity") || equalsIgnoringCase(body, "nan")) {
        return true;
    }
    const std::size_t whole = countDigits(text, i);
    i += whole;
    std::size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        fraction = countDigits(text, i + 1);
        i += 1 + fraction;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (whole + fraction == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            ++i;
        }
        const std::size_t exponent = countDigits(text, i);
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (exponent == 0) {
            return false;
        }
        i += exponent;
    }
    return i == text.size();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into the same characters, so the caller's text must outlive it.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Digits with single underscores between them (a form Python's number
// conversion takes) as the digits alone; empty when text is not of that form.
std::string digitsWithoutUnderscores(std::string_view text, bool hexadecimal)
{
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An underscore is skipped only inside the text and not after another one. "1_000" gives
        // "1000"; in "1__0" the second underscore falls through to the digit test and fails it, as
        // do those in "_1" and "1_".
        if (c == '_' && i > 0 && i + 1 < text.size() && text[i - 1] != '_') {
            continue;
        }
        if (!(hexadecimal ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : isDigit(c))) {
            return {};
        }
        digits += c;
    }
    return digits;
}

// The integer text to write for one that was read: readers differ on blanks,
// a '+', leading zeros, underscores and a signed hexadecimal number (Python's
// plistlib refuses "-0x1F"), so anything but plain decimal digits or an
// unsigned "0x" number is written as plain decimal of the same value. Empty
// when the text is no integer at all.
std::string normalisedInteger(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // A bare "0x" is too short for this branch and is refused by the decimal path at its 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string hex = digitsWithoutUnderscores(text.substr(2), true);
        if (hex.empty()) {
            return {};
        }
        if (!negative) {
            // No conversion takes place here, so leading zeros and digits beyond 64 bits are kept;
            // "0X1f" becomes "0x1f".
            return "0x" + hex;
        }
        // Sixteen hexadecimal digits hold any 64-bit magnitude.
        const std::size_t first = hex.find_first_not_of('0');
        // Leading zeros do not count towards the sixteen. A longer magnitude is refused because
        // strtoull would clamp it to its maximum and change the value. When all digits are zero,
        // first is npos and the number passes on as zero.
        if (first != std::string::npos && hex.size() - first > 16) {
            return {};
        }
        // "-0x1F" gives 31 here and is returned as "-31"; "-0x0" loses its sign and becomes "0".
        const unsigned long long magnitude = std::strtoull(hex.c_str(), nullptr, 16);
        if (magnitude == 0)
            return "0";
        // Built piece by piece: g++ 12 warns falsely (-Wrestrict) on "-" + text.
        std::string negative = "-";
        negative += std::to_string(magnitude);
        return negative;
    }
    std::string digits = digitsWithoutUnderscores(text, false);
    if (digits.empty()) {
        return {};
    }
    // For all zeros find_first_not_of gives npos, and the minimum then spares the last digit:
    // "007" becomes "7" and "000" becomes "0". digits is not empty here, so size() - 1 cannot
    // wrap.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // Decimal digits are handled as text throughout, so a number of any length keeps its value;
    // "-0" becomes "0".
    return negative && digits != "0" ? "-" + digits : digits;
}

// The real text to write for one that was read: blanks and underscores
// between digits go; empty when what is left is no real.
std::string normalisedReal(std::string_view text)
{
    text = trimmed(text);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "1_0.5" becomes "10.5". An underscore elsewhere, as in "1_.5", is copied, and isRealText
        // then refuses the result.
        if (text[i] == '_' && i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) && isDigit(text[i + 1])) {
            continue;
        }
        out += text[i];
    }
    return isRealText(out) ? out : std::string();
}

// YYYY-MM-DDTHH:MM:SSZ
bool isDateText(std::string_view text)
{
    // In the pattern 'd' stands for one digit and every other character for itself.
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kShape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (kShape[i] == 'd' ? !isDigit(text[i]) : text[i] != kShape[i]) {
            return false;
        }
    }
    return true;
}

// Appends to a string it does not own, which must outlive it. The where argument is the path to
// the current value and serves the log lines: item 2 of "levels", entry "name", reads
// "/levels[2]/name". After a refusal the text written so far stays in the string for toXml() to
// clear.
class Emitter {
public:
    explicit Emitter(std::string& out) : m_out(out) {}

    bool value(const Value& value, int depth, const std::string& where)
    {
        // With no default case, a compiler can warn when a new Value type is not handled here.
        switch (value.type()) {
        case Value::Type::Null:
            return refuse(where, "a null value");
        case Value::Type::String:
            return scalar("string", value.asText(), depth, where);
        case Value::Type::Integer: {
            const std::string text = normalisedInteger(value.asText());
            if (text.empty()) {
                return refuse(where, "integer text \"" + value.asText() + "\" is not a number");
            }
            return scalar("integer", text, depth, where);
        }
        case Value::Type::Real: {
            const std::string text = normalisedReal(value.asText());
            if (text.empty()) {
                return refuse(where, "real text \"" + value.asText() + "\" is not a number");
            }
            return scalar("real", text, depth, where);
        }
        case Value::Type::Boolean:
            indent(depth);
            m_out += value.asBool() ? "<true/>\n" : "<false/>\n";
            return true;
        case Value::Type::Date:
            if (!isDateText(value.asText())) {
                return refuse(where, "date text \"" + value.asText() + "\" is not YYYY-MM-DDTHH:MM:SSZ");
            }
            return scalar("date", value.asText(), depth, where);
        case Value::Type::Data:
            indent(depth);
            m_out += "<data>";
            // Base64 text holds no character that XML needs escaped, so it goes out directly.
            m_out += Base64::encode(value.asText());
            m_out += "</data>\n";
            return true;
        case Value::Type::Dictionary:
            return dictionary(value.asDictionary(), depth, where);
        case Value::Type::Array:
            return array(value.asArray(), depth, where);
        }
        return refuse(where, "a value of unknown type");
    }

private:
    bool dictionary(const ValueDictionary& entries, int depth, const std::string& where)
    {
        indent(depth);
        if (entries.empty()) {
            m_out += "<dict/>\n";
            return true;
        }
        m_out += "<dict>\n";
        for (const ValueDictionary::Entry& entry : entries) {
            // The test comes before the key is written, since a key without a value would break
            // the pairing inside the dict.
            if (entry.second.isNull()) {
                continue;
            }
            const std::string path = where + "/" + entry.first;
            // Keys take the same path as string values, so they are escaped and can be refused
            // too.
            if (!scalar("key", entry.first, depth + 1, path) || !value(entry.second, depth + 1, path)) {
                return false;
            }
        }
        indent(depth);
        m_out += "</dict>\n";
        return true;
    }

    bool array(const Value::Array& items, int depth, const std::string& where)
    {
        indent(depth);
        if (items.empty()) {
            m_out += "<array/>\n";
            return true;
        }
        m_out += "<array>\n";
        for (std::size_t i = 0; i < items.size(); ++i) {
            // A null item makes value() refuse the array; leaving it out would shift the index of
            // every later item.
            if (!value(items[i], depth + 1, where + "[" + std::to_string(i) + "]")) {
                return false;
            }
        }
        indent(depth);
        m_out += "</array>\n";
        return true;
    }

    // The element name is written unescaped and must be a plain literal. The text follows the tag
    // with no break or indent, because added blanks would become part of the value.
    bool scalar(const char* element, const std::string& text, int depth, const std::string& where)
    {
        indent(depth);
        m_out += '<';
        m_out += element;
        m_out += '>';
        if (!escaped(text, where)) {
            return false;
        }
        m_out += "</";
        m_out += element;
        m_out += ">\n";
        return true;
    }

    bool escaped(const std::string& text, const std::string& where)
    {
        // With the whole text known to be valid, the loop can copy multi-byte characters byte by
        // byte, and 0xEF below can only be the lead byte of a three-byte character.
        if (!isValidUtf8(text)) {
            return refuse(where, "text that is not valid UTF-8");
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            switch (c) {
            case '&':
                m_out += "&amp;";
                break;
            case '<':
                m_out += "&lt;";
                break;
            case '>':
                m_out += "&gt;";
                break;
            case '\r':
                m_out += "&#13;";
                break;
            case '\t':
            case '\n':
                m_out += static_cast<char>(c);
                break;
            default:
                if (c < 0x20) {
                    return refuse(where, "a control character XML cannot hold");
                }
                // U+FFFE and U+FFFF (EF BF BE/BF) are not XML characters either.
                if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF
                    && (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
                    return refuse(where, "a noncharacter XML cannot hold");
                }
                m_out += static_cast<char>(c);
                break;
            }
        }
        return true;
    }

    void indent(int depth) { m_out.append(static_cast<std::size_t>(depth), '\t'); }

    bool refuse(const std::string& where, const std::string& what)
    {
        log("PlistWriter: cannot write %s: %s", where.empty() ? "the root" : where.c_str(), what.c_str());
        return false;
    }

    std::string& m_out;
};

} // namespace

bool PlistWriter::toXml(const Value& root, std::string& out)
{
    // Assigning drops what out held, so a caller may reuse one string for several values.
    out = kHeader;
    Emitter emitter(out);
    if (!emitter.value(root, 0, "")) {
        out.clear();
        return false;
    }
    out += kFooter;
    return true;
}

bool PlistWriter::writeFile(const Value& root, std::string_view path)
{
    std::string xml;
    if (!toXml(root, xml)) {
        // The Emitter has already logged which value is at fault; this line adds the file. The
        // length is passed because a string_view need not end in a null character.
        log("PlistWriter: %.*s not written", static_cast<int>(path.size()), path.data());
        return false;
    }
    return FileUtils::getInstance().writeStringToFile(xml, path);
}

bool PlistWriter::saveFile(const Value& root, std::string_view path)
{
    std::string xml;
    // The XML is built before the hand-over, so a refused value leaves the existing file as it
    // was.
    if (!toXml(root, xml)) {
        log("PlistWriter: %.*s not saved", static_cast<int>(path.size()), path.data());
        return false;
    }
    FileUtils::getInstance().saveStringToFile(std::move(xml), path);
    return true;
}

} // namespace pe
