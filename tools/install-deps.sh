#!/usr/bin/env bash
# Installs what building and running need, when it is missing
# (Debian/Ubuntu): every package named in tools/packages.txt; with --tests
# also those of tools/packages-test.txt, what the tests need, and where the
# system has them those of tools/packages-web.txt (the browser build). Says what it
# checks and what it installs, and shows apt-get's own progress, so that a
# first run that takes minutes is never silent. When another apt or dpkg
# holds the package manager's lock (an update running in the background),
# it waits for it instead of failing.
set -euo pipefail
cd "$(dirname "$0")/.."

lists=(tools/packages.txt)
[ "${1:-}" = --tests ] && lists+=(tools/packages-test.txt)
wanted=()
for list in "${lists[@]}"; do
  while read -r pkg _; do
    case "$pkg" in ''|'#'*) continue ;; esac
    wanted+=("$pkg")
  done < "$list"
done
if [ "${WITH_BENCH:-0}" = 1 ]; then
  wanted+=(libbenchmark-dev less)  # less: the peer of bench_programs_pty
fi

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for pkg in "${wanted[@]}"; do
  have_pkg "$pkg" || need+=("$pkg")
done
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

# apt-get, waiting while another package manager holds its lock: apt's own
# wait where it has one (DPkg::Lock::Timeout), and a retry for the lock of
# the package lists, which that wait does not cover.
apt() {
  local waited=0 log
  log=$(mktemp)
  while true; do
    if "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 "$@" 2> >(tee "$log" >&2); then
      rm -f "$log"
      return 0
    fi
    if grep -qE 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' "$log" \
        && [ "$waited" -lt 600 ]; then
      [ "$waited" = 0 ] && echo "Another package manager is running; waiting for it to finish..."
      sleep 5
      waited=$((waited + 5))
      continue
    fi
    rm -f "$log"
    return 1
  done
}

updated=0
apt_install() {
  if [ $updated = 0 ]; then
    echo "Updating the package lists (apt-get update)..."
    apt update -q
    updated=1
  fi
  echo "Installing: $*"
  apt install -y -q "$@"
}

if [ ${#need[@]} -eq 0 ]; then
  echo "Packages: all ${#wanted[@]} present (${lists[*]})."
else
  echo "Packages missing: ${need[*]}"
  apt_install "${need[@]}"
  echo "Packages installed."
fi

# The browser build and its tests (tools/packages-web.txt), with --tests:
# where they cannot be installed, everything else still builds and is
# tested, and the browser tests are skipped.
[ "${1:-}" = --tests ] || exit 0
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
