#!/usr/bin/env bash
# Start-up time: from process start to the first frame that shows the main
# menu, headless, in milliseconds.
#
#   bench/startup_time.sh [PELMORA_EXECUTABLE] [RUNS]
#
# The splash hands over at its first readiness check (0.2 s of game time, the
# 12th frame at 1/60 s); the cross-fade to the main menu starts on the next
# frame, the first one that draws the menu. A headless run steps its clock one
# frame interval per frame without waiting, so the run below ends right after
# that frame: its wall time is start-up plus one short shutdown. Each run gets
# a fresh data directory, so every run is a first install (the slower path).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
exe="${1:-$here/../build/pelmora}"
runs="${2:-20}"
first_menu_frame_at=0.2166  # seconds of game time: after frame 13 (13/60 s), before frame 14

if [ ! -x "$exe" ]; then
  echo "startup_time: no executable at $exe (build first: ./run, or pass its path)" >&2
  exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

times=()
for ((i = 0; i < runs; i++)); do
  data="$scratch/data-$i"
  start=$(date +%s%N)
  "$exe" --headless --data-dir "$data" --quit-after "$first_menu_frame_at" 2>"$scratch/stderr-$i"
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))   # microseconds
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
count=${#sorted[@]}
median=${sorted[$((count / 2))]}
best=${sorted[0]}
worst=${sorted[$((count - 1))]}
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
echo "startup_time: $count runs of $exe"
echo "  process start -> first main-menu frame (headless, first install): median $(ms "$median") ms, best $(ms "$best") ms, worst $(ms "$worst") ms"
