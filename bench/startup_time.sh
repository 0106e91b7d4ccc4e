#!/usr/bin/env bash
# Start-up and shutdown times, headless, as the program reports them with
# --timing: "first menu frame at X ms" (from the program's start to the first
# presented frame that shows the main menu, and the main thread's processor
# time by then, which a busy machine does not inflate) and "shutdown took Y
# ms" (from the
# end of the frame loop to the end of main), beside the wall time of the
# whole process measured from outside, and the memory resident at the first
# menu frame. Beside each figure, the same of StartupBaseline (bench/: SDL's
# software renderer, one font, one text, one frame presented, nothing else)
# run in turn with the game, and the ratio of the medians.
#
#   bench/startup_time.sh [PELMORA_EXECUTABLE] [RUNS]
#
# Each run gets a fresh data directory, so every run is a first install (the
# slower path). The run ends at 0.3 s of game time, a few frames after the
# menu's first one.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
exe="${1:-$here/../build/pelmora}"
runs="${2:-20}"

baseline="$(dirname "$exe")/bench/StartupBaseline"
if [ ! -x "$exe" ] || [ ! -x "$baseline" ]; then
  echo "startup_time: no executable at $exe or no $baseline (build first: ./run, or pass its path)" >&2
  exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

menu=() cpu=() resident=() shutdown=() wall=()
base_menu=() base_cpu=() base_resident=() base_shutdown=() base_wall=()
milliseconds_since() { awk -v a="$1" -v b="$(date +%s%N)" 'BEGIN {printf "%.3f", (b - a) / 1e6}'; }
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  "$exe" --headless --timing --data-dir "$scratch/data-$i" --quit-after 0.3 2>"$scratch/stderr-$i"
  wall+=("$(milliseconds_since "$start")")
  menu+=("$(sed -n 's/^pelmora: first menu frame at \([0-9.]*\) ms .*/\1/p' "$scratch/stderr-$i")")
  cpu+=("$(sed -n 's/^pelmora: first menu frame at .* (\([0-9.]*\) ms of processor time)$/\1/p' "$scratch/stderr-$i")")
  resident+=("$(sed -n 's/^pelmora: \([0-9.]*\) MiB resident at the first menu frame$/\1/p' "$scratch/stderr-$i")")
  shutdown+=("$(sed -n 's/^pelmora: shutdown took \([0-9.]*\) ms$/\1/p' "$scratch/stderr-$i")")

  start=$(date +%s%N)
  "$baseline" 2>"$scratch/base-$i"
  base_wall+=("$(milliseconds_since "$start")")
  base_menu+=("$(sed -n 's/^first frame at \([0-9.]*\) ms .*/\1/p' "$scratch/base-$i")")
  base_cpu+=("$(sed -n 's/^first frame at .* (\([0-9.]*\) ms of processor time)$/\1/p' "$scratch/base-$i")")
  base_resident+=("$(sed -n 's/^\([0-9.]*\) MiB resident at the first frame$/\1/p' "$scratch/base-$i")")
  base_shutdown+=("$(sed -n 's/^shutdown took \([0-9.]*\) ms$/\1/p' "$scratch/base-$i")")
done

# median, best and worst of the arguments
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
summary() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {printf "median %7.1f, best %7.1f, worst %7.1f", v[int((NR+1)/2)], v[1], v[NR]}'; }
# one row: label, then the game's figures, a "|", the baseline's
row() {
  local label="$1"; shift
  local game=() base=()
  while [ "$1" != "|" ]; do game+=("$1"); shift; done
  shift
  base=("$@")
  printf '  %-30s %s   baseline %s   ratio %.2f\n' "$label" "$(summary "${game[@]}")" "$(summary "${base[@]}")" \
    "$(awk -v a="$(median "${game[@]}")" -v b="$(median "${base[@]}")" 'BEGIN {print (b > 0 ? a / b : 0)}')"
}

echo "startup_time: $runs runs of $exe (headless, first install) in turn with $baseline"
row "first menu frame (ms)" "${menu[@]}" "|" "${base_menu[@]}"
row "  of it on the processor (ms)" "${cpu[@]}" "|" "${base_cpu[@]}"
row "resident then (MiB)" "${resident[@]}" "|" "${base_resident[@]}"
row "shutdown (ms)" "${shutdown[@]}" "|" "${base_shutdown[@]}"
row "whole process, wall (ms)" "${wall[@]}" "|" "${base_wall[@]}"
