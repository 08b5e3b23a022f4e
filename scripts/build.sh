#!/usr/bin/env bash
# scripts/build.sh run [ARGS]  installs what is missing, builds, and starts the console
# scripts/build.sh test        installs what is missing, builds, and runs every test
# (./run and ./test at the top of the repository call it.)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
[[ $# -gt 0 ]] && shift
build_dir=${RUVO_BUILD_DIR:-build}

scripts/install-deps.sh
cmake -S . -B "$build_dir" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

case "$mode" in
run)
    exec "$build_dir/bin/ruvo-manager" "$@"
    ;;
test)
    exec ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" "$@"
    ;;
*)
    echo "usage: scripts/build.sh run [ARGS] | scripts/build.sh test" >&2
    exit 2
    ;;
esac
