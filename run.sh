#!/usr/bin/env bash
# Sets the machine up, builds, and runs the game headless in the JVM launcher on the
# shipped sample data folder. Frames are written as PNG into out/frames/ and one summary
# line (frames, mean and worst frame time, the game states entered) is printed. Without a
# --script of its own the launcher plays host/scripts/shipped_run.txt: boot, the title, the
# main menu over the garage, the career's first event on the sample track driven to its
# end, the result pages and back to the career menu, one line and one named frame
# (out/frames/menu_main.png, ...) for each step. Extra arguments go to the launcher.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
# Only what the run needs: the library, the launcher's EGL library and jar, the sample data.
cmake --build build/release -j "$(nproc)" --target kestrv9q kestrhost_egl kestrv9q_host_jar sample_data
# Frames are paced like a 60 Hz display, so the game clock advances as on a device.
mkdir -p out
script=(--script host/scripts/shipped_run.txt)
for a in "$@"; do
  if [ "$a" = "--script" ]; then script=(); fi
done
exec scripts/launch.sh build/release --data build/release/data --out out/frames --frame-ms 16 --audio out/audio.wav \
  --frames 5000 --show-fps "${script[@]}" "$@"
