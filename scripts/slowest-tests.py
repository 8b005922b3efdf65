#!/usr/bin/env python3
"""Prints each test program's slowest tests of the last ctest runs in a build folder, from ctest's
logs (Testing/Temporary/LastTest.log, in the build folder or in its test folders where ctest ran
one at a time): a line per program, its COUNT slowest GoogleTest cases with their seconds, and
the program's seconds in all, slowest program first.

    scripts/slowest-tests.py BUILD [COUNT]
"""
import collections
import os
import re
import sys

ENTRY = re.compile(r"^\d+/\d+ Testing: (\S+)")
ENTRY_TIME = re.compile(r"^Test time =\s*([0-9.]+) sec")
CASE = re.compile(r"^\[ +(?:OK|FAILED) +\] (\S+) \((\d+) ms\)$")


def program_of(entry):
    """A program's ctest tests are the program's name, or it and a test suite's."""
    return entry.split(".")[0]


def logs_in(build):
    """The ctest logs in the build folder and below it, but for CMake's own folders."""
    for folder, subfolders, _ in os.walk(build):
        subfolders[:] = [s for s in subfolders if s != "CMakeFiles"]
        log = os.path.join(folder, "Testing", "Temporary", "LastTest.log")
        if os.path.isfile(log):
            yield log


def read_log(path, cases, seconds):
    program = None
    with open(path, errors="replace") as log:
        for line in log:
            line = line.rstrip("\n")
            entry = ENTRY.match(line)
            if entry:
                program = program_of(entry.group(1))
                continue
            if program is None:
                continue
            case = CASE.match(line)
            if case:
                cases[program].append((int(case.group(2)) / 1000, case.group(1)))
                continue
            took = ENTRY_TIME.match(line)
            if took:
                seconds[program] += float(took.group(1))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 3
    cases = collections.defaultdict(list)
    seconds = collections.defaultdict(float)
    logs = list(logs_in(sys.argv[1]))
    if not logs:
        sys.exit("no ctest log in " + sys.argv[1])
    for log in logs:
        read_log(log, cases, seconds)
    print("== the slowest tests of each program (ctest's seconds for the program in all):")
    for program in sorted(seconds, key=lambda p: -seconds[p]):
        slowest = sorted(cases[program], reverse=True)[:count]
        named = ", ".join("%s %.1f s" % (name, took) for took, name in slowest)
        print("%s %.1f s%s" % (program, seconds[program], ": " + named if named else ""))


if __name__ == "__main__":
    main()
