"""A sliding door leaf that fills the unit box around its origin like the cube it replaces: a steel panel with a
raised rim and two grooves across it, the same on both faces."""
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

path = common.output_path()
common.empty_scene()
steel = common.material("DoorSteel", (0.5, 0.52, 0.54), 0.5, 0.6)
rim = common.material("DoorRim", (0.34, 0.35, 0.37), 0.6, 0.6)

bm = bmesh.new()
common.add_box(bm, (0, 0, 0), (0.9, 0.8, 0.9), 0)
for x in (-0.475, 0.475):
    common.add_box(bm, (x, 0, 0), (0.05, 1.0, 1.0), 1)
for z in (-0.475, 0.475):
    common.add_box(bm, (0, 0, z), (0.9, 1.0, 0.05), 1)
for z in (-0.15, 0.15):
    common.add_box(bm, (0, 0, z), (0.9, 0.9, 0.03), 1)
common.mesh_object("DoorLeaf", bm, [steel, rim])
common.export(path)
