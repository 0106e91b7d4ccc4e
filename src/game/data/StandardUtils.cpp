/*
 * Splits text at a separator and compares texts without regard to ASCII case, keeping no state
 * between calls.
 */
#include "game/data/StandardUtils.h"

namespace StandardUtils {

void split(const std::string& text, char separator, std::vector<std::string>& out)
{
    std::size_t start = 0;
    // With ';', "a;;b;" gives "a", "" and "b": start then reaches 5, the text's size, and the loop
    // ends without a last empty piece.
    while (start < text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool caseInsensitiveStringCompare(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    // Byte-wise on purpose: std::tolower would depend on the C locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace StandardUtils
