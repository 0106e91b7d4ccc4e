/*
 * Reads one theme property list twice from the same text: into pe::Value for its contents, and
 * through pugixml to learn on which line each key path sits. Check gathers the frame names of the
 * sprite sheets, looks up the kRequired rows, walks the values judging scalars by their key, and
 * looks for the sound, music and screenshot files under the asset roots. Colon-joined paths such
 * as Game:Cell:Sprite tie the two readings together: a check names a path and add() turns it into
 * a line. Findings collect in one list, sorted by line and stripped of repeats at the end.
 */
#include "ThemeChecker.h"

#include "engine/base/Value.h"
#include "engine/io/PlistReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace assets {

namespace {

// Array and Dictionary are containers; the other kinds are all scalars to checkRequired, which
// then parses the text further for Integer, Point and Frame.
enum class Kind {
    Text,
    Frame,
    Integer,
    Colour,
    Point,
    Array,
    Dictionary
};

// One lookup that must succeed: path holds the enclosing sections joined by colons, with "" for
// the root dictionary. readBy is printed in messages and is also the exact text that isPending()
// compares, so rewording it changes which pendingScreens entries match.
struct Required {
    const char* path;
    const char* key;
    Kind kind;
    const char* readBy;
};

// What the game looks up in every theme: the manager's own keys, then each
// screen's section and key.
const Required kRequired[] = {
    {"", "ID", Kind::Integer, "the theme manager"},
    {"", "Name", Kind::Text, "the theme select"},
    {"", "Screenshot", Kind::Text, "the theme select"},
    {"", "Textures", Kind::Array, "the theme manager"},
    {"", "SFX", Kind::Dictionary, "the theme manager"},
    {"", "BGM", Kind::Dictionary, "the theme manager"},
    {"", "Font", Kind::Dictionary, "the localization manager"},
    {"", "MainMenu", Kind::Dictionary, "the main menu"},
    {"", "Common", Kind::Dictionary, "the level select"},
    {"", "PuzzleItem", Kind::Dictionary, "the level select"},
    {"Game", "LevelLabel", Kind::Dictionary, "the game scene"},
    {"Game", "MoveCount", Kind::Dictionary, "the move game scene"},
    {"Game", "Option", Kind::Dictionary, "the option dialog"},
    {"Game", "PlayField", Kind::Dictionary, "the game scene"},
    {"Game", "Cell", Kind::Dictionary, "the cells"},
    {"Game", "ResultDialog", Kind::Dictionary, "the result dialog"},
    {"Game", "Background", Kind::Colour, "the game scene"},
    {"Game", "Decor", Kind::Array, "the game scene"},
    {"Game", "HintGuide", Kind::Frame, "the board"},
    {"Game:LevelLabel", "Offset", Kind::Point, "the game scene"},
    {"Game:Buttons", "Option", Kind::Dictionary, "the game scene"},
    {"Game:Buttons", "Hint", Kind::Dictionary, "the game scene"},
    {"Game:Buttons", "Reset", Kind::Dictionary, "the game scene"},
    {"Game:Buttons", "Undo", Kind::Dictionary, "the move game scene"},
    {"Game:Buttons", "Redo", Kind::Dictionary, "the move game scene"},
    {"Focus", "RingColor", Kind::Colour, "the key focus"},
    {"Focus", "RingShadowColor", Kind::Colour, "the key focus"},
    {"Focus", "RingWidth", Kind::Text, "the key focus"},
    {"Focus", "RingPadding", Kind::Text, "the key focus"},
    {"Focus", "CursorColor", Kind::Colour, "the key focus"},
    {"Game:Option", "items", Kind::Array, "the option dialog"},
    {"Game:Option", "Curve", Kind::Text, "the option dialog"},
    {"Game:Option", "BackTitle", Kind::Dictionary, "the option dialog"},
    {"Game:Cell", "Sprite", Kind::Frame, "the cells"},
    {"Game:Coin", "Sprites", Kind::Array, "the move game model"},
    {"Game:Arrow", "Right", Kind::Dictionary, "the coins"},
    {"Game:Arrow", "RightUp", Kind::Dictionary, "the coins"},
    {"Game:Arrow", "All", Kind::Dictionary, "the coins"},
    {"Game:Arrow", "Horz", Kind::Dictionary, "the coins"},
    {"Game:Arrow", "Vert", Kind::Dictionary, "the coins"},
    {"Game:Arrow", "Left", Kind::Dictionary, "the coins"},
    {"Game:Arrow", "Down", Kind::Dictionary, "the coins"},
    {"Game:Arrow", "Up", Kind::Dictionary, "the coins"},
    {"Game:Arrow", "RightDown", Kind::Dictionary, "the coins"},
    {"Game:Arrow", "LeftDown", Kind::Dictionary, "the coins"},
    {"Game:Arrow", "LeftUp", Kind::Dictionary, "the coins"},
    {"Game:Mechanics", "ForceTurn", Kind::Dictionary, "the force-turn coin"},
    {"DialogBox:Frame", "General", Kind::Frame, "the dialog boxes"},
    {"DialogBox:Frame", "Puzzle", Kind::Frame, "the level select"},
    {"DialogBox", "YesButton", Kind::Dictionary, "the dialog boxes"},
    {"DialogBox", "NoButton", Kind::Dictionary, "the dialog boxes"},
    {"DialogBox", "TabContinueText", Kind::Text, "the tutorial"},
    {"DialogBox:Title", "TextColor", Kind::Colour, "the dialog titles"},
    {"DialogBox:Title", "TextStrokeColor", Kind::Colour, "the dialog titles"},
    {"DialogBox:WarningTitle", "TextColor", Kind::Colour, "the questions"},
    {"DialogBox:WarningTitle", "TextStrokeColor", Kind::Colour, "the questions"},
    {"MainMenu", "LanguageButton", Kind::Dictionary, "the main menu"},
    {"MainMenu:LanguageButton", "Checkmark", Kind::Frame, "the language dialog"},
    {"SFX", "BTN_TOUCH", Kind::Text, "the buttons"},
    {"SFX", "TITLE_PLAY", Kind::Text, "the main menu"},
    {"SFX", "COIN_TOUCH", Kind::Text, "the board"},
    {"SFX", "COIN_POPPING", Kind::Text, "the board"},
    {"SFX", "GUIDE_DRAG_SNAP", Kind::Text, "the move board"},
    {"SFX", "TOUCH_RELEASE", Kind::Text, "the move board"},
    {"SFX", "COIN_REJECTIION", Kind::Text, "the move board"},
    {"SFX", "FII_ALL_HOLE", Kind::Text, "the move board"},
    {"SFX", "SOLVED", Kind::Text, "the game scene"},
    {"BGM", "Play", Kind::Text, "the move board"},
};

// Kept in lower case because checkScalar lowers the theme's text before comparing.
const char* const kAnchorNames[] = {"center",       "center-left", "center-right", "bottom-center", "bottom-left",
                                    "bottom-right", "top-center",  "top-left",     "top-right"};
// These lists match the last key name wherever it sits in the theme, so adding a name here applies
// its check to every section that uses that key.
const char* const kColourKeys[] = {"Color", "Edge", "Background"};
const char* const kPointKeys[] = {"Position", "Offset", "Size"};
const char* const kAnchorKeys[] = {"Anchor", "AnchorPos", "Direction"};
const char* const kBooleanKeys[] = {
    "Visible", "FlipX", "FlipY", "IsSetColor", "CascadeOpacityEnabled", "CascadeColorEnabled"};
const char* const kIntegerKeys[] = {"Zorder", "ID"};
const char* const kFloatKeys[] = {"FontSize", "Rotate", "StrokeWidth"};

const char* kindName(Kind kind)
{
    // With no default label, a compiler's switch warning can point out a Kind added without a text
    // here.
    switch (kind) {
    case Kind::Text:
        return "a text";
    case Kind::Frame:
        return "a sprite frame name";
    case Kind::Integer:
        return "an integer";
    case Kind::Colour:
        return "a colour RRGGBBAA";
    case Kind::Point:
        return "a point x,y";
    case Kind::Array:
        return "an array";
    case Kind::Dictionary:
        return "a dictionary";
    }
    return "";
}

// Takes a braced list written at the call; the template below takes the named arrays and deduces
// their length, so those can grow without a count to update.
bool oneOf(const std::string& key, std::initializer_list<const char*> list)
{
    return std::any_of(list.begin(), list.end(), [&](const char* k) { return key == k; });
}

template <std::size_t N>
bool oneOf(const std::string& key, const char* const (&list)[N])
{
    return std::any_of(std::begin(list), std::end(list), [&](const char* k) { return key == k; });
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The size test has to come first: with a shorter text the subtraction would wrap round to a
    // huge position.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string trimmed(const std::string& text)
{
    // Only spaces and tabs count as blanks. For "  a b " first is 2 and last is 4, giving the
    // three characters "a b"; an all-blank text has no first position and gives an empty string.
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

bool isNumber(const std::string& text)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return false;
    // strtod leaves end at the first character it could not use, so the text is a number only when
    // that is the terminator: "1.5" passes, "1.5px" stops at the p and fails.
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    return end && *end == '\0';
}

bool isInteger(const std::string& text)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return false;
    // The same whole-text test as isNumber but in base 10 integers, so "1.5" stops at the dot and
    // fails.
    char* end = nullptr;
    std::strtol(t.c_str(), &end, 10);
    return end && *end == '\0';
}

bool isPoint(const std::string& text)
{
    // Exactly one comma with a number on either side. "10, 20" passes because each half is
    // trimmed, "10," fails on its empty half, and "1,2,3" fails on the second comma.
    const auto comma = text.find(',');
    return comma != std::string::npos && text.find(',', comma + 1) == std::string::npos
           && isNumber(text.substr(0, comma)) && isNumber(text.substr(comma + 1));
}

// Why a colour text is wrong, or empty when it is right.
std::string colourProblem(const std::string& text)
{
    // A leading # is optional, so "#FF8800FF" and "FF8800FF" are both accepted, while "FF8800"
    // gets the message of its own about six digits.
    std::string digits = text;
    if (!digits.empty() && digits[0] == '#')
        digits.erase(0, 1);
    const bool hex = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c));
    });
    if (hex && digits.size() == 8)
        return {};
    if (hex && digits.size() == 6)
        return "has six digits: the game reads it as 00RRGGBB (red 0); write RRGGBBAA";
    return "is not a colour RRGGBBAA";
}

