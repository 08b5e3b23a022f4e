#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the console need, and only
# those that are missing. Runs apt-get as root (through sudo when started as another user).
set -euo pipefail

packages=(
    cmake make g++ pkg-config ccache
    qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-svg-dev
    libexpat1-dev libgtest-dev libgmock-dev libbenchmark-dev
    qt6-qpa-plugins fonts-dejavu-core
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "install-deps: run as root to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
fi
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
