#!/usr/bin/env python3
"""Frame cost of the walkthrough, per screen and per event, beside each
screen's still frame.

    bench/frame_times.py [--runs N] [--frame WxH] [--keep DIR] [PELMORA_EXECUTABLE]

Runs `pelmora --demo --headless` N times (default 3) with --frame-times and
--trace, each in a fresh data folder, and reads the files back. A frame's
work is update + draw + present: the main thread's processor time, which a
busy machine does not inflate. For every screen (the "screen" column: a
--scene name or the dialog on top) it prints:

- still: the screen at rest, the lowest median of half a second of
  consecutive frames (after a visit's first second when the visit is long
  enough) over its visits; a closing animation or a page turned later in a
  visit does not count as still;
- opening: the first second of each visit (a scene's transition or a
  dialog's build and opening animation), pooled: p50, p99, the worst frame
  and the first frame, each also as a ratio to that screen's still frame.

And per event: a level change (one second either side of each trace "level"
event that is not the first board of a visit to the game), and a theme
change (the theme select's last second, where the chosen theme is read and
applied, and the first second of the main menu after it), each against the
still frame of the screen that follows. With several runs each figure is the
median of the runs, the range (smallest to largest) beside it.

The default executable is build/pelmora (the Release tree of ./run).
"""
import argparse
import csv
import json
import os
import statistics
import subprocess
import sys
import tempfile

FRAME_SECONDS = 1.0 / 60.0
OPENING_FRAMES = 60  # one second
STILL_FRAMES = 30  # half a second
EVENT_SECONDS = 1.0
BUDGET_MS = 1000.0 / 60.0


def percentile(values, share):
    """The nearest-rank percentile of values (share in 0..1)."""
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    rank = max(1, min(len(ordered), int(round(share * len(ordered) + 0.5))))
    return ordered[rank - 1]


def read_frames(path):
    frames = []
    with open(path, newline="") as source:
        for row in csv.DictReader(source):
            work = float(row["update_ms"]) + float(row["draw_ms"]) + float(row["present_ms"])
            frames.append({"frame": int(row["frame"]), "time": float(row["time"]), "screen": row["screen"],
                           "work": work, "update": float(row["update_ms"]), "draw": float(row["draw_ms"])})
    return frames


def read_levels(path):
    """Game times of the trace's "level" events."""
    times = []
    if not os.path.exists(path):
        return times
    with open(path) as source:
        for line in source:
            line = line.strip()
            if not line:
                continue
            event = json.loads(line)
            if event.get("event") == "level":
                times.append(float(event["t"]))
    return times


def visits_of(frames):
    """Runs of consecutive frames showing the same screen: (screen, frames)."""
    visits = []
    for frame in frames:
        if visits and visits[-1][0] == frame["screen"]:
            visits[-1][1].append(frame)
        else:
            visits.append((frame["screen"], [frame]))
    return visits


def quietest_window(run):
    """The lowest median of STILL_FRAMES consecutive frames of a visit, after
    its opening second when the visit is long enough."""
    work = [f["work"] for f in run]
    start = OPENING_FRAMES if len(work) >= OPENING_FRAMES + STILL_FRAMES else 0
    width = min(STILL_FRAMES, len(work) - start)
    return min(statistics.median(work[i:i + width]) for i in range(start, len(work) - width + 1))


def figures(frames, still):
    work = [f["work"] for f in frames]
    return {"frames": len(work), "p50": percentile(work, 0.5), "p99": percentile(work, 0.99), "worst": max(work),
            "first": work[0], "still": still}


