#!/usr/bin/env bash
# Installs what the tests need, then builds and runs the whole suite twice:
# a normal build (build-test/) and one with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/). Warnings are errors in both. The
# folders are the tests' own, and every option is given, so neither depends
# on what scripts/run.sh configured in build/.
# First it checks that every C++ file is formatted (clang-format).
# Usage: scripts/test.sh [normal|asan]   (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/packages.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

run_suite() {
  local dir=$1; shift
  # Ninja, whose one build graph keeps both cores busy; a folder made by
  # another generator is configured anew.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -G Ninja -DBUSES_LINKER=lld "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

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
if [ "$which" = normal ] || [ "$which" = both ]; then
  echo "== normal build"
  run_suite build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSES_SANITIZE=OFF -DBUSES_FUZZ=OFF \
    -DBUSES_BENCH=ON -DBUSES_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr || status=1
fi
if [ "$which" = asan ] || [ "$which" = both ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
  # Mesa's llvmpipe worker threads, still running at exit, can crash
  # LeakSanitizer's tracer ("Tracer caught signal 11") in the offscreen
  # picture; drawing on the calling thread gives the same picture.
  LP_NUM_THREADS=0 run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DBUSES_SANITIZE=ON -DBUSES_FUZZ=OFF \
    -DBUSES_BENCH=OFF -DBUSES_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr || status=1
fi
exit $status
