"""VYR-173: a rough concrete figure 2.2 m tall, feet at the origin, facing the game's +z. No skeleton: it never
moves while seen. The surface is pushed in and out by a fixed-seed noise so the same file comes out every time."""
import os
import random
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

random.seed(173)
path = common.output_path()
common.empty_scene()
concrete = common.material("Concrete", (0.62, 0.57, 0.5), 1.0)
stain = common.material("Stain", (0.35, 0.24, 0.16), 1.0)

bm = bmesh.new()
common.add_box(bm, (0.12, 0, 0.45), (0.16, 0.18, 0.9), 0, 1.2)
common.add_box(bm, (-0.12, 0, 0.45), (0.16, 0.18, 0.9), 0, 1.2)
common.add_box(bm, (0, 0, 1.2), (0.4, 0.24, 0.65), 0, 1.15)
common.add_box(bm, (0.27, 0, 1.05), (0.1, 0.11, 0.85), 0, 1.1, common.rotation_y(-6))
common.add_box(bm, (-0.27, 0, 1.05), (0.1, 0.11, 0.85), 0, 1.1, common.rotation_y(6))
common.add_box(bm, (0, 0, 1.6), (0.12, 0.12, 0.16), 0)
common.add_sphere(bm, (0, -0.01, 1.86), 0.19, (0.95, 0.9, 1.3), 2, 0)
common.add_sphere(bm, (0.06, -0.16, 1.9), 0.045, (1.0, 0.5, 1.0), 1, 1)
common.add_sphere(bm, (-0.06, -0.16, 1.9), 0.045, (1.0, 0.5, 1.0), 1, 1)
common.add_box(bm, (0, -0.17, 1.78), (0.14, 0.03, 0.03), 1)
bmesh.ops.subdivide_edges(bm, edges=bm.edges[:], cuts=1, use_grid_fill=True)
for vertex in bm.verts:
    vertex.co.x += random.uniform(-0.012, 0.012)
    vertex.co.y += random.uniform(-0.012, 0.012)
    vertex.co.z += random.uniform(-0.008, 0.008)
common.mesh_object("VYR173", bm, [concrete, stain])
common.export(path)
