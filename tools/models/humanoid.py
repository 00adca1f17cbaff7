"""The rigged humanoid every figure of the game is made from: a box figure on a fifteen-bone skeleton, each box
bound whole to one bone, with the clips "idle", "walk", "run", "attack" and "death". A figure script gives the
proportions and colours (see humanoid_*.py)."""

import math

import bmesh
import bpy
from mathutils import Quaternion, Vector

import common

# name, parent, head, tail (metres, for a figure 1.85 tall; Blender's -Y is the front)
BONES = [
    ("Hips", None, (0, 0, 0.95), (0, 0, 1.05)),
    ("Spine", "Hips", (0, 0, 1.05), (0, 0, 1.30)),
    ("Chest", "Spine", (0, 0, 1.30), (0, 0, 1.50)),
    ("Neck", "Chest", (0, 0, 1.50), (0, 0, 1.60)),
    ("Head", "Neck", (0, 0, 1.60), (0, 0, 1.85)),
    ("UpperArm.L", "Chest", (0.21, 0, 1.46), (0.21, 0, 1.17)),
    ("LowerArm.L", "UpperArm.L", (0.21, 0, 1.17), (0.21, 0, 0.88)),
    ("UpperArm.R", "Chest", (-0.21, 0, 1.46), (-0.21, 0, 1.17)),
    ("LowerArm.R", "UpperArm.R", (-0.21, 0, 1.17), (-0.21, 0, 0.88)),
    ("UpperLeg.L", "Hips", (0.1, 0, 0.95), (0.1, 0, 0.52)),
    ("LowerLeg.L", "UpperLeg.L", (0.1, 0, 0.52), (0.1, 0, 0.1)),
    ("Foot.L", "LowerLeg.L", (0.1, 0, 0.1), (0.1, -0.16, 0.03)),
    ("UpperLeg.R", "Hips", (-0.1, 0, 0.95), (-0.1, 0, 0.52)),
    ("LowerLeg.R", "UpperLeg.R", (-0.1, 0, 0.52), (-0.1, 0, 0.1)),
    ("Foot.R", "LowerLeg.R", (-0.1, 0, 0.1), (-0.1, -0.16, 0.03)),
]

SKIN, TOP, TROUSERS, BOOTS, GEAR = range(5)


def parts(build):
    """(bone, centre, size, material, taper) of every box; `build` widens the body and adds gear."""
    w = build.get("width", 1.0)
    parts = [
        ("Hips", (0, 0, 0.98), (0.34 * w, 0.2 * w, 0.18), TROUSERS, 1.0),
        ("Spine", (0, 0, 1.18), (0.32 * w, 0.19 * w, 0.26), TOP, 1.05),
        ("Chest", (0, 0, 1.39), (0.38 * w, 0.22 * w, 0.24), TOP, 1.0),
        ("Neck", (0, 0, 1.55), (0.1, 0.1, 0.1), SKIN, 1.0),
        ("UpperArm.L", (0.21 * w, 0, 1.31), (0.1, 0.11, 0.3), TOP, 1.1),
        ("LowerArm.L", (0.21 * w, 0, 1.02), (0.08, 0.09, 0.3), build.get("forearm", TOP), 1.1),
        ("UpperArm.R", (-0.21 * w, 0, 1.31), (0.1, 0.11, 0.3), TOP, 1.1),
        ("LowerArm.R", (-0.21 * w, 0, 1.02), (0.08, 0.09, 0.3), build.get("forearm", TOP), 1.1),
        ("LowerArm.L", (0.21 * w, -0.01, 0.84), (0.07, 0.08, 0.09), SKIN, 1.0),
        ("LowerArm.R", (-0.21 * w, -0.01, 0.84), (0.07, 0.08, 0.09), SKIN, 1.0),
        ("UpperLeg.L", (0.1, 0, 0.73), (0.14, 0.15, 0.44), TROUSERS, 1.15),
        ("LowerLeg.L", (0.1, 0, 0.32), (0.11, 0.12, 0.42), TROUSERS, 1.1),
        ("UpperLeg.R", (-0.1, 0, 0.73), (0.14, 0.15, 0.44), TROUSERS, 1.15),
        ("LowerLeg.R", (-0.1, 0, 0.32), (0.11, 0.12, 0.42), TROUSERS, 1.1),
        ("Foot.L", (0.1, -0.04, 0.05), (0.12, 0.26, 0.1), BOOTS, 1.0),
        ("Foot.R", (-0.1, -0.04, 0.05), (0.12, 0.26, 0.1), BOOTS, 1.0),
    ]
    if build.get("vest"):
        parts.append(("Chest", (0, 0, 1.33), (0.42 * w, 0.27 * w, 0.32), GEAR, 1.0))
    if build.get("belt"):
        parts.append(("Hips", (0, 0, 1.05), (0.36 * w, 0.22 * w, 0.06), GEAR, 1.0))
    return parts


