#!/usr/bin/env bash
# Serves the site that tools/build-web.sh built on this machine only
# (127.0.0.1) and prints its address. PORT chooses the port (default 8023).
set -euo pipefail
cd "$(dirname "$0")/.."
site=build-web/site
if [ ! -f "$site/index.html" ]; then
  echo "serve-web: no site yet; run: bash tools/build-web.sh" >&2
  exit 1
fi
port="${PORT:-8023}"
echo "korvalis and magreader: http://127.0.0.1:$port/  (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
