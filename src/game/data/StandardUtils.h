#pragma once

#include <string>
#include <vector>

// Small text helpers shared by the level parser, the theme files and the UI.
namespace StandardUtils {

// Appends to `out` (not cleared first) the pieces of `text` between
// separators. An empty text appends nothing; a separator at the very end adds
// no empty last piece; two separators in a row give an empty piece.
void split(const std::string& text, char separator, std::vector<std::string>& out);

// True when both texts have the same length and match after lowering the ASCII
// letters A..Z; other bytes (UTF-8 included) must match exactly.
bool caseInsensitiveStringCompare(const std::string& a, const std::string& b);

} // namespace StandardUtils
