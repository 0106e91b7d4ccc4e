/*
 * Turns property-list XML into a Value tree in two stages: pugixml parses the bytes into a
 * document, then Converter walks its elements recursively. readFile() and readBuffer() differ in
 * how they obtain and bound the bytes; both hand the outcome to parse(), which lets
 * convertDocument() check the root and find its single value. A fault met during the walk is
 * stored in Converter, unwinds the recursion as a null Value and is logged once by
 * convertDocument().
 */
#include "engine/io/PlistReader.h"

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"

#include <pugixml.hpp>

#include <cstring>
#include <initializer_list>
#include <string>

namespace pe {

namespace {

// Keeps a <string> that holds only white space (pugixml drops such text
// otherwise) while still ignoring the indentation between elements. The
// first text of an element is stored in the element itself (its value()),
// which halves the nodes of a typical property list; any further text or
// elements follow as children.
constexpr unsigned int kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

// An empty string counts as blank, which is what value() gives for an element without embedded
// text.
bool isBlank(const char* text)
{
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') {
            return false;
        }
    }
    return true;
}

// Joins message pieces (also sidesteps a false -Wrestrict in GCC 12 for
// chains of std::string operator+).
std::string message(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces) {
        text.append(piece);
    }
    return text;
}

// CDATA sections have a node type of their own but count as text, so scalarText() joins them with
// the characters around them.
bool isText(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Converts the element tree below <plist>; remembers the first fault.
class Converter {
public:
    // Switches on the first letter so that only names sharing it are compared in full. depth is
    // the number of containers around the element: array() and dictionary() get depth + 1, so an
    // outermost container is at depth 1. Callers test failed() after the call instead of looking
    // at the returned Value.
    Value value(const pugi::xml_node& element, int depth)
    {
        const char* name = element.name();
        switch (name[0]) {
        case 'a':
            if (std::strcmp(name, "array") == 0) {
                return array(element, depth + 1);
            }
            break;
        case 'd':
            if (std::strcmp(name, "dict") == 0) {
                return dictionary(element, depth + 1);
            }
            if (std::strcmp(name, "date") == 0) {
                std::string content;
                // When scalarText() returns false it has already recorded the fault, so the null
                // Value needs no message here.
                return scalarText(element, content) ? Value::date(std::move(content)) : Value();
            }
            if (std::strcmp(name, "data") == 0) {
                return data(element);
            }
            break;
        case 'f':
            if (std::strcmp(name, "false") == 0) {
                return emptyElement(element) ? Value::boolean(false) : Value();
            }
            break;
        case 'i':
            if (std::strcmp(name, "integer") == 0) {
                std::string content;
                // The characters are passed on as written, surrounding blanks included;
                // PlistWriter trims them when the number is written.
                return scalarText(element, content) ? Value::integerText(std::move(content)) : Value();
            }
            break;
        case 'r':
            if (std::strcmp(name, "real") == 0) {
                std::string content;
                return scalarText(element, content) ? Value::realText(std::move(content)) : Value();
            }
            break;
        case 's':
            if (std::strcmp(name, "string") == 0) {
                std::string content;
                return scalarText(element, content) ? Value::string(std::move(content)) : Value();
            }
            break;
        case 't':
            if (std::strcmp(name, "true") == 0) {
                return emptyElement(element) ? Value::boolean(true) : Value();
            }
            break;
        default:
            break;
        }
        // Names that share a first letter with a known element but differ later break out of the
        // switch and end here too.
        return fail(element, message({"unknown element <", name, ">"}));
    }

    // An empty message stands for no fault, so the text given to fail() must never be empty.
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

    // Keeps the first fault and ignores later ones, so the cause is not overwritten while the
    // recursion unwinds. Returning a null Value lets callers report and leave in one statement.
    Value fail(const pugi::xml_node& where, std::string what)
    {
        if (m_error.empty()) {
            m_error = std::move(what);
            m_offset = where.offset_debug();
        }
        return Value();
    }
    std::ptrdiff_t offset() const { return m_offset; }

private:
    Value array(const pugi::xml_node& element, int depth)
    {
        // The limit bounds the mutual recursion with value(), and with it the stack used. With
        // kMaxDepth at 256, the 257th nested container is the first one refused.
        if (depth > PlistReader::kMaxDepth) {
            return fail(element, "containers nested deeper than " + std::to_string(PlistReader::kMaxDepth));
        }
        // The first text of an element is its own value and not a child, so the loop below would
        // not see it.
        if (!isBlank(element.value())) {
            return fail(element, "text inside <array>");
        }
        Value::Array items;
        items.reserve(elementCount(element));
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                if (!skippable(child)) {
                    return fail(child, "text inside <array>");
                }
                continue;
            }
            Value item = value(child, depth);
            // Stops before a failed child's null Value is stored, and lets each enclosing
            // container return in the same way.
            if (failed()) {
                return Value();
            }
            items.push_back(std::move(item));
        }
        return Value(std::move(items));
    }

    // Takes the children in pairs: a key element, then the next element as its value. For key a,
    // integer 1, key b, the loop starts on a, valueElement skips blanks to reach the integer, and
    // the loop resumes behind it, at b.
    Value dictionary(const pugi::xml_node& element, int depth)
    {
        if (depth > PlistReader::kMaxDepth) {
            return fail(element, "containers nested deeper than " + std::to_string(PlistReader::kMaxDepth));
        }
        if (!isBlank(element.value())) {
            return fail(element, "text inside <dict>");
        }
        ValueDictionary entries;
        // Half of the elements are keys, so four child elements reserve room for two entries.
        entries.reserve(elementCount(element) / 2);
        pugi::xml_node child = element.first_child();
        while (child) {
            if (child.type() != pugi::node_element) {
                if (!skippable(child)) {
                    return fail(child, "text inside <dict>");
                }
                child = child.next_sibling();
                continue;
            }
            if (std::strcmp(child.name(), "key") != 0) {
                return fail(child, message({"<", child.name(), "> where <dict> expects <key>"}));
            }
            std::string key;
            if (!scalarText(child, key)) {
                return Value();
            }
            // The next element is taken whatever its name. A second key right after the first
            // therefore counts as its value and fails in value() as an unknown element.
            pugi::xml_node valueElement = child.next_sibling();
            while (valueElement && valueElement.type() != pugi::node_element) {
                if (!skippable(valueElement)) {
                    return fail(valueElement, "text inside <dict>");
                }
                valueElement = valueElement.next_sibling();
            }
            if (!valueElement) {
                return fail(child, message({"<key>", key, "</key> has no value"}));
            }
            Value item = value(valueElement, depth);
            if (failed()) {
                return Value();
            }
            entries.set(std::move(key), std::move(item));
            // Continues after the value; stepping from the key instead would meet the value again
            // where a key is expected.
            child = valueElement.next_sibling();
        }
        return Value(std::move(entries));
    }

    // scalarText() strips nothing, so decode() receives the line breaks and indentation that the
    // element holds.
    Value data(const pugi::xml_node& element)
    {
        std::string encoded;
        if (!scalarText(element, encoded)) {
            return Value();
        }
        std::string bytes;
        if (!Base64::decode(encoded, bytes)) {
            return fail(element, "<data> is not valid base64");
        }
        return Value::data(std::move(bytes));
    }

    // Collects the text of a scalar element; other elements inside are a fault.
    bool scalarText(const pugi::xml_node& element, std::string& out)
    {
        // The embedded first text comes before the child nodes, which keeps document order: the
        // text "ab" followed by a CDATA section "c" gives "abc". Comments leave no node under
        // parse_default, so text split by one is joined again.
        out = element.value();
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (!isText(child)) {
                fail(child, message({"<", child.name(), "> inside <", element.name(), ">"}));
                return false;
            }
            out += child.value();
        }
        return true;
    }

    // Accepts blanks between the tags, so a true element holding only a line break still reads as
    // true. Other text or a nested element is a fault.
    bool emptyElement(const pugi::xml_node& element)
    {
        if (!isBlank(element.value())) {
            fail(element, message({"content inside <", element.name(), "/>"}));
            return false;
        }
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (!skippable(child)) {
                fail(child, message({"content inside <", element.name(), "/>"}));
                return false;
            }
        }
        return true;
    }

    // Counts child elements only, as the text between them adds nothing to a container. The extra
    // pass lets the containers reserve their room before converting.
    static std::size_t elementCount(const pugi::xml_node& element)
    {
        std::size_t count = 0;
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            count += child.type() == pugi::node_element;
        }
        return count;
    }

    // Blank text may be passed over, and so may nodes that are neither text nor element. An
    // element is never skippable, which is how emptyElement() detects nested ones.
    static bool skippable(const pugi::xml_node& node)
    {
        return isText(node) ? isBlank(node.value()) : node.type() != pugi::node_element;
    }

    std::string m_error;
    // Byte position of the first fault; it has a meaning only once m_error is set.
    std::ptrdiff_t m_offset = 0;
};

