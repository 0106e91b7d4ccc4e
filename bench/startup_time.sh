#!/usr/bin/env bash
# Start-up and shutdown times, headless, as the program reports them with
# --timing: "first menu frame at X ms" (from the program's start to the first
# presented frame that shows the main menu, and the main thread's processor
# time by then, which a busy machine does not inflate) and "shutdown took Y
# ms" (from the
# end of the frame loop to the end of main), beside the wall time of the
# whole process measured from outside.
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

if [ ! -x "$exe" ]; then
  echo "startup_time: no executable at $exe (build first: ./run, or pass its path)" >&2
  exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

menu=() cpu=() shutdown=() wall=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  "$exe" --headless --timing --data-dir "$scratch/data-$i" --quit-after 0.3 2>"$scratch/stderr-$i"
  end=$(date +%s%N)
  wall+=("$(( (end - start) / 1000 ))")
  menu+=("$(sed -n 's/^pelmora: first menu frame at \([0-9.]*\) ms .*/\1/p' "$scratch/stderr-$i")")
  cpu+=("$(sed -n 's/^pelmora: first menu frame at .* (\([0-9.]*\) ms of processor time)$/\1/p' "$scratch/stderr-$i")")
  shutdown+=("$(sed -n 's/^pelmora: shutdown took \([0-9.]*\) ms$/\1/p' "$scratch/stderr-$i")")
done

# median, best and worst of the arguments
summary() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {printf "median %.1f ms, best %.1f ms, worst %.1f ms", v[int((NR+1)/2)], v[1], v[NR]}'; }
wall_ms=()
for w in "${wall[@]}"; do wall_ms+=("$(awk -v us="$w" 'BEGIN {printf "%.3f", us / 1000}')"); done

echo "startup_time: $runs runs of $exe (headless, first install)"
echo "  first menu frame (reported): $(summary "${menu[@]}")"
echo "    of it on the processor:    $(summary "${cpu[@]}")"
echo "  shutdown (reported):         $(summary "${shutdown[@]}")"
echo "  whole process (wall):        $(summary "${wall_ms[@]}")"
