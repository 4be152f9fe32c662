#!/usr/bin/env bash
# Line and branch coverage of the product code by the plain test suite, per
# folder: builds with gcov instrumentation in build-coverage/ (g++, no
# optimisation), runs every test under CTest, then gcovr sums the counts.
# Not part of CI; run it by hand: bash tools/coverage.sh [JOBS]
# Needs gcovr (Debian package gcovr).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-2}
dir=build-coverage
command -v gcovr >/dev/null 2>&1 || { echo "coverage.sh: gcovr is not installed (apt-get install gcovr)" >&2; exit 1; }

# No compiler cache, and the notes name each source by its absolute path:
# through ccache (with CCACHE_BASEDIR) the notes named sources relative to
# the folder they were compiled in, so gcovr lost what a subfolder compiles
# (the printer channel's own test binary in tests/: 22 % of its lines
# shown run where its test runs 85 %), and a run through it left count
# files that libgcov found written by two different builds ("different
# checksum"), which spoilt the figures of those files.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_CXX_FLAGS="--coverage -fprofile-abs-path -O0" -DCMAKE_EXE_LINKER_FLAGS="--coverage" \
  -DCMAKE_CXX_COMPILER_LAUNCHER= >/dev/null
cmake --build "$dir" -j "$jobs" >/dev/null
find "$dir" -name '*.gcda' -delete
# A failing test still leaves its counts; the figures say what ran.
# The README's commands run in a clone of their own with a build of their
# own: minutes of work that add nothing to these counts.
(cd "$dir" && ctest -j "$jobs" -E '^docs\.readme_commands$' >/dev/null) ||
  echo "coverage.sh: some tests failed; figures follow anyway" >&2

# Product code only: the tests, benchmarks and tools are left out.
folders=(console console/terminal console/headless korvalis/model korvalis/screen korvalis/input
         korvalis/editing korvalis/listing korvalis/database korvalis/shell magreader
         korvalis_data korvalis_print)
printf '%-20s %8s %8s %10s %8s\n' folder lines line% branches branch%
for folder in "${folders[@]}"; do
  # Only the files directly in the folder (console/ without its backends).
  filter="$(pwd)/${folder}/[^/]*\.(cpp|h)$"
  gcovr -r . --object-directory "$dir" --filter "$filter" --exclude-unreachable-branches \
        --exclude-throw-branches --gcov-ignore-parse-errors --json-summary "$dir/summary.json" >/dev/null 2>&1
  python3 - "$folder" "$dir/summary.json" <<'EOF'
import json, sys
s = json.load(open(sys.argv[2]))
print(f"{sys.argv[1]:<20} {s['line_total']:>8} {s['line_percent']:>7.1f}% {s['branch_total']:>10} {s['branch_percent']:>7.1f}%")
EOF
done
gcovr -r . --object-directory "$dir" --filter "$(pwd)/(console|korvalis|korvalis_data|korvalis_print|magreader)/" \
      --exclude-unreachable-branches --exclude-throw-branches --gcov-ignore-parse-errors --html-details "$dir/coverage.html" >/dev/null 2>&1 &&
  echo "per file: $dir/coverage.html"
