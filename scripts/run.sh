#!/usr/bin/env bash
# Builds the player and its tools, writes the demo document (generated meshes, textures and sounds),
# publishes it into a copy of runvale with runvale_publish and runs that copy. Arguments go to
# the player: "-debug", "-windowed", "-script:FILE" (FILE from the caller's folder).
set -euo pipefail

arguments=()
for argument in "$@"; do
    case "$argument" in
        -script:/* | -script:) ;;
        -script:*) argument="-script:$PWD/${argument#-script:}" ;;
    esac
    arguments+=("$argument")
done
cd "$(dirname "$0")/.."
# A reader that goes away (scripts/run.sh | head) ends neither the build nor the player: their
# writes to it fail instead.
trap '' PIPE

bash scripts/build-release.sh runvale runvale_publish runvale_demo

build=build/release
demo="$build/demo"
mkdir -p "$demo"
"$build/player/tools/runvale_demo" "$demo/demo.qelt"
"$build/player/tools/runvale_publish" "$build/player/shell/runvale" "$demo/runvale-demo" \
    --document "$demo/demo.qelt" --driver 5 --width 800 --height 600 --color-bits 32 --depth-bits 24 \
    --loading-text 'Loading $PROGRESS$'
exec "$demo/runvale-demo" ${arguments[@]+"${arguments[@]}"}
