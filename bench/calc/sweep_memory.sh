#!/usr/bin/env bash
# Peak memory of a sweep written as CSV, for 10^5 and 10^6 scenarios: the
# output streams, so the two should be the same.
# Usage: bench/calc/sweep_memory.sh BUILD_DIR
set -euo pipefail
buscalc=${1:?usage: $0 BUILD_DIR}/bin/buscalc
for last in 100 1000; do
  /usr/bin/time -f "%M" -o /tmp/sweep_memory.$$ \
    "$buscalc" --batch --csv --sweep students=1..$last --sweep fuel-price=10..19,99/0,01 >/dev/null
  echo "$((last * 1000)) scenarios: max RSS $(cat /tmp/sweep_memory.$$) KiB"
done
rm -f /tmp/sweep_memory.$$
