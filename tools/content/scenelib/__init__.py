"""Building blocks for the JSON content the game loads (content/): objects and their components,
transforms, references by path, prefabs and their placements, and deterministic JSON output.

A scene script (tools/content/<scene>.py) defines `build(out)` and writes its scene and prefabs
with `out.write(...)`; tools/content/build_all.py runs every scene script. See docs/content.md,
"Scene scripts".
"""
from .jsonout import dumps
from .objects import r2, vec, obj, comp, place, bind, mesh, path, ref
from .output import Output, GENERATED_MARK
from . import ui

__all__ = ["dumps", "r2", "vec", "obj", "comp", "place", "bind", "mesh", "path", "ref",
           "Output", "GENERATED_MARK", "ui"]
