#!/usr/bin/env bash
# Fuzzes one target with libFuzzer: tools/fuzz.sh TARGET [SECONDS]
# (default 60). Builds build-fuzz/ with clang and the sanitizers, runs the
# target over its regression inputs (tests/fuzz/regressions/TARGET/), its
# corpus (tests/fuzz/corpus/TARGET/) and a scratch folder, then minimises
# the corpus again: what the run found is merged with the corpus into a
# fresh folder that replaces it, keeping only inputs that cover something
# the regression inputs and the other kept inputs do not. A crash leaves its
# input as build-fuzz/crash-* and fails the run.
# tools/fuzz.sh TARGET 0 only minimises (no fuzzing).
# Targets: the folders of tests/fuzz/corpus/ (keys database_files article
# render korvalis data_import print).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh TARGET [SECONDS]}
seconds=${2:-60}
corpus=tests/fuzz/corpus/$target
regressions=tests/fuzz/regressions/$target
[ -d "$corpus" ] || { echo "no corpus folder $corpus" >&2; exit 2; }
command -v clang++ >/dev/null 2>&1 || { echo "clang++ is needed for fuzzing" >&2; exit 2; }
seeds=("$corpus")
[ -d "$regressions" ] && seeds+=("$regressions")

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
status=0
if [ "$seconds" -gt 0 ]; then
  echo "fuzzing $target for ${seconds}s"
  build-fuzz/fuzz_$target "${options[@]}" -max_total_time="$seconds" "$scratch" "${seeds[@]}" || status=$?
fi
# The corpus stays minimal (FUZZ_NO_MERGE=1, as CI sets it, leaves it as it
# is): libFuzzer's set-cover merge keeps the fewest inputs it finds that
# give every feature of the corpus and the finds (a plain -merge=1 keeps
# about twice as many). The fresh folder starts with copies of the
# regression inputs, so that what they already cover is not kept twice;
# the copies go before the swap.
if [ "${FUZZ_NO_MERGE:-0}" != 1 ]; then
  fresh=$(mktemp -d "$PWD/build-fuzz/merge-$target.XXXXXX")
  [ -d "$regressions" ] && cp "$regressions"/* "$fresh"/
  if build-fuzz/fuzz_$target -set_cover_merge=1 "${options[@]}" "$fresh" "$corpus" "$scratch" \
       >build-fuzz/merge-$target.log 2>&1; then
    if [ -d "$regressions" ]; then
      for f in "$regressions"/*; do rm -f "$fresh/$(basename "$f")"; done
    fi
    if [ -n "$(ls -A "$fresh")" ]; then
      rm -rf "$corpus"
      mv "$fresh" "$corpus"
      rm -rf "$scratch"
      echo "$corpus: $(ls "$corpus" | wc -l) files"
    else
      echo "the merge kept nothing beyond the regression inputs; $corpus left as it was" >&2
      rm -rf "$fresh"
    fi
  else
    echo "the merge failed (build-fuzz/merge-$target.log); $corpus left as it was" >&2
    rm -rf "$fresh"
    status=1
  fi
fi
exit $status
