"""A door button that fills the unit box around its origin: a back plate with a round push cap on the face toward
the game's -z."""
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

path = common.output_path()
common.empty_scene()
plate = common.material("ButtonPlate", (0.22, 0.23, 0.25), 0.6, 0.4)
cap = common.material("ButtonCap", (0.75, 0.72, 0.62), 0.5)

bm = bmesh.new()
common.add_box(bm, (0, -0.2, 0), (1.0, 0.6, 1.0), 0)
common.add_cylinder(bm, (0, 0.3, 0), 0.3, 0.4, 16, 1, common.rotation_x(90))
common.mesh_object("Button", bm, [plate, cap])
common.export(path)
