#!/usr/bin/env bash
# scripts/test-extra.sh's fuzz stage on a scratch tree built with the fuzz build's own flags
# (cmake/FuzzFlags.cmake), run on its own, without the sanitizer options ./test.sh exports:
# a target that overflows a signed integer stops at its first input and fails the stage, and
# so does one built to recover from undefined behaviour (the stage's own options halt it); a
# target that goes on after a sanitizer's warning (an allocation too large, refused with a
# null) fails it from the report in its log; a clean target passes; and options that ask
# the sanitizers to go on change none of that, nor stop the build's own flags halting UB.
set -uo pipefail
source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
tree="$scratch/tree"

mkdir -p "$tree/scripts" "$tree/cmake" "$tree/fuzz"
cp "$source_dir/scripts/test-extra.sh" "$tree/scripts/"
cp "$source_dir/cmake/FuzzFlags.cmake" "$tree/cmake/"
cat >"$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(fuzz_stage_scratch CXX)
option(KESTR_FUZZ "" OFF)
option(KESTR_BENCH "" ON)
if(KESTR_FUZZ)
  include(${CMAKE_SOURCE_DIR}/cmake/FuzzFlags.cmake)
  add_custom_target(fuzz_all)
  file(GLOB sources ${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_all ${name})
  endforeach()
  # Built to report undefined behaviour and go on.
  target_compile_options(fuzz_recovered PRIVATE -fsanitize-recover=undefined)
endif()
CMAKE
for name in overflow recovered; do
  cat >"$tree/fuzz/fuzz_$name.cpp" <<'CPP'
#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t size) {
  volatile int top = INT_MAX;
  int sum = top + static_cast<int>(size % 2 + 1);
  return sum == 0;
}
CPP
done
cat >"$tree/fuzz/fuzz_warned.cpp" <<'CPP'
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The allocator refuses a request above its largest block with a null and a warning.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t size) {
  void* volatile block = std::malloc((size_t(1) << 41) + size);
  std::free(block);
  return 0;
}
CPP
cat >"$tree/fuzz/fuzz_clean.cpp" <<'CPP'
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  unsigned sum = 0;
  for (size_t i = 0; i < size; ++i) sum += data[i];
  return sum == 7 ? 0 : 0;
}
CPP

# run <what> <environment...>: the stage, its output in $out and its exit code in $rc.
run() {
  local what="$1"
  shift
  rm -rf "$tree/build/fuzz/"*-crash-* "$tree/build/fuzz/corpus"
  out="$(cd "$tree" && env -u ASAN_OPTIONS -u UBSAN_OPTIONS -u LSAN_OPTIONS "$@" FUZZ_SECONDS=2 \
    bash scripts/test-extra.sh 2>&1)"
  rc=$?
  [ "$rc" -ne 0 ] || fail "$what: the stage passed; output: $out"
}
has() { grep -qF -- "$2" <<<"$out" || fail "$1: output lacks '$2'; output: $out"; }
crashed() { compgen -G "$tree/build/fuzz/$1-crash-*" >/dev/null; }

run "no sanitizer options"
has "overflow" "fuzz target overflow failed"
has "overflow" "runtime error: signed integer overflow"
crashed overflow || fail "the overflowing target went on after its report: no crash input written"
has "recovered" "fuzz target recovered failed"
crashed recovered || fail "the target built to recover went on after its report"
has "warned" "fuzz target warned: sanitizer report in build/fuzz/fuzz_warned.log: =="
has "warned" "WARNING: AddressSanitizer failed to allocate"
has "warned" "fuzz target warned failed"
crashed warned && fail "the target that went on after a warning wrote a crash input"
has "clean" "fuzzed clean: Done"
grep -qF "fuzz target clean" <<<"$out" && fail "the clean target failed; output: $out"

run "options that let UBSan go on" UBSAN_OPTIONS=halt_on_error=0 ASAN_OPTIONS=halt_on_error=0
has "overflow, lenient options" "fuzz target overflow failed"
crashed overflow || fail "lenient options let the overflowing target go on"
has "warned, lenient options" "fuzz target warned failed"
has "clean, lenient options" "fuzzed clean: Done"

# The flags alone, with options that let UBSan go on: the overflow still stops the target.
direct="$(cd "$tree" && UBSAN_OPTIONS=halt_on_error=0 build/fuzz/fuzz/fuzz_overflow -runs=5 2>&1)"
[ $? -ne 0 ] || fail "the fuzz build's flags let an overflow go on; output: $direct"
grep -qF "runtime error: signed integer overflow" <<<"$direct" || fail "no overflow report; output: $direct"

[ "$fails" -eq 0 ] && echo "fuzz stage script: all cases pass"
exit "$fails"
