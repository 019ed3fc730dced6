#!/usr/bin/env bash
# The second half of ./test.sh: the threading tests under ThreadSanitizer, then every
# fuzz target briefly on the seed corpus its seed writer makes.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)
shopt -s nullglob
has_files() { [ $# -gt 0 ]; }

# ThreadSanitizer: the threading tests (their own GoogleTest programs: the engine's, the
# application shell's and the multiplayer library's) and the audio engine's, whose engine runs on a thread of its own.
if has_files tests/engine/thread/*.cpp tests/engine/task/*.cpp; then
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTR_TSAN=ON -DKESTR_BENCH=OFF >/dev/null
  targets=(strova_thread_tests)
  labels=threads
  if has_files tests/platform/thread/*.cpp; then targets+=(platform_thread_tests); fi
  if has_files tests/net/thread/*.cpp; then targets+=(net_thread_tests); fi
  if has_files tests/Externals/Wum/*.cpp; then targets+=(wum_tests); labels="threads|audio"; fi
  cmake --build build/tsan -j "$JOBS" --target "${targets[@]}"
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir build/tsan -L "$labels" --output-on-failure -j "$JOBS" --timeout 600
fi

# libFuzzer: fuzz/fuzz_<name>.cpp, seeds written by fuzz/seeds_<name>.cpp when present.
# The run is a smoke test with a fixed seed, so a result can be had again; FUZZ_SEED=0
# lets libFuzzer pick one, FUZZ_SECONDS sets the time per target. A single allocation above
# 512 MB fails a target: no input of these sizes may make the code claim that much. The
# targets that read whole movies and run scripts hold each input to a tighter bound: no
# single block above 64 MB, and their own count of the bytes an input holds at its peak
# (fuzz/FuzzMemoryBound.h).
if has_files fuzz/fuzz_*.cpp; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTR_FUZZ=ON -DKESTR_BENCH=OFF >/dev/null
  cmake --build build/fuzz -j "$JOBS" --target fuzz_all
  for src in fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    short=${name#fuzz_}
    # Absolute: a target whose code changes the working folder still finds its corpus.
    corpus=$PWD/build/fuzz/corpus/$short
    mkdir -p "$corpus"
    if [ -x build/fuzz/fuzz/seeds_$short ]; then build/fuzz/fuzz/seeds_$short "$corpus"; fi
    echo "fuzzing $short"
    log=build/fuzz/$name.log
    memory=(-malloc_limit_mb=512)
    case $short in swf_movie|as2_actions) memory=(-malloc_limit_mb=64) ;; esac
    if ! ASAN_OPTIONS=detect_leaks=1 build/fuzz/fuzz/$name -max_total_time="${FUZZ_SECONDS:-20}" -seed="${FUZZ_SEED:-1}" \
      -timeout=10 -rss_limit_mb=2048 "${memory[@]}" -artifact_prefix="$PWD/build/fuzz/" "$corpus" >"$log" 2>&1; then
      grep -v '^#' "$log" | tail -n 60
      echo "fuzz target $short failed; the input is in build/fuzz/"
      exit 1
    fi
    grep -E '^Done' "$log" || true
  done
fi
