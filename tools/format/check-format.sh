#!/bin/sh
# Names every C++ file of the tree that .clang-format would change and exits
# 1 when there is one; 0 when the tree follows it. Usage:
#   tools/format/check-format.sh [REPOSITORY] [CLANG_FORMAT]
# Mend a file it names with `clang-format -i FILE`.
set -eu
root=${1:-.}
format=${2:-clang-format}
cd "$root"
if ! command -v "$format" >/dev/null 2>&1; then
  echo "check-format: $format not found (./run installs it)" >&2
  exit 2
fi
# The files git tracks when REPOSITORY is the top of a checkout; otherwise
# those of its source folders.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  files=$(git ls-files -- '*.h' '*.cpp')
else
  folders=$(for folder in src tests tools bench fuzz; do if [ -d "$folder" ]; then echo "$folder"; fi; done)
  files=$(find $folders -name '*.h' -o -name '*.cpp')
fi
# One run over all of them; --Werror makes each change a diagnostic
# "FILE:LINE:COLUMN: error: code should be clang-formatted".
report=$(printf '%s\n' $files | xargs "$format" --dry-run --Werror 2>&1 >/dev/null || true)
drifted=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$drifted" ]; then
  for file in $drifted; do
    echo "check-format: $file does not follow .clang-format (clang-format -i $file)"
  done
  echo "check-format: $(printf '%s\n' $drifted | wc -l) file(s) drifted"
  exit 1
fi
if printf '%s\n' "$report" | grep -q .; then
  # Anything else clang-format said (an unreadable file, a bad style file).
  printf '%s\n' "$report" >&2
  exit 2
fi
echo "check-format: every file follows .clang-format"
