#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/PlatformEvent.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

// Taps, drags and keys given ahead of time, one JSON object a line:
//
//     {"t": 2.5, "tap": [160, 240]}
//     {"t": 3.0, "drag": [[100, 200], [140, 200], [180, 200]]}
//     {"t": 4.0, "key": "back"}
//
// "t" is game time in seconds (0 or more, never before the line above),
// points are design points (origin bottom-left, y up), key names are those of
// KeyNames. Each line becomes the platform events a finger or a key would
// make: a tap a press and a release on the point, a drag a press on its first
// point, a move to each further point and a release on the last, a key a
// press and a release. They are played one a frame, none before its line's
// time, so a gesture spans a frame per event and a line due while the one
// before is still being played waits for it. Blank lines are skipped.
class InputScript {
public:
    // One platform event to play.
    struct Step {
        // Not played before this game time, in seconds.
        double atSeconds = 0.0;
        // TouchBegan, TouchMoved, TouchEnded, KeyPressed or KeyReleased.
        PlatformEvent::Type type = PlatformEvent::Type::TouchBegan;
        // Touches: where, in design points.
        Vec2 point;
        KeyCode key = KeyCode::None;
        // The line of the script it came from (from 1).
        int line = 0;
    };

    struct ParseResult;

    // A script larger than this is refused: scripts are written by hand or by
    // tools reporting a session, never megabytes.
    static constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;

    // sourceName starts every error message ("moves.jsonl:3: ...").
    static ParseResult parse(std::string_view text, std::string_view sourceName);
    // Reads the file at path (as given, relative to the working folder).
    static ParseResult load(const std::string& path);

    const std::vector<Step>& steps() const { return m_steps; }
    // The next step when its time has come by gameTime (seconds), which is
    // then counted as played; nothing while the next one's time is ahead or
    // the script is done. Called once a frame, this plays one event a frame.
    std::optional<Step> takeDue(double gameTime);
    bool isDone() const { return m_next >= m_steps.size(); }

private:
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
};

struct InputScript::ParseResult {
    std::optional<InputScript> script;
    // Empty when the script was read; otherwise one line naming the source,
    // the line and the fault.
    std::string error;

    bool ok() const { return script.has_value(); }
};

} // namespace pe
