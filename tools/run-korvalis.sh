#!/usr/bin/env bash
# Installs what is missing, builds, and starts korvalis on a working copy of
# the sample data (build/sample-data, made from examples/data the first time),
# so that what the user saves never changes the committed sample.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
echo "Building korvalis in build/ (the first time about a minute; later only what changed)..."
cmake -S . -B build -DKORVALIS_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target korvalis
if [ ! -d build/sample-data ]; then
  mkdir -p build/sample-data
  cp examples/data/KONYVTAR.KDT examples/data/KONYVTAR.KFO build/sample-data/
fi
cd build/sample-data
exec ../korvalis
