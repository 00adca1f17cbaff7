"""An office desk 1.4 m wide, 0.7 m deep and 0.75 m high, standing on the origin: a top, a drawer block and legs."""
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

path = common.output_path()
common.empty_scene()
top = common.material("DeskTop", (0.45, 0.4, 0.33), 0.7)
frame = common.material("DeskFrame", (0.25, 0.26, 0.28), 0.5, 0.6)

bm = bmesh.new()
common.add_box(bm, (0, 0, 0.73), (1.4, 0.7, 0.04), 0)
common.add_box(bm, (0.45, 0, 0.4), (0.4, 0.62, 0.62), 1)
for x in (-0.66, 0.66):
    for y in (-0.31, 0.31):
        if x < 0:
            common.add_box(bm, (x, y, 0.355), (0.05, 0.05, 0.71), 1)
common.add_box(bm, (-0.66, 0, 0.1), (0.05, 0.62, 0.04), 1)
for z in (0.25, 0.45, 0.62):
    common.add_box(bm, (0.45, -0.315, z), (0.3, 0.01, 0.03), 0)
common.mesh_object("Desk", bm, [top, frame])
common.export(path)
