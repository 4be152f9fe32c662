#!/usr/bin/env bash
# Installs what is missing, builds magreader, and opens the sample issue.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target magreader >/dev/null
cd examples/issue01
exec ../../build/magreader
