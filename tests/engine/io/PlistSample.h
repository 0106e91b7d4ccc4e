/*
 * Builds one Value tree that the interop and writer tests share as their reference content. It
 * covers each scalar type along with edge cases: empty values, 64-bit limits, zero bytes, keys
 * that need escaping and deep nesting. Scalars are mostly given as text, so a comparison can be
 * exact. A change here has to be matched in the Python script, or the interop tests fail.
 */
#pragma once

#include "engine/base/Value.h"

#include <string>

namespace pe::test {

// The content that tests/engine/io/plist_interop.py writes and checks with
// plistlib, built as Values with the texts plistlib writes for each scalar.
inline const char* const kSampleThai = "ภาษาไทย สวัสดีครับ";
// The literal &amp; must come back as these five characters, so its ampersand has to be escaped
// again when written. The ]]> would end a CDATA section.
inline const char* const kSampleEscapes = "<tag attr=\"1\"> & 'apos' ]]> &amp;";
// Each level is a dictionary holding an array, so with the root and the leaf the sample is 82
// containers deep, within the reader's limit of 256.
constexpr int kSampleNesting = 40;

inline Value plistSample()
{
    std::string allBytes;
    for (int byte = 0; byte < 256; ++byte) {
        allBytes += static_cast<char>(byte);
    }
    // Built from the inside out: the leaf comes first, then level 40 is wrapped around it, and so
    // on until level 1 is outermost.
    Value nested = Value(ValueDictionary());
    nested.dictionaryRef().set("leaf", Value::integer(kSampleNesting));
    for (int level = kSampleNesting; level >= 1; --level) {
        ValueDictionary node;
        node.set("level", Value::integer(level));
        node.set("child", Value(Value::Array{nested}));
        nested = Value(std::move(node));
    }

    ValueDictionary containers;
    containers.set("empty dict", Value(ValueDictionary()));
    containers.set("empty array", Value(Value::Array{}));
    containers.set(
        "arrays", Value(Value::Array{
                      Value(Value::Array{Value::integer(1),
                                         Value(Value::Array{Value::realText("2.5"), Value(Value::Array{Value("x")})})}),
                      Value(Value::Array{}),
                  }));

    ValueDictionary root;
    root.set("strings", Value(Value::Array{Value(""), Value("plain"), Value(kSampleThai), Value(kSampleEscapes),
                                           Value("tab\there\nnew line"), Value("   "),
                                           Value("dice \xF0\x9F\x8E\xB2 and \xC3\xA9")}));
    // The last two are the limits of a signed 64-bit integer. They are given as text because C++
    // has no plain literal for the lowest one.
    root.set("integers", Value(Value::Array{Value::integer(0), Value::integer(-1), Value::integer(42),
                                            Value::integerText("9223372036854775807"),
                                            Value::integerText("-9223372036854775808")}));
    root.set("reals", Value(Value::Array{Value::realText("0.5"), Value::realText("-2.25"), Value::realText("3.0"),
                                         Value::realText("1e+100"), Value::realText("0.1")}));
    root.set("booleans", Value(Value::Array{Value::boolean(true), Value::boolean(false)}));
    root.set("dates", Value(Value::Array{Value::date("2024-02-29T23:59:58Z"), Value::date("1970-01-01T00:00:00Z")}));
    // The single zero byte needs the count constructor; a "\0" literal would give an empty string.
    root.set("data", Value(Value::Array{Value::data(allBytes), Value::data(""), Value::data(std::string(1, '\0'))}));
    root.set(kSampleThai, Value("key in Thai"));
    root.set(kSampleEscapes, Value("key that needs escaping"));
    root.set("", Value("empty key"));
    root.set("containers", Value(std::move(containers)));
    root.set("nested", nested);
    return Value(std::move(root));
}

} // namespace pe::test
