#include "game/drive/StartupTiming.h"

#include "engine/nodes/TransitionScene.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <unistd.h>

namespace {

const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// The menu counts as shown from the first frame it is drawn in, which is
// the first frame of the cross-fade that brings it in.
bool menuIsDrawn(pe::Scene* scene)
{
    if (auto* transition = dynamic_cast<pe::TransitionScene*>(scene))
        scene = transition->getInScene();
    return scene && scene->getName() == StartupTiming::kMenuSceneName;
}

// Processor time of the calling thread, in milliseconds: what the start-up
// cost, whatever else the machine was busy with meanwhile.
double threadProcessorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Resident memory of the process in MiB, from /proc; nothing where there is none.
std::optional<double> residentMebibytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return std::nullopt;
    unsigned long long size = 0;
    unsigned long long resident = 0;
    const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
    std::fclose(statm);
    const long page = sysconf(_SC_PAGESIZE);
    if (read != 2 || page <= 0)
        return std::nullopt;
    return static_cast<double>(resident) * static_cast<double>(page) / (1024.0 * 1024.0);
}

} // namespace

StartupTiming::StartupTiming()
{
    if (pe::Application* application = pe::Application::getInstance())
        application->setFramePresentedCallback([this] { framePresented(); });
}

StartupTiming::~StartupTiming()
{
    if (pe::Application* application = pe::Application::getInstance())
        application->setFramePresentedCallback(nullptr);
}

double StartupTiming::millisecondsSinceStart()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProgramStart).count();
}

void StartupTiming::reportShutdown(double shutdownBegan)
{
    std::fprintf(stderr, "pelmora: shutdown took %.1f ms\n", millisecondsSinceStart() - shutdownBegan);
}

void StartupTiming::framePresented()
{
    if (m_reported || !menuIsDrawn(pe::Director::getInstance()->getRunningScene()))
        return;
    m_reported = true;
    std::fprintf(stderr, "pelmora: first menu frame at %.1f ms (%.1f ms of processor time)\n", millisecondsSinceStart(),
                 threadProcessorMilliseconds());
    if (const std::optional<double> resident = residentMebibytes())
        std::fprintf(stderr, "pelmora: %.1f MiB resident at the first menu frame\n", *resident);
}