Value convertDocument(const pugi::xml_document& document, std::string_view sourceName)
{
    // The faults found below leave through here, so a failed document gives one log line and a
    // null Value. The name is printed with an explicit length because a string_view need not end
    // in a null character.
    const auto report = [&](const std::string& what, std::ptrdiff_t offset) {
        log("PlistReader: %.*s: %s (at byte %td)", static_cast<int>(sourceName.size()), sourceName.data(), what.c_str(),
            offset);
        return Value();
    };
    const pugi::xml_node root = document.document_element();
    if (!root) {
        return report("no root element", 0);
    }
    if (std::strcmp(root.name(), "plist") != 0) {
        return report(message({"root element is <", root.name(), ">, not <plist>"}), root.offset_debug());
    }
    if (!isBlank(root.value())) {
        return report("text inside <plist>", root.offset_debug());
    }
    Converter converter;
    // Stays a null node until the first element is found, so a second element is recognised by
    // content being set already.
    pugi::xml_node content;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            if (content) {
                return report("<plist> holds more than one value", child.offset_debug());
            }
            content = child;
        } else if (isText(child) && !isBlank(child.value())) {
            return report("text inside <plist>", child.offset_debug());
        }
    }
    if (!content) {
        return report("<plist> holds no value", root.offset_debug());
    }
    // Starts at depth 0 because no container surrounds the value yet; the plist element itself is
    // not counted.
    Value result = converter.value(content, 0);
    if (converter.failed()) {
        return report(converter.error(), converter.offset());
    }
    return result;
}

