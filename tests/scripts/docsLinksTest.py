#!/usr/bin/env python3
"""The README and docs/ stay whole: every relative link leads to a file (and an anchor to a
heading of it), and the README is a front page of at most 300 lines whose first 40 give the
two set-up commands."""
import os
import re
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
FENCE = re.compile(r"^```.*?^```", re.DOTALL | re.MULTILINE)


def documents():
    docs = os.path.join(ROOT, "docs")
    names = [os.path.join(docs, name) for name in sorted(os.listdir(docs)) if name.endswith(".md")]
    return [os.path.join(ROOT, "README.md")] + names


def read(path):
    with open(path, encoding="utf-8") as text:
        return text.read()


def slug(heading):
    """The anchor that a heading gets: lower case, punctuation dropped, spaces as dashes."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors(path):
    text = FENCE.sub("", read(path))
    return {slug(line.lstrip("#")) for line in text.splitlines() if re.match(r"#{1,6} ", line)}


def broken_links(path):
    text = FENCE.sub("", read(path))
    broken = []
    for target in LINK.findall(text):
        if re.match(r"[a-z]+:", target):
            continue
        file, _, anchor = target.partition("#")
        linked = os.path.normpath(os.path.join(os.path.dirname(path), file)) if file else path
        if not os.path.exists(linked):
            broken.append(f"{target}: no file {os.path.relpath(linked, ROOT)}")
        elif anchor and linked.endswith(".md") and anchor not in anchors(linked):
            broken.append(f"{target}: no heading #{anchor} in {os.path.relpath(linked, ROOT)}")
    return broken


class Docs(unittest.TestCase):
    def test_every_relative_link_leads_to_a_file_and_heading(self):
        for path in documents():
            with self.subTest(os.path.relpath(path, ROOT)):
                self.assertEqual([], broken_links(path))

    def test_the_readme_is_a_front_page_with_both_commands_first(self):
        lines = read(os.path.join(ROOT, "README.md")).splitlines()
        self.assertLessEqual(len(lines), 300)
        first = [line.strip() for line in lines[:40]]
        self.assertIn("scripts/run.sh", first)
        self.assertIn("scripts/test.sh", first)

    def test_a_broken_link_and_a_missing_heading_are_found(self):
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            page = os.path.join(folder, "page.md")
            with open(page, "w", encoding="utf-8") as text:
                text.write("# Top `code`\n[ok](#top-code) [file](page.md#top-code)\n"
                           "[gone](missing.md) [no heading](#elsewhere)\n```\n[in code](x.md)\n```\n")
            self.assertEqual(["missing.md: no file " + os.path.relpath(os.path.join(folder, "missing.md"), ROOT),
                              "#elsewhere: no heading #elsewhere in " + os.path.relpath(page, ROOT)],
                             broken_links(page))


if __name__ == "__main__":
    sys.argv[1:] = []
    unittest.main()
