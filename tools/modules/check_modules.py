#!/usr/bin/env python3
"""Checks that every module's sources include only headers of the module itself and of the
modules its CMake declaration names, and that it names no module it does not include.

    python3 tools/modules/check_modules.py BUILD_DIR/module_graph.json

The graph is written by CMake at configure time (truck_module and truck_depends in
CMakeLists.txt): for each module its source folders, its direct dependencies and the CMake file
that declares it. Only quoted includes that resolve to a file of the repository count (next to
the including file first, then from the repository root); system and third-party headers are not
its business. A failure names the file, the include and the edge to add (or to drop).
"""
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def owner(rel, modules):
    """The module whose folder holds the repository file `rel` (the deepest folder wins)."""
    best, depth = None, -1
    for name, m in modules.items():
        for d in m["dirs"]:
            if (rel == d or rel.startswith(d + "/")) and d.count("/") > depth:
                best, depth = name, d.count("/")
    return best


def resolve(root, including, header):
    """The repository path of a quoted include, or None when it is not a file of the repository."""
    for base in (os.path.dirname(including), ""):
        rel = os.path.normpath(os.path.join(base, header)).replace(os.sep, "/")
        if not rel.startswith("../") and os.path.isfile(os.path.join(root, rel)):
            return rel
    return None


def sources(root, dirs):
    for d in dirs:
        for folder, subdirs, files in os.walk(os.path.join(root, d)):
            subdirs.sort()
            for f in sorted(files):
                if f.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/")


def cycles(modules):
    """Each dependency cycle once, as a list of module names from its first member back to it."""
    found, state = [], {}

    def visit(m, stack):
        state[m] = "open"
        stack.append(m)
        for d in modules[m]["deps"]:
            if d not in modules:
                continue
            if state.get(d) == "open":
                found.append(stack[stack.index(d):] + [d])
            elif d not in state:
                visit(d, stack)
        stack.pop()
        state[m] = "done"

    for m in sorted(modules):
        if m not in state:
            visit(m, [])
    return found


def problems(root, graph):
    """Every fault of the declared graph against the sources, one line each."""
    modules = graph["modules"]
    out = []
    for name in sorted(modules):
        m = modules[name]
        for d in m["deps"]:
            if d in graph.get("groups", []):
                out.append(f"{m['file']}: {name} declares {d}, a group of modules: name the modules it includes")
            elif d not in modules:
                out.append(f"{m['file']}: {name} declares {d}, which is not a module")
    for cycle in cycles(modules):
        out.append(f"dependency cycle: {' -> '.join(cycle)}")
    for name in sorted(modules):
        m = modules[name]
        declared = set(m["deps"])
        used = set()
        for src in sources(root, m["dirs"]):
            with open(os.path.join(root, src), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for header in INCLUDE.findall(text):
                rel = resolve(root, src, header)
                if rel is None:
                    continue
                target = owner(rel, modules)
                if target is None:
                    out.append(f'{src}: #include "{header}": {rel} belongs to no module')
                elif target != name:
                    used.add(target)
                    if target not in declared:
                        out.append(f'{src}: #include "{header}": {name} does not declare {target} '
                                   f"(add it to truck_depends({name} ...) in {m['file']})")
        for d in sorted(declared - used):
            if d in modules:
                out.append(f"{m['file']}: {name} declares {d} but includes none of its headers "
                           f"(drop it from truck_depends({name} ...))")
    return out


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        graph = json.load(f)
    found = problems(graph["root"], graph)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} module dependency problem(s)", file=sys.stderr)
        return 1
    print(f"{len(graph['modules'])} modules include only what they declare")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
