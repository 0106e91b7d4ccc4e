#pragma once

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
};

} // namespace pe
