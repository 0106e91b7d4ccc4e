/*
 * Reads a script of timed taps, drags and keys into one flat list of steps, then hands them out as
 * game time passes. load() reads the file and passes its text to parse(), which goes through it
 * line by line and stops at the first line it cannot take. Each line adds its press, moves and
 * release in order, and the times never decrease, so takeDue() only has to look at the next step.
 */
#include "engine/platform/InputScript.h"

#include "engine/input/KeyNames.h"
#include "engine/io/JsonReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace pe {

namespace {

using Type = PlatformEvent::Type;

// A line's own keys; any other is refused, so a misspelt key is not ignored.
constexpr std::string_view kTimeKey = "t";
constexpr std::string_view kActionKeys[] = {"tap", "drag", "key"};

// JSON numbers arrive as two types, so that 3 and 3.0 must both be let through here.
bool isNumber(const Value& value)
{
    return value.type() == Value::Type::Integer || value.type() == Value::Type::Real;
}

// Takes exactly two numbers; a third number or a text in either place gives nothing, and the
// caller words the error.
std::optional<Vec2> pointOf(const Value& value)
{
    if (!value.isArray() || value.size() != 2 || !isNumber(value[0]) || !isNumber(value[1]))
        return std::nullopt;
    const double x = value[0].asDouble();
    const double y = value[1].asDouble();
    // A point a float cannot hold is no point on any screen.
    constexpr double kLimit = 1e9;
    // The comparisons are negated so that NaN, which compares false with everything, is refused
    // along with values that are too large.
    if (!(std::fabs(x) <= kLimit) || !(std::fabs(y) <= kLimit))
        return std::nullopt;
    return Vec2(float(x), float(y));
}

// Reads one non-blank line into steps; an error text (without the source and
// line) when it cannot.
std::string readLine(std::string_view text, int line, double& lastTime, std::vector<InputScript::Step>& steps)
{
    std::string jsonError;
    const std::optional<Value> record = JsonReader::parse(text, &jsonError);
    if (!record)
        return "not a JSON object (" + jsonError + ")";
    if (!record->isDictionary())
        return "not a JSON object: each line is one {\"t\": SECONDS, ...}";
    const Value::Dictionary& fields = record->asDictionary();

    // Stays null until the loop meets tap, drag or key, which is how a second action on the line
    // and a line without one are both noticed.
    const Value* action = nullptr;
    std::string_view actionName;
    for (const auto& [key, value] : fields) {
        if (key == kTimeKey)
            continue;
        bool known = false;
        for (std::string_view name : kActionKeys)
            known = known || key == name;
        if (!known)
            return "unknown key \"" + key + "\" (a line has \"t\" and one of \"tap\", \"drag\" or \"key\")";
        if (action)
            return "one line gives one of \"tap\", \"drag\" or \"key\", this one gives \"" + std::string(actionName)
                   + "\" and \"" + key + "\"";
        action = &value;
        actionName = key;
    }

    const Value* time = fields.find(kTimeKey);
    if (!time)
        return "\"t\" (the game time in seconds) is missing";
    // The finite check is needed besides the sign check, because an infinite time would pass as 0
    // or more and its step would never come due.
    if (!isNumber(*time) || !std::isfinite(time->asDouble()) || time->asDouble() < 0.0)
        return "\"t\" needs a time in seconds, 0 or more";
    const double seconds = time->asDouble();
    // Equal times are allowed: two lines at 2.5 play in the order they are written, while 2.4
    // after 2.5 is an error.
    if (seconds < lastTime) {
        std::ostringstream message;
        message << "\"t\" " << seconds << " is before the line above (" << lastTime << "); lines go in time order";
        return message.str();
    }
    if (!action)
        return "nothing to play: give one of \"tap\", \"drag\" or \"key\"";
    // Becomes the lower bound for the next line, so it moves on only after this line's time has
    // been accepted.
    lastTime = seconds;

    // Every step of a line gets the same time and line number; takeDue() spreads them out by
    // giving one step a call.
    auto add = [&](Type type, Vec2 point, KeyCode key) {
        InputScript::Step step;
        step.atSeconds = seconds;
        step.type = type;
        step.point = point;
        step.key = key;
        step.line = line;
        steps.push_back(step);
    };
    if (actionName == "tap") {
        const std::optional<Vec2> point = pointOf(*action);
        if (!point)
            return "\"tap\" needs one point [x, y] in design points";
        // Both steps are due at once, but the release is handed out by the call after the one that
        // gives the press.
        add(Type::TouchBegan, *point, KeyCode::None);
        add(Type::TouchEnded, *point, KeyCode::None);
    } else if (actionName == "drag") {
        if (!action->isArray() || action->size() < 2)
            return "\"drag\" needs two or more points [[x, y], [x, y], ...] in design points";
        // All points are checked before the first step is added, so a bad point does not leave
        // half a drag in the list.
        std::vector<Vec2> points;
        for (std::size_t i = 0; i < action->size(); ++i) {
            const std::optional<Vec2> point = pointOf((*action)[i]);
            if (!point)
                return "\"drag\" point " + std::to_string(i + 1) + " is not a point [x, y] in design points";
            points.push_back(*point);
        }
        // Three points make four steps: a press on the first, moves to the second and third, and a
        // release on the third.
        add(Type::TouchBegan, points.front(), KeyCode::None);
        for (std::size_t i = 1; i < points.size(); ++i)
            add(Type::TouchMoved, points[i], KeyCode::None);
        add(Type::TouchEnded, points.back(), KeyCode::None);
    } else {
        // A value that is not a text is never looked up as a name; it gets the same error as an
        // unknown name.
        const std::optional<KeyCode> key = action->isString() ? KeyNames::keyFromName(action->asText()) : std::nullopt;
        if (!key)
            return "\"key\" needs a key name (" + KeyNames::listText() + ")";
        add(Type::KeyPressed, {}, *key);
        add(Type::KeyReleased, {}, *key);
    }
    // An empty text tells parse() that the line was taken.
    return {};
}

} // namespace

