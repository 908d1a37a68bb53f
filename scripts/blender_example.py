# Blender side of scripts/blender-example: a simple car body and an oval course, modelled as the
# guide (docs/modding.md) says, exported with Blender's own glTF exporter.
import math
import os
import sys

import bpy
import bmesh

args = sys.argv[sys.argv.index("--") + 1:]
out = args[0]
# "gltf": text files with the buffers embedded (the test fixtures); otherwise binary .glb.
text = len(args) > 1 and args[1] == "gltf"


def material(name, rgba):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    m.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = rgba
    return m


def box(name, centre, size, mat):
    bpy.ops.mesh.primitive_cube_add(size=1, location=centre)
    ob = bpy.context.active_object
    ob.name = name
    ob.scale = size
    bpy.ops.object.transform_apply(scale=True)
    ob.data.materials.append(mat)
    return ob


def export(name):
    if text:
        name = name.replace(".glb", ".gltf")
    bpy.ops.export_scene.gltf(filepath=os.path.join(out, name), export_format="GLTF_EMBEDDED" if text else "GLB",
                              export_yup=True, export_apply=True)


# The car: facing -Y, its left side towards +X, 3 m wide and 5 m long, the origin 0.4 m above
# the wheel centres. The default cube's unwrap keeps every UV of the body within 0..1.
bpy.ops.wm.read_factory_settings(use_empty=True)
paint = material("body", (1, 1, 1, 1))
box("body", (0, 0, -0.3), (3.0, 5.0, 1.1), paint)
box("cabin", (0, 0.4, 0.6), (2.4, 2.4, 0.8), material("window", (0.1, 0.14, 0.22, 1)))
box("nose", (0, -2.45, -0.35), (2.6, 0.2, 0.5), material("light", (0.9, 0.9, 0.8, 1)))
box("blight", (0, 2.53, -0.1), (2.2, 0.1, 0.25), material("mat_bl", (0.9, 0.05, 0.05, 1)))
export("example_car.glb")

# The course: an oval 30 m wide, straights 200 m long along Y at x = +-60 m, barriers on both
# sides, the start on the right straight with the race running towards -Y.
bpy.ops.wm.read_factory_settings(use_empty=True)
R, HALF, W = 60.0, 100.0, 15.0
samples = []
for i in range(40):  # right straight, +Y to -Y
    samples.append(((R, HALF - 200.0 * i / 40), (0, -1)))
for i in range(40):  # lower bend, round to x = -R
    a = -math.pi * i / 40
    samples.append(((R * math.cos(a), -HALF + R * math.sin(a)), (math.sin(a), -math.cos(a))))
for i in range(40):  # left straight, -Y to +Y
    samples.append(((-R, -HALF + 200.0 * i / 40), (0, 1)))
for i in range(40):  # upper bend, back to x = +R
    a = math.pi - math.pi * i / 40
    samples.append(((R * math.cos(a), HALF + R * math.sin(a)), (math.sin(a), -math.cos(a))))


def strip(name, offset_a, offset_b, z_a, z_b, mat):
    mesh = bpy.data.meshes.new(name)
    ob = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(ob)
    bm = bmesh.new()
    ring = []
    for (x, y), (tx, ty) in samples:
        nx, ny = ty, -tx  # the right-hand side of the direction of travel
        ring.append((bm.verts.new((x + nx * offset_a, y + ny * offset_a, z_a)), bm.verts.new((x + nx * offset_b, y + ny * offset_b, z_b))))
    for i in range(len(ring)):
        a, b = ring[i], ring[(i + 1) % len(ring)]
        bm.faces.new((a[0], b[0], b[1], a[1]))
    bm.to_mesh(mesh)
    bm.free()
    mesh.materials.append(mat)
    return ob


# The road runs on 3 m under and past the barriers, so that no wheel finds a gap at a wall.
strip("road", -W - 3, W + 3, 0, 0, material("r2", (0.25, 0.25, 0.27, 1)))
barrier = material("barrier", (0.85, 0.85, 0.85, 1))
strip("wall.outer", W, W, 0, 1.2, barrier)
strip("wall.inner", -W, -W, 0, 1.2, barrier)
strip("verge.outer", W + 3, W + 12, 0, 0, material("w1", (0.2, 0.5, 0.2, 1)))
strip("verge.inner", -W - 12, -W - 3, 0, 0, material("w2", (0.2, 0.5, 0.2, 1)))
for k, i in enumerate(range(24, 160 + 24, 8)):
    (x, y), _ = samples[i % 160]
    box("checkpoint.%03d" % k, (x, y, 0.25), (0.5, 0.5, 0.5), barrier)
export("example_course.glb")
