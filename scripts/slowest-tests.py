#!/usr/bin/env python3
"""Prints each test program's slowest tests of the last ctest run in a build folder, from ctest's
log (Testing/Temporary/LastTest.log): a line per program, its COUNT slowest GoogleTest cases with
their seconds, and the program's seconds in all, slowest program first.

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


def read_log(path):
    cases = collections.defaultdict(list)
    seconds = collections.defaultdict(float)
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
    return cases, seconds


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 3
    log = os.path.join(sys.argv[1], "Testing", "Temporary", "LastTest.log")
    if not os.path.isfile(log):
        sys.exit("no ctest log: " + log)
    cases, seconds = read_log(log)
    print("== the slowest tests of each program (ctest's seconds for the program in all):")
    for program in sorted(seconds, key=lambda p: -seconds[p]):
        slowest = sorted(cases[program], reverse=True)[:count]
        named = ", ".join("%s %.1f s" % (name, took) for took, name in slowest)
        print("%s %.1f s%s" % (program, seconds[program], ": " + named if named else ""))


if __name__ == "__main__":
    main()
