#!/usr/bin/env bash
# The long run: host/scripts/long_run.txt (the main menu and the race in turn, six times,
# some 5,200 frames) in the launcher with a 16 ms fixed step, on a fresh copy of the build's
# sample data folder. Prints the resident size of the process back in the main menu after
# the first race and at the end of the run, and how far apart they are (goal: within 5%).
#   scripts/long_run.sh <build-dir> [more launcher options]
# Exits with the launcher's status when the run fails, else 0 (the figures are the result).
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 <build-dir> [launcher options]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
shift
work=$(mktemp -d /tmp/kestr-long-run-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$build/data" "$work/data"
status=0
(cd "$work" && "$here/scripts/launch.sh" "$build" --data data --out frames --frame-ms 16 --frames 6000 \
  --save-every 0 --script "$here/host/scripts/long_run.txt" "$@" >out.txt 2>err.txt) || status=$?
if [ "$status" -ne 0 ]; then
  tail -5 "$work/err.txt" >&2
  exit "$status"
fi
tail -1 "$work/out.txt"
# "host: step menu_back_1: resident 280396 kB, render thread allocated 91234567 bytes"
grep -E '^host: step menu_back_[0-9]+: resident' "$work/err.txt" |
  awk '{ n = $5; name = $3; sub(":", "", name); if (first == "") first = n; last = n; print name, n " kB" }
       END { if (first == "" || first <= 0) { print "no resident figures"; exit 1 }
             printf "resident after the first race %d kB, at the end %d kB: %+.1f%% (goal: within 5%%)\n",
                    first, last, 100.0 * (last - first) / first }'