def head_parts(bm, build):
    """The head as a rounded block, with a helmet or a cap when the figure wears one."""
    common.add_sphere(bm, (0, 0, 1.72), 0.12, (0.95, 1.05, 1.15), 2, SKIN)
    if build.get("helmet"):
        common.add_sphere(bm, (0, 0.005, 1.77), 0.14, (1.0, 1.08, 0.8), 2, GEAR)
    if build.get("cap"):
        common.add_box(bm, (0, -0.02, 1.83), (0.24, 0.26, 0.07), GEAR)
        common.add_box(bm, (0, -0.15, 1.8), (0.2, 0.1, 0.02), GEAR)


def make_armature(height):
    data = bpy.data.armatures.new("Skeleton")
    rig = bpy.data.objects.new("Skeleton", data)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    for name, parent, head, tail in BONES:
        bone = data.edit_bones.new(name)
        bone.head = Vector(head) * height
        bone.tail = Vector(tail) * height
        bone.roll = 0.0
        if parent is not None:
            bone.parent = data.edit_bones[parent]
            bone.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    return rig


def make_body(name, rig, build, materials):
    height = build.get("height", 1.0)
    bm = bmesh.new()
    indices = []
    for bone, centre, size, material_index, taper in parts(build):
        first = len(bm.verts)
        common.add_box(bm, centre, size, material_index, taper)
        indices.append((bone, list(range(first, len(bm.verts)))))
    first = len(bm.verts)
    head_parts(bm, build)
    indices.append(("Head", list(range(first, len(bm.verts)))))
    for vertex in bm.verts:
        vertex.co *= height
    body = common.mesh_object(name, bm, materials)
    for bone, _parent, _head, _tail in BONES:
        body.vertex_groups.new(name=bone)
    for bone, members in indices:
        body.vertex_groups[bone].add(members, 1.0, "REPLACE")
    body.parent = rig
    modifier = body.modifiers.new("Skeleton", "ARMATURE")
    modifier.object = rig
    return body


def turn(axis, degrees):
    return Quaternion(axis, math.radians(degrees))


X = (1, 0, 0)
Y = (0, 1, 0)

