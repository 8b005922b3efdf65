#!/usr/bin/env bash
# Builds the turret game and runs it from its build folder, where its
# pictures and sounds are written.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build-release.sh game

cd build/release/game
exec ./game
