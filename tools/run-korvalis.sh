#!/usr/bin/env bash
# Installs what is missing, builds, and starts korvalis on the sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DKORVALIS_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target korvalis >/dev/null
cd examples/data
exec ../../build/korvalis
