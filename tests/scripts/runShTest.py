#!/usr/bin/env python3
"""scripts/run.sh, in a copy of the tree's scripts folder whose build and programs are stand-ins:
it runs the published demo in the folder it was started from, with the arguments as given, and
leaves the clone as it was but for its build folder."""

import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")

# The stand-ins of the release build: the tools write their outputs, the player notes where it
# runs and with what.
BUILD_RELEASE = """#!/usr/bin/env bash
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/release/player/tools build/release/player/shell
printf '#!/usr/bin/env bash\\n: > "$1"\\n' > build/release/player/tools/runvale_demo
printf '#!/usr/bin/env bash\\ncp "$1" "$2"\\n' > build/release/player/tools/runvale_publish
printf '#!/usr/bin/env bash\\n{ pwd; printf "%%s\\\\n" "$@"; } > "$RUN_SH_RECORD"\\nexit 3\\n' \\
    > build/release/player/shell/runvale
chmod +x build/release/player/tools/* build/release/player/shell/runvale
"""


def files_below(folder):
    return sorted(os.path.relpath(os.path.join(path, name), folder)
                  for path, _, names in os.walk(folder) for name in names)


class RunSh(unittest.TestCase):
    def test_the_player_runs_in_the_callers_folder_with_its_arguments(self):
        with tempfile.TemporaryDirectory() as scratch:
            clone = os.path.join(scratch, "clone")
            os.makedirs(os.path.join(clone, "scripts"))
            shutil.copy(os.path.join(SCRIPTS, "run.sh"), os.path.join(clone, "scripts", "run.sh"))
            with open(os.path.join(clone, "scripts", "build-release.sh"), "w") as script:
                script.write(BUILD_RELEASE)
            before = files_below(clone)
            caller = os.path.join(scratch, "caller's folder")
            os.makedirs(caller)
            record = os.path.join(scratch, "record")
            arguments = ["-debug", "-script:mine.js", "-script:", "two words", "--unknown"]
            run = subprocess.run(["bash", os.path.join("..", "clone", "scripts", "run.sh")] + arguments, cwd=caller,
                                 env=dict(os.environ, RUN_SH_RECORD=record), capture_output=True, text=True)
            self.assertEqual(3, run.returncode, run.stderr)
            with open(record) as noted:
                self.assertEqual([caller] + arguments, noted.read().splitlines())
            self.assertEqual([], os.listdir(caller))
            made = [name for name in files_below(clone) if name not in before]
            self.assertEqual([], [name for name in made if not name.startswith("build" + os.sep)])


if __name__ == "__main__":
    unittest.main()
