#!/usr/bin/env python3
"""Runs every example script of docs/scripting.md on the published demo with "-debug" and
checks that it prints exactly the lines the reference shows under it, no more and no fewer, and
ends with 0. What the player prints as it starts (the engine's and the driver's lines) comes
before the example's first statement, which a marker line in front of it tells.

    scriptingExamplesTest.py REFERENCE RUNVALE RUNVALE_PUBLISH RUNVALE_DEMO
"""
import os
import re
import subprocess
import sys
import tempfile

# A ```js block, and the ```text block that follows it: what the example prints.
EXAMPLE = re.compile(r"```js\n(.*?)```\n\nIt prints:\n\n```text\n(.*?)```", re.DOTALL)


def examples(reference):
    with open(reference, encoding="utf-8") as text:
        return [(script, printed.splitlines()) for script, printed in EXAMPLE.findall(text.read())]


def publish_demo(folder, runvale, publish, demo):
    document = os.path.join(folder, "demo.qelt")
    program = os.path.join(folder, "runvale-demo")
    subprocess.run([demo, document], check=True)
    subprocess.run([publish, runvale, program, "--document", document, "--driver", "5",
                    "--width", "800", "--height", "600"], check=True)
    return program


# Printed before the example's own first statement.
MARKER = "-- the example starts --"


def printed_lines(output):
    """The lines behind the marker; None without the marker."""
    lines = output.splitlines()
    return lines[lines.index(MARKER) + 1:] if MARKER in lines else None


def main():
    reference, runvale, publish, demo = sys.argv[1:5]
    found = examples(reference)
    if len(found) < 7:
        print(f"{reference}: {len(found)} examples, fewer than its groups")
        return 1
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        program = publish_demo(folder, runvale, publish, demo)
        # Headless; a sanitizer build does not look for leaks of the OpenGL libraries at its exit.
        environment = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                           XDG_CONFIG_HOME=os.path.join(folder, "config"),
                           ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        for number, (script, expected) in enumerate(found, 1):
            path = os.path.join(folder, f"example{number}.js")
            with open(path, "w", encoding="latin-1") as file:
                file.write(f"print({MARKER!r});\n{script}")
            run = subprocess.run([program, "-debug", "-windowed", "-script:" + path], cwd=folder,
                                 env=environment, capture_output=True, text=True, errors="replace",
                                 timeout=300)
            printed = printed_lines(run.stdout)
            if run.returncode != 0 or printed != expected:
                failed += 1
                print(f"example {number} ({script.splitlines()[0]}): exit code {run.returncode}, "
                      f"printed {printed}, the reference shows {expected}\n{run.stdout}{run.stderr}")
    print(f"{len(found) - failed} of {len(found)} examples print what the reference shows")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