Value parse(pugi::xml_document& document, const pugi::xml_parse_result& parsed, std::string_view sourceName)
{
    // pugixml can leave a partial tree behind after an error, so the result is tested before the
    // document is walked.
    if (!parsed) {
        log("PlistReader: %.*s: not a well-formed XML document: %s (at byte %td)", static_cast<int>(sourceName.size()),
            sourceName.data(), parsed.description(), parsed.offset);
        return Value();
    }
    return convertDocument(document, sourceName);
}

} // namespace

Value PlistReader::readFile(std::string_view name)
{
    // Must outlive document: the in-place parse modifies this buffer and leaves the nodes pointing
    // into it. Being declared first, it is destroyed last.
    std::string contents;
    if (!FileUtils::getInstance().readFile(name, contents, kMaxBytes)) {
        log("PlistReader: %.*s: cannot read the property list", static_cast<int>(name.size()), name.data());
        return Value();
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(contents.data(), contents.size(), kParseOptions, pugi::encoding_auto);
    return parse(document, parsed, name);
}

Value PlistReader::readBuffer(std::string_view xml, std::string_view sourceName)
{
    // Applies the limit that readFile() passes on to FileUtils, before pugixml allocates anything
    // for the text.
    if (xml.size() > kMaxBytes) {
        log("PlistReader: %.*s: property list is too large (%zu bytes, limit %zu)", static_cast<int>(sourceName.size()),
            sourceName.data(), xml.size(), kMaxBytes);
        return Value();
    }
    pugi::xml_document document;
    // The caller's view is read-only, so pugixml parses a copy of its own here instead of working
    // in place.
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_auto);
    return parse(document, parsed, sourceName);
}

} // namespace pe
