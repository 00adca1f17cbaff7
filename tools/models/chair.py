"""An office chair standing on the origin, its seat 0.45 m high and its back toward the game's +z."""
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

path = common.output_path()
common.empty_scene()
cloth = common.material("ChairCloth", (0.18, 0.2, 0.26), 0.9)
frame = common.material("ChairFrame", (0.3, 0.3, 0.32), 0.5, 0.7)

bm = bmesh.new()
common.add_box(bm, (0, 0, 0.45), (0.46, 0.46, 0.07), 0)
common.add_box(bm, (0, 0.22, 0.75), (0.44, 0.05, 0.5), 0)
for x in (-0.2, 0.2):
    for y in (-0.2, 0.2):
        common.add_box(bm, (x, y, 0.21), (0.03, 0.03, 0.42), 1)
    common.add_box(bm, (x, 0.22, 0.48), (0.03, 0.03, 0.1), 1)
common.mesh_object("Chair", bm, [cloth, frame])
common.export(path)
