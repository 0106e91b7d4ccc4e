#!/usr/bin/env python3
"""Plays every level with its stored hints, chained from level 1, once per
seed, and checks the trace: each level solved once, with three stars, after
exactly as many counted moves as it has hint steps, and the run's status 0.

    tools/autoplay/check-hint-run.py build/pelmora build/assets/level/levels.movegame.db [SEED...]

Seeds default to 7 11 23; the runs go side by side. Prints one line per seed
and exits 1 when any check fails."""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile


def stored_moves(database):
    with sqlite3.connect(database) as db:
        rows = db.execute("SELECT Id, Hints FROM levels ORDER BY Id").fetchall()
    return {level: len([step for step in hints.split(";") if step]) for level, hints in rows}


def check(trace_path, moves, status):
    faults = []
    if status != 0:
        faults.append(f"exit status {status}")
    solved = {}
    with open(trace_path) as trace:
        for line in trace:
            event = json.loads(line)
            if event["event"] != "solved":
                continue
            level = event["level"]
            if level in solved:
                faults.append(f"level {level} solved twice")
            solved[level] = event
            if event.get("stars") != 3:
                faults.append(f"level {level}: {event.get('stars')} stars")
            if event["moves"] != moves.get(level):
                faults.append(f"level {level}: {event['moves']} moves, {moves.get(level)} stored")
    for level in moves:
        if level not in solved:
            faults.append(f"level {level} not solved")
    return solved, faults


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, database = sys.argv[1], sys.argv[2]
    seeds = sys.argv[3:] or ["7", "11", "23"]
    moves = stored_moves(database)
    work = tempfile.mkdtemp(prefix="pelmora-hints-")
    runs = []
    for seed in seeds:
        trace = os.path.join(work, f"trace-{seed}.jsonl")
        command = [program, "--headless", "--frame", "320x480", "--data-dir", os.path.join(work, f"data-{seed}"),
                   "--seed", seed, "--level", "1", "--autoplay", "hints", "--trace", trace,
                   "--quit-after", str(60 * len(moves))]
        runs.append((seed, trace, subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                                   text=True)))
    failed = False
    for seed, trace, process in runs:
        _, err = process.communicate()
        solved, faults = check(trace, moves, process.returncode)
        print(f"seed {seed}: {len(solved)} of {len(moves)} levels solved"
              + ("" if not faults else "; " + "; ".join(faults[:10])))
        if err.strip() and process.returncode != 0:
            print(err.strip(), file=sys.stderr)
        failed = failed or bool(faults)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
