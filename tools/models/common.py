"""Shared building blocks of the model scripts: an empty scene, boxes, materials, and the export.

Every script runs inside Blender (blender -b --factory-startup -P script.py -- out.glb) and builds one asset
from nothing, so the exported file depends only on the script. Sizes are metres; Blender's -Y is the
front, which the exporter turns into the game's +z.
"""

import math
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector


def output_path():
    arguments = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not arguments:
        raise SystemExit("usage: blender -b --factory-startup -P script.py -- out.glb")
    return arguments[0]


def empty_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = 30
    return scene


def material(name, color, roughness=0.8, metallic=0.0):
    made = bpy.data.materials.new(name)
    made.use_nodes = True
    shader = made.node_tree.nodes["Principled BSDF"]
    shader.inputs["Base Color"].default_value = (color[0], color[1], color[2], 1.0)
    shader.inputs["Roughness"].default_value = roughness
    shader.inputs["Metallic"].default_value = metallic
    return made


def add_box(bm, center, size, material_index=0, taper=1.0, rotation=None):
    """A box of `size` around `center`; `taper` scales its top face (the +z side) for limbs and legs."""
    made = bmesh.ops.create_cube(bm, size=1.0)
    verts = made["verts"]
    for vertex in verts:
        if vertex.co.z > 0:
            vertex.co.x *= taper
            vertex.co.y *= taper
        vertex.co = Vector((vertex.co.x * size[0], vertex.co.y * size[1], vertex.co.z * size[2]))
        if rotation is not None:
            vertex.co = rotation @ vertex.co
        vertex.co += Vector(center)
    for face in {f for v in verts for f in v.link_faces}:
        face.material_index = material_index
    return verts


def add_cylinder(bm, center, radius, depth, segments=12, material_index=0, rotation=None):
    made = bmesh.ops.create_cone(bm, cap_ends=True, segments=segments, radius1=radius, radius2=radius, depth=depth)
    verts = made["verts"]
    for vertex in verts:
        if rotation is not None:
            vertex.co = rotation @ vertex.co
        vertex.co += Vector(center)
    for face in {f for v in verts for f in v.link_faces}:
        face.material_index = material_index
    return verts


def add_sphere(bm, center, radius, scale=(1.0, 1.0, 1.0), subdivisions=2, material_index=0):
    made = bmesh.ops.create_icosphere(bm, subdivisions=subdivisions, radius=radius)
    verts = made["verts"]
    for vertex in verts:
        vertex.co = Vector((vertex.co.x * scale[0], vertex.co.y * scale[1], vertex.co.z * scale[2])) + Vector(center)
    for face in {f for v in verts for f in v.link_faces}:
        face.material_index = material_index
    return verts


def mesh_object(name, bm, materials):
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    for used in materials:
        mesh.materials.append(used)
    for polygon in mesh.polygons:
        polygon.use_smooth = False
    made = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(made)
    return made


def rotation_x(degrees):
    return Matrix.Rotation(math.radians(degrees), 3, "X")


def rotation_y(degrees):
    return Matrix.Rotation(math.radians(degrees), 3, "Y")


def rotation_z(degrees):
    return Matrix.Rotation(math.radians(degrees), 3, "Z")


def export(path, animations=False):
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_yup=True,
        export_apply=True,
        export_texcoords=True,
        export_normals=True,
        export_colors=False,
        export_cameras=False,
        export_lights=False,
        export_extras=animations,
        export_materials="EXPORT",
        export_skins=animations,
        export_animations=animations,
        export_nla_strips=animations,
        export_def_bones=animations,
        export_force_sampling=animations,
        export_morph=False,
    )
