#pragma once

namespace pe {

// The program's side of the application's life, called by pe::Application.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // Before any view exists: the place to ask for rendering-context
    // attributes (Application::setContextAttributes).
    virtual void initContextAttributes() {}
    // The engine is up; build the first scene. False ends the program with status 1.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised or lost focus (called once per change).
    virtual void applicationDidEnterBackground() = 0;
    // The window came back (called once per change).
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace pe
