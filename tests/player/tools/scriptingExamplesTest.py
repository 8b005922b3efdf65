#!/usr/bin/env python3
"""Runs every example script of docs/scripting.md on the published demo with "-debug" and
checks that it prints the lines the reference shows under it, in order, and ends with 0.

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


def missing_lines(expected, output):
    """The expected lines that the output does not show in their order."""
    lines = output.splitlines()
    at = 0
    for number, line in enumerate(expected):
        try:
            at = lines.index(line, at) + 1
        except ValueError:
            return expected[number:]
    return []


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
                file.write(script)
            run = subprocess.run([program, "-debug", "-windowed", "-script:" + path], cwd=folder,
                                 env=environment, capture_output=True, text=True, errors="replace",
                                 timeout=300)
            missing = missing_lines(expected, run.stdout)
            if run.returncode != 0 or missing:
                failed += 1
                print(f"example {number} ({script.splitlines()[0]}): exit code {run.returncode}, "
                      f"missing {missing}\n{run.stdout}{run.stderr}")
    print(f"{len(found) - failed} of {len(found)} examples print what the reference shows")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
