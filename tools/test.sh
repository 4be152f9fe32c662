#!/usr/bin/env bash
# Builds everything twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test under CTest in both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests

jobs=$(nproc 2>/dev/null || echo 2)
# A compiler cache, when the machine has one, makes the second build and
# every rebuild after a small change take seconds instead of minutes.
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
status=0
for config in build build-asan; do
  sanitize=OFF
  [ "$config" = build-asan ] && sanitize=ON
  echo "=== $config"
  cmake -S . -B "$config" -DKORVALIS_SANITIZE=$sanitize -DKORVALIS_TESTS=ON "${launcher[@]}" >/dev/null
  # Only the compiler's and the build tool's own markers: a file name such
  # as dos_errors_test.cpp.o is not an error.
  cmake --build "$config" -j "$jobs" 2>&1 | grep -E '(error|warning):|\*\*\*|Error [0-9]' || true
  cmake --build "$config" -j "$jobs" >/dev/null
  (cd "$config" && ctest --output-on-failure -j "$jobs") || status=1
done
exit $status
