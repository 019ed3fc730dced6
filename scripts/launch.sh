#!/usr/bin/env bash
# Runs the game in the JVM launcher from a build folder:
#   scripts/launch.sh <build-dir> [launcher options]
# Launcher options: --width N --height N --frames N --language N (the device language the game is handed, 1 English by default) --data DIR --out DIR --audio FILE
#   --sound-log FILE (a line for each sound the game starts, with its frame) --res DIR --script FILE --save-every N --frame-ms N (frames start N ms apart, as a
#   display's refresh paces them, and the game's clocks move by N ms a frame, so that runs
#   repeat themselves; 0, the default, runs them back to back on the wall clock), --seed N
#   (with --frame-ms, the seed of the game's random sources; 1 by default), --kill-seed N (the
#   seed a script's kill frame is drawn from; the --seed by default), --show-fps (the
#   frame-statistics line is on from the start). The data folder given with --data reaches
#   the library as KESTRV9Q_DATA_DIR, --show-fps as KESTRV9Q_SHOW_FPS=1. Network play:
#   --wifi-ip A.B.C.D (the Wi-Fi address the game sees), --host-name NAME and --net-port N
#   (the room broadcast port), exported as KESTRV9Q_NET_HOST_NAME and KESTRV9Q_NET_PORT;
#   --net-trace (KESTRV9Q_NET_TRACE=1: the log shows the network manager's movie calls,
#   the car states arriving from the peers and the end-of-race rows, tagged "NetTrace").
#   --verbose (KESTRV9Q_VERBOSE=1: the game's verbose lines, one for each touch, "V Touch: ...",
#   reach the log; without it they are left out).
#   --digest FILE (a line per frame that sums up the game: state, page, race cars, random
#   generators' steps; two runs' files compared show where they part), --plant-draw N (tests:
#   one random draw more before frame N).
#   Sanitized builds get the sanitizer runtime preloaded.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 <build-dir> [launcher options]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
shift

jar="$build/host/kestrv9q-host.jar"
lib="$build/src/libkestrv9q.so"
for f in "$jar" "$lib" "$build/host/libkestrhost_egl.so"; do
  if [ ! -f "$f" ]; then
    echo "$0: $f is missing; build first" >&2
    exit 1
  fi
done

# The library reads its data folder and developer switches from the environment.
args=()
given=("$@")
for ((i = 0; i < ${#given[@]}; ++i)); do
  a="${given[i]}"
  if [ "$a" = "--show-fps" ]; then
    export KESTRV9Q_SHOW_FPS=1
  elif [ "$a" = "--net-trace" ]; then
    export KESTRV9Q_NET_TRACE=1
  elif [ "$a" = "--verbose" ]; then
    export KESTRV9Q_VERBOSE=1
  elif [ "$a" = "--host-name" ] && [ $((i + 1)) -lt ${#given[@]} ]; then
    export KESTRV9Q_NET_HOST_NAME="${given[i + 1]}"
    i=$((i + 1))
  elif [ "$a" = "--net-port" ] && [ $((i + 1)) -lt ${#given[@]} ]; then
    export KESTRV9Q_NET_PORT="${given[i + 1]}"
    i=$((i + 1))
  else
    args+=("$a")
  fi
done
for ((i = 0; i < ${#args[@]}; ++i)); do
  if [ "${args[i]}" = "--data" ] && [ $((i + 1)) -lt ${#args[@]} ]; then
    data="${args[i + 1]}"
    mkdir -p "$data"
    data=$(cd "$data" && pwd)
    export KESTRV9Q_DATA_DIR="$data/"
    args[i + 1]="$data"
  fi
done

if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
  JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi
java="${JAVA_HOME:+$JAVA_HOME/bin/}java"

# An instrumented library needs the sanitizer runtime loaded first; the JVM handles
# SIGSEGV itself, and LeakSanitizer's tracer faults inside the JVM at exit. The library's
# operator delete frees blocks that the standard library's string code made through the
# sanitizer's operator new: one C heap, so that pairing is not reported.
# (ldd is read whole: grep -q would stop early and, under pipefail, fail the test when
# ldd is cut off.)
if ldd "$lib" | grep libasan >/dev/null; then
  export LD_PRELOAD="$(gcc -print-file-name=libasan.so)${LD_PRELOAD:+:$LD_PRELOAD}"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:detect_leaks=0:alloc_dealloc_mismatch=0"
fi
# A ThreadSanitizer build (-DKESTR_TSAN=ON): the runtime is preloaded into the JVM alone, and
# races inside the uninstrumented JVM and Mesa are left out (tests/jvm/tsan_launcher.supp).
if ldd "$lib" | grep libtsan >/dev/null; then
  export LD_PRELOAD="$(gcc -print-file-name=libtsan.so)${LD_PRELOAD:+:$LD_PRELOAD}"
  export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}handle_segv=0:ignore_noninstrumented_modules=1:suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/jvm/tsan_launcher.supp"
fi

export EGL_PLATFORM=surfaceless
exec "$java" -Xcheck:jni -Djava.awt.headless=true \
  -Djava.library.path="$build/src:$build/host" \
  -cp "$jar" com.kestrune.android.Vantel.KestrV9QPGame.host.HostMain "${args[@]}"
