#!/usr/bin/env bash
# Runs test programs again and again on chosen cores while a load keeps those cores, or others,
# busy, and counts the runs that pass and fail: a test that fails now and then on a busy machine
# shows here before it lands.
#
#   scripts/repeat-under-load.sh [-n RUNS] [-j PARALLEL] [-c CORES] [-b CORES] [-l LOAD]
#                                [-f FILTER] PROGRAM...
#
#   -n RUNS      runs of each program (20)
#   -j PARALLEL  runs at a time (2)
#   -c CORES     the cores the runs are pinned to, as taskset takes them (0,1)
#   -b CORES     the cores the load is pinned to (those of the runs)
#   -l LOAD      what runs there: "cpu", two busy loops a core (the default); "compile", the
#                compiler building one of the build's largest files over and over, one a
#                core (needs the build's compile_commands.json); "none"
#   -f FILTER    a GoogleTest filter for every program (--gtest_filter)
#
# A PROGRAM is a test program's path (build/sanitize/tests/player/shell/tarn_player_shell_tests);
# it runs in its own folder, as ctest runs it, with the sanitizer options of scripts/test.sh.
# The output of each failed run is kept in a folder that the summary names. The status is 1
# when a run failed, 2 for a wrong command line.
set -euo pipefail

usage() {
    sed -n '6,17p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

runs=20
parallel=2
cores=0,1
load_cores=
load=cpu
filter=
while getopts "n:j:c:b:l:f:h" option; do
    case "$option" in
        n) runs=$OPTARG ;;
        j) parallel=$OPTARG ;;
        c) cores=$OPTARG ;;
        b) load_cores=$OPTARG ;;
        l) load=$OPTARG ;;
        f) filter=$OPTARG ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || usage
[[ "$runs" =~ ^[1-9][0-9]*$ && "$parallel" =~ ^[1-9][0-9]*$ ]] || usage
case "$load" in cpu|compile|none) ;; *) usage ;; esac
for program in "$@"; do
    if [ ! -x "$program" ]; then
        echo "not a program: $program" >&2
        exit 2
    fi
done
load_cores=${load_cores:-$cores}
for set in "$cores" "$load_cores"; do
    taskset -c "$set" true 2>/dev/null || { echo "cores not available: $set" >&2; exit 2; }
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

logs=$(mktemp -d "${TMPDIR:-/tmp}/repeat-under-load.XXXXXX")
# The cores a set names, as a list.
core_list() { taskset -c "$1" grep Cpus_allowed_list /proc/self/status | cut -f2; }
load_core_count=$(taskset -c "$load_cores" nproc)

# The load runs in process groups of its own, ended with the script however it ends: the
# script ends once they are gone (killed where they outlast five seconds).
load_groups=()
group_left() { kill -0 -- "-$1" 2>/dev/null; }
end_load() {
    local group tries
    for group in "${load_groups[@]}"; do
        kill -- "-$group" 2>/dev/null || true
    done
    for group in "${load_groups[@]}"; do
        tries=0
        while group_left "$group" && ((tries++ < 50)); do
            sleep 0.1
        done
        ! group_left "$group" || kill -KILL -- "-$group" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap end_load EXIT

# Starts the shell command, in a loop, pinned, in a new process group of the script's session:
# where the system shares the processors between sessions first, a session of its own would
# give each loop the weight of a whole session, and the runs a fraction of their share.
start_loop() {
    set -m
    sh -c "while :; do taskset -c '$load_cores' sh -c '$1'; done" >/dev/null 2>&1 &
    load_groups+=($!)
    set +m
}

# The compile command of the largest source file the build folder of the first program
# compiles (a batch of a unity build counts the files it includes), without the compiler cache
# (which would answer at once).
compile_command() {
    local build
    build=$(dirname "$1")
    while [ "$build" != / ] && [ ! -f "$build/compile_commands.json" ]; do
        build=$(dirname "$build")
    done
    [ -f "$build/compile_commands.json" ] || { echo "no compile_commands.json above $1" >&2; exit 2; }
    python3 - "$build/compile_commands.json" <<'EOF'
import json, os, shlex, sys
import re

def weight(path):
    included = re.findall(r'^#include "(/[^"]+)"', open(path, errors="replace").read(), re.M)
    return os.path.getsize(path) + sum(os.path.getsize(f) for f in included if os.path.isfile(f))

entries = [e for e in json.load(open(sys.argv[1])) if os.path.isfile(e["file"])]
entry = max(entries, key=lambda e: weight(e["file"]))
words = shlex.split(entry["command"])
# Past the launcher (cmake -E env ... ccache) to the compiler itself; the object goes nowhere
# and no dependency file is written.
launcher = [i for i, w in enumerate(words) if os.path.basename(w) == "ccache"]
words = words[launcher[-1] + 1:] if launcher else words
command = []
skip = False
for word in words:
    if skip:
        skip = False
    elif word in ("-MF", "-MT", "-MQ", "-o"):
        skip = True
    elif word not in ("-MD", "-MMD"):
        command.append(word)
print(entry["directory"])
print(shlex.join(command + ["-o", "/dev/null"]))
EOF
}

start_load() {
    local i directory command
    case "$load" in
        cpu)
            for ((i = 0; i < 2 * load_core_count; ++i)); do
                start_loop 'while :; do :; done'
            done
            ;;
        compile)
            { read -r directory; read -r command; } < <(compile_command "$1")
            printf 'cd %q\n%s\n' "$directory" "$command" >"$logs/compile.sh"
            for ((i = 0; i < load_core_count; ++i)); do
                start_loop "sh $logs/compile.sh"
            done
            ;;
    esac
}

# One run: its status and its seconds go to a file of its own, its output too when it failed.
run_once() {
    local program=$1 name=$2 index=$3 output started=$SECONDS status=pass
    output="$logs/$name.$index.log"
    local arguments=()
    [ -z "$filter" ] || arguments+=("--gtest_filter=$filter")
    if (cd "$(dirname "$program")" && taskset -c "$cores" "$program" "${arguments[@]}") >"$output" 2>&1; then
        rm -f "$output"
    else
        status=fail
    fi
    echo "$status $((SECONDS - started))" >"$logs/$name.$index.status"
}

start_load "$1"
echo "== $runs runs of each program, $parallel at a time, on cores $(core_list "$cores"), load: $load" \
     "on cores $(core_list "$load_cores")${filter:+, filter: $filter}"
failed=0
position=0
for program in "$@"; do
    program=$(realpath "$program")
    name="$((++position))-$(basename "$program")"
    started=$SECONDS
    running=()
    for ((index = 1; index <= runs; ++index)); do
        run_once "$program" "$name" "$index" &
        running+=($!)
        if [ ${#running[@]} -ge "$parallel" ]; then
            wait "${running[0]}" || true
            running=("${running[@]:1}")
        fi
    done
    for pid in "${running[@]}"; do
        wait "$pid" || true
    done
    passes=$(cat "$logs/$name".*.status | grep -c pass || true)
    failures=$((runs - passes))
    longest=$(cut -d' ' -f2 "$logs/$name".*.status | sort -n | tail -1)
    echo "$(basename "$program"): $passes passed, $failures failed, $((SECONDS - started)) s in all," \
         "the longest run $longest s"
    [ "$failures" -eq 0 ] || failed=1
done
if [ "$failed" -ne 0 ]; then
    echo "== the output of the failed runs is in $logs"
else
    rm -rf "$logs"
fi
exit $failed
