"""The module dependency check on small fixture trees: what it accepts, and the line it writes
for each kind of fault."""
import os
import subprocess
import sys
import tempfile
import unittest
import json

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHECK = os.path.join(REPO, "tools", "modules", "check_modules.py")

# Three modules declared in mods/CMakeLists.txt; every case starts from these sources.
BASE = {
    "mods/a/A.h": '#pragma once\n#include "mods/b/B.h"\n',
    "mods/a/A.cpp": '#include "A.h"\n#include <vector>\n#include "fmt/format.h"\n',
    "mods/b/B.h": "#pragma once\n",
    "mods/c/C.h": "#pragma once\n",
    "mods/c/C.cpp": '#include "mods/c/C.h"\n',
}
DEPS = {"m_a": ["m_b"], "m_b": [], "m_c": []}
CM = "mods/CMakeLists.txt"


def run(files, deps, groups=()):
    with tempfile.TemporaryDirectory(prefix="module-check-test-") as root:
        for rel, text in files.items():
            full = os.path.join(root, *rel.split("/"))
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        graph = {"root": root, "groups": list(groups), "modules": {
            m: {"file": CM, "dirs": [f"mods/{m[2:]}"], "deps": d} for m, d in deps.items()}}
        with open(os.path.join(root, "graph.json"), "w") as f:
            json.dump(graph, f)
        p = subprocess.run([sys.executable, CHECK, os.path.join(root, "graph.json")],
                           capture_output=True, text=True, env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
        return p.returncode, p.stdout.splitlines()


class ModuleCheckTest(unittest.TestCase):
    def test_declared_includes_pass_and_outside_headers_are_ignored(self):
        self.assertEqual(run(BASE, DEPS), (0, ["3 modules include only what they declare"]))

    def test_each_fault_is_named(self):
        cases = [
            ("include of an undeclared module",
             {"mods/a/A.cpp": '#include "A.h"\n#include "mods/c/C.h"\n'}, {},
             ['mods/a/A.cpp: #include "mods/c/C.h": m_a does not declare m_c '
              "(add it to truck_depends(m_a ...) in mods/CMakeLists.txt)"]),
            ("relative include of an undeclared module",
             {"mods/b/B.cpp": '#include "../c/C.h"\n'}, {},
             ['mods/b/B.cpp: #include "../c/C.h": m_b does not declare m_c '
              "(add it to truck_depends(m_b ...) in mods/CMakeLists.txt)"]),
            ("declared module never included",
             {}, {"m_c": ["m_b"]},
             ["mods/CMakeLists.txt: m_c declares m_b but includes none of its headers "
              "(drop it from truck_depends(m_c ...))"]),
            ("header of no module",
             {"mods/x/X.h": "#pragma once\n", "mods/c/C.cpp": '#include "mods/x/X.h"\n'}, {},
             ['mods/c/C.cpp: #include "mods/x/X.h": mods/x/X.h belongs to no module']),
            ("two modules including each other",
             {"mods/b/B.h": '#pragma once\n#include "mods/a/A.h"\n'}, {"m_b": ["m_a"]},
             ["dependency cycle: m_a -> m_b -> m_a"]),
            ("a group or an unknown name declared",
             {}, {"m_c": ["all", "m_zz"]},
             ["mods/CMakeLists.txt: m_c declares all, a group of modules: name the modules it includes",
              "mods/CMakeLists.txt: m_c declares m_zz, which is not a module"]),
        ]
        for what, files, deps, lines in cases:
            with self.subTest(what):
                rc, out = run({**BASE, **files}, {**DEPS, **deps}, groups=["all"])
                self.assertEqual((rc, out), (1, lines))


if __name__ == "__main__":
    unittest.main()
