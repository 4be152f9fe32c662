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

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for pkg in "${wanted[@]}"; do
  have_pkg "$pkg" || need+=("$pkg")
done
if [ ${#need[@]} -eq 0 ]; then
  echo "Packages: all ${#wanted[@]} present (tools/packages.txt)."
  exit 0
fi

echo "Packages missing: ${need[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
echo "Updating the package lists (apt-get update)..."
"${sudo_cmd[@]}" apt-get update -q
echo "Installing: ${need[*]}"
"${sudo_cmd[@]}" apt-get install -y -q "${need[@]}"
echo "Packages installed."
