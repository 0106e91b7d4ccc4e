#pragma once

#include <string>
#include <vector>

// Small text helpers shared by the level parser, the theme files and the UI.
namespace StandardUtils {

// Appends to `out` (not cleared first) the pieces of `text` between
// separators. An empty text appends nothing; a separator at the very end adds
// no empty last piece; two separators in a row give an empty piece.
void split(const std::string& text, char separator, std::vector<std::string>& out);

} // namespace StandardUtils