InputScript::ParseResult InputScript::parse(std::string_view text, std::string_view sourceName)
{
    ParseResult result;
    // Filled apart from the result and moved in at the end, so a failed parse returns an error and
    // no script, not the steps read so far.
    InputScript script;
    double lastTime = 0.0;
    int line = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view row = text.substr(pos, end - pos);
        // Skips the line break. When the last line has none, this goes one past the end of the
        // text, which also ends the loop.
        pos = end + 1;
        // Blank lines are counted too, so the number in an error matches the one an editor shows.
        ++line;
        if (row.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        std::string error = readLine(row, line, lastTime, script.m_steps);
        if (!error.empty()) {
            // The message is one line on a terminal, whatever a key held.
            for (char& c : error)
                if (static_cast<unsigned char>(c) < 0x20)
                    c = '?';
            result.error = std::string(sourceName) + ":" + std::to_string(line) + ": " + error;
            return result;
        }
    }
    result.script = std::move(script);
    return result;
}

InputScript::ParseResult InputScript::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ParseResult result;
        result.error = path + ": cannot be read";
        return result;
    }
    std::string text;
    char buffer[64 * 1024];
    // The last read usually comes up short and fails, yet still delivers bytes; gcount() keeps
    // that tail from being lost. The size is checked after each block, so an oversized file is
    // given up early instead of being read whole. This limit applies to files only, as parse()
    // does not check it.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, std::size_t(in.gcount()));
        if (text.size() > kMaxBytes) {
            ParseResult result;
            result.error = path + ": larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MB";
            return result;
        }
    }
    // The loop ends the same way at the end of the file and on a read error; bad() tells them
    // apart, so a partly read script is not played.
    if (in.bad()) {
        ParseResult result;
        result.error = path + ": cannot be read";
        return result;
    }
    return parse(text, path);
}

// Gives at most one step a call, even when several are due, and the rest wait for later calls.
std::optional<InputScript::Step> InputScript::takeDue(double gameTime)
{
    // The same slack as screenshot times, so t 0.5 is played in frame 30 at 60 Hz.
    constexpr double kTimeEpsilon = 1e-9;
    // isDone() is asked first because m_next is past the last step once the script is over.
    if (isDone() || m_steps[m_next].atSeconds > gameTime + kTimeEpsilon)
        return std::nullopt;
    return m_steps[m_next++];
}

} // namespace pe
