#!/usr/bin/env python3
"""Writes the jump-and-run sample scene (content/scenes/platformer.json, scene 3).

A course along x on the plane z = 0, drawn by the 3D view: a grass start, a pit crossed by a
moving platform (its shuttle clip is in make_clips.py), a stone stretch with loose crates to push,
wooden ledges to climb and a metal end. Surfaces carry their kind as their tag ("Grass", "Metal",
"Stone", "Wood"), which picks the hero's footstep sound, pitch and dust (STEPS). The hero is built of boxes, capsules and a sphere on the joints of
platformer_rig.py, posed by the clips of content/anim/platformer-hero.json. The keys: arrows run,
Space jumps (held: higher), Ctrl walks.

Edit the layout and run

    python3 scripts/make_platformer_sample.py

then commit the script with the JSON it writes.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_json import to_json  # noqa: E402
import platformer_rig as rig  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "scenes", "platformer.json")

DEPTH = 6  # the course's width across z
# Footsteps per surface tag: the synthesised step clip, its pitch and the dust the step kicks up.
STEPS = {"Grass": ("step3", 0.85, "#7fae5a"), "Metal": ("step2", 1.6, "#c8d0da"),
         "Stone": ("step2", 1.05, "#b8b0a4"), "Wood": ("step1", 0.95, "#b08050")}
COLOURS = {"Grass": "#5f9e48", "Metal": "#8d98a6", "Stone": "#a39a8c", "Wood": "#a8773f", "Pit": "#4a4038"}
CRATE = "#c28a3a"


def block(name, left, right, top, bottom, surface):
    """A static slab from x = left to right, y = bottom to top."""
    return {"name": name, "tag": surface,
            "position": [(left + right) / 2, (top + bottom) / 2, 0],
            "components": [{"type": "BoxCollider3D", "size": [right - left, top - bottom, DEPTH]},
                           {"type": "ShapeRenderer3D", "color": COLOURS[surface], "sortingOrder": -1}]}


def crate(name, x, y, size=1.2):
    return {"name": name, "tag": "Wood", "position": [x, y + size / 2, 0],
            "components": [{"type": "RigidBody3D", "mass": 1},
                           {"type": "BoxCollider3D", "size": [size, size, size], "friction": 0.5},
                           {"type": "ShapeRenderer3D", "color": CRATE}]}


def lift():
    return {"name": "Lift", "tag": "Metal", "position": [rig.LIFT_FROM, rig.LIFT_Y, 0],
            "components": [{"type": "BoxCollider3D", "size": rig.LIFT_SIZE},
                           {"type": "ShapeRenderer3D", "color": COLOURS["Metal"]},
                           {"type": "AnimationPlayer", "clips": "anim/platformer-lift.json",
                            "playOnStart": "shuttle"}]}


def course():
    return {"name": "Course", "children": [
        block("Start", -8, 25, 0, -1, "Grass"),
        block("StartWall", -9, -8, 6, -1, "Stone"),
        block("PitFloor", 25, 39, -5, -6, "Pit"),
        lift(),
        block("Stones", 39, 62, 0, -1, "Stone"),
        crate("Crate1", 45, 0),
        crate("Crate2", 48, 0),
        crate("Crate3", 48, 1.2),
        block("Ledge1", 54, 58, 1.4, 0, "Wood"),
        block("Ledge2", 58, 62, 2.8, 0, "Wood"),
        block("Deck", 62, 80, 1.4, -1, "Metal"),
        block("EndWall", 80, 81, 8, -1, "Stone"),
    ]}


def joint(path, shapes, children=()):
    name = path.rsplit("/", 1)[-1]
    return {"name": name, "position": rig.JOINTS[path], "components": shapes, "children": list(children)}


def shape(kind, colour, **fields):
    out = {"type": "ShapeRenderer3D", "shape": kind, "color": colour}
    out.update(fields)
    return out


def hero():
    skin, shirt, trousers = "#f0c8a0", "#d84a3a", "#34508c"
    arm = [shape("capsule", shirt, radius=0.11, height=rig.ARM_LENGTH, center=[0, -rig.ARM_LENGTH / 2 + 0.08, 0])]
    leg = [shape("capsule", trousers, radius=0.14, height=rig.LEG_LENGTH, center=[0, -rig.LEG_LENGTH / 2 + 0.05, 0])]
    model = joint("Model", [], [
        joint("Model/Hips", [shape("box", trousers, size=[0.55, 0.25, 0.32])], [
            joint("Model/Hips/Torso", [shape("box", shirt, size=[0.62, 0.7, 0.36], center=[0, 0.4, 0])], [
                joint("Model/Hips/Torso/Head", [shape("sphere", skin, radius=0.24, center=[0, 0.2, 0])]),
                joint("Model/Hips/Torso/ArmL", arm),
                joint("Model/Hips/Torso/ArmR", arm),
            ]),
            joint("Model/Hips/LegL", leg),
            joint("Model/Hips/LegR", leg),
        ]),
    ])
    return {"name": "Hero", "tag": "Player", "position": [0, rig.CAPSULE_HEIGHT / 2 + 0.02, 0], "components": [
        {"type": "CapsuleCollider3D", "radius": rig.CAPSULE_RADIUS, "height": rig.CAPSULE_HEIGHT},
        {"type": "CharacterMover", "stepOffset": 0.3, "slopeLimit": 45},
        {"type": "PlatformerController"},
        {"type": "AnimationPlayer", "clips": "anim/platformer-hero.json"},
        {"type": "PlatformerPlayerAnimation"},
        {"type": "PlatformerPushBodies"},
        {"type": "SoundSource", "playOnStart": False},
        {"type": "PlatformerFootsteps", "surfaces": [
            {"tag": tag, "clip": {"clip": clip}, "pitch": pitch, "dust": dust}
            for tag, (clip, pitch, dust) in STEPS.items()]},
    ], "children": [model]}


def scene():
    keys = [["Space", "Jump"], ["Left Ctrl", "Fire1"], ["Right Ctrl", "Fire1"],
            ["LeftCtrl", "Fire1"], ["RightCtrl", "Fire1"]]
    return {"name": "Platformer", "components": [
        {"type": "PhysicsSettings3D", "gravity": [0, -20, 0]},
        {"type": "KeyBindings", "keys": keys},
        {"type": "LerpzGUI"}],
        "children": [
            {"name": "Camera", "position": [0, 4, 16], "components": [
                {"type": "Camera3D", "fieldOfView": 50},
                {"type": "CameraFollow3D", "target": {"ref": "Hero"}, "offset": [0, 3.5, 16], "smoothing": 5}]},
            course(), hero()]}


def main():
    text = ("// Scene 3: the jump-and-run course (generated by scripts/make_platformer_sample.py).\n"
            + to_json(scene()) + "\n")
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
