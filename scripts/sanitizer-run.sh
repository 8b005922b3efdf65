#!/usr/bin/env bash
# Runs a sanitizer build's test program as ctest's command. Rarely the leak checker that runs
# as the program exits fails in itself ("LeakSanitizer has encountered a fatal error", seen
# once in some hundred runs on a busy machine, after every test had passed): then the
# program runs once more, and a line names it, also in the file TARN_SANITIZER_RETRY_LOG
# names when it is set. Any other failure stands.
#
#   scripts/sanitizer-run.sh <program> [arguments ...]
set -uo pipefail

output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$output"; then
    line="the leak checker failed in itself, so run once more: $*"
    echo "sanitizer-run: $line"
    [ -z "${TARN_SANITIZER_RETRY_LOG:-}" ] || echo "$line" >> "$TARN_SANITIZER_RETRY_LOG"
    "$@"
    status=$?
fi
exit "$status"
