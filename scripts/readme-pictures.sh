#!/usr/bin/env bash
# Makes the README's pictures (docs/<step>.png, each a step frame the README names) from the
# shipped run: builds what ./run.sh builds (Release, build/release), plays
# host/scripts/shipped_run.txt in the launcher as ./run.sh does, on a fresh copy of the
# sample data folder (so that the run is a first run and no save of an earlier one counts)
# and without the frame-statistics line, then copies each step frame the README shows.
#   scripts/readme-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "${JOBS:-4}" --target kestrv9q kestrhost_egl kestrv9q_host_jar sample_data >/dev/null

work=$(mktemp -d /tmp/kestr-pictures-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r build/release/data "$work/data"
scripts/launch.sh build/release --data "$work/data" --out "$work/frames" --frame-ms 16 --frames 6000 \
  --save-every 0 --script host/scripts/shipped_run.txt >"$work/out.txt" 2>"$work/err.txt" || {
  echo "$0: the shipped run failed:" >&2
  tail -5 "$work/err.txt" >&2
  exit 1
}

# Every docs/<name>.png the README shows, from the step frame of that name.
pictures=$(grep -o 'docs/[A-Za-z0-9_]*\.png' README.md | sort -u)
for picture in $pictures; do
  frame="$work/frames/$(basename "$picture")"
  if [ ! -f "$frame" ]; then
    echo "$0: the shipped run has no step frame for $picture" >&2
    exit 1
  fi
  cp "$frame" "$picture"
  echo "$picture"
done
