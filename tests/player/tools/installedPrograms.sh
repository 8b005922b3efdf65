#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs what a user runs from there: runvale_demo
# writes the demo document, runvale_document unpacks and packs it byte for byte, runvale_publish
# appends it to the installed runvale, and the published demo starts and ends with exit code 0
# on SIGTERM. The game's pictures and sounds
# lie in the data folder where the installed game looks for them.
#
#   installedPrograms.sh BUILD_FOLDER
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > /dev/null
for file in bin/runvale bin/runvale_publish bin/runvale_demo bin/runvale_document bin/game \
            share/tarnwick/game/picture/font.tga share/tarnwick/game/sound/Blast.wav; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done

cd "$prefix"
bin/runvale_demo demo.qelt
bin/runvale_document unpack demo.qelt demo
bin/runvale_document pack demo again.qelt
cmp demo.qelt again.qelt || { echo "the installed runvale_document does not pack the unpacked demo into its bytes" >&2; exit 1; }
bin/runvale_publish bin/runvale runvale-demo --document demo.qelt --driver 5 --width 160 --height 120 \
    --color-bits 32 --depth-bits 24

# The OpenGL libraries are gone when a sanitizer build checks for leaks at its exit.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" ./runvale-demo -windowed > output.txt 2>&1 &
player=$!
# The player reports its sound engine once its window exists; a generous limit, not a timing.
for _ in $(seq 1200); do
    grep -q "Using " output.txt && break
    kill -0 "$player" 2> /dev/null || break
    sleep 0.1
done
kill -TERM "$player" 2> /dev/null || true
status=0
wait "$player" || status=$?
if ! grep -q "Using " output.txt || [ "$status" -ne 0 ]; then
    cat output.txt >&2
    echo "the installed, published demo did not start and end cleanly (exit code $status)" >&2
    exit 1
fi
