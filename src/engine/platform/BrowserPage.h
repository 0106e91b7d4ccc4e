#pragma once

#include <string>
#include <vector>

namespace pe {

class PlatformEventRouter;

// What a web page adds to the platform loop, and what it takes away. A page
// cannot close itself, and it is hidden and shown rather than minimised: while
// it is hidden the browser runs no animation frames, so what going to the
// background does (stopping the frame loop, storing what is pending) has to
// happen in the page's own visibility event, not in a later frame. The
// browser's back button reaches the game as its back key (index.html keeps
// one history entry in hand for it). Outside a browser attach() does nothing.
class BrowserPage {
public:
    // True where the program may end itself (offer an exit); false in a page.
    static bool canEndItself();
    // Routes the page's hide and show through the router for the rest of the
    // run; call once the router exists.
    static void attach(PlatformEventRouter& router);
    static void detach();

    // A page fetches some files only when the game first wants them (a
    // theme's sprite sheets, as one set each): where such a set stands.
    enum class Files {
        Here,       // readable now; always so outside a browser
        Fetching,   // asked for, not here yet: ask again in a later frame
        Unavailable // the page could not fetch it (no network, no kept copy)
    };
    // Asks the page for the named set (for example "theme_contrast"); a name
    // the page fetches no set of is Here.
    static Files fetchFiles(const std::string& name);
    // The sets the game reads from its start on (the current theme's
    // sheets): the page fetches them with the program at the next start.
    // Nothing outside a browser.
    static void keepForStart(const std::vector<std::string>& names);
};

} // namespace pe
