#!/usr/bin/env python3
"""scripts/repeat-under-load.sh with stand-in test programs: what it counts, what it keeps of
failed runs, the groups of tests it runs as ctest does, the load it ends, and the command lines
it refuses."""

import json
import os
import re
import stat
import subprocess
import tempfile
import unittest
import uuid

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "repeat-under-load.sh")

# Says where it runs and with what, then passes unless its filter names "Broken".
STAND_IN = """#!/bin/sh
echo "in $(pwd) with $*"
case "$*" in *Broken*) exit 1 ;; esac
"""

# Lists its tests as GoogleTest does for the filters that the tests use ("Alone.*", "-Alone.*"
# and "Other.*", which names none); a run says where it runs, with what and in which group,
# and fails in the "Alone" suite.
GROUPED_STAND_IN = """#!/bin/sh
case "$*" in
    *--gtest_list_tests*=Alone.*) printf 'Alone.\\n  Broken\\n' ;;
    *--gtest_list_tests*=-Alone.*) printf 'Rest.\\n  Fine  # GetParam() = 1\\n' ;;
    *--gtest_list_tests*) ;;
    *) echo "in $(pwd) with $* and ${GROUP:-no group}"
       case "$*" in *=Alone*) exit 1 ;; esac ;;
esac
"""


def repeat(*arguments, environment=None):
    run = subprocess.run(["bash", SCRIPT, *arguments], capture_output=True, text=True,
                         env=dict(os.environ, **(environment or {})))
    return run.returncode, run.stdout + run.stderr


