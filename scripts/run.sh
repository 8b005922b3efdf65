#!/usr/bin/env bash
# Builds the player and its tools, writes the demo document (generated meshes, textures and sounds),
# publishes it into a copy of runvale with runvale_publish and runs that copy in the folder this
# script was started from, as the published program runs where it is started: "-script:FILE" and
# the files that a script reads and writes are the caller's, never the clone's. Arguments go to
# the player as given: "-debug", "-windowed", "-script:FILE".
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# A reader that goes away (scripts/run.sh | head) ends neither the build nor the player: their
# writes to it fail instead.
trap '' PIPE

bash "$root/scripts/build-release.sh" runvale runvale_publish runvale_demo

build="$root/build/release"
demo="$build/demo"
mkdir -p "$demo"
"$build/player/tools/runvale_demo" "$demo/demo.qelt"
"$build/player/tools/runvale_publish" "$build/player/shell/runvale" "$demo/runvale-demo" \
    --document "$demo/demo.qelt" --driver 5 --width 800 --height 600 --color-bits 32 --depth-bits 24 \
    --loading-text 'Loading $PROGRESS$'
exec "$demo/runvale-demo" "$@"
