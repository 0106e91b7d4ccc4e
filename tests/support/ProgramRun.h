#pragma once

// Runs the real pelmora program as a separate process, its output and error
// streams captured in files of a folder, for tests of the whole program.
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pe::test {

struct ProgramRun {
    int status = -1; // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// A program started in the background (startProgram); finishProgram waits
// for it and collects what it printed.
struct StartedProgram {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
};

// `program` with `args`, started in the folder `dir`; the environment
// variables named in `unset` are left out of its environment. Returns at once.
inline StartedProgram startProgram(const std::string& program, const std::vector<std::string>& args,
                                   const TempDirectory& dir, const std::vector<std::string>& unset = {},
                                   const std::string& streamsName = "")
{
    std::vector<std::string> argvText = {program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    StartedProgram started;
    started.outPath = dir.file("stdout" + streamsName + ".txt");
    started.errPath = dir.file("stderr" + streamsName + ".txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, started.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, started.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        const bool dropped = std::any_of(unset.begin(), unset.end(),
                                         [&](const std::string& name) { return entry.rfind(name + "=", 0) == 0; });
        if (!dropped)
            environment.push_back(*variable);
    }
    environment.push_back(nullptr);
    const int spawned = posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        started.pid = -1;
    }
    return started;
}

// Waits for a started program. A program still running after
// timeoutSeconds is killed (SIGKILL), which the status -1 then shows.
inline ProgramRun finishProgram(const StartedProgram& started, double timeoutSeconds = 0.0)
{
    ProgramRun run;
    if (started.pid < 0)
        return run;
    int status = 0;
    if (timeoutSeconds > 0.0) {
        constexpr int kPollMilliseconds = 50;
        int waited = 0;
        while (waitpid(started.pid, &status, WNOHANG) == 0) {
            if (waited >= timeoutSeconds * 1000.0) {
                ::kill(started.pid, SIGKILL);
                waitpid(started.pid, &status, 0);
                break;
            }
            ::usleep(kPollMilliseconds * 1000);
            waited += kPollMilliseconds;
        }
    } else {
        waitpid(started.pid, &status, 0);
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = TempDirectory::read(started.outPath);
    run.err = TempDirectory::read(started.errPath);
    return run;
}

// `program` with `args`, started in the folder `dir` and waited for; the
// environment variables named in `unset` are left out of its environment.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, const TempDirectory& dir,
                             const std::vector<std::string>& unset = {})
{
    return finishProgram(startProgram(program, args, dir, unset));
}

} // namespace pe::test
