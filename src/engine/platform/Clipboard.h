#pragma once

#include <string>

namespace pe {

// The system clipboard. Every text put there is also kept here, so that a
// headless run (or a test) can read what the player would paste.
class Clipboard {
public:
    // Puts text on the system clipboard; false (with a log line) when the
    // platform refused it, for instance without a video device. The text is
    // kept either way.
    static bool setText(const std::string& text);
    // The last text given to setText in this run; empty before.
    static const std::string& lastText();
    // What a paste would give: the system clipboard's text when the platform
    // has one, else the last text given to setText (a headless run, a test).
    static std::string text();
};

} // namespace pe
