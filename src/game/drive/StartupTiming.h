#pragma once

// The --timing report: when the first frame showing the main menu was
// presented, in milliseconds since the program started, with the processor
// time the main thread had used by then ("first menu frame at X ms (P ms of
// processor time)", on stderr) with the memory resident then ("R MiB
// resident at the first menu frame", where /proc tells), and how long
// shutting down took ("shutdown took Y ms"). The start is taken while the program's static objects are made,
// before main runs; only the loading of the program itself comes before it.
class StartupTiming {
public:
    // Watches the presented frames of the running application.
    StartupTiming();
    ~StartupTiming();
    StartupTiming(const StartupTiming&) = delete;
    StartupTiming& operator=(const StartupTiming&) = delete;

    // Milliseconds since the program started.
    static double millisecondsSinceStart();
    // Prints the shutdown time, from shutdownBegan (a millisecondsSinceStart
    // value) to now.
    static void reportShutdown(double shutdownBegan);

    // The name of the scene whose first frame is reported.
    static constexpr const char* kMenuSceneName = "MainMenu";

private:
    void framePresented();

    bool m_reported = false;
};
