#!/usr/bin/env bash
# Builds everything twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test under CTest in both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
status=0
for config in build build-asan; do
  sanitize=OFF
  [ "$config" = build-asan ] && sanitize=ON
  echo "=== $config"
  cmake -S . -B "$config" -DKORVALIS_SANITIZE=$sanitize -DKORVALIS_TESTS=ON >/dev/null
  cmake --build "$config" -j "$jobs" 2>&1 | grep -E 'error|warning|Error' || true
  cmake --build "$config" -j "$jobs" >/dev/null
  (cd "$config" && ctest --output-on-failure -j "$jobs") || status=1
done
exit $status
