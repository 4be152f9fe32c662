#!/usr/bin/env bash
# Installs what is missing, builds magreader, and opens the sample issue.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
echo "Building magreader in build/ (the first time about a minute; later only what changed)..."
cmake -S . -B build -DKORVALIS_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target magreader
cd examples/issue01
exec ../../build/magreader