// Line of every key path in the XML ("Game:Cell:Sprite", array elements by
// index), found by walking the property list the way the reader does.
class LineIndex {
public:
    bool load(const std::string& text)
    {
        // The text is kept because lineAt() counts newlines in it up to the offsets pugixml
        // reports.
        m_text = text;
        const pugi::xml_parse_result result = m_document.load_string(text.c_str(), pugi::parse_default);
        if (!result)
            return false;
        // Starts below the plist element with an empty path, so top-level keys are stored under
        // their bare names.
        walk(m_document.child("plist").first_child(), "");
        return true;
    }
    // The line of the path, or of its nearest ancestor that exists, or 1.
    int lineOf(std::string path) const
    {
        while (true) {
            auto it = m_lines.find(path);
            if (it != m_lines.end())
                return it->second;
            const auto colon = path.rfind(':');
            if (colon == std::string::npos)
                return 1;
            path.erase(colon);
        }
    }

private:
    int lineAt(std::ptrdiff_t offset) const
    {
        // pugixml gives a negative offset when it cannot tell a node's position.
        if (offset < 0)
            return 1;
        return 1
               + static_cast<int>(
                   std::count(m_text.begin(), m_text.begin() + std::min<std::ptrdiff_t>(offset, m_text.size()), '\n'));
    }
    // Recurses only through dict and array; a scalar element matches neither branch and ends the
    // descent. The paths built here must have the same form as those in walkValues and
    // checkRequired, or lineOf() would fall back to an ancestor.
    void walk(const pugi::xml_node& node, const std::string& path)
    {
        const std::string name = node.name();
        if (name == "dict") {
            // A plist dict is a flat run of key elements, each followed by its value, so the
            // latest key has to be remembered until its value comes up.
            std::string key;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element)
                    continue;
                if (std::string(child.name()) == "key") {
                    key = child.text().get();
                    // Records the line of the key element rather than of its value. A key repeated
                    // in one dict keeps the line of its last occurrence.
                    m_lines[path.empty() ? key : path + ":" + key] = lineAt(child.offset_debug());
                } else {
                    walk(child, path.empty() ? key : path + ":" + key);
                }
            }
        } else if (name == "array") {
            int index = 0;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element)
                    continue;
                // The index moves on only for elements, which keeps it in step with the positions
                // in the parsed array: the second sheet is Textures:1 whatever text lies between.
                const std::string element = path + ":" + std::to_string(index++);
                m_lines[element] = lineAt(child.offset_debug());
                walk(child, element);
            }
        }
    }

    std::string m_text;
    pugi::xml_document m_document;
    std::map<std::string, int> m_lines;
};

