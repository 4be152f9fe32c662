#!/usr/bin/env bash
# Fuzzes one target with libFuzzer: tools/fuzz.sh TARGET [SECONDS]
# (default 60). Builds build-fuzz/ with clang and the sanitizers, runs the
# target over its corpus in tests/fuzz/corpus/TARGET/ plus a scratch folder,
# and merges what it found that covers something new into the corpus. A
# crash leaves its input as build-fuzz/crash-* and fails the run.
# Targets: the folders of tests/fuzz/corpus/ (keys database_files article
# render korvalis data_import print).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh TARGET [SECONDS]}
seconds=${2:-60}
corpus=tests/fuzz/corpus/$target
[ -d "$corpus" ] || { echo "no corpus folder $corpus" >&2; exit 2; }
command -v clang++ >/dev/null 2>&1 || { echo "clang++ is needed for fuzzing" >&2; exit 2; }

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKORVALIS_FUZZ=ON -DKORVALIS_TESTS=ON \
  "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j 2 --target "fuzz_$target" >/dev/null

scratch=build-fuzz/found/$target
mkdir -p "$scratch"
# Inputs of at most 64 KB, so that every file the merge keeps fits the corpus.
max_len=65536
[ "$target" = korvalis ] && max_len=4096  # one key a byte: longer scripts only slow it down
options=(-max_len=$max_len -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
  -artifact_prefix="$PWD"/build-fuzz/)
echo "fuzzing $target for ${seconds}s"
status=0
build-fuzz/fuzz_$target "${options[@]}" -max_total_time="$seconds" "$scratch" "$corpus" || status=$?
# New coverage goes into the corpus: only inputs that add something are kept
# (FUZZ_NO_MERGE=1, as CI sets it, leaves the corpus as it is).
if [ "${FUZZ_NO_MERGE:-0}" != 1 ]; then
  build-fuzz/fuzz_$target -merge=1 "${options[@]}" "$corpus" "$scratch" >/dev/null 2>&1 || true
fi
exit $status
