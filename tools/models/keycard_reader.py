"""A keycard reader that fills the unit box around its origin: a housing with a card slot and a lamp on the face
toward the game's -z."""
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

path = common.output_path()
common.empty_scene()
housing = common.material("ReaderHousing", (0.18, 0.19, 0.21), 0.6, 0.3)
slot = common.material("ReaderSlot", (0.02, 0.02, 0.02), 0.9)
lamp = common.material("ReaderLamp", (0.85, 0.15, 0.1), 0.3)

bm = bmesh.new()
common.add_box(bm, (0, -0.05, 0), (1.0, 0.9, 1.0), 0)
common.add_box(bm, (0, 0.42, -0.1), (0.7, 0.12, 0.08), 1)
common.add_box(bm, (0, 0.45, 0.3), (0.25, 0.1, 0.12), 2)
common.mesh_object("KeycardReader", bm, [housing, slot, lamp])
common.export(path)
