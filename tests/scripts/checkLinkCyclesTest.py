#!/usr/bin/env python3
"""scripts/check-link-cycles.py on small link graphs and on a small configured project."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-link-cycles.py")


def graph(*lines):
    """A graph as cmake --graphviz writes it, legend included, with the given node and edge lines."""
    return "\n".join([
        'digraph "fixture" {',
        "subgraph clusterLegend {",
        '  legendNode0 [ label = "Executable", shape = egg ];',
        '  legendNode1 [ label = "Static Library", shape = octagon ];',
        "  legendNode0 -> legendNode1 [ style = solid ];",
        "  legendNode1 -> legendNode0;",
        "}",
    ] + ["    " + line for line in lines] + ["}"]) + "\n"


def node(number, name, shape="octagon"):
    return '"node%d" [ label = "%s", shape = %s ];' % (number, name, shape)


def edge(source, target, style=""):
    return '"node%d" -> "node%d"%s // link' % (source, target, " [ style = %s ]" % style if style else " ")


def check(path):
    run = subprocess.run([sys.executable, SCRIPT, path], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


class LinkCycleCheck(unittest.TestCase):
    def test_graphs(self):
        # (case, graph, exit code, lines the output must hold, texts it must not hold)
        cases = [
            ("a circle through others, beside a program and a library outside it",
             graph(node(0, "runner", "egg"), node(1, "alpha"), node(2, "beta", "pentagon"), node(3, "gamma"),
                   node(4, "base"), edge(0, 1), edge(1, 2, "dashed"), edge(2, 3, "dotted"), edge(3, 1),
                   edge(1, 4), edge(3, 4)),
             1, ["check-link-cycles: libraries link in a circle: alpha -> beta -> gamma -> alpha"], ["base", "runner"]),
            ("the shortest circle is named, with every library of the knot",
             graph(node(0, "alpha"), node(1, "beta"), node(2, "gamma"), edge(0, 1), edge(1, 0), edge(1, 2), edge(2, 0)),
             1, ["check-link-cycles: libraries link in a circle: alpha -> beta -> alpha",
                 "    (the libraries that reach one another: alpha, beta, gamma)"], []),
            ("two knots apart",
             graph(node(0, "alpha"), node(1, "beta"), node(2, "gamma"), node(3, "delta"), edge(0, 1), edge(1, 0),
                   edge(2, 3), edge(3, 2), edge(0, 2)),
             1, ["check-link-cycles: libraries link in a circle: alpha -> beta -> alpha",
                 "check-link-cycles: libraries link in a circle: delta -> gamma -> delta"], []),
            ("a shared library below two others is no circle",
             graph(node(0, "top"), node(1, "left"), node(2, "right"), node(3, "bottom"), edge(0, 1), edge(0, 2),
                   edge(1, 3), edge(2, 3)),
             0, ["check-link-cycles: no circle among the libraries (4)"], []),
            ("links back through a program are no libraries' circle",
             graph(node(0, "plugin"), node(1, "host", "egg"), edge(0, 1), edge(1, 0)),
             0, ["check-link-cycles: no circle among the libraries (1)"], []),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name, text, code, lines, absent in cases:
                with self.subTest(name):
                    path = os.path.join(folder, "links.dot")
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
                    got, output = check(path)
                    self.assertEqual(got, code, output)
                    for line in lines:
                        self.assertIn(line, output.splitlines())
                    for text in absent:
                        self.assertNotIn(text, output)

    def test_build_folder(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write("cmake_minimum_required(VERSION 3.25)\n"
                        "project(knot LANGUAGES NONE)\n"
                        "foreach(name one two three four)\n"
                        "    add_library(${name} INTERFACE)\n"
                        "endforeach()\n"
                        "target_link_libraries(one INTERFACE two)\n"
                        "target_link_libraries(two INTERFACE three)\n"
                        "target_link_libraries(three INTERFACE one)\n"
                        "target_link_libraries(four INTERFACE one)\n")
            build = os.path.join(folder, "build")
            configure = subprocess.run(["cmake", "-S", folder, "-B", build], capture_output=True, text=True)
            self.assertEqual(configure.returncode, 0, configure.stdout + configure.stderr)
            code, output = check(build)
            self.assertEqual(code, 1, output)
            self.assertEqual(output, "check-link-cycles: libraries link in a circle: one -> two -> three -> one\n")

    def test_graphs_that_cannot_be_read(self):
        with tempfile.TemporaryDirectory() as folder:
            code, output = check(os.path.join(folder, "none.dot"))
            self.assertEqual(code, 2, output)
            self.assertIn("none.dot", output)
            # A graph without libraries, such as one cut short, is no proof of a graph without circles.
            empty = os.path.join(folder, "empty.dot")
            with open(empty, "w", encoding="utf-8") as f:
                f.write(graph(node(0, "runner", "egg")))
            code, output = check(empty)
            self.assertEqual(code, 2, output)


if __name__ == "__main__":
    unittest.main()
