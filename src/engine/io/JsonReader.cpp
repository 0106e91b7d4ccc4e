/*
 * Turns JSON text into a Value tree in one pass by recursive descent. document() reads one value
 * and accepts only blanks after it; parseValue chooses a branch by the next character, and objects
 * and arrays call back into it one level deeper. The parsing methods share one cursor, m_pos,
 * which a successful call leaves just past what it consumed. A failure travels up as an empty
 * optional, while its message waits in m_error for JsonReader::parse to hand out.
 */
#include "engine/io/JsonReader.h"

#include "engine/io/Utf.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace pe {

namespace {

// Good for one document: neither the cursor nor the error is ever reset.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    std::optional<Value> document()
    {
        std::optional<Value> value = parseValue(0);
        if (!value)
            return std::nullopt;
        skipBlanks();
        if (m_pos != m_text.size())
            return fail("unexpected text after the value");
        return value;
    }

    const std::string& error() const { return m_error; }

private:
    // Returns nullopt_t, which converts to any optional, so methods with different result types
    // can all write "return fail(...)". The first message wins. The column is a byte count from
    // the start of the whole text, line breaks included: "[1,]" stops at offset 3 and reports
    // column 4.
    std::nullopt_t fail(const std::string& what)
    {
        if (m_error.empty())
            m_error = "at column " + std::to_string(m_pos + 1) + ": " + what;
        return std::nullopt;
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size()
               && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }

