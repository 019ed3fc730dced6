#!/usr/bin/env bash
# The second half of ./test.sh: the threading tests under ThreadSanitizer, then every
# fuzz target briefly on the seed corpus its seed writer makes.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)
shopt -s nullglob
has_files() { [ $# -gt 0 ]; }

# A hostile peer against the multiplayer library: a room of two net_peer processes of the
# sanitizer build ./test.sh made, attacked over loopback (tests/netpeer/hostile_room.py).
if [ -d build/asan ] && [ -f tests/netpeer/hostile_room.py ]; then
  cmake --build build/asan -j "$JOBS" --target net_peer
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:quarantine_size_mb=16" \
    python3 tests/netpeer/hostile_room.py build/asan/tests/netpeer/net_peer
fi

# A hostile member in a LAN room of two game peers (the game's network manager over the
# library): forged race control, car messages for cars it does not drive, lobby input
# floods (tests/netpeer/hostile_game_room.py).
if [ -d build/asan ] && [ -f tests/netpeer/hostile_game_room.py ]; then
  cmake --build build/asan -j "$JOBS" --target net_game_peer
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:quarantine_size_mb=16" \
    python3 tests/netpeer/hostile_game_room.py build/asan/tests/netpeer/net_game_peer
fi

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
# lets libFuzzer pick one. The targets run side by side, one for every two cores, and
# share a budget of FUZZ_BUDGET seconds of wall time (540, about 10 minutes with the
# starts), split by the targets' speed (fuzz_weight): a slow target gets more of it, so
# that each tries some thousands of inputs, and none less than 5 s; FUZZ_SECONDS sets the
# time per target instead. The longest runs start first. A single allocation above 512 MB
# fails a target: no input of these sizes may make the code claim that much. The targets
# that read whole movies and run scripts hold each input to a tighter bound: no single
# block above 64 MB, and their own count of the bytes an input holds at its peak
# (fuzz/FuzzMemoryBound.h). The targets that read service replies take inputs up to the
# online client's reply cap (64 KiB), where nesting and lengths get their worst.
# Undefined behaviour stops a target (the fuzz build does not recover from it, and the
# options here say so again), and a target fails on any sanitizer report in its log, even
# one that let it go on.
fuzz_one() {
  local short=$1 seconds=$2
  local corpus=$PWD/build/fuzz/corpus/$short log=build/fuzz/fuzz_$short.log
  local memory=(-malloc_limit_mb=512)
  case $short in swf_movie|as2_actions) memory=(-malloc_limit_mb=64) ;; esac
  local length=()
  case $short in slim_xml|online_replies|online_http_reply) length=(-max_len=65536) ;; esac
  # Absolute: a target whose code changes the working folder still finds its corpus.
  mkdir -p "$corpus"
  if [ -x build/fuzz/fuzz/seeds_$short ]; then build/fuzz/fuzz/seeds_$short "$corpus" >/dev/null; fi
  local failed=0
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1" \
    build/fuzz/fuzz/fuzz_$short -max_total_time="$seconds" -seed="${FUZZ_SEED:-1}" \
    -timeout=10 -rss_limit_mb=2048 "${memory[@]}" ${length[@]+"${length[@]}"} -artifact_prefix="$PWD/build/fuzz/$short-" \
    "$corpus" >"$log" 2>&1 || failed=1
  local report
  report=$(grep -m 1 -E 'runtime error:|ERROR: [A-Za-z]*Sanitizer|WARNING: [A-Za-z]*Sanitizer|SUMMARY: [A-Za-z]*Sanitizer' "$log" || true)
  if [ "$failed" -eq 0 ] && [ -z "$report" ]; then
    echo "fuzzed $short: $(grep -E '^Done' "$log" || true)"
  else
    grep -v '^#' "$log" | tail -n 60
    if [ -n "$report" ]; then echo "fuzz target $short: sanitizer report in build/fuzz/fuzz_$short.log: $report"; fi
    echo "fuzz target $short failed; the input is in build/fuzz/ (named $short-*)"
    return 1
  fi
}
# A target's share of the budget, by its speed in the fuzz stage (the lower of two runs'
# inputs a second on its seeds and what grows from them, two targets on four cores): 1 from
# 500 a second up, 2 from 200, 3 from 100, 5 from 50, 8 from 30 and 12 below. A new target
# has 1 until it is measured. The table is fixed, so every run gives each target the same
# time whatever the machine.
fuzz_weight() {
  case $1 in
    track_files) echo 12 ;;
    flash_manager | gui_file) echo 8 ;;
    bitmap_font | device_font | front_end_natives | scene_xml | swf_text) echo 5 ;;
    bluetooth_name | car_attributes | car_natives | garage_profile | member_slot | net_control | \
      particle_emitters | swf_shape) echo 3 ;;
    as_clip_natives | car_net_state | decal_file | game_scene | gameserver_push | glsl_config | lobby_packets | \
      menu_movie | online_config | swf_morph | swf_movie | swf_play | truetype_face) echo 2 ;;
    *) echo 1 ;;
  esac
}
if has_files fuzz/fuzz_*.cpp; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTR_FUZZ=ON -DKESTR_BENCH=OFF >/dev/null
  cmake --build build/fuzz -j "$JOBS" --target fuzz_all
  side=$(((JOBS + 1) / 2))
  names=()
  weights=0
  for src in fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    names+=("${name#fuzz_}")
    weights=$((weights + $(fuzz_weight "${name#fuzz_}")))
  done
  # <seconds> <name>, longest first.
  plan=()
  for name in "${names[@]}"; do
    seconds=${FUZZ_SECONDS:-$(((${FUZZ_BUDGET:-540} * side * $(fuzz_weight "$name")) / weights - 1))}
    if [ "$seconds" -lt 5 ]; then seconds=5; fi
    plan+=("$seconds $name")
  done
  echo "fuzzing ${#names[@]} targets, $side at a time, ${FUZZ_SECONDS:+$FUZZ_SECONDS s each}${FUZZ_SECONDS:-by speed, ${FUZZ_BUDGET:-540} s of wall time}"
  export -f fuzz_one
  printf '%s\n' "${plan[@]}" | sort -k1,1nr -k2,2 | xargs -P "$side" -L 1 bash -c 'fuzz_one "$2" "$1"' _
fi
