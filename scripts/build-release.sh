#!/usr/bin/env bash
# Builds the release programs (-O2) into build/release: the player and its tools, the turret
# game and the benchmarks, each file compiled on its own (the fastest code). Used by
# scripts/run.sh and scripts/run-game.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
      -DTARN_BUILD_TESTS=OFF -DCMAKE_UNITY_BUILD=OFF
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the parallel compiles.
cmake --build "$build"
