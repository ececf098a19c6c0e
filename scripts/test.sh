#!/usr/bin/env bash
# Installs what the tests need, then builds and runs the whole suite twice:
# a normal build (build-test/) and one with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), then the sweeps' tests with
# ThreadSanitizer (build-tsan/). Warnings are errors in all. The
# folders are the tests' own, and every option is given, so neither depends
# on what scripts/run.sh configured in build/. All build with Ninja and link
# with lld; each sanitizer build runs while the tests before it run.
# First it checks that every C++ file is formatted (clang-format).
# Last, the libFuzzer targets, built with clang (build-fuzz/), each
# replaying its corpus.
# Usage: scripts/test.sh [normal|asan|tsan|fuzz|both]   (default: both, which runs all four)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/packages.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

# Line tables only (-g1) in the optimised test builds: a backtrace still
# names file and line, and -O2's full variable tracking took two fifths
# of a file's compile time.
optimised_flags="-O2 -g1 -DNDEBUG"
normal_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSES_UNITY=ON -DBUSES_SANITIZE=OFF -DBUSES_FUZZ=OFF
  -DBUSES_BENCH=ON -DBUSES_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$optimised_flags" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$optimised_flags")
asan_options=(-DCMAKE_BUILD_TYPE=Debug -DBUSES_UNITY=ON -DBUSES_SANITIZE=ON -DBUSES_FUZZ=OFF
  -DBUSES_BENCH=OFF -DBUSES_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr)
# Mesa's llvmpipe worker threads, still running at exit, can crash
# LeakSanitizer's tracer ("Tracer caught signal 11") in the offscreen
# picture; drawing on the calling thread gives the same picture.
asan_env=(env LP_NUM_THREADS=0)

# Ninja, whose one build graph keeps both cores busy, and lld; a folder made
# by another generator is configured anew.
configure() {
  local dir=$1; shift
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -G Ninja -DBUSES_LINKER=lld "$@" >/dev/null
}
build() { cmake --build "$1" -j "$jobs"; }
run_tests() { ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 600; }

# Each step's heading, with the minutes and seconds since the start, so
# that a slow step shows (the time includes the package installs).
step() { printf '== %s [%d:%02d]\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

which=${1:-both}
status=0
# Every C++ file in the one format of .clang-format, without exception.
step "format"
cpp_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h'
  else
    find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
}
cpp_files | xargs -0 clang-format --dry-run --Werror || { echo "not formatted: run clang-format -i on the files named"; status=1; }

tsan_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSES_UNITY=ON -DBUSES_TSAN=ON -DBUSES_SANITIZE=OFF
  -DBUSES_FUZZ=OFF -DBUSES_BENCH=OFF -DBUSES_WERROR=ON
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$optimised_flags" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$optimised_flags")

# With both, each sanitizer build runs while the tests before it run: those
# leave a processor idle much of the time (the package test's
# single-threaded steps, programs waiting on each other). The build runs in
# a process group of its own, ended with the script; its output goes to
# DIR/build.log, shown whole if it fails.
# start_build DIR [ENV...]: starts building DIR so.
background=
start_build() {
  local dir=$1; shift
  set -m
  "$@" cmake --build "$dir" -j "$jobs" >"$dir/build.log" 2>&1 &
  background=$!
  set +m
  trap 'kill -- -"$background" 2>/dev/null' EXIT
}
# finish_build DIR: waits for that build and shows how it ended.
finish_build() {
  local dir=$1 failed=0
  wait "$background" || failed=1
  trap - EXIT
  background=
  if [ $failed -eq 0 ]; then
    tail -n 1 "$dir/build.log"
  else
    cat "$dir/build.log"
  fi
  return $failed
}

normal_built=1
if [ "$which" = normal ] || [ "$which" = both ]; then
  step "normal build"
  { configure build-test "${normal_options[@]}" && build build-test; } && normal_built=0 || status=1
fi
asan_built=1
if [ "$which" = both ]; then
  step "AddressSanitizer + UndefinedBehaviorSanitizer build, beside the normal tests (output: build-asan/build.log)"
  if configure build-asan "${asan_options[@]}"; then
    start_build build-asan "${asan_env[@]}"
  fi
fi
if [ $normal_built -eq 0 ]; then
  step "normal tests"
  run_tests build-test || status=1
fi
if [ "$which" = both ] && [ -n "$background" ]; then
  step "AddressSanitizer + UndefinedBehaviorSanitizer build (ran beside the normal tests)"
  finish_build build-asan && asan_built=0
elif [ "$which" = asan ]; then
  step "AddressSanitizer + UndefinedBehaviorSanitizer build"
  { configure build-asan "${asan_options[@]}" && "${asan_env[@]}" cmake --build build-asan -j "$jobs"; } && asan_built=0
fi
if [ "$which" = asan ] || [ "$which" = both ]; then
  [ $asan_built -eq 0 ] || status=1
fi
# The sweep's threads under ThreadSanitizer: only the batch core and the
# sweep tests (BUSES_TSAN), no Qt and no GL, so the step stays short.
tsan_built=1
if [ "$which" = both ]; then
  step "ThreadSanitizer build of the sweeps, beside the AddressSanitizer tests (output: build-tsan/build.log)"
  if configure build-tsan "${tsan_options[@]}"; then
    start_build build-tsan
  fi
fi
if [ $asan_built -eq 0 ]; then
  step "AddressSanitizer + UndefinedBehaviorSanitizer tests"
  LP_NUM_THREADS=0 run_tests build-asan || status=1
fi
if [ "$which" = both ] && [ -n "$background" ]; then
  step "ThreadSanitizer build of the sweeps (ran beside the AddressSanitizer tests)"
  finish_build build-tsan && tsan_built=0
elif [ "$which" = tsan ]; then
  step "ThreadSanitizer build of the sweeps"
  { configure build-tsan "${tsan_options[@]}" && build build-tsan; } && tsan_built=0
fi
if [ "$which" = tsan ] || [ "$which" = both ]; then
  if [ $tsan_built -eq 0 ]; then
    step "ThreadSanitizer tests of the sweeps"
    TSAN_OPTIONS="halt_on_error=1" run_tests build-tsan || status=1
  else
    status=1
  fi
fi
# The fuzz targets with clang and libFuzzer: only the layers they call
# (BUSES_FUZZ), at -O1, with the fuzzer's coverage and AddressSanitizer and
# UndefinedBehaviorSanitizer; each target's test replays its corpus once,
# so the targets cannot rot unbuilt and their seeds stay clean.
fuzz_options=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DBUSES_FUZZ=ON -DBUSES_UNITY=ON -DBUSES_WERROR=ON
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1")
if [ "$which" = fuzz ] || [ "$which" = both ]; then
  step "fuzz targets (clang, libFuzzer): build, then each replays its corpus"
  if configure build-fuzz "${fuzz_options[@]}" && build build-fuzz; then
    run_tests build-fuzz || status=1
  else
    status=1
  fi
fi
step "done"
exit $status
