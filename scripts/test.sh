#!/usr/bin/env bash
# Builds and runs every test twice: with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/sanitize) and optimised as released (build/release-tests).
#
#   scripts/test.sh [sanitize|release]
#
# With an argument only that build is tested.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(sanitize release)

test_build() {
    local kind=$1 build
    case "$kind" in
        sanitize)
            build=build/sanitize
            cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE=ON
            ;;
        release)
            build=build/release-tests
            cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
                  -DTARN_BENCH=OFF
            ;;
        *)
            echo "usage: $0 [sanitize|release]" >&2
            exit 2
            ;;
    esac
    cmake --build "$build"
    echo "== $kind tests"
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
}

# CMAKE_BUILD_PARALLEL_LEVEL limits the parallel compiles (cmake --build reads it) and the
# parallel tests; without it every core is used.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for kind in "${kinds[@]}"; do
    test_build "$kind"
done
