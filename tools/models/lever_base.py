"""The fixed part of a wall lever, 0.3 m square, its back on the origin and its face toward the game's -z. The
handle (lever_handle.glb) hinges at (0, 0, -0.06) from here."""
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

path = common.output_path()
common.empty_scene()
metal = common.material("LeverBase", (0.28, 0.29, 0.3), 0.6, 0.5)

bm = bmesh.new()
common.add_box(bm, (0, 0.02, 0), (0.3, 0.04, 0.3), 0)
common.add_box(bm, (0.05, 0.05, 0), (0.02, 0.04, 0.08), 0)
common.add_box(bm, (-0.05, 0.05, 0), (0.02, 0.04, 0.08), 0)
common.mesh_object("LeverBase", bm, [metal])
common.export(path)