// Holds the state of one run over one theme. It keeps references to the roots, the line index and
// the pending list, so these must outlive it.
class Check {
public:
    Check(const std::vector<std::string>& roots, const LineIndex& lines, const std::vector<std::string>& pending)
        : m_roots(roots), m_lines(lines), m_pending(pending)
    {
    }

    std::vector<ThemeChecker::Finding> run(const pe::Value& theme)
    {
        // Has to run first: checkRequired and walkValues both end up in checkFrame, which looks
        // names up in the sets filled here.
        loadFrames(theme);
        for (const Required& r : kRequired)
            checkRequired(theme, r);
        walkValues(theme, "", "");
        for (const auto& [key, file] : theme["SFX"].asDictionary())
            checkFile("SFX:" + key, file.asText(), "sound");
        for (const auto& [key, file] : theme["BGM"].asDictionary())
            checkFile("BGM:" + key, file.asText(), "music");
        // The picture is tried by its bare name, under the theme's own Path and under themes/, and
        // only a miss in all three is reported. An absent key is left to the Screenshot row of
        // kRequired.
        const std::string screenshot = theme["Screenshot"].asText();
        if (!screenshot.empty() && findFile(screenshot).empty()
            && findFile(theme["Path"].asText() + "/" + screenshot).empty() && findFile("themes/" + screenshot).empty())
            add("Screenshot", "the screenshot " + screenshot + " is in no asset folder");
        // One line per problem: a value both required and walked, or a
        // section several required keys live in, is reported once.
        std::stable_sort(m_findings.begin(), m_findings.end(),
                         [](const auto& a, const auto& b) { return a.line < b.line; });
        std::vector<ThemeChecker::Finding> unique;
        // The pending flag is not part of the identity, so the first finding with a given line and
        // message is the one kept. If Game is missing, the four keys the game scene reads directly
        // in it give one identical message, while the cells, naming another reader, keep a line of
        // their own.
        std::set<std::pair<int, std::string>> seen;
        for (const auto& f : m_findings)
            if (seen.insert({f.line, f.message}).second)
                unique.push_back(f);
        return unique;
    }

private:
    void add(const std::string& path, const std::string& message, bool pending = false)
    {
        // The path need not exist in the file, since lineOf() settles for the nearest ancestor.
        m_findings.push_back({m_lines.lineOf(path), message, pending});
    }

