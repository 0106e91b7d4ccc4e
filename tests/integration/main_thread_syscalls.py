#!/usr/bin/env python3
"""While a level is played, the main thread never waits for the disk.

Plays levels headless (hints autoplay: each solved level stores its stars,
each new board the last played level) under strace, following every thread,
and reads which thread made each flush-to-disk call. The main thread's id is
the process id. Passes when the main thread made none and another thread
(the save writer) made some: so the trace did see the saves.

    main_thread_syscalls.py PELMORA_PROGRAM WORK_FOLDER

Exit status 77 (skipped) when strace is missing or cannot trace here.
"""
import os
import re
import shutil
import subprocess
import sys

FLUSH_CALLS = ("fsync", "fdatasync", "sync_file_range", "syncfs", "sync")
SKIPPED = 77


def main():
    program, work = sys.argv[1], sys.argv[2]
    strace = shutil.which("strace")
    if not strace:
        print("skipped: strace is not installed (Debian package strace)")
        return SKIPPED
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    trace = os.path.join(work, "syscalls.txt")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    play = [program, "--headless", "--seed", "1", "--data-dir", data, "--level", "1",
            "--autoplay", "hints", "--quit-after", "25"]
    # A first start installs (its saves are start-up, not play), then the run that is traced.
    first = subprocess.run(play[:-1] + ["2"], env=env, capture_output=True, text=True, timeout=300)
    if first.returncode != 0:
        print("the first start failed (%d): %s" % (first.returncode, first.stderr))
        return 1
    # LeakSanitizer cannot run under a tracer; the other sanitizers can.
    traced_env = dict(env, ASAN_OPTIONS=(env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":"))
    traced = subprocess.run([strace, "-f", "-qq", "-e", "signal=none", "-e",
                             "trace=execve," + ",".join(FLUSH_CALLS), "-o", trace] + play,
                            env=traced_env, capture_output=True, text=True, timeout=600)
    if traced.returncode != 0 or not os.path.exists(trace):
        if traced.stderr.startswith("strace:"):
            print("skipped: strace cannot trace here: " + traced.stderr.strip())
            return SKIPPED
        print("the traced run failed (%d): %s" % (traced.returncode, traced.stderr))
        return 1
    main_thread = None
    flushes = {}
    line_pattern = re.compile(r"^(\d+)\s+(\w+)\(")
    with open(trace) as lines:
        for line in lines:
            match = line_pattern.match(line)
            if not match:
                continue
            thread, call = int(match.group(1)), match.group(2)
            if call == "execve" and main_thread is None:
                main_thread = thread
            elif call in FLUSH_CALLS:
                flushes.setdefault(thread, []).append(line.strip())
    if main_thread is None:
        print("no execve in the trace: cannot tell the main thread")
        return 1
    on_main = flushes.get(main_thread, [])
    elsewhere = sum(len(calls) for thread, calls in flushes.items() if thread != main_thread)
    stars = open(os.path.join(data, "settings.plist")).read().count("LEVEL_STARS_")
    print("main thread %d: %d flushes to disk; other threads: %d; levels with stars: %d"
          % (main_thread, len(on_main), elsewhere, stars))
    for call in on_main[:10]:
        print("  on the main thread: " + call)
    if on_main:
        return 1
    if elsewhere == 0 or stars == 0:
        print("the run saved nothing that the trace saw: the check proves nothing")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
