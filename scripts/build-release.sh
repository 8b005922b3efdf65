#!/usr/bin/env bash
# Builds release programs (-O2) into build/release, each file compiled on its own (the fastest
# code): the targets named, or without arguments every program (the player and its tools, the
# turret game). The benchmarks are left out of both: `cmake --build build/release --target
# benchmarks` builds them. Used by scripts/run.sh and scripts/run-game.sh.
#
#   scripts/build-release.sh [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
      -DTARN_BUILD_TESTS=OFF -DCMAKE_UNITY_BUILD=OFF
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the parallel compiles.
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$build" "${targets[@]}"