    bool isPending(const char* reader) const
    {
        // Compares the whole reader text, so an entry has to be spelled as in kRequired, for
        // example "the move board".
        return std::find(m_pending.begin(), m_pending.end(), reader) != m_pending.end();
    }

    // The first existing root/sd/name, root/hd/name or root/name.
    std::string findFile(const std::string& name) const
    {
        // The order of the roots outweighs that of the folders: a file in any folder of the first
        // root wins over one in the second. A directory of the right name does not count as a
        // file.
        for (const std::string& root : m_roots)
            for (const char* folder : {"/hd/", "/sd/", "/"}) {
                const std::string path = root + folder + name;
                if (std::filesystem::is_regular_file(path))
                    return path;
            }
        return {};
    }

    // Adds one sheet's frame names to the sets of both densities. The path only says where in the
    // theme to report a sheet that cannot be used.
    void addSheetFrames(const std::string& sheet, const std::string& path)
    {
        for (const char* density : {"sd", "hd"}) {
            std::string file;
            for (const std::string& root : m_roots) {
                if (std::filesystem::is_regular_file(root + "/" + density + "/" + sheet + ".plist")) {
                    file = root + "/" + density + "/" + sheet + ".plist";
                    // The first root with the sheet at this density supplies it; sheets of the
                    // same name in later roots are not merged in.
                    break;
                }
            }
            const pe::Value frames = file.empty() ? pe::Value() : pe::PlistReader::readFile(file)["frames"];
            // A sheet found nowhere and a file without a frames dictionary both end here. The loop
            // goes on, so the other density is still loaded or reported separately.
            if (!frames.isDictionary()) {
                add(path, "the sprite sheet " + sheet + " is not built for " + density);
                continue;
            }
            for (const auto& [name, frame] : frames.asDictionary())
                m_frames[density].insert(name);
        }
    }

