#!/usr/bin/env python3
"""Reads the same generated 1 MB theme-like property list with PlistBench and
with Python's plistlib, in one run, and prints both speeds and their ratio.

    bench/plist_side_by_side.py [PATH_TO_PlistBench]

The default bench binary is build/bench/PlistBench (the Release tree of ./run).
Both sides include reading the file from disk. Each figure is the best of
several repetitions, the figure least disturbed by other work on the machine.
"""
import json
import os
import plistlib
import subprocess
import sys
import tempfile
import time

REPETITIONS = 7
TARGET_RATIO = 20.0


def plistlib_seconds(path, repetitions):
    """Best seconds per read of path with plistlib."""
    samples = []
    for _ in range(repetitions):
        loops = 0
        start = time.perf_counter()
        while True:
            with open(path, "rb") as source:
                plistlib.load(source)
            loops += 1
            elapsed = time.perf_counter() - start
            if elapsed >= 0.5:
                break
        samples.append(elapsed / loops)
    return min(samples)


def bench_seconds(bench, path, repetitions):
    """Best seconds per read of path with PlistBench's file benchmark."""
    output = subprocess.run(
        [bench, f"--plist={path}", "--benchmark_filter=BM_ReadPlistFile$",
         f"--benchmark_repetitions={repetitions}", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    runs = [run for run in json.loads(output)["benchmarks"] if run.get("run_type") == "iteration"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return min(run["real_time"] * scale[run["time_unit"]] for run in runs)


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    bench = argv[1] if len(argv) > 1 else os.path.join(root, "build", "bench", "PlistBench")
    if not os.access(bench, os.X_OK):
        print(f"no bench binary at {bench}; build it first (./run builds build/)", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="pelmora-plist-") as folder:
        path = os.path.join(folder, "theme.plist")
        subprocess.run([bench, f"--write-plist={path}"], check=True)
        megabytes = os.path.getsize(path) / (1024 * 1024)
        ours = bench_seconds(bench, path, REPETITIONS)
        theirs = plistlib_seconds(path, REPETITIONS)
    ratio = theirs / ours
    print(f"file: {megabytes:.2f} MB theme-like property list")
    print(f"PlistReader: {ours * 1e3:8.2f} ms per read, {megabytes / ours:8.1f} MB/s")
    print(f"plistlib:    {theirs * 1e3:8.2f} ms per read, {megabytes / theirs:8.1f} MB/s")
    print(f"ratio: {ratio:.1f}x plistlib (target {TARGET_RATIO:.0f}x) {'met' if ratio >= TARGET_RATIO else 'NOT met'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
