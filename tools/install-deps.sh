#!/usr/bin/env bash
# Installs what building and testing need, when it is missing (Debian/Ubuntu):
# every package named in tools/packages.txt. Says what it checks and what it
# installs, and shows apt-get's own progress, so that a first run that takes
# minutes is never silent.
set -euo pipefail
cd "$(dirname "$0")/.."

wanted=()
while read -r pkg _; do
  case "$pkg" in ''|'#'*) continue ;; esac
  wanted+=("$pkg")
done < tools/packages.txt
if [ "${WITH_BENCH:-0}" = 1 ]; then
  wanted+=(libbenchmark-dev less)  # less: the peer of bench_programs_pty
fi

have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=0
apt_install() {
  if [ $updated = 0 ]; then
    echo "Updating the package lists (apt-get update)..."
    "${sudo_cmd[@]}" apt-get update -q
    updated=1
  fi
  echo "Installing: $*"
  "${sudo_cmd[@]}" apt-get install -y -q "$@"
}

need=()
for pkg in "${wanted[@]}"; do
  have_pkg "$pkg" || need+=("$pkg")
done
if [ ${#need[@]} -eq 0 ]; then
  echo "Packages: all ${#wanted[@]} present (tools/packages.txt)."
else
  echo "Packages missing: ${need[*]}"
  apt_install "${need[@]}"
  echo "Packages installed."
fi

# The browser build and its tests (tools/packages-web.txt): where they
# cannot be installed, everything else still builds and is tested.
web_need=()
while read -r pkg _; do
  case "$pkg" in ''|'#'*) continue ;; esac
  # npm comes with some builds of nodejs (which then conflict with the
  # package): the command is what counts.
  if [ "$pkg" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  have_pkg "$pkg" || web_need+=("$pkg")
done < tools/packages-web.txt
if [ ${#web_need[@]} -gt 0 ]; then
  echo "Browser build packages missing: ${web_need[*]}"
  apt_install "${web_need[@]}" ||
    echo "Browser build packages could not be installed: no browser build or browser tests here."
fi
# The browser tests' client of the DevTools protocol (puppeteer-core, no
# browser of its own), as tests/web/package-lock.json pins it.
if command -v npm >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1; then
  installed=tests/web/node_modules/.package-lock.json
  if [ ! -f "$installed" ] || [ tests/web/package-lock.json -nt "$installed" ]; then
    echo "Installing the browser tests' modules (npm ci in tests/web)..."
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund) ||
      echo "npm ci failed: the browser tests will be skipped."
  else
    echo "Browser tests' modules: present (tests/web/node_modules)."
  fi
fi
