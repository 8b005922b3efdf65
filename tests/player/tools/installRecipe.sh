#!/usr/bin/env bash
# The install recipe of docs/player.md publishes the demo with the same options as scripts/run.sh.
#
#   installRecipe.sh SOURCE_FOLDER
set -euo pipefail
source=$1

# The options behind "--document FILE" of the runvale_publish command that starts on the first
# line matching the pattern and goes on over lines ending in a backslash, on one line.
publish_options() {
    sed -n "/$1/,/[^\\\\]\$/p" "$2" | tr -d '\\\n' | sed 's/.*--document [^ ]*//' | tr -s ' '
}

run=$(publish_options '^"$build\/player\/tools\/runvale_publish"' "$source/scripts/run.sh")
recipe=$(publish_options '^ *DIR\/bin\/runvale_publish' "$source/docs/player.md")
if [ -z "$run" ] || [ "$run" != "$recipe" ]; then
    echo "scripts/run.sh publishes with:       $run" >&2
    echo "the recipe of docs/player.md with:   $recipe" >&2
    exit 1
fi
