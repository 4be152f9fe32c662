#!/usr/bin/env bash
# Builds everything twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test under CTest in both; the
# browser site first, where emscripten and chromium are there, so that the
# plain build's browser tests run on it.
# KORVALIS_WERROR=ON (as .ci/run sets it) makes every compiler warning fail
# the build; KORVALIS_README_TEST=ON (likewise) adds the test that runs the
# README's command blocks in a fresh clone (minutes long).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
# Without emscripten or chromium (not installable here) the browser tests
# are skipped, and say so.
if command -v emcc >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1; then
  bash tools/build-web.sh
else
  echo "SKIP: the browser build and its tests (emscripten or chromium could not be installed)"
fi

jobs=$(nproc 2>/dev/null || echo 2)
# A compiler cache, when the machine has one, makes the second build and
# every rebuild after a small change take seconds instead of minutes.
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Paths relative to the sources' top, so that a second copy of the sources
# (the README test's clone) finds the same compilations in the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
status=0
for config in build build-asan; do
  sanitize=OFF
  [ "$config" = build-asan ] && sanitize=ON
  echo "=== $config"
  cmake -S . -B "$config" -DKORVALIS_SANITIZE=$sanitize -DKORVALIS_TESTS=ON \
    -DKORVALIS_WERROR="${KORVALIS_WERROR:-OFF}" \
    -DKORVALIS_README_TEST="${KORVALIS_README_TEST:-OFF}" "${launcher[@]}" >/dev/null
  # Only the compiler's and the build tool's own markers are shown (a file
  # name such as dos_errors_test.cpp.o is not an error); a failed build
  # ends the run.
  if ! cmake --build "$config" -j "$jobs" >"$config/build.log" 2>&1; then
    grep -E '(error|warning):|\*\*\*|Error [0-9]' "$config/build.log" || tail -40 "$config/build.log"
    echo "=== $config: the build failed" >&2
    exit 1
  fi
  grep -E '(error|warning):' "$config/build.log" || true
  (cd "$config" && ctest --output-on-failure -j "$jobs") || status=1
done
exit $status
