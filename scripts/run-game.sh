#!/usr/bin/env bash
# Builds the release programs and runs the turret game from its build folder, where its
# pictures and sounds are written.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build-release.sh

cd build/release/game
exec ./game