    void loadFrames(const pe::Value& theme)
    {
        int index = 0;
        // Sheets are reported under their index, such as Textures:0, which LineIndex resolves to
        // the line of that very element.
        for (const pe::Value& sheet : theme["Textures"].asArray())
            addSheetFrames(sheet.asText(), "Textures:" + std::to_string(index++));
        const std::string application = findFile("Application.plist");
        if (!application.empty()) {
            const pe::Value description = pe::PlistReader::readFile(application);
            // The application's sheets have no line in the theme, so trouble with them is reported
            // at the Textures key as a whole.
            for (const pe::Value& sheet : description["Textures"].asArray())
                addSheetFrames(sheet.asText(), "Textures");
        }
    }

    void checkFrame(const std::string& path, const std::string& name)
    {
        // Stops at the first density that lacks the name, so a frame missing from both gives one
        // finding, about sd. Names from all loaded sheets share a set, so it does not matter which
        // sheet holds the frame.
        for (const char* density : {"sd", "hd"})
            if (!m_frames[density].count(name)) {
                add(path, "sprite frame " + name + " is in no " + density + " sheet of this theme");
                return;
            }
    }

    void checkFile(const std::string& path, const std::string& file, const char* what)
    {
        if (file.empty())
            add(path, std::string("the ") + what + " " + path + " names no file");
        else if (findFile(file).empty())
            add(path, std::string("the ") + what + " file " + file + " is in no asset folder");
    }

    void checkRequired(const pe::Value& theme, const Required& r)
    {
        // Steps down one dictionary per component. An empty path yields no components, which
        // leaves the section at the theme root.
        const pe::Value* section = &theme;
        std::string path = r.path;
        std::istringstream components(path);
        for (std::string component; std::getline(components, component, ':');) {
            section = &(*section)[component];
            if (!section->isDictionary()) {
                // The message names the full path even when an outer section is the one missing,
                // and the check ends here, so a missing section is not also reported as a missing
                // key.
                add(path, "missing section \"" + path + "\" (read by " + r.readBy + ")", isPending(r.readBy));
                return;
            }
        }
        const std::string keyPath = path.empty() ? r.key : path + ":" + r.key;
        const pe::Value& value = (*section)[r.key];
        if (value.isNull()) {
            // Only absent sections and keys can be pending; a value that is present but wrong is
            // added below as an ordinary finding.
            add(path, "missing key \"" + path + "\" \"" + r.key + "\": " + kindName(r.kind) + ", read by " + r.readBy,
                isPending(r.readBy));
            return;
        }
        // A dictionary may be replaced by a non-empty string naming a file, whose existence is
        // tested further down. Text, frame, integer, colour and point need only be scalars at this
        // stage.
        const bool fits = r.kind == Kind::Dictionary
                              ? value.isDictionary() || (value.isString() && !value.asText().empty())
                          : r.kind == Kind::Array ? value.isArray()
                                                  : value.isScalar();
        if (!fits) {
            add(keyPath, "\"" + keyPath + "\" should be " + kindName(r.kind));
            return;
        }
        if (r.kind == Kind::Dictionary && value.isString() && findFile(value.asText()).empty()
            && findFile(theme["Path"].asText() + "/" + value.asText()).empty())
            add(keyPath, "\"" + keyPath + "\" names the file " + value.asText() + ", which is in no asset folder");
        // Colours are not parsed here. walkValues reaches the same values, and checkScalar
        // recognises the colour keys of kRequired because each is Background or ends in Color.
        if (r.kind == Kind::Integer && !isInteger(value.asText()))
            add(keyPath, "\"" + keyPath + "\" is not an integer: " + value.asText());
        if (r.kind == Kind::Point && !isPoint(value.asText()))
            add(keyPath, "\"" + keyPath + "\" is not a point x,y: " + value.asText());
        // Needed for keys such as HintGuide or General, whose name alone does not tell checkScalar
        // that the value is a frame.
        if (r.kind == Kind::Frame && !value.asText().empty())
            checkFrame(keyPath, value.asText());
    }

