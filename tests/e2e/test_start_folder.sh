#!/usr/bin/env bash
# Both programs started from elsewhere with a folder to work in: korvalis
# lists and loads the database of that folder, magreader opens the issue of
# that folder.
# Usage: test_start_folder.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
. "$source_dir/tests/e2e/lib.sh"
e2e_sample_copy "$source_dir"

e2e_start "cd / && TERM=tmux-256color '$build/korvalis' '$work'; echo AFTER rc=\$?"
e2e_korvalis_past_title
e2e_korvalis_load_sample
e2e_stop

e2e_start "cd / && TERM=tmux-256color '$build/magreader' '$source_dir/examples/issue01'; echo AFTER rc=\$?"
e2e_wait_for "M E N Ü"
e2e_keys Enter
e2e_wait_for "A szöveg teljes hossza"
e2e_keys Space
e2e_wait_for "M E N Ü"
e2e_keys Escape
e2e_wait_for "AFTER rc=0"
e2e_stop
echo "start folder: both programs work in the folder given"
