"""A wooden crate that fills the unit box around its origin: planked sides with darker corner posts."""
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

path = common.output_path()
common.empty_scene()
planks = common.material("CratePlanks", (0.55, 0.42, 0.26), 0.9)
posts = common.material("CratePosts", (0.36, 0.26, 0.16), 0.9)

bm = bmesh.new()
common.add_box(bm, (0, 0, 0), (0.94, 0.94, 0.94), 0)
for x in (-0.46, 0.46):
    for y in (-0.46, 0.46):
        common.add_box(bm, (x, y, 0), (0.08, 0.08, 1.0), 1)
for z in (-0.46, 0.46):
    common.add_box(bm, (0, 0, z), (1.0, 1.0, 0.08), 1)
common.mesh_object("Crate", bm, [planks, posts])
common.export(path)