    // Judges a value by its key name alone, whatever section it is in. The tests form one chain,
    // so a value gets at most one finding; keys in none of the lists are accepted.
    void checkScalar(const std::string& path, const std::string& key, const pe::Value& value)
    {
        const std::string text = value.asText();
        if (key == "Screenshot")
            return; // a picture file, checked on its own
        // Either the key Sprite or a .png ending marks a frame name. Screenshot had to be dealt
        // with before this, as its .png would otherwise be sought among the sheets.
        if ((key == "Sprite" || endsWith(text, ".png")) && !text.empty() && value.isString()) {
            checkFrame(path, text);
            return;
        }
        if (text.empty())
            return;
        const bool colourKey = oneOf(key, kColourKeys) || (endsWith(key, "Color") && key != "Color" ? true : false);
        if (colourKey && value.isString()) {
            if (const std::string why = colourProblem(text); !why.empty())
                add(path, "\"" + path + "\" " + why + ": " + text);
        } else if (oneOf(key, kPointKeys) && !isPoint(text)) {
            // Anchors accept coordinates as well as names, so "0.5,1" is valid and only a text
            // that is not a point is compared with the names, ignoring case: "Top-Left" matches
            // top-left.
            add(path, "\"" + path + "\" is not a point x,y: " + text);
        } else if (oneOf(key, kAnchorKeys) && !isPoint(text)) {
            std::string lower = text;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (!oneOf(lower, kAnchorNames))
                add(path, "\"" + path + "\" is neither an anchor name (center, top-left, ...) nor x,y: " + text);
        } else if (oneOf(key, kBooleanKeys) && value.type() != pe::Value::Type::Boolean
                   && !oneOf(text, {"true", "false", "0", "1", "yes", "no"})) {
            add(path, "\"" + path + "\" is not a boolean: " + text);
        } else if (oneOf(key, kIntegerKeys) && !isInteger(text)) {
            add(path, "\"" + path + "\" is not an integer: " + text);
        } else if (oneOf(key, kFloatKeys) && !isNumber(text)) {
            add(path, "\"" + path + "\" is not a number: " + text);
        }
    }

    // Descends with the full path, used for reporting, and the nearest dictionary key, used to
    // choose the check.
    void walkValues(const pe::Value& value, const std::string& path, const std::string& key)
    {
        if (value.isDictionary()) {
            for (const auto& [k, v] : value.asDictionary()) {
                if (path.empty() && (k == "SFX" || k == "BGM"))
                    continue; // file names, checked as files
                walkValues(v, path.empty() ? k : path + ":" + k, k);
            }
        } else if (value.isArray()) {
            int index = 0;
            for (const pe::Value& element : value.asArray()) {
                if (path == "Textures")
                    break; // sheet names, checked as sheets
                // Elements keep the key of their array, so each string in an array called Color is
                // checked as a colour.
                walkValues(element, path + ":" + std::to_string(index++), key);
            }
        } else if (value.isScalar()) {
            checkScalar(path, key, value);
        }
    }

    const std::vector<std::string>& m_roots;
    const LineIndex& m_lines;
    const std::vector<std::string>& m_pending;
    // Frame names by density, under the keys "sd" and "hd".
    std::map<std::string, std::set<std::string>> m_frames;
    std::vector<ThemeChecker::Finding> m_findings;
};

} // namespace

std::vector<ThemeChecker::Finding> ThemeChecker::check(const std::string& themeFile,
                                                       const std::vector<std::string>& assetRoots,
                                                       const std::vector<std::string>& pendingScreens)
{
    std::ifstream in(themeFile, std::ios::binary);
    if (!in)
        return {{0, "cannot read the file"}};
    std::ostringstream text;
    text << in.rdbuf();
    LineIndex lines;
    const pe::Value theme = pe::PlistReader::readBuffer(text.str(), themeFile);
    // The line index is built only once the root is known to be a dictionary, and a failure of
    // either reading ends the check before Check is created.
    if (!theme.isDictionary() || !lines.load(text.str()))
        return {{1, "not a property list with a dictionary at its root"}};
    return Check(assetRoots, lines, pendingScreens).run(theme);
}

} // namespace assets
