#!/usr/bin/env bash
# Installs what the tests need, then builds and runs the whole suite twice:
# a normal build (build-test/) and one with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/). Warnings are errors in both. The
# folders are the tests' own, and every option is given, so neither depends
# on what scripts/run.sh configured in build/. Both build with Ninja and link
# with lld; the sanitizer build runs while the normal tests run.
# First it checks that every C++ file is formatted (clang-format).
# Usage: scripts/test.sh [normal|asan|tsan|both]   (default: both, which runs all three)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/packages.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

normal_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSES_SANITIZE=OFF -DBUSES_FUZZ=OFF
  -DBUSES_BENCH=ON -DBUSES_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr)
asan_options=(-DCMAKE_BUILD_TYPE=Debug -DBUSES_SANITIZE=ON -DBUSES_FUZZ=OFF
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

which=${1:-both}
status=0
# Every C++ file in the one format of .clang-format, without exception.
echo "== format"
cpp_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h'
  else
    find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
}
cpp_files | xargs -0 clang-format --dry-run --Werror || { echo "not formatted: run clang-format -i on the files named"; status=1; }

asan_log=build-asan/build.log
asan_build=
if [ "$which" = normal ] || [ "$which" = both ]; then
  echo "== normal build"
  normal_built=0
  { configure build-test "${normal_options[@]}" && build build-test; } || { normal_built=1; status=1; }
  if [ "$which" = both ]; then
    # The normal tests leave a processor idle much of the time (the package
    # test's single-threaded steps, programs waiting on each other): the
    # sanitizer build runs beside them, in a process group of its own
    # (ended with the script), its output kept and shown if it fails.
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer build, beside the normal tests (output: $asan_log)"
    configure build-asan "${asan_options[@]}" || status=1
    set -m
    "${asan_env[@]}" cmake --build build-asan -j "$jobs" >"$asan_log" 2>&1 &
    asan_build=$!
    set +m
    trap 'kill -- -"$asan_build" 2>/dev/null' EXIT
  fi
  if [ $normal_built -eq 0 ]; then
    echo "== normal tests"
    run_tests build-test || status=1
  fi
fi
if [ "$which" = asan ] || [ "$which" = both ]; then
  asan_built=0
  if [ -n "$asan_build" ]; then
    wait "$asan_build" || asan_built=1
    trap - EXIT
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer build (ran beside the normal tests)"
    if [ $asan_built -eq 0 ]; then
      tail -n 1 "$asan_log"
    else
      cat "$asan_log"
    fi
  else
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
    { configure build-asan "${asan_options[@]}" && "${asan_env[@]}" cmake --build build-asan -j "$jobs"; } || asan_built=1
  fi
  if [ $asan_built -eq 0 ]; then
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer tests"
    LP_NUM_THREADS=0 run_tests build-asan || status=1
  else
    status=1
  fi
fi
# The sweep's threads under ThreadSanitizer: only the batch core and the
# sweep tests (BUSES_TSAN), no Qt and no GL, so the step stays short.
if [ "$which" = tsan ] || [ "$which" = both ]; then
  echo "== ThreadSanitizer build of the sweeps"
  { configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSES_TSAN=ON -DBUSES_SANITIZE=OFF \
      -DBUSES_FUZZ=OFF -DBUSES_BENCH=OFF -DBUSES_WERROR=ON && build build-tsan \
      && TSAN_OPTIONS="halt_on_error=1" run_tests build-tsan; } || status=1
fi
exit $status