def processes_with(marker):
    """The processes whose environment holds the marker."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if marker.encode() in f.read():
                    found.append(pid)
        except OSError:
            pass
    return found


class RepeatUnderLoad(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.program = os.path.join(self.folder.name, "stand_in_tests")
        with open(self.program, "w", encoding="utf-8") as f:
            f.write(STAND_IN)
        os.chmod(self.program, os.stat(self.program).st_mode | stat.S_IXUSR)
        # The core this test may run on, for the runs and the load alike.
        self.core = str(min(os.sched_getaffinity(0)))

    def tearDown(self):
        self.folder.cleanup()

    def test_passing_runs_are_counted_and_leave_nothing(self):
        code, output = repeat("-n", "3", "-j", "2", "-c", self.core, "-l", "none", self.program)
        self.assertEqual(code, 0, output)
        self.assertRegex(output, r"stand_in_tests: 3 passed, 0 failed, \d+ s in all, the longest run \d+ s")
        self.assertNotIn("output of the failed runs", output)

    def test_failed_runs_keep_their_output_where_the_summary_says(self):
        code, output = repeat("-n", "2", "-c", self.core, "-l", "none", "-f", "Broken.*", self.program)
        self.assertEqual(code, 1, output)
        self.assertIn("stand_in_tests: 0 passed, 2 failed", output)
        logs = re.search(r"the output of the failed runs is in (\S+)", output).group(1)
        try:
            kept = sorted(name for name in os.listdir(logs) if name.endswith(".log"))
            self.assertEqual(len(kept), 2, kept)
            with open(os.path.join(logs, kept[0]), encoding="utf-8") as f:
                # It ran in its own folder, with the filter.
                self.assertEqual(f.read(), "in %s with --gtest_filter=Broken.*\n" % self.folder.name)
        finally:
            subprocess.run(["rm", "-rf", logs], check=True)

    def test_the_load_ends_with_the_script(self):
        # The compile load takes the command of the build folder's largest file.
        source = os.path.join(self.folder.name, "unit.c")
        with open(source, "w", encoding="utf-8") as f:
            f.write("int unit(void) { return 1; }\n")
        with open(os.path.join(self.folder.name, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump([{"directory": self.folder.name, "file": source,
                        "command": "cc -MD -MF unit.d -c %s -o unit.o" % source}], f)
        marker = "REPEAT_UNDER_LOAD_TEST_" + uuid.uuid4().hex
        for load in ("cpu", "compile", "none"):
            with self.subTest(load):
                code, output = repeat("-n", "2", "-c", self.core, "-b", self.core, "-l", load, self.program,
                                      environment={marker: "1"})
                self.assertEqual(code, 0, output)
                self.assertIn("load: %s on cores %s" % (load, self.core), output)
                self.assertEqual(processes_with(marker), [])
        # The compiler wrote nothing beside its source: no object, no dependency file.
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["compile_commands.json", "stand_in_tests", "unit.c"])

    def test_the_load_runs_in_the_scripts_session(self):
        # Where the processors are shared between sessions first, a loop in a session of its own
        # would weigh as much as all the runs together.
        marker = "REPEAT_UNDER_LOAD_TEST_" + uuid.uuid4().hex
        sessions = os.path.join(self.folder.name, "sessions")
        with open(self.program, "w", encoding="utf-8") as f:
            f.write("#!/bin/sh\nsleep 0.5\nfor p in /proc/[0-9]*; do grep -qa %s $p/environ 2>/dev/null &&"
                    " cut -d' ' -f6 $p/stat; done | sort -u > %s\n" % (marker, sessions))
        code, output = repeat("-n", "1", "-c", self.core, "-l", "cpu", self.program, environment={marker: "1"})
        self.assertEqual(code, 0, output)
        with open(sessions, encoding="utf-8") as f:
            self.assertEqual(f.read().split(), [str(os.getsid(0))])

    def ctest_build(self):
        """Makes the stand-in a program of a build folder whose ctest runs its "Alone" suite in a
        process of its own, in a folder and with an environment of its own."""
        with open(self.program, "w", encoding="utf-8") as f:
            f.write(GROUPED_STAND_IN)
        alone = os.path.join(self.folder.name, "alone")
        os.mkdir(alone)
        other = os.path.join(self.folder.name, "other_tests")
        subprocess.run(["cp", "-p", self.program, other], check=True)
        open(os.path.join(self.folder.name, "CMakeCache.txt"), "w", encoding="utf-8").close()
        with open(os.path.join(self.folder.name, "CTestTestfile.cmake"), "w", encoding="utf-8") as f:
            f.write('add_test(stand_in.Alone "%s" "--gtest_filter=Alone.*")\n'
                    'set_tests_properties(stand_in.Alone PROPERTIES ENVIRONMENT "GROUP=alone"'
                    ' WORKING_DIRECTORY "%s")\n'
                    'add_test(stand_in "%s" "--gtest_filter=-Alone.*")\n'
                    'set_tests_properties(stand_in PROPERTIES WORKING_DIRECTORY "%s")\n'
                    'add_test(other "%s")\n' % (self.program, alone, self.program, self.folder.name, other))
        return alone

    def kept_logs(self, output):
        logs = re.search(r"the output of the failed runs is in (\S+)", output).group(1)
        try:
            kept = []
            for name in sorted(n for n in os.listdir(logs) if n.endswith(".log")):
                with open(os.path.join(logs, name), encoding="utf-8") as f:
                    kept.append(f.read())
            return kept
        finally:
            subprocess.run(["rm", "-rf", logs], check=True)

    def test_a_run_is_each_group_that_ctest_runs_and_each_run_is_told(self):
        alone = self.ctest_build()
        code, output = repeat("-n", "2", "-c", self.core, "-l", "none", self.program)
        self.assertEqual(code, 1, output)
        self.assertIn("stand_in_tests: 2 process(es) a run", output)
        for run in (1, 2):
            self.assertRegex(output, r"stand_in_tests: run %d of 2 failed, \d+ s" % run)
        self.assertIn("stand_in_tests: 0 passed, 2 failed", output)
        each = ("in %s with --gtest_filter=Alone.* and alone\n"
                "in %s with --gtest_filter=-Alone.* and no group\n" % (alone, self.folder.name))
        self.assertEqual(self.kept_logs(output), [each, each])

    def test_a_filter_narrows_each_group_and_leaves_out_the_empty_ones(self):
        alone = self.ctest_build()
        code, output = repeat("-n", "1", "-c", self.core, "-l", "none", "-f", "Alone.*:Other.*", self.program)
        self.assertEqual(code, 1, output)
        self.assertIn("stand_in_tests: 1 process(es) a run", output)
        self.assertEqual(self.kept_logs(output), ["in %s with --gtest_filter=Alone.Broken and alone\n" % alone])
        code, output = repeat("-n", "1", "-c", self.core, "-l", "none", "-f", "Other.*", self.program)
        self.assertEqual(code, 2, output)
        self.assertIn("no test of", output)

    def test_wrong_command_lines_are_refused(self):
        cases = [
            ("no program", []),
            ("no runs", ["-n", "0", self.program]),
            ("an unknown load", ["-l", "disk", self.program]),
            ("not a program", [os.path.join(self.folder.name, "missing")]),
            ("an unknown option", ["-x", self.program]),
        ]
        for name, arguments in cases:
            with self.subTest(name):
                code, output = repeat(*arguments)
                self.assertEqual(code, 2, output)


if __name__ == "__main__":
    unittest.main()
