#!/usr/bin/env bash
# Runs the README's command blocks as a newcomer would paste them: in a
# fresh clone of the sources, in the README's order, each block as one bash
# script in an 80x25 terminal (tmux) opened at the top of the clone. When
# a block starts one of the programs, the test takes it to its first
# screen and leaves it the way the README says (korvalis: Befejezés, Igen;
# magreader: Esc); the web server is asked for its pages and then stopped
# with Ctrl+C, as its message says.
#
# A block fenced with a language other than sh or bash (```text) is not a
# command block. Not run, each named with its reason:
#  - the line `bash tools/test.sh`, the suite this test belongs to: only
#    its first step, `tools/install-deps.sh --tests`, runs in its place;
#  - a block right after `<!-- readme-test: skip REASON -->`;
#  - the browser blocks, where emscripten is missing (as the web tests).
# `sudo` is left out when the test runs as root without sudo, and the
# install goes into a staging folder (DESTDIR, which the README names)
# whose bin/ comes first on PATH for the blocks after it, as an install
# into /usr/local would.
#
# Usage: test_readme_commands.sh SOURCE_DIR WORK_DIR
# (WORK_DIR: where the clone is made, the build folder under CTest.)
set -uo pipefail
source_dir=$(cd "$1" && pwd)
work_dir=$(cd "${2:-/tmp}" && pwd)
. "$source_dir/tests/e2e/lib.sh"
# Blocks build and test: each may take minutes.
block_timeout=${README_BLOCK_TIMEOUT:-1500}

top=$(mktemp -d "$work_dir/readme_check.XXXXXX")
trap 'e2e_cleanup; rm -rf "$top"' EXIT
clone="$top/korvalis"
# The committed sources, as a clone gets them; without git (a source
# archive) a copy of the tree without its build folders.
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    git clone -q "$source_dir" "$clone" || e2e_fail "git clone failed"
else
    mkdir -p "$clone"
    tar -C "$source_dir" --exclude='./build*' -cf - . | tar -C "$clone" -xf -
fi
readme="$clone/README.md"

# The clone's compilations hit the compiler cache of the tree it was made
# from: paths are taken relative to a common base folder (tools/test.sh
# sets the same base), and the working folder is left out of the hash.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$source_dir}" CCACHE_NOHASHDIR=1
stage="$top/stage"
mkdir -p "$top/bin"
if [ "$(id -u)" = 0 ] && ! command -v sudo >/dev/null; then
    printf '#!/bin/sh\nexec "$@"\n' > "$top/bin/sudo"
    chmod +x "$top/bin/sudo"
fi

# The blocks: each into block-N.sh, with a file block-N.skip holding the
# reason when it is not run.
awk -v dir="$top" '
    /^<!-- readme-test: skip / { reason = $0; sub(/^<!-- readme-test: skip /, "", reason); sub(/ -->$/, "", reason); next }
    /^```/ && text { text = 0; next }
    text { next }
    /^```./ && !inside && !/^```(sh|bash)$/ { text = 1; reason = ""; next }
    /^```/ {
        if (inside) { inside = 0; close(file); reason = ""; next }
        inside = 1; n++; file = sprintf("%s/block-%02d.sh", dir, n)
        printf "" > file
        if (reason != "") { print reason > sprintf("%s/block-%02d.skip", dir, n); close(sprintf("%s/block-%02d.skip", dir, n)) }
        next
    }
    inside { print > file }
    !/^[[:space:]]*$/ && !inside { reason = "" }
' "$readme"
blocks=("$top"/block-*.sh)
[ "${#blocks[@]}" -ge 8 ] || e2e_fail "found only ${#blocks[@]} command blocks in the README"

# What the pane shows and the test answers.
korvalis_title="Nyomj le egy tetszöleges gombot!"
korvalis_menu="Adatbázis létrehozása vagy meglevö betöltése"
magreader_menu="M E N Ü"
server_line="http://127.0.0.1:"

failures=0
ran=0
for block in "${blocks[@]}"; do
    name=$(basename "$block" .sh)
    first=$(grep -v '^[[:space:]]*$' "$block" | head -1)
    if [ -f "$top/$name.skip" ]; then
        echo "SKIP $name ($first): $(cat "$top/$name.skip")"
        continue
    fi
    if grep -q 'build-web\|serve-web' "$block" && ! command -v emcc >/dev/null; then
        echo "SKIP $name ($first): emscripten is not installed"
        continue
    fi
    if grep -qx 'bash tools/test.sh' "$block"; then
        # Only its first step, which later blocks rely on (the test
        # packages, the browser tests' node modules).
        echo "NOTE $name: 'bash tools/test.sh' is the suite this test belongs to: only its install step runs"
        sed -i 's/^bash tools\/test.sh$/bash tools\/install-deps.sh --tests/' "$block"
    fi
    echo "RUN  $name: $(grep -v '^[[:space:]]*$' "$block" | tr '\n' ';' | cut -c1-150)"
    log="$top/$name.log"
    e2e_start "cd '$clone' && PATH='$top/bin:$stage/usr/local/bin:$PATH' DESTDIR='$stage' bash -e '$block'; echo README-BLOCK-END rc=\$?"
    e2e_tmux pipe-pane -t "$e2e_session" -o "cat >> '$log'"
    end=$((SECONDS + block_timeout))
    stopped_server=0 left_program=""
    while :; do
        screen=$(e2e_screen)
        if grep -q 'README-BLOCK-END rc=' <<<"$screen"; then break; fi
        if grep -qF "$korvalis_title" <<<"$screen"; then
            e2e_keys Space
            e2e_wait_for "$korvalis_menu"
            e2e_keys b
            e2e_wait_for "Igen"
            e2e_keys Down
            sleep 0.3
            e2e_keys Enter
            left_program+=" korvalis"
            e2e_wait_gone "$korvalis_menu"
        elif grep -qF "$magreader_menu" <<<"$screen"; then
            e2e_keys Escape
            left_program+=" magreader"
            e2e_wait_gone "$magreader_menu"
        elif [ "$stopped_server" = 0 ] && grep -qF "$server_line" <<<"$screen"; then
            address=$(grep -o 'http://127.0.0.1:[0-9]*/' <<<"$screen" | head -1)
            for page in "" korvalis.html magreader.html; do
                curl -sf -o /dev/null "$address$page" || {
                    echo "FAIL $name: $address$page does not answer"
                    failures=$((failures + 1))
                }
            done
            e2e_keys C-c
            stopped_server=1
            left_program+=" web server, its pages answered"
        fi
        if [ "$SECONDS" -ge "$end" ]; then
            echo "FAIL $name: not done after $block_timeout s"
            e2e_screen
            failures=$((failures + 1))
            break
        fi
        sleep 0.5
    done
    rc=$(e2e_screen | sed -n 's/.*README-BLOCK-END rc=\([0-9]*\).*/\1/p' | tail -1)
    # The server ends by Ctrl+C, as its own message says to stop it.
    if [ "$stopped_server" = 1 ] && [ "$rc" = 130 ]; then rc=0; fi
    if [ "$rc" != 0 ]; then
        echo "FAIL $name: exit status ${rc:-none}; the end of its output:"
        sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$log" | tr -d '\r' | tail -30
        failures=$((failures + 1))
    else
        ran=$((ran + 1))
        echo "OK   $name${left_program:+ (left:$left_program)}"
    fi
    e2e_stop
done
echo "$ran blocks ran, $failures failed"
[ "$failures" = 0 ] && [ "$ran" -ge 6 ]