def analyse(frames, level_times):
    """Rows of (label, figures) for one run."""
    visits = [(screen, run) for screen, run in visits_of(frames) if screen != "none"]
    still = {}
    for screen, run in visits:
        quietest = quietest_window(run)
        still[screen] = min(still.get(screen, quietest), quietest)

    rows = []
    openings = {}
    firsts = {}
    for screen, run in visits:
        openings.setdefault(screen, []).extend(run[:OPENING_FRAMES])
        firsts.setdefault(screen, []).append(run[0]["work"])
    for screen in sorted(openings):
        row = figures(openings[screen], still[screen])
        row["first"] = max(firsts[screen])  # the worst first frame of its visits
        rows.append(("opening " + screen, row))

    # Level changes: the boards built inside a visit to the game, not its first.
    game_starts = [run[0]["time"] for screen, run in visits if screen == "game"]
    changes = [t for t in level_times if not any(0.0 <= t - start < EVENT_SECONDS * 2 for start in game_starts)]
    window = [f for f in frames if any(abs(f["time"] - t) <= EVENT_SECONDS for t in changes)]
    if window and "game" in still:
        rows.append(("level change (%d)" % len(changes), figures(window, still["game"])))

    # Theme changes: the theme select handing over to the main menu.
    window = []
    count = 0
    for i in range(len(visits) - 1):
        if visits[i][0] == "themes" and visits[i + 1][0] == "menu":
            count += 1
            window.extend(visits[i][1][-OPENING_FRAMES:])
            window.extend(visits[i + 1][1][:OPENING_FRAMES])
    if window and "menu" in still:
        rows.append(("theme change (%d)" % count, figures(window, still["menu"])))

    work = [f["work"] for f in frames]
    whole = {"frames": len(work), "p50": percentile(work, 0.5), "p99": percentile(work, 0.99), "worst": max(work),
             "first": work[0], "still": float("nan"), "over": sum(1 for w in work if w > BUDGET_MS)}
    return rows, still, whole


def run_demo(exe, frame, folder):
    data = os.path.join(folder, "data")
    frames = os.path.join(folder, "frames.csv")
    trace = os.path.join(folder, "trace.jsonl")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run([exe, "--demo", "--headless", "--frame", frame, "--data-dir", data, "--out",
                    os.path.join(folder, "screens"), "--frame-times", frames, "--trace", trace],
                   check=True, env=env, stdout=subprocess.DEVNULL)
    return read_frames(frames), read_levels(trace)


def spread(values, digits=2):
    values = [v for v in values if v == v]
    if not values:
        return "-"
    middle = statistics.median(values)
    text = "%.*f" % (digits, middle)
    if len(values) > 1:
        text += " (%.*f-%.*f)" % (digits, min(values), digits, max(values))
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exe", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build", "pelmora"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--frame", default="640x960")
    parser.add_argument("--keep", help="keep each run's files in this folder")
    args = parser.parse_args()
    if not os.access(args.exe, os.X_OK):
        sys.exit("frame_times: no executable at %s (build first: ./run, or pass its path)" % args.exe)

    runs = []
    with tempfile.TemporaryDirectory() as scratch:
        for i in range(args.runs):
            folder = os.path.join(args.keep or scratch, "run-%d" % (i + 1))
            os.makedirs(folder, exist_ok=True)
            runs.append(analyse(*run_demo(args.exe, args.frame, folder)))

    print("frame_times: %d runs of %s --demo at %s; work = update + draw + present, the main thread's "
          "processor time in ms; median of the runs (range)" % (args.runs, args.exe, args.frame))
    labels = []
    for rows, _, _ in runs:
        for label, _ in rows:
            if label not in labels:
                labels.append(label)
    header = "%-26s %6s %18s %18s %18s %18s %18s | %16s %16s %16s %16s" % (
        "screen or event", "frames", "still", "p50", "p99", "worst", "first", "p50/still", "p99/still",
        "worst/still", "first/still")
    print(header)
    for label in labels:
        found = [dict(rows)[label] for rows, _, _ in runs if label in dict(rows)]
        cell = lambda key: spread([r[key] for r in found])
        ratio = lambda key: spread([r[key] / r["still"] for r in found if r["still"] > 0])
        print("%-26s %6d %18s %18s %18s %18s %18s | %16s %16s %16s %16s" % (
            label, statistics.median(r["frames"] for r in found), cell("still"), cell("p50"), cell("p99"),
            cell("worst"), cell("first"), ratio("p50"), ratio("p99"), ratio("worst"), ratio("first")))
    wholes = [whole for _, _, whole in runs]
    print("whole walk: %d frames, p50 %s ms, p99 %s ms, worst %s ms, frames over %.1f ms: %s" % (
        statistics.median(w["frames"] for w in wholes), spread([w["p50"] for w in wholes]),
        spread([w["p99"] for w in wholes]), spread([w["worst"] for w in wholes]), BUDGET_MS,
        spread([w["over"] for w in wholes], 0)))


if __name__ == "__main__":
    main()
