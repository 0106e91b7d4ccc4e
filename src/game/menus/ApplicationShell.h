#pragma once

#include <string>

namespace pe {
class Scene;
}

// What the menus and the game's drivers ask of the application around them:
// whether start-up is done, the version text the main menu shows, the play
// scene and the level editor (both sit above the menus, which start them) and the way out when
// the player confirms leaving. The
// application manager implements it and installs itself for as long as it
// exists, so that nothing below the application shell includes it.
class ApplicationShell {
public:
    // The installed shell; null before the application manager is made and
    // after it has exited.
    static ApplicationShell* current();

    // True once start-up has made the services the screens read.
    virtual bool isInitailzed() const = 0;
    virtual std::string getVersionInfoText() const = 0;
    // A new scene playing the game controller's current level; null when it
    // cannot be made.
    virtual pe::Scene* createPlayScene() = 0;
    // A new scene of the level editor; null when it cannot be made.
    virtual pe::Scene* createEditorScene() = 0;
    // Releases the services and the shell and ends the main loop.
    virtual void exit() = 0;

protected:
    ApplicationShell() = default;
    ~ApplicationShell() = default;

    // At most one shell is installed; null uninstalls it.
    static void install(ApplicationShell* shell);
};
