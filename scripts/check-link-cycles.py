#!/usr/bin/env python3
"""Fails when libraries of the project link in a circle, directly or through others.

    scripts/check-link-cycles.py BUILD_FOLDER   (a folder cmake has configured)
    scripts/check-link-cycles.py GRAPH.dot      (a graph written by cmake --graphviz)

For a build folder it asks cmake for the link graph (cmake --graphviz, which configures the
folder again); CMakeGraphVizOptions.cmake in the repository's root keeps the imported and
system libraries out of that graph, so every library left in it is the project's own. Each
circle is printed with the libraries it passes through; the exit code is 1 when there is one,
2 when the graph cannot be made or read or holds no library, and 0 otherwise.
"""

import os
import re
import subprocess
import sys
import tempfile

# The shapes cmake --graphviz gives to static, shared, module, interface and object libraries.
LIBRARY_SHAPES = {"octagon", "doubleoctagon", "tripleoctagon", "pentagon", "hexagon"}

NODE = re.compile(r'^\s*"(node\d+)" \[ label = "([^"]*)", shape = (\w+) \];')
EDGE = re.compile(r'^\s*"(node\d+)" -> "(node\d+)"')


def read_graph(text):
    """The libraries and, for each, the libraries it links, by name."""
    names = {}
    edges = []
    for line in text.splitlines():
        node = NODE.match(line)
        if node:
            if node.group(3) in LIBRARY_SHAPES:
                names[node.group(1)] = node.group(2)
            continue
        edge = EDGE.match(line)
        if edge:
            edges.append(edge.groups())
    links = {name: set() for name in names.values()}
    for source, target in edges:
        if source in names and target in names:
            links[names[source]].add(names[target])
    return links


def strongly_connected(links):
    """Groups of libraries that each reach one another (Tarjan), without recursion."""
    index = {}
    lowest = {}
    stack = []
    on_stack = set()
    groups = []
    for root in sorted(links):
        if root in index:
            continue
        index[root] = lowest[root] = len(index)
        stack.append(root)
        on_stack.add(root)
        walk = [(root, iter(sorted(links[root])))]
        while walk:
            node, following = walk[-1]
            step = next(following, None)
            if step is None:
                walk.pop()
                if walk:
                    parent = walk[-1][0]
                    lowest[parent] = min(lowest[parent], lowest[node])
                if lowest[node] == index[node]:
                    group = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        group.append(member)
                        if member == node:
                            break
                    groups.append(sorted(group))
            elif step not in index:
                index[step] = lowest[step] = len(index)
                stack.append(step)
                on_stack.add(step)
                walk.append((step, iter(sorted(links[step]))))
            elif step in on_stack:
                lowest[node] = min(lowest[node], index[step])
    return groups


def circle_through(start, group, links):
    """A shortest circle from start back to it inside the group, as a list of names."""
    came_from = {start: None}
    frontier = [start]
    while frontier:
        following = []
        for node in frontier:
            if start in links[node]:
                path = [node]
                while came_from[path[-1]] is not None:
                    path.append(came_from[path[-1]])
                return path[::-1] + [start]
            for step in sorted(links[node] & group):
                if step not in came_from:
                    came_from[step] = node
                    following.append(step)
        frontier = following
    return []


def find_circles(links):
    """One circle for each group of libraries that link one another, and the group."""
    circles = []
    for group in strongly_connected(links):
        first = group[0]
        if len(group) > 1 or first in links[first]:
            circles.append((circle_through(first, set(group), links), group))
    return circles


def graph_of_build(build):
    with tempfile.TemporaryDirectory() as folder:
        dot = os.path.join(folder, "links.dot")
        run = subprocess.run(["cmake", "--graphviz=" + dot, build], capture_output=True, text=True)
        if run.returncode != 0 or not os.path.exists(dot):
            sys.stderr.write(run.stdout + run.stderr)
            raise OSError("cmake could not write the link graph of " + build)
        with open(dot, encoding="utf-8") as f:
            return f.read()


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    try:
        if os.path.isdir(argv[1]):
            text = graph_of_build(argv[1])
        else:
            with open(argv[1], encoding="utf-8") as f:
                text = f.read()
    except OSError as error:
        print("check-link-cycles: %s" % error, file=sys.stderr)
        return 2
    links = read_graph(text)
    if not links:
        print("check-link-cycles: the graph holds no library", file=sys.stderr)
        return 2
    circles = find_circles(links)
    for circle, group in circles:
        print("check-link-cycles: libraries link in a circle: " + " -> ".join(circle))
        if len(group) > len(circle) - 1:
            print("    (the libraries that reach one another: %s)" % ", ".join(group))
    if circles:
        return 1
    print("check-link-cycles: no circle among the libraries (%d)" % len(links))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
