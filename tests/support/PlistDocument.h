#pragma once

#include <string>

namespace pe::test {

// A complete property-list document (declaration and root element) around
// the given body.
inline std::string plistDocument(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

} // namespace pe::test
