#!/usr/bin/env bash
# Runs a Windows program under wine64: the emulator through which CMake and ctest start the
# cross-built test programs. The wine prefix lives outside the build tree (TARN_WINE_PREFIX,
# default wine-prefix in TARN_WINDOWS_CACHE, itself ~/.cache/tarn-windows by default) and is
# made on first use. Windows need an X display; scripts/windows/test.sh starts Xvfb for them.
#
#   wine-run.sh --start-session   keeps a wine server with its services and desktop running
#   wine-run.sh --end-session     ends it
#
# Between the two, programs start fast, and none of them starts the long-lived service
# processes, which would inherit its output and keep it open (ctest waits for that).
#
# Rarely wine fails to start a program at all: it ends at once with an error and prints
# nothing. With TARN_WINE_RETRY_LOG set (scripts/windows/test.sh sets it for the tests), a
# program that failed without printing anything runs once more, and its command line is
# added to that file; one that printed anything keeps its result.
#
# Once a program has ended, the wine server gives its process a second to finish its exit and
# then kills it, which on a busy machine can hit a program that ended well. The test programs
# write their result into the file TARN_TEST_RESULT_FILE names before they end: when wine was
# killed after that, the program's own result stands, and the log names the program.
set -euo pipefail

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

export WINEPREFIX=${TARN_WINE_PREFIX:-${TARN_WINDOWS_CACHE:-$HOME/.cache/tarn-windows}/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# Sound plays through ALSA to its null device (alsa-null.conf beside this script).
export ALSA_CONFIG_PATH=${ALSA_CONFIG_PATH:-/usr/share/alsa/alsa.conf:$(cd "$(dirname "$0")" && pwd)/alsa-null.conf}
# No desktop integration, no Mono or Gecko installers; nor the libraries a test switches off
# in TARN_WINE_DISABLED_DLLS (comma-separated).
WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe,mscoree,mshtml=d}
if [ -n "${TARN_WINE_DISABLED_DLLS:-}" ]; then
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$TARN_WINE_DISABLED_DLLS=d"
fi
export WINEDLLOVERRIDES

# Made once, also when several programs start at the same time. Without a window manager
# wine waits 2 s for each managed window to be withdrawn; unmanaged windows need no wait.
ready=$WINEPREFIX/.tarn-ready
if [ ! -f "$ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$ready" ]; then
        "$wine" wineboot --init >/dev/null 2>&1
        "$wine" reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f >/dev/null 2>&1
        "$wineserver" -w
        touch "$ready"
    fi
    flock -u 9
    exec 9>&-
fi

case "${1:-}" in
    --start-session)
        "$wineserver" -p
        "$wine" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1
        ;;
    --end-session)
        "$wineserver" -k || true
        ;;
    *)
        [ -n "${TARN_WINE_RETRY_LOG:-}" ] || exec "$wine" "$@"
        output=$(mktemp)
        errors=$(mktemp)
        result=$(mktemp)
        trap 'rm -f "$output" "$errors" "$result"' EXIT
        # Wine's drive Z: is the root of the file system.
        export TARN_TEST_RESULT_FILE="Z:$result"
        # Both outputs pass through as they come, each also into its file.
        status=0
        { { "$wine" "$@" | tee "$output"; } 2>&1 1>&3 3>&- | tee "$errors" >&2; } 3>&1 || status=$?
        killed=137
        if [ "$status" -eq "$killed" ] && grep -qx '[0-9]\+' "$result"; then
            status=$(cat "$result")
            echo "killed by wine after it ended with exit code $status: $(basename "$1") ${*:2}" >> "$TARN_WINE_RETRY_LOG"
            echo "wine-run: wine killed $1 after it ended with exit code $status; that result stands" >&2
            exit "$status"
        fi
        if [ "$status" -eq 0 ] || [ -s "$output" ] || [ -s "$errors" ]; then
            exit "$status"
        fi
        echo "not started by wine, so run once more: $(basename "$1") ${*:2}" >> "$TARN_WINE_RETRY_LOG"
        echo "wine-run: wine did not start $1 (exit code $status, no output); running it once more" >&2
        "$wine" "$@"
        ;;
esac
