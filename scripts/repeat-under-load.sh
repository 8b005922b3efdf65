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
# A PROGRAM is a test program's path (build/sanitize/tests/player/shell/tarn_player_shell_tests).
# A run of it is what ctest runs of it: each of its groups of tests (some suites run in processes
# of their own), one after the other, each in a process of its own with its folder, environment
# and filter as ctest gives them (a program ctest does not know runs whole in its own folder),
# with the sanitizer options of scripts/test.sh; a FILTER keeps of each group the tests it names.
# A line tells of each finished run; the output of each failed run is kept in a folder that the
# summary names. The status is 1 when a run failed, 2 for a wrong command line.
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

# The nearest folder above a path that holds the file; nothing when none does.
folder_holding() {
    local folder
    folder=$(dirname "$1")
    while [ "$folder" != / ] && [ ! -f "$folder/$2" ]; do
        folder=$(dirname "$folder")
    done
    [ ! -f "$folder/$2" ] || echo "$folder"
}

# The compile command of the largest source file the build folder of the first program
# compiles (a batch of a unity build counts the files it includes), without the compiler cache
# (which would answer at once).
compile_command() {
    local build
    build=$(folder_holding "$1" compile_commands.json)
    [ -n "$build" ] || { echo "no compile_commands.json above $1" >&2; exit 2; }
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

# The processes of a run of the program, a command line each (env in the test's folder, with its
# environment): ctest's entries for the program in its build folder, each group's filter
# narrowed to the tests that the user's filter names, a group left out when none is left; the
# program whole with the user's filter where ctest does not know it.
process_commands() {
    python3 - "$(folder_holding "$1" CMakeCache.txt)" "$1" "$filter" <<'EOF'
import json, os, shlex, subprocess, sys

build, program, wanted = sys.argv[1:]

def ctest_entries():
    if not build:
        return []
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                             capture_output=True, text=True, check=True).stdout
    entries = []
    for test in json.loads(listing)["tests"]:
        command = test.get("command") or [""]
        if os.path.realpath(command[0]) == program:
            properties = {p["name"]: p["value"] for p in test.get("properties", [])}
            entries.append((properties.get("WORKING_DIRECTORY", os.path.dirname(program)),
                            properties.get("ENVIRONMENT", []), command[1:]))
    return entries

def tests_named(folder, environment, gtest_filter):
    listing = subprocess.run([program, "--gtest_list_tests", "--gtest_filter=" + gtest_filter], cwd=folder,
                             env=dict(os.environ, **dict(e.split("=", 1) for e in environment)),
                             capture_output=True, text=True, check=True).stdout
    names, suite = [], ""
    for line in listing.splitlines():
        name = line.split("#")[0].strip()
        if name and line.startswith(" "):
            names.append(suite + name)
        elif name:
            suite = name
    return names

entries = ctest_entries()
if not entries:
    entries = [(os.path.dirname(program), [], ["--gtest_filter=" + wanted] if wanted else [])]
    wanted = ""
for folder, environment, arguments in entries:
    if wanted:
        group = ([a for a in arguments if a.startswith("--gtest_filter=")] or ["--gtest_filter=*"])[-1]
        kept = set(tests_named(folder, environment, wanted))
        names = [n for n in tests_named(folder, environment, group.split("=", 1)[1]) if n in kept]
        if not names:
            continue
        arguments = [a for a in arguments if not a.startswith("--gtest_filter=")]
        arguments.append("--gtest_filter=" + ":".join(names))
    print(shlex.join(["env", "-C", folder, *environment, program, *arguments]))
EOF
}

# Ends the script for a wrong command line, its logs gone.
refuse() {
    echo "$1" >&2
    rm -rf "$logs"
    exit 2
}

# One run, its processes one after the other: its status and its seconds go to a file of its
# own, its output too when it failed, and a line tells how it ended.
run_once() {
    local name=$1 index=$2 output started=$SECONDS status=passed command words
    output="$logs/$name.$index.log"
    while IFS= read -r command; do
        eval "words=($command)"
        taskset -c "$cores" "${words[@]}" >>"$output" 2>&1 </dev/null || status=failed
    done <"$logs/$name.processes"
    [ "$status" = failed ] || rm -f "$output"
    echo "$status $((SECONDS - started))" >"$logs/$name.$index.status"
    echo "${name#*-}: run $index of $runs $status, $((SECONDS - started)) s"
}

# Each program's processes, all known before anything runs.
position=0
for program in "$@"; do
    program=$(realpath "$program")
    name="$((++position))-$(basename "$program")"
    process_commands "$program" >"$logs/$name.processes" || refuse "cannot tell how ctest runs $program"
    [ -s "$logs/$name.processes" ] || refuse "no test of $program passes the filter"
done

start_load "$1"
echo "== $runs runs of each program, $parallel at a time, on cores $(core_list "$cores"), load: $load" \
     "on cores $(core_list "$load_cores")${filter:+, filter: $filter}"
failed=0
position=0
for program in "$@"; do
    program=$(realpath "$program")
    name="$((++position))-$(basename "$program")"
    echo "== $(basename "$program"): $(wc -l <"$logs/$name.processes") process(es) a run"
    started=$SECONDS
    running=()
    for ((index = 1; index <= runs; ++index)); do
        run_once "$name" "$index" &
        running+=($!)
        if [ ${#running[@]} -ge "$parallel" ]; then
            wait "${running[0]}" || true
            running=("${running[@]:1}")
        fi
    done
    for pid in "${running[@]}"; do
        wait "$pid" || true
    done
    passes=$(cat "$logs/$name".*.status | grep -c passed || true)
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
