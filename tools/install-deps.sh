#!/usr/bin/env bash
# Installs what building and running need, when it is missing
# (Debian/Ubuntu): every package named in tools/packages.txt; with --tests
# also those of tools/packages-test.txt, what the tests need. Says what it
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
if [ ${#need[@]} -eq 0 ]; then
  echo "Packages: all ${#wanted[@]} present (${lists[*]})."
  exit 0
fi

echo "Packages missing: ${need[*]}"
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

echo "Updating the package lists (apt-get update)..."
apt update -q
echo "Installing: ${need[*]}"
apt install -y -q "${need[@]}"
echo "Packages installed."
