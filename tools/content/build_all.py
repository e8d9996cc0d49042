#!/usr/bin/env python3
"""Regenerates every scene: runs each scene script of tools/content/ into content/ (or --out DIR).

    python3 tools/content/build_all.py [--out DIR]

A scene script is a .py file directly in tools/content/ that defines `build(out)`; a new scene only
adds its script. Scripts run in file-name order and no file may be written by two of them.
"""
import argparse
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from scenelib import Output  # noqa: E402
from scenelib.output import CONTENT  # noqa: E402

# Tools of this folder that are not scene scripts.
NOT_SCENES = {"build_all.py", "check_content.py"}


def scene_scripts():
    """The scene scripts' paths, in file-name order."""
    return [os.path.join(HERE, f) for f in sorted(os.listdir(HERE))
            if f.endswith(".py") and f not in NOT_SCENES and not f.startswith("_")]


def load(script):
    name = "scene_" + os.path.splitext(os.path.basename(script))[0]
    found = importlib.util.spec_from_file_location(name, script)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def build_all(out_dir):
    """Writes every scene script's files into `out_dir`; returns the Output (what was written, by whom)."""
    out = Output(out_dir)
    for script in scene_scripts():
        module = load(script)
        if not callable(getattr(module, "build", None)):
            raise SystemExit(f"{os.path.relpath(script)}: a scene script defines build(out)")
        module.build(out)
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description="Regenerates every scene and its prefabs.")
    parser.add_argument("--out", default=CONTENT, help="content folder to write into (default: content/)")
    args = parser.parse_args(argv)
    out = build_all(args.out)
    shown = "content/" if args.out == CONTENT else args.out.rstrip("/") + "/"
    for rel, script in out.written.items():
        print(f"{script}: wrote {shown + rel}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
