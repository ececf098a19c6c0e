#!/usr/bin/env bash
# Installs what is missing, builds, and starts buscalc from the shipping folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh run
# Every option is given, so nothing cached by an earlier configure decides.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSES_SANITIZE=OFF -DBUSES_FUZZ=OFF \
  -DBUSES_BENCH=OFF -DBUSES_WERROR=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build --target buscalc routemap -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: buscalc is a windowed program and cannot open its window here."
  echo "Built into build/bin/. Without a display, use the batch mode, for example:"
  echo "  cd build/bin && ./buscalc --batch --students 450 --json"
  exit 1
fi
cd build/bin
exec ./buscalc "$@"
