#!/usr/bin/env bash
# scripts/package.sh   makes the Debian package of the console, build/ruvo-manager_VERSION_ARCH.deb
# Installs what is missing (the packaging tools too), builds as ./run and ./test do, and has CPack
# make the package from the install rules; its dependencies are computed by dpkg-shlibdeps.
# Install it with: sudo apt install ./build/ruvo-manager_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${RUVO_BUILD_DIR:-build}

scripts/install-deps.sh package
cmake -S . -B "$build_dir" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

build_dir=$(cd "$build_dir" && pwd)
rm -f "$build_dir"/ruvo-manager_*.deb
cpack --config "$build_dir/CPackConfig.cmake" -B "$build_dir" >/dev/null
deb=$(ls "$build_dir"/ruvo-manager_*.deb)
echo "$deb"
