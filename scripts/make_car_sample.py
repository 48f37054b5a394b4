#!/usr/bin/env python3
"""Writes content/scenes/car3d.json: the keyboard car on a course of ramps in the 3D world."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from content_json import to_json  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "car3d.json")
TRACK_WIDTH = 12
RAMP_WIDTH = 8

# Car tuning. The controller tilts the body with a torque a hundred times its wheel motors': the
# body's weight on a long wheelbase (under a strong gravity) holds it down on flat ground, and
# small wheels turn the motors' torque into enough push. Wheels spin far faster than a body may.
GRAVITY = -20
CAR_MASS = 60
WHEEL_MASS = 3
WHEEL_RADIUS = 0.35
WHEEL_X = 2.8


def wedge(length, height, width, falling=False):
    """A ramp: a triangular prism rising along +x (or falling, for a landing)."""
    h0, h1 = (height, 0) if falling else (0, height)
    w = width / 2
    v = [[0, 0, -w], [length, 0, -w], [length, h1, -w], [0, h0, -w],
         [0, 0, w], [length, 0, w], [length, h1, w], [0, h0, w]]
    if falling:
        # the high side is at x = 0: drop the zero-height corner at x = length
        v[2], v[6] = [length, 0, -w], [length, 0, w]
    tris = [0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7,  # sides
            3, 7, 6, 3, 6, 2,  # top
            0, 1, 5, 0, 5, 4,  # bottom
            0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5]  # ends
    return v, tris


def ramp(name, x, length, height, colour, falling=False):
    verts, tris = wedge(length, height, RAMP_WIDTH, falling)
    return {"name": name, "position": [x, 0, 0], "components": [
        {"type": "Mesh3D", "vertices": verts, "triangles": tris},
        {"type": "MeshCollider3D", "mesh": {"ref": "Course/" + name, "component": "Mesh3D"}, "friction": 1},
        {"type": "ShapeRenderer3D", "color": colour, "sortingOrder": -1}]}  # under what drives on it


def box(name, position, size, colour, mass=None, rotation=0, order=0):
    comps = []
    if mass is not None:
        comps.append({"type": "RigidBody3D", "mass": mass})
    comps += [{"type": "BoxCollider3D", "size": size, "friction": 0.8},
              {"type": "ShapeRenderer3D", "color": colour, "sortingOrder": order}]
    return {"name": name, "position": position, "rotation": rotation, "components": comps}


def wheel(name, x):
    return {"name": name, "position": [x, WHEEL_RADIUS, 0], "components": [
        {"type": "RigidBody3D", "mass": WHEEL_MASS, "angularDrag": 0.05, "maxAngularVelocity": 5000},
        {"type": "SphereCollider3D", "radius": WHEEL_RADIUS, "friction": 1.5},
        {"type": "ShapeRenderer3D", "shape": "capsule", "radius": WHEEL_RADIUS, "height": 2.3,
         "direction": 2, "color": "#2b2b30", "maxPiece": 0.6},
        {"type": "HingeJoint3D", "connectedBody": {"ref": "Vehicle/Car", "component": "RigidBody3D"},
         "axis": [0, 0, 1], "motor": {"targetVelocity": 0, "force": 0, "freeSpin": True}}]}


def vehicle():
    body_y = WHEEL_RADIUS + 0.35
    return {"name": "Vehicle", "children": [
        {"name": "Car", "position": [0, body_y, 0], "components": [
            {"type": "RigidBody3D", "mass": CAR_MASS, "angularDrag": 0.3, "maxAngularVelocity": 180,
             "freezePositionZ": True,
             "freezeRotationX": True, "freezeRotationY": True},
            {"type": "BoxCollider3D", "size": [2 * WHEEL_X + 0.8, 0.6, 1.8], "friction": 0.5},
            {"type": "ShapeRenderer3D", "color": "#d23c2c", "maxPiece": 0},
            {"type": "CarControl", "RightWheel": {"ref": "Vehicle/RightWheel"},
             "LeftWheel": {"ref": "Vehicle/LeftWheel"}}],
         "children": [{"name": "Cabin", "position": [-0.6, 0.6, 0], "components": [
             {"type": "ShapeRenderer3D", "shape": "box", "size": [2.6, 0.6, 1.5], "color": "#f0d070",
              "maxPiece": 0}]}]},
        wheel("RightWheel", WHEEL_X),
        wheel("LeftWheel", -WHEEL_X)]}


def ground(start, end, colour):
    """The floor. The view paints far to near, which cannot sort a long face against what stands
    on it: the floor is painted first, then the ramps, then what drives on them."""
    return {"name": "Ground", "position": [(start + end) / 2, -0.5, 0], "components": [
        {"type": "BoxCollider3D", "size": [end - start, 1, TRACK_WIDTH], "friction": 1},
        {"type": "ShapeRenderer3D", "color": colour, "sortingOrder": -2}]}


def course():
    grass, stone, wood = "#5aa050", "#a0a4aa", "#b07a40"
    parts = [ground(-30, 330, grass),
             box("StartWall", [-12, 2, 0], [1, 5, RAMP_WIDTH], stone),
             ramp("Ramp1", 20, 12, 2, stone),
             ramp("Ramp2", 55, 14, 3.5, stone),
             ramp("Landing2", 69, 14, 3.5, stone, falling=True),
             ramp("Kicker", 125, 8, 2.5, wood),
             box("Table", [141, 1.25, 0], [12, 2.5, RAMP_WIDTH], stone, order=-1),
             ramp("TableDown", 147, 10, 2.5, stone, falling=True)]
    for i in range(4):
        for j in range(3 - i):
            parts.append(box(f"Crate{i}{j}", [190 + j * 1.05 + i * 0.5, 0.5 + i, 0], [1, 1, 1], wood, mass=2))
    parts.append(ramp("FlipKicker", 240, 5, 4.5, wood))  # steep: a flip for whoever holds on
    parts.append(box("EndWall", [300, 3, 0], [1, 7, RAMP_WIDTH], stone))
    return {"name": "Course", "children": parts}


def scene():
    return {"name": "Car3D", "components": [{"type": "PhysicsSettings3D", "gravity": [0, GRAVITY, 0]},
                                          {"type": "CarGUI"}],
            "children": [
        {"name": "Camera", "position": [0, 4, 18], "components": [
            {"type": "Camera3D", "fieldOfView": 50},
            {"type": "CameraFollow3D", "target": {"ref": "Vehicle/Car"}, "offset": [2, 6, 19],
             "smoothing": 4}]},
        course(), vehicle()]}


def main():
    text = ("// Scene 4: the keyboard car on a course of ramps (generated by scripts/make_car_sample.py).\n"
            + to_json(scene()) + "\n")
    with open(ROOT, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