# Bones that hang (arms, legs) swing back for a positive turn about X; bones that stand (spine) bend forward.
CLIPS = {
    "idle": (60, {
        "Chest": [(0, X, 0), (30, X, 2.5), (60, X, 0)],
        "UpperArm.L": [(0, Y, 0), (30, X, -3), (60, Y, 0)],
        "UpperArm.R": [(0, Y, 0), (30, X, -3), (60, Y, 0)],
        "Head": [(0, X, 0), (30, X, -2), (60, X, 0)],
    }),
    "walk": (30, {
        "UpperLeg.L": [(0, X, -25), (15, X, 25), (30, X, -25)],
        "UpperLeg.R": [(0, X, 25), (15, X, -25), (30, X, 25)],
        "LowerLeg.L": [(0, X, 5), (8, X, 5), (18, X, 40), (24, X, 15), (30, X, 5)],
        "LowerLeg.R": [(0, X, 40), (9, X, 15), (15, X, 5), (23, X, 5), (30, X, 40)],
        "UpperArm.L": [(0, X, 20), (15, X, -20), (30, X, 20)],
        "UpperArm.R": [(0, X, -20), (15, X, 20), (30, X, -20)],
        "LowerArm.L": [(0, X, -10), (15, X, -25), (30, X, -10)],
        "LowerArm.R": [(0, X, -25), (15, X, -10), (30, X, -25)],
        "Spine": [(0, X, 3), (30, X, 3)],
    }),
    "run": (18, {
        "UpperLeg.L": [(0, X, -45), (9, X, 35), (18, X, -45)],
        "UpperLeg.R": [(0, X, 35), (9, X, -45), (18, X, 35)],
        "LowerLeg.L": [(0, X, 20), (5, X, 10), (12, X, 80), (18, X, 20)],
        "LowerLeg.R": [(0, X, 80), (3, X, 20), (9, X, 10), (18, X, 80)],
        "UpperArm.L": [(0, X, 40), (9, X, -40), (18, X, 40)],
        "UpperArm.R": [(0, X, -40), (9, X, 40), (18, X, -40)],
        "LowerArm.L": [(0, X, -70), (18, X, -70)],
        "LowerArm.R": [(0, X, -70), (18, X, -70)],
        "Spine": [(0, X, 12), (18, X, 12)],
    }),
    "attack": (24, {
        "UpperArm.R": [(0, X, 0), (8, X, -150), (13, X, -45), (24, X, 0)],
        "LowerArm.R": [(0, X, 0), (8, X, -40), (13, X, -10), (24, X, 0)],
        "Chest": [(0, Y, 0), (8, Y, -20), (13, Y, 25), (24, Y, 0)],
        "Spine": [(0, X, 0), (13, X, 15), (24, X, 0)],
    }),
    "death": (36, {
        "Hips": [(0, X, 0), (12, X, -20), (30, X, -85), (36, X, -88)],
        "UpperLeg.L": [(0, X, 0), (12, X, -10), (30, X, 80), (36, X, 84)],
        "UpperLeg.R": [(0, X, 0), (12, X, -25), (30, X, 75), (36, X, 80)],
        "LowerLeg.R": [(0, X, 0), (12, X, 40), (30, X, 10), (36, X, 8)],
        "UpperArm.L": [(0, X, 0), (30, X, -60), (36, X, -70)],
        "UpperArm.R": [(0, X, 0), (30, X, -40), (36, X, -45)],
        "Head": [(0, X, 0), (30, X, 20), (36, X, 25)],
    }),
}

# Clips that start over at their end; the others play once and hold their last pose.
LOOPING = {"idle", "walk", "run"}

# The hips drop to the floor as the figure falls (the root bone's own y is the world's up).
DEATH_DROP = [(0, 0.0), (12, -0.1), (30, -0.78), (36, -0.8)]


def make_clips(rig, height):
    rig.animation_data_create()
    for pose_bone in rig.pose.bones:
        pose_bone.rotation_mode = "QUATERNION"
    for clip_name, (length, tracks) in CLIPS.items():
        action = bpy.data.actions.new(clip_name)
        action.use_fake_user = True
        action["wrapMode"] = "Loop" if clip_name in LOOPING else "Once"
        rig.animation_data.action = action
        for pose_bone in rig.pose.bones:
            keys = tracks.get(pose_bone.name, [(0, X, 0), (length, X, 0)])
            for frame, axis, degrees in keys:
                pose_bone.rotation_quaternion = turn(axis, degrees)
                pose_bone.keyframe_insert("rotation_quaternion", frame=frame)
            pose_bone.rotation_quaternion = Quaternion()
        hips = rig.pose.bones["Hips"]
        for frame, drop in DEATH_DROP if clip_name == "death" else [(0, 0.0), (length, 0.0)]:
            hips.location = Vector((0.0, drop * height, 0.0))
            hips.keyframe_insert("location", frame=frame)
        hips.location = Vector()
        for curve in action.fcurves:
            for point in curve.keyframe_points:
                point.interpolation = "LINEAR"
        track = rig.animation_data.nla_tracks.new()
        track.name = clip_name
        track.strips.new(clip_name, 0, action)
        rig.animation_data.action = None


def build(name, build_settings, colours):
    """Builds the figure `name` and exports it to the file given on the command line."""
    path = common.output_path()
    common.empty_scene()
    materials = [
        common.material("Skin", colours["skin"], 0.7),
        common.material("Top", colours["top"], 0.9),
        common.material("Trousers", colours["trousers"], 0.9),
        common.material("Boots", colours["boots"], 0.6),
        common.material("Gear", colours.get("gear", colours["top"]), 0.5),
    ]
    height = build_settings.get("height", 1.0)
    rig = make_armature(height)
    make_body(name, rig, build_settings, materials)
    make_clips(rig, height)
    common.export(path, animations=True)
