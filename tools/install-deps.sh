#!/usr/bin/env bash
# Installs what building and testing need, when it is missing (Debian/Ubuntu):
# every package named in tools/packages.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
while read -r pkg _; do
  case "$pkg" in ''|'#'*) continue ;; esac
  have_pkg "$pkg" || need+=("$pkg")
done < tools/packages.txt
if [ "${WITH_BENCH:-0}" = 1 ]; then
  have_pkg libbenchmark-dev || need+=(libbenchmark-dev)
  have_pkg less || need+=(less)  # the peer of bench_programs_pty
fi
[ ${#need[@]} -eq 0 ] && exit 0

echo "Installing: ${need[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${need[@]}" >/dev/null
