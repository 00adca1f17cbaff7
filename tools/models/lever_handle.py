"""The moving part of a wall lever: an arm 0.22 m long pointing up from its hinge at the origin, with a red grip.
Turning it about x throws it."""
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

path = common.output_path()
common.empty_scene()
arm = common.material("LeverArm", (0.55, 0.56, 0.58), 0.4, 0.8)
grip = common.material("LeverGrip", (0.7, 0.1, 0.08), 0.6)

bm = bmesh.new()
common.add_cylinder(bm, (0, 0, 0), 0.02, 0.1, 10, 0, common.rotation_y(90))
common.add_box(bm, (0, 0, 0.1), (0.03, 0.03, 0.2), 0)
common.add_cylinder(bm, (0, 0, 0.22), 0.03, 0.07, 10, 1, common.rotation_y(90))
common.mesh_object("LeverHandle", bm, [arm, grip])
common.export(path)
