// libFuzzer target for the property-list reader: any input must come back as
// a null Value or a tree, never a crash, a hang or unbounded memory. A tree
// that the writer accepts must read back as the same tree, numbers perhaps
// respelt in their plain form ("+5" as "5"), and writing that again must give
// the very same document.

#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool isNumber(const pe::Value& value)
{
    return value.type() == pe::Value::Type::Integer || value.type() == pe::Value::Type::Real;
}

// Equal trees, where integers and reals need only agree in type: the writer
// normalises their spelling.
bool sameTree(const pe::Value& a, const pe::Value& b)
{
    if (a.type() != b.type()) {
        return false;
    }
    if (a.isArray()) {
        if (a.asArray().size() != b.asArray().size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.asArray().size(); ++i) {
            if (!sameTree(a.asArray()[i], b.asArray()[i])) {
                return false;
            }
        }
        return true;
    }
    if (a.isDictionary()) {
        if (a.asDictionary().size() != b.asDictionary().size()) {
            return false;
        }
        for (const auto& [key, entry] : a.asDictionary()) {
            const pe::Value* other = b.asDictionary().find(key);
            if (!other || !sameTree(entry, *other)) {
                return false;
            }
        }
        return true;
    }
    return isNumber(a) || a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every malformed input logs a line; keep the fuzzer's output readable.
    static const bool silenced = (pe::setLogSink([](const std::string&) {}), true);
    (void)silenced;

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const pe::Value value = pe::PlistReader::readBuffer(input, "fuzz input");
    if (value.isNull()) {
        return 0;
    }
    std::string xml;
    if (!pe::PlistWriter::toXml(value, xml)) {
        return 0;
    }
    const pe::Value again = pe::PlistReader::readBuffer(xml, "rewritten");
    std::string xmlAgain;
    if (!sameTree(value, again) || !pe::PlistWriter::toXml(again, xmlAgain) || xmlAgain != xml) {
        std::abort();
    }
    return 0;
}
