#!/usr/bin/env bash
# Runs a Windows program under wine64: the emulator through which CMake starts the
# cross-built programs. The wine prefix lives outside the build tree (TARN_WINE_PREFIX,
# default wine-prefix in TARN_WINDOWS_CACHE, itself ~/.cache/tarn-windows by default) and is
# made on first use. Windows need an X display; scripts/windows/test.sh starts Xvfb for them.
# TARN_WINE names another wine (the tests of this script give a stand-in).
#
#   wine-run.sh --start-session   keeps a wine server with its services and desktop running
#   wine-run.sh --end-session     ends it
#   wine-run.sh --test WITNESS PROGRAM [ARGUMENTS]
#                                 runs a test program (ctest does so) through the exit
#                                 witness (tests/support/exitWitness.cpp)
#
# Between the first two, programs start fast, and none of them starts the long-lived service
# processes, which would inherit its output and keep it open (ctest waits for that).
#
# A test passes only when its program ended well: the witness starts it and, once the
# program's process has ended whole (exit handlers, static destructors, library detach, its
# last thread gone), writes the exit code it ended with. The program ends with the code that
# TARN_TEST_PASSED_CODE gives it when its tests passed, never with 0: wine gives 0 to a process
# killed before its end. The wine server kills a process that takes more than a second to
# finish its exit after its end, which on a busy machine can hit a program that ended well:
# its code is written by then and stands.
#
# Rarely wine fails to start a program at all: it ends at once with an error and prints
# nothing. With TARN_WINE_RETRY_LOG set (scripts/windows/test.sh sets it for the tests), a
# program that failed without printing anything runs once more, and its command line is
# added to that file; one that printed anything keeps its result.
set -euo pipefail

wine=${TARN_WINE:-/usr/lib/wine/wine64}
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

# Made once, also when several programs start at the same time (the marker's number changes
# with the set-up, so that an older prefix is set up anew). Without a window manager wine waits
# 2 s for each managed window to be withdrawn; unmanaged windows need no wait. A program that
# crashes prints its backtrace instead of waiting for a crash dialog that nobody closes.
ready=$WINEPREFIX/.tarn-ready-2
if [ ! -f "$ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$ready" ]; then
        "$wine" wineboot --init >/dev/null 2>&1
        "$wine" reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f >/dev/null 2>&1
        "$wine" reg add "HKCU\\Software\\Wine\\WineDbg" /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        "$wineserver" -w
        touch "$ready"
    fi
    flock -u 9
    exec 9>&-
fi

# The exit code of a test program whose tests passed.
passed_code=32343

# Runs wine with both outputs passing through as they come, each also into its file; sets
# status.
run() {
    status=0
    { { "$wine" "$@" | tee "$output"; } 2>&1 1>&3 3>&- | tee "$errors" >&2; } 3>&1 || status=$?
}

# The test program through the witness; the exit code that the witness wrote decides, and
# without one (the witness did not end) wine's status stands.
run_test() {
    : > "$exit_code"
    run "$witness" "$program" "${arguments[@]}"
    local ended
    ended=$(cat "$exit_code")
    if ! [[ $ended =~ ^[0-9]+$ ]]; then
        [ "$status" -ne 0 ] || status=1
        return
    fi
    status=0
    [ "$ended" = "$passed_code" ] && return
    echo "wine-run: $(basename "$program") ended with exit code $ended; only $passed_code shows that its tests passed and it ended well" >&2
    status=$((ended % 256))
    [ "$status" -ne 0 ] || status=1
}

# A run that failed and printed nothing was not started by wine: it runs once more.
not_started() {
    [ -n "${TARN_WINE_RETRY_LOG:-}" ] && [ "$status" -ne 0 ] && [ ! -s "$output" ] && [ ! -s "$errors" ]
}

note_retry() {
    echo "not started by wine, so run once more: $(basename "$program") ${arguments[*]}" >> "$TARN_WINE_RETRY_LOG"
    echo "wine-run: wine did not start $program (exit code $status, no output); running it once more" >&2
}

case "${1:-}" in
    --start-session)
        "$wineserver" -p
        "$wine" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1
        ;;
    --end-session)
        "$wineserver" -k || true
        ;;
    *)
        [ "${1:-}" = --test ] || [ -n "${TARN_WINE_RETRY_LOG:-}" ] || exec "$wine" "$@"
        output=$(mktemp)
        errors=$(mktemp)
        exit_code=$(mktemp)
        trap 'rm -f "$output" "$errors" "$exit_code"' EXIT
        if [ "$1" = --test ]; then
            if [ $# -lt 3 ]; then
                echo "usage: $0 --test WITNESS PROGRAM [ARGUMENTS]" >&2
                exit 2
            fi
            witness=$2
            program=$3
            arguments=("${@:4}")
            # Wine's drive Z: is the root of the file system.
            export TARN_WINE_EXIT_CODE_FILE="Z:$exit_code"
            export TARN_TEST_PASSED_CODE=$passed_code
            run_test
            if not_started; then
                note_retry
                run_test
            fi
        else
            program=$1
            arguments=("${@:2}")
            run "$@"
            if not_started; then
                note_retry
                run "$@"
            fi
        fi
        exit "$status"
        ;;
esac
