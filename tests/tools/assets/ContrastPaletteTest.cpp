// The high-contrast theme draws in its palette only: black, white, its
// yellows and the coin colours. Every colour written in its sprites and
// theme fragments is one of them, and only black is ever drawn see-through
// (white or yellow at part strength on black is grey or olive).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kTheme = std::filesystem::path(PELMORA_SOURCE_DIR) / "art/themes/contrast";

const std::set<std::string> kPalette = {
    "000000", "FFFFFF",                     // black and white
    "FFE600", "FFD400", "FFD000", "FFC400", // the yellows (pressed buttons a shade deeper)
    "00E5FF", "00D8FF", "FF4FD8", "FF3DFF", // the cyan and magenta coins
    "A8A8A8", "1C1C1C",                     // the force-turn coin and the cell's tile, checked with the coins
};

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The colour an attribute of `element` names ("#RRGGBB"), or "".
std::string colourOf(const std::string& element, const std::string& attribute)
{
    std::smatch match;
    const std::regex pattern("(^|\\s)" + attribute + "=\"#([0-9A-Fa-f]{6})\"");
    return std::regex_search(element, match, pattern) ? upper(match[2].str()) : "";
}

// Problems of one SVG element: a colour outside the palette, or a colour
// other than black drawn at part strength.
void checkElement(const std::string& file, const std::string& element, std::vector<std::string>& problems)
{
    static const std::regex colour("#([0-9A-Fa-f]{6})\\b");
    for (std::sregex_iterator it(element.begin(), element.end(), colour), end; it != end; ++it) {
        if (!kPalette.count(upper((*it)[1].str())))
            problems.push_back(file + ": " + (*it)[0].str() + " in " + element);
    }
    // Each opacity applies to its own colour; "opacity" to the whole element.
    static const std::regex strength("(^|\\s)(opacity|fill-opacity|stroke-opacity|stop-opacity)=\"([0-9.]+)\"");
    for (std::sregex_iterator it(element.begin(), element.end(), strength), end; it != end; ++it) {
        const double value = std::stod((*it)[3].str());
        if (value <= 0.0 || value >= 1.0)
            continue;
        const std::string kind = (*it)[2].str();
        std::vector<std::string> colours;
        if (kind == "fill-opacity")
            colours = {colourOf(element, "fill")};
        else if (kind == "stroke-opacity")
            colours = {colourOf(element, "stroke")};
        else if (kind == "stop-opacity")
            colours = {colourOf(element, "stop-color")};
        else
            colours = {colourOf(element, "fill"), colourOf(element, "stroke")};
        for (const std::string& c : colours) {
            if (!c.empty() && c != "000000")
                problems.push_back(file + ": #" + c + " at " + (*it)[3].str() + " in " + element);
        }
    }
}

TEST(ContrastPaletteTest, TheSpritesDrawInThePaletteAndOnlyBlackSeeThrough)
{
    std::vector<std::string> problems;
    int files = 0;
    static const std::regex tag("<[^>]+>");
    for (const auto& entry : std::filesystem::directory_iterator(kTheme / "sprites")) {
        if (entry.path().extension() != ".svg")
            continue;
        ++files;
        const std::string text = readAll(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it)
            checkElement(entry.path().filename().string(), it->str(), problems);
    }
    EXPECT_GT(files, 50);
    EXPECT_EQ(problems, std::vector<std::string>());
}

TEST(ContrastPaletteTest, TheThemesColoursAreInThePaletteAndOnlyBlackSeeThrough)
{
    std::vector<std::string> problems;
    int colours = 0;
    static const std::regex value("<string>([0-9A-Fa-f]{6})([0-9A-Fa-f]{2})</string>");
    for (const auto& entry : std::filesystem::directory_iterator(kTheme / "theme")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".plist")
            continue;
        const std::string text = readAll(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), value), end; it != end; ++it) {
            ++colours;
            const std::string rgb = upper((*it)[1].str());
            const std::string alpha = upper((*it)[2].str());
            if (!kPalette.count(rgb) || (rgb != "000000" && alpha != "FF" && alpha != "00"))
                problems.push_back(name + ": " + (*it)[1].str() + (*it)[2].str());
        }
    }
    EXPECT_GT(colours, 50);
    EXPECT_EQ(problems, std::vector<std::string>());
}

} // namespace
