#!/usr/bin/env bash
# scripts/sanitize.sh test [CTEST ARGS]
#     builds the program and every test with clang under AddressSanitizer and
#     UndefinedBehaviorSanitizer, with the fuzz targets, and runs every test
# scripts/sanitize.sh fuzz [SECONDS] [TARGET...]
#     runs each fuzz target (default: all) for SECONDS (default 60) on the seeds of fuzz/seeds
#     and the repository's fixtures; a crash, a broken round trip, a sanitizer finding, an input
#     that takes more than 10 s or a process that grows past 2 GiB fails. The drawing targets use
#     the SVG dictionary fuzz/svg.dict. Runs longer than 5 minutes keep no allocation stacks
#     (the sanitizer would otherwise keep every distinct stack through Qt until the process
#     passes the memory bound); run a finding again alone for its full report.
# The build goes to build-sanitize/ (RUVO_SANITIZE_BUILD_DIR). What the fuzzers find stays in
# build-sanitize/fuzz-corpus/TARGET for the next run; an input that fails is saved in
# build-sanitize/fuzz-findings/ and can be run again alone: build-sanitize/fuzz/TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-test}
[[ $# -gt 0 ]] && shift
build_dir=${RUVO_SANITIZE_BUILD_DIR:-build-sanitize}
fuzzers=(settings_file_fuzzer program_file_fuzzer svg_reader_fuzzer drawing_pipeline_fuzzer)

# Any finding stops the program with an error, leaks included.
# A small quarantine of freed memory keeps the memory figures of the tests meaningful.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:quarantine_size_mb=8}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

configure() {
    scripts/install-deps.sh sanitize
    # -O1 and line tables only: quick to build, fast enough to run, stack traces with lines.
    cmake -S . -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DRUVO_SANITIZE=ON -DRUVO_FUZZ=ON -DRUVO_BUILD_BENCH=OFF \
        >/dev/null
}

# The seeds of a fuzz target: fuzz/seeds and the fixtures of the repository.
copy_seeds() {
    local -a from
    case "$1" in
    settings_file_fuzzer) from=(fuzz/seeds/settings "data/Ruvo Manager.ini") ;;
    program_file_fuzzer) from=(fuzz/seeds/program) ;;
    svg_reader_fuzzer | drawing_pipeline_fuzzer) from=(fuzz/seeds/drawing robot/tests/data/house.svg) ;;
    *)
        echo "scripts/sanitize.sh: no fuzz target $1 (${fuzzers[*]})" >&2
        exit 2
        ;;
    esac
    find "${from[@]}" -type f -exec cp -n {} "$2/" \;
}

case "$mode" in
test)
    configure
    cmake --build "$build_dir" -j"$(nproc)"
    exec ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" "$@"
    ;;
fuzz)
    seconds=${1:-60}
    [[ $# -gt 0 ]] && shift
    [[ $# -gt 0 ]] && fuzzers=("$@")
    configure
    cmake --build "$build_dir" -j"$(nproc)" --target "${fuzzers[@]}"
    mkdir -p "$build_dir/fuzz-findings"
    if [[ $seconds -gt 300 ]]; then
        export ASAN_OPTIONS="$ASAN_OPTIONS:malloc_context_size=0"
    fi
    # As many targets at a time as there are cores.
    declare -A running=()
    for target in "${fuzzers[@]}"; do
        corpus="$build_dir/fuzz-corpus/$target"
        mkdir -p "$corpus"
        copy_seeds "$target" "$corpus"
        dictionary=()
        case "$target" in
        svg_reader_fuzzer | drawing_pipeline_fuzzer) dictionary=(-dict=fuzz/svg.dict) ;;
        esac
        echo "fuzz: $target for $seconds s" >&2
        "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            "${dictionary[@]}" -artifact_prefix="$build_dir/fuzz-findings/$target-" \
            -print_final_stats=1 "$corpus" >"$build_dir/fuzz-findings/$target.log" 2>&1 &
        running[$target]=$!
        while [[ $(jobs -rp | wc -l) -ge $(nproc) ]]; do
            wait -n || true
        done
    done
    passed=0 failed=0
    for target in "${fuzzers[@]}"; do
        log="$build_dir/fuzz-findings/$target.log"
        if wait "${running[$target]}"; then
            grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" | sed "s/^/  $target /" >&2
            passed=$((passed + 1))
        else
            cat "$log" >&2
            echo "fuzz: $target found a fault; the input is in $build_dir/fuzz-findings/" >&2
            failed=$((failed + 1))
        fi
    done
    echo "fuzz: $passed passed, $failed failed"
    [[ $failed -eq 0 ]]
    ;;
*)
    echo "usage: scripts/sanitize.sh test [CTEST ARGS] | scripts/sanitize.sh fuzz [SECONDS] [TARGET...]" >&2
    exit 2
    ;;
esac
