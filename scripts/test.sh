#!/usr/bin/env bash
# Builds and runs every test twice: with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/sanitize) and optimised as released (build/release-tests). Both fail on a compiler
# warning. The sanitizer build compiles in batches of files (a unity build), which is faster,
# its libraries and programs lightly optimised (-Og: half their size, and their tests run a
# fifth faster). The Release build compiles each file on its own, the libraries and programs
# as they ship, and so shows that every file compiles alone. Both compile the test programs'
# own files unoptimised: the costliest to optimise, and what they test is the libraries.
#
#   scripts/test.sh [sanitize|release]
#
# With an argument only that build is tested. Each build is tested even when the other
# failed; the script prints each build's verdict and fails if either failed.
set -euo pipefail
cd "$(dirname "$0")/.."

kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(sanitize release)
for kind in "${kinds[@]}"; do
    case "$kind" in
        sanitize|release) ;;
        *)
            echo "usage: $0 [sanitize|release]" >&2
            exit 2
            ;;
    esac
done

bash scripts/install-deps.sh

# Each step's failure ends the build's test with its status (set -e does not act inside a
# function whose status is tested).
test_build() {
    local kind=$1 build
    if [ "$kind" = sanitize ]; then
        build=build/sanitize
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1" \
              -DCMAKE_C_FLAGS_DEBUG="-Og -g1" -DTARN_SANITIZE=ON -DCMAKE_UNITY_BUILD=ON -DTARN_UNOPTIMISED_TESTS=ON \
              -DTARN_WERROR=ON || return
    else
        build=build/release-tests
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
              -DTARN_BENCH=OFF -DCMAKE_UNITY_BUILD=OFF -DTARN_UNOPTIMISED_TESTS=ON -DTARN_WERROR=ON || return
    fi
    local began=$SECONDS status=0
    cmake --build "$build" || return
    echo "== $kind: built in $((SECONDS - began))s"
    began=$SECONDS
    echo "== $kind tests"
    ctest --test-dir "$build" --output-on-failure -j "$test_jobs" || status=$?
    echo "== $kind: tested in $((SECONDS - began))s"
    python3 scripts/slowest-tests.py "$build" || true
    return $status
}

# CMAKE_BUILD_PARALLEL_LEVEL limits the parallel compiles (cmake --build reads it) and the
# parallel tests; without it every core is used.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# ctest runs each test suite as a test of its own (tarn_add_test_suite), and many of them mostly
# wait for the processes they start: twice as many tests as compiles run at a time.
test_jobs=$((2 * jobs))
# The sanitizer runtime's own record of dynamic thread-local storage (__tls_get_addr) can hold a
# wrong block for a library loaded at run time (seen in a test program that opens OpenGL
# windows); the leak check at exit then reads it and crashes. Leaks are still found without it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
verdicts=()
failed=0
for kind in "${kinds[@]}"; do
    if test_build "$kind"; then
        verdicts+=("$kind: passed")
    else
        verdicts+=("$kind: FAILED")
        failed=1
    fi
done
printf '== %s\n' "${verdicts[@]}"
exit $failed
