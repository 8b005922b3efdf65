#!/usr/bin/env bash
# Builds the release programs (-O2) and runs the main program. Until the player exists that is
# the turret game, started from its build folder where its pictures and sounds are written.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
      -DTARN_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"

cd "$build/game"
exec ./game
