#!/usr/bin/env bash
# The README's install recipe publishes the demo with the same options as scripts/run.sh.
#
#   readmeRecipe.sh SOURCE_FOLDER
set -euo pipefail
source=$1

# The options behind "--document FILE" of the runvale_publish command that starts on the first
# line matching the pattern and goes on over lines ending in a backslash, on one line.
publish_options() {
    sed -n "/$1/,/[^\\\\]\$/p" "$2" | tr -d '\\\n' | sed 's/.*--document [^ ]*//' | tr -s ' '
}

run=$(publish_options '^"$build\/player\/tools\/runvale_publish"' "$source/scripts/run.sh")
readme=$(publish_options '^ *DIR\/bin\/runvale_publish' "$source/README.md")
if [ -z "$run" ] || [ "$run" != "$readme" ]; then
    echo "scripts/run.sh publishes with:$run" >&2
    echo "the README's recipe with:      $readme" >&2
    exit 1
fi