    bool consumeWord(std::string_view word)
    {
        // substr cuts itself short at the end of the text, so a truncated "tru" simply compares
        // unequal. What follows the word is left to the caller: in "truex" the x is refused there.
        if (m_text.substr(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    // depth is the number of containers already open around this value. Only '{' and '[' raise it;
    // strings, numbers and words do not count.
    std::optional<Value> parseValue(int depth)
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            return fail("a value is missing");
        switch (m_text[m_pos]) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseArray(depth + 1);
        case '"': {
            std::optional<std::string> text = parseString();
            if (!text)
                return std::nullopt;
            return Value::string(std::move(*text));
        }
        case 't':
            if (consumeWord("true"))
                return Value::boolean(true);
            break;
        case 'f':
            if (consumeWord("false"))
                return Value::boolean(false);
            break;
        case 'n':
            if (consumeWord("null"))
                return Value();
            break;
        default:
            if (m_text[m_pos] == '-' || (m_text[m_pos] >= '0' && m_text[m_pos] <= '9'))
                return parseNumber();
            break;
        }
        return fail("not a JSON value");
    }

    std::optional<Value> parseObject(int depth)
    {
        // The outermost container has depth 1, so exactly kMaxDepth nested ones are accepted. The
        // limit bounds the recursion, which would otherwise grow the call stack with the input.
        if (depth > JsonReader::kMaxDepth)
            return fail("nested too deeply");
        ++m_pos; // '{'
        Value::Dictionary dictionary;
        skipBlanks();
        // The empty object is settled before the loop, because the loop insists on a key. For the
        // same reason {"a":1,} is refused: after the comma a quote must come.
        if (m_pos < m_text.size() && m_text[m_pos] == '}') {
            ++m_pos;
            return Value(std::move(dictionary));
        }
        for (;;) {
            skipBlanks();
            if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                return fail("a key in quotes is expected");
            std::optional<std::string> key = parseString();
            if (!key)
                return std::nullopt;
            if (dictionary.contains(*key))
                return fail("the key \"" + *key + "\" is given twice");
            skipBlanks();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':')
                return fail("':' is expected after a key");
            ++m_pos;
            std::optional<Value> value = parseValue(depth);
            if (!value)
                return std::nullopt;
            dictionary.set(std::move(*key), std::move(*value));
            skipBlanks();
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                ++m_pos;
                return Value(std::move(dictionary));
            }
            return fail("',' or '}' is expected");
        }
    }

    std::optional<Value> parseArray(int depth)
    {
        if (depth > JsonReader::kMaxDepth)
            return fail("nested too deeply");
        ++m_pos; // '['
        Value::Array array;
        skipBlanks();
        // As with objects, only here may ']' come without a value before it; after a comma
        // parseValue refuses it.
        if (m_pos < m_text.size() && m_text[m_pos] == ']') {
            ++m_pos;
            return Value(std::move(array));
        }
        for (;;) {
            std::optional<Value> value = parseValue(depth);
            if (!value)
                return std::nullopt;
            array.push_back(std::move(*value));
            skipBlanks();
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                ++m_pos;
                return Value(std::move(array));
            }
            return fail("',' or ']' is expected");
        }
    }

    std::optional<unsigned> parseHex4()
    {
        // Checking all four digits up front lets the loop read without further bounds tests.
        if (m_pos + 4 > m_text.size())
            return std::nullopt;
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_pos++];
            // Each digit shifts the earlier ones up by four bits: "20AC" grows as 0x2, 0x20,
            // 0x20A, 0x20AC.
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= unsigned(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return code;
    }

    // Expects a code point up to 0x10FFFF that is not a surrogate, which parseString ensures. The
    // first byte carries the length mark and the top bits, each later byte six more: 0x20AC
    // becomes E2 82 AC.
    static void appendUtf8(std::string& out, std::uint32_t code)
    {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // Called with the cursor on the opening quote; used for keys and values alike.
    std::optional<std::string> parseString()
    {
        ++m_pos; // '"'
        std::string out;
        for (;;) {
            if (m_pos >= m_text.size())
                return fail("a string is not closed");
            const char c = m_text[m_pos];
            if (c == '"') {
                ++m_pos;
                break;
            }
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and all
            // non-ASCII text would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("a control character inside a string");
            if (c != '\\') {
                out += c;
                ++m_pos;
                continue;
            }
            ++m_pos;
            if (m_pos >= m_text.size())
                return fail("a string is not closed");
            const char escape = m_text[m_pos++];
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::optional<unsigned> code = parseHex4();
                if (!code)
                    return fail("\\u needs four hexadecimal digits");
                std::uint32_t scalar = *code;
                // Code points above 0xFFFF are written as two escapes, a high surrogate directly
                // followed by a low one. Either half alone has no UTF-8 form and is an error.
                if (scalar >= 0xD800 && scalar <= 0xDBFF) {
                    std::optional<unsigned> low;
                    if (m_text.substr(m_pos, 2) == "\\u") {
                        m_pos += 2;
                        low = parseHex4();
                    }
                    if (!low || *low < 0xDC00 || *low > 0xDFFF)
                        return fail("an unpaired surrogate escape");
                    scalar = 0x10000 + ((scalar - 0xD800) << 10) + (*low - 0xDC00);
                } else if (scalar >= 0xDC00 && scalar <= 0xDFFF) {
                    return fail("an unpaired surrogate escape");
                }
                appendUtf8(out, scalar);
                break;
            }
            default:
                return fail(std::string("an unknown escape \\") + escape);
            }
        }
        // The loop copies raw input bytes without looking at their encoding, so the finished
        // string is checked once here.
        if (!isValidUtf8(out))
            return fail("a string that is not valid UTF-8");
        return out;
    }

    std::optional<Value> parseNumber()
    {
        const std::size_t start = m_pos;
        auto digits = [this] {
            const std::size_t first = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
                ++m_pos;
            return m_pos - first;
        };
        if (m_text[m_pos] == '-')
            ++m_pos;
        // A leading zero stands alone: in "012" the number ends after the 0, and the caller then
        // refuses the "12" left over.
        if (m_pos < m_text.size() && m_text[m_pos] == '0')
            ++m_pos;
        else if (digits() == 0)
            return fail("a number needs digits");
        // Stays true only without a fraction or exponent, so "1.0" and "1e2" are never stored as
        // integers.
        bool whole = true;
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            whole = false;
            if (digits() == 0)
                return fail("a number needs digits after '.'");
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            whole = false;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                ++m_pos;
            if (digits() == 0)
                return fail("a number needs digits in its exponent");
        }
        const std::string_view literal = m_text.substr(start, m_pos - start);
        if (whole) {
            std::int64_t number = 0;
            const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), number);
            // A whole number beyond 64 bits, such as 9223372036854775808, fails here and goes on
            // to be kept as real text.
            if (ec == std::errc() && end == literal.data() + literal.size())
                return Value::integer(number);
        }
        // strtod needs a terminating null, which a view into the middle of the text does not have.
        // Its result serves only the range check; the Value keeps the number as it was written.
        const std::string copy(literal);
        const double number = std::strtod(copy.c_str(), nullptr);
        if (!std::isfinite(number)) {
            // Moves the cursor back so that the reported column is where the number begins, as for
            // 1e999.
            m_pos = start;
            return fail("a number out of range");
        }
        return Value::realText(copy);
    }

    // A view, not a copy: the caller's text must outlive the parser.
    std::string_view m_text;
    std::size_t m_pos = 0;
    std::string m_error;
};

} // namespace

// error may be null, and it is written only on failure, so after a success it still holds whatever
// the caller had in it.
std::optional<Value> JsonReader::parse(std::string_view text, std::string* error)
{
    Parser parser(text);
    std::optional<Value> value = parser.document();
    if (!value && error)
        *error = parser.error();
    return value;
}

} // namespace pe
