#!/usr/bin/env bash
# Runs one browser test (tests/web/browser_tests.mjs) on the built site, or
# skips it (status 77, with the reason) when the site, chromium or the test
# modules are not there: tools/build-web.sh builds the site, and
# tools/install-deps.sh installs the rest where the system can.
# Usage: run_browser_test.sh SITE_DIR TEST BUILD_DIR SOURCE_DIR
set -uo pipefail
site=$1 test=$2 build=$3 source_dir=$4
skip() { echo "SKIP: $*"; exit 77; }
command -v node >/dev/null 2>&1 || skip "no node"
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] || skip "no chromium (tools/install-deps.sh installs it where it can)"
[ -d "$source_dir/tests/web/node_modules/puppeteer-core" ] || skip "no puppeteer-core (tools/install-deps.sh)"
[ -f "$site/korvalis.wasm" ] && [ -f "$site/magreader.wasm" ] || skip "no site in $site (bash tools/build-web.sh)"
exec node "$source_dir/tests/web/browser_tests.mjs" "$site" "$test" "$build" "$source_dir"
