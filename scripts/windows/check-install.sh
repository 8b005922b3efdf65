#!/usr/bin/env bash
# Checks the folder that `cmake --install` makes of a Windows build, as a user receives it:
# the four programs, stripped, with the game's pictures and sounds beside game.exe; and the
# installed tools, run under wine from that folder, publish a playable demo.
#
#   scripts/windows/check-install.sh BUILD_FOLDER
#
# Needs the wine set-up of wine-run.sh; prints the programs' sizes.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=$1
triple=$(sed -n 's/^TARN_MINGW_TRIPLE:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$triple" ] || triple=x86_64-w64-mingw32
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

fail() {
    echo "check-install: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$folder" >/dev/null

for file in runvale.exe runvale_publish.exe runvale_demo.exe runvale_document.exe game.exe \
            picture/background.tga picture/turret.tga picture/poop.tga picture/enemy.tga \
            picture/font.tga sound/Blast.wav sound/Explosion.wav; do
    [ -f "$folder/$file" ] || fail "$file is missing from the installed folder"
done

for program in "$folder"/*.exe; do
    name=$(basename "$program")
    # A stripped program has no symbol table and no debugging sections.
    if "$triple-objdump" -h "$program" | grep -q '\.debug_'; then
        fail "$name keeps debugging information"
    fi
    if ! "$triple-objdump" -t "$program" | grep -q 'no symbols'; then
        fail "$name keeps its symbol table"
    fi
    echo "check-install: $name $(stat -c %s "$program") bytes"
done

# The installed tools make a published demo that holds the document and a settings record.
wine_run=$PWD/scripts/windows/wine-run.sh
(
    cd "$folder"
    "$wine_run" runvale_demo.exe demo.qelt >/dev/null
    "$wine_run" runvale_publish.exe runvale.exe runvale-demo.exe --document demo.qelt --driver 5 >/dev/null
    "$wine_run" runvale_document.exe unpack demo.qelt demo >/dev/null
    "$wine_run" runvale_document.exe pack demo again.qelt >/dev/null
)
cmp -s "$folder/demo.qelt" "$folder/again.qelt" \
    || fail "the installed runvale_document.exe does not pack the unpacked demo into its bytes"
[ -s "$folder/demo.qelt" ] || fail "the installed runvale_demo.exe wrote no document"
# The document and the 307-byte record end the program, inside the section that makes them
# part of its image.
document=$(stat -c %s "$folder/demo.qelt")
tail -c $((document + 307)) "$folder/runvale-demo.exe" | head -c "$document" | cmp -s - "$folder/demo.qelt" \
    || fail "the published demo does not end with its document and a settings record"
"$triple-objdump" -h "$folder/runvale-demo.exe" | grep -q ' \.qelt ' \
    || fail "the published demo has no section that holds its document"
echo "check-install: the installed folder holds the stripped programs and publishes a demo"
