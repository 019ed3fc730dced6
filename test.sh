#!/usr/bin/env bash
# Sets the machine up, builds with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test through CTest; then the threading tests under ThreadSanitizer and each
# fuzz target briefly on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

# The layer folders of every component (scripts/layers.table): each file includes its own
# folder and lower ones.
./scripts/check-layers.sh

JOBS=$(nproc)
# intercept_tls_get_addr=0: LeakSanitizer's tracer would read the dynamic TLS ranges of the
# GL driver's threads, which it can find torn (a bogus range crashes the tracer and fails a
# test that passed); leaks are still found through heap, stacks, static TLS and globals.
export ASAN_OPTIONS="${ASAN_OPTIONS:-handle_segv=0:detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTR_SANITIZE=ON -DKESTR_BENCH=OFF
cmake --build build/asan -j "$JOBS"
ctest --test-dir build/asan --output-on-failure -j "$JOBS" --timeout 600

if [ -x scripts/test-extra.sh ]; then
  scripts/test-extra.sh
fi
