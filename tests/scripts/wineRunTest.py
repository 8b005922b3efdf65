#!/usr/bin/env python3
"""scripts/windows/wine-run.sh passes a test only when its program ended well: with a stand-in
for wine, and with --witness and --fixture (the Windows build) under wine itself."""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "windows", "wine-run.sh")
PASSED = 32343
WINDOWS = argparse.Namespace(witness=None, fixture=None)

# Acts as wine setting up its prefix, or running the witness: checks how it was called, then writes the exit code
# STAND_IN_CODE into the witness's file (none when empty) and ends as STAND_IN_END says: with an
# exit status, or killed. STAND_IN_SILENT_ONCE makes its first run end at once, printing
# nothing, as wine when it fails to start a program.
STAND_IN = r"""#!/usr/bin/env bash
set -eu
case "$1" in
    wineboot | reg) exit 0 ;;  # setting up the prefix
esac
echo "$*" >> "$STAND_IN_CALLS"
if [ -n "${STAND_IN_SILENT_ONCE:-}" ] && [ ! -e "$STAND_IN_CALLS.silent" ]; then
    touch "$STAND_IN_CALLS.silent"
    exit 1
fi
[ "$1" = witness.exe ] && [ "$2" = tests.exe ] && [ "$TARN_TEST_PASSED_CODE" = 32343 ] || exit 99
echo "[  PASSED  ] 1 test."
[ -z "$STAND_IN_CODE" ] || echo "$STAND_IN_CODE" > "${TARN_WINE_EXIT_CODE_FILE#Z:}"
case "$STAND_IN_END" in
    killed) kill -KILL $$ ;;
    *) exit "$STAND_IN_END" ;;
esac
"""


def write_program(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    os.chmod(path, 0o755)


class WineRunWithAStandIn(unittest.TestCase):
    def run_stand_in(self, code, end, silent_once=False):
        """wine-run.sh --test through the stand-in: its status, standard error, the stand-in's calls
        and the retry log."""
        with tempfile.TemporaryDirectory() as folder:
            wine = os.path.join(folder, "wine64")
            write_program(wine, STAND_IN)
            write_program(os.path.join(folder, "wineserver"), "#!/bin/sh\n")
            prefix = os.path.join(folder, "prefix")
            os.mkdir(prefix)
            calls = os.path.join(folder, "calls")
            log = os.path.join(folder, "retried")
            open(log, "w").close()
            environment = dict(os.environ, TARN_WINE=wine, TARN_WINE_PREFIX=prefix, TARN_WINE_RETRY_LOG=log,
                               STAND_IN_CALLS=calls, STAND_IN_CODE=code, STAND_IN_END=end,
                               STAND_IN_SILENT_ONCE="1" if silent_once else "")
            run = subprocess.run(["bash", SCRIPT, "--test", "witness.exe", "tests.exe", "--flag"], env=environment,
                                 capture_output=True, text=True)
            with open(calls, encoding="utf-8") as f:
                called = f.read().splitlines()
            with open(log, encoding="utf-8") as f:
                retried = f.read()
            return run.returncode, run.stderr, called, retried

    def test_only_the_code_of_passed_tests_after_the_whole_end_passes(self):
        # (case, code the witness wrote, how wine ended, status of wine-run.sh, text on its standard error)
        crash = 0xC000001D
        cases = [
            ("ended well", str(PASSED), str(PASSED % 256), 0, ""),
            ("ended well, and wine killed the witness after it wrote the code", str(PASSED), "killed", 0, ""),
            ("killed before its end, for which wine gives 0", "0", "0", 1,
             "tests.exe ended with exit code 0; only 32343 shows"),
            ("the code 0 written, then wine killed", "0", "killed", 1, "ended with exit code 0"),
            ("crashed in a static destructor after its tests passed", str(crash), str(crash % 256), crash % 256,
             "ended with exit code %d" % crash),
            ("failed tests", "1", "1", 1, "ended with exit code 1"),
            ("a code whose low byte is 0", "512", "0", 1, "ended with exit code 512"),
            ("killed before the witness wrote a code", "", "killed", 137, ""),
            ("the witness ended well without writing a code", "", "0", 1, ""),
        ]
        for name, code, end, status, text in cases:
            with self.subTest(name):
                got, errors, called, retried = self.run_stand_in(code, end)
                self.assertEqual(got, status, errors)
                self.assertIn(text, errors)
                self.assertEqual(called, ["witness.exe tests.exe --flag"])
                self.assertEqual(retried, "")

    def test_a_program_that_wine_did_not_start_runs_once_more(self):
        status, errors, called, retried = self.run_stand_in(str(PASSED), "0", silent_once=True)
        self.assertEqual(status, 0, errors)
        self.assertEqual(called, ["witness.exe tests.exe --flag"] * 2)
        self.assertEqual(retried, "not started by wine, so run once more: tests.exe --flag\n")


class WineRunUnderWine(unittest.TestCase):
    def setUp(self):
        if not WINDOWS.witness:
            self.skipTest("needs the Windows build's witness and fixture (--witness, --fixture)")

    def test_a_program_that_fails_after_its_tests_passed_fails(self):
        # (how the fixture ends after its test passed, whether wine-run.sh passes it)
        for end, passes in [("", True), ("destructor", False), ("exit-handler", False)]:
            with self.subTest(end or "well"):
                run = subprocess.run(["bash", SCRIPT, "--test", WINDOWS.witness, WINDOWS.fixture],
                                     env=dict(os.environ, TARN_FIXTURE_END=end), capture_output=True, text=True)
                output = run.stdout + run.stderr
                self.assertIn("[  PASSED  ] 1 test.", output)
                self.assertEqual(run.returncode == 0, passes, output)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--witness")
    parser.add_argument("--fixture")
    WINDOWS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
