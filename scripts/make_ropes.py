#!/usr/bin/env python3
"""Writes the rope and mover templates (content/templates/hazards/*.json).

A rope is one object with a Rope and a LineRenderer: at its start the Rope copies its segment
template once per point of the line and lays the copies out from its own position, segment i at

    (count - i * stepX, count - i * stepY)

so segment 0 is the far (upper, right) end and the last one the near end. Segment 0's hinge keeps
what the template gives it: here none, so it is pinned to the world at its hinge anchor. Each later
segment is hinged to the one before at its own anchor, which therefore sits on the side toward
segment 0, half a step away. The Rope hooks the `_target` distance joint (on an object of its own
template) to the last segment.

Segments are placed from the rope's local position, so a rope object is always the root of its
template and levels place it under a root at the origin. The line draws in the rope's own space.

Movers slide at `speed` times their curve read at the frame's duration, not at the time since the
start: the curves below give +1 at ordinary frame durations and -1 once a frame lasts under 0.01 s
of game time, so a mover runs back while slow motion is on.

The designs are sketched at the figures' sketch size and built at SCALE times that (content_units.py):
a standing figure is about 5 units tall, a vehicle about 8 long.

Edit the designs and run

    python3 scripts/make_ropes.py

then commit the script with the JSON it writes.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_json import to_json  # noqa: E402
from content_units import SCALE, r4  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "templates", "hazards")
HEADER = "// Written by scripts/make_ropes.py; change the script and run it again.\n"

ROPE_COLOR = "#8a5a2e"
PLANK_COLOR = "#a8773f"
ANCHOR_COLOR = "#5a5a62"
WEIGHT_COLOR = "#6b4a2a"
MOVER_COLOR = "#4f6f8f"
OBSTACLE_COLOR = "#b03a2e"
# Drawing order: the rope line behind the planks, both behind figures (10-14).
ORDER_LINE, ORDER_PLANK, ORDER_ANCHOR = 4, 5, 6

# +1 at ordinary frame durations, -1 below 0.01 s (slow motion at 60 frames a second).
REVERSE_IN_SLOW_MOTION = {"keys": [[0.01, -1], [0.012, 1]]}


def s(v):
    return r4(v * SCALE)


def vec(x, y):
    return [r4(x), r4(y)]


def sprite(shape, size, color, order):
    return {"type": "SpriteRenderer", "shape": shape, "size": vec(*size), "color": color, "sortingOrder": order}


def line(count, width):
    return {"type": "LineRenderer", "points": [[0, 0, 0]] * count, "useWorldSpace": False, "width": r4(width),
            "color": ROPE_COLOR, "sortingOrder": ORDER_LINE}


def segment_position(count, i, step_x, step_y):
    return (count - i * step_x, count - i * step_y)


def anchor_block(name, position, size):
    # A kinematic body: never moves, and gives a joint a body of its own to join.
    return {"name": name, "position": vec(*position), "components": [
        {"type": "RigidBody2D", "isKinematic": True},
        {"type": "BoxCollider2D", "size": vec(*size)},
        sprite("box", size, ANCHOR_COLOR, ORDER_ANCHOR)]}


# ---- segments ----

PLANK_LENGTH, PLANK_THICK = s(0.6), s(0.12)
PLANK_MASS = 2.0
# Enough bend for a sagging, swaying deck; the limits keep a heavy wheel from folding it shut.
PLANK_SWING = 25
ROPE_LINK, ROPE_WIDTH = s(0.3), s(0.07)
ROPE_LINK_MASS = 0.4


def plank():
    return {"name": "plank", "components": [
        {"type": "RigidBody2D", "mass": PLANK_MASS, "angularDrag": 0.5},
        {"type": "BoxCollider2D", "size": vec(PLANK_LENGTH * 0.96, PLANK_THICK), "friction": 0.9},
        # Toward segment 0, which lies +x of every plank.
        {"type": "HingeJoint2D", "anchor": vec(PLANK_LENGTH / 2, 0), "useLimits": True,
         "lowerAngle": -PLANK_SWING, "upperAngle": PLANK_SWING},
        sprite("box", (PLANK_LENGTH * 0.96, PLANK_THICK), PLANK_COLOR, ORDER_PLANK)]}


def rope_segment():
    # Drawn by the rope's line only.
    return {"name": "ropeSegment", "components": [
        {"type": "RigidBody2D", "mass": ROPE_LINK_MASS, "linearDrag": 0.1, "angularDrag": 0.2},
        {"type": "CapsuleCollider2D", "size": vec(ROPE_WIDTH, ROPE_LINK)},
        # Toward segment 0, which lies above every link.
        {"type": "HingeJoint2D", "anchor": vec(0, ROPE_LINK / 2)}]}


# ---- ropes ----

BRIDGE_PLANKS = 14
BRIDGE_SLACK = s(0.12)  # the near end's tie is this much longer than the gap: the deck sags
# How far the middle of the deck settles below the posts (measured); the posed figure stands there.
BRIDGE_SAG = 1.3


def rope_bridge():
    n, step = BRIDGE_PLANKS, PLANK_LENGTH
    far = segment_position(n, 0, step, 0)
    near = segment_position(n, n - 1, step, 0)
    deck_y = far[1]
    far_end = far[0] + step / 2
    near_end = near[0] - step / 2
    post = (s(0.2), s(0.6))
    gap = s(0.1)
    left_post = (near_end - gap - post[0] / 2, deck_y - post[1] / 2 + PLANK_THICK / 2)
    right_post = (far_end + gap + post[0] / 2, deck_y - post[1] / 2 + PLANK_THICK / 2)
    left_tie = vec(post[0] / 2, post[1] / 2 - PLANK_THICK / 2)
    tie = anchor_block("nearPost", left_post, post)
    tie["components"].append(
        {"type": "DistanceJoint2D", "anchor": left_tie, "autoConfigureConnectedAnchor": False,
         "connectedAnchor": vec(-step / 2, 0), "autoConfigureDistance": False,
         "distance": r4(gap + BRIDGE_SLACK), "maxDistanceOnly": True})
    middle = (far[0] + near[0]) / 2
    return {
        "name": "ropeBridge",
        "components": [
            {"type": "Rope", "_empty": {"template": "hazards/plank"},
             "_target": {"ref": "nearPost", "component": "DistanceJoint2D"}, "stepX": r4(step), "stepY": 0},
            line(n, s(0.05))],
        "children": [
            tie,
            anchor_block("farPost", right_post, post),
            {"template": "figures/stick1", "name": "figure", "position": vec(middle, deck_y + PLANK_THICK / 2 - BRIDGE_SAG)}]}


HANGING_LINKS = 10
WEIGHT_SIZE, WEIGHT_MASS = (s(0.35), s(0.35)), 6.0


def hanging_rope():
    n, step = HANGING_LINKS, ROPE_LINK
    top = segment_position(n, 0, 0, step)
    bottom = segment_position(n, n - 1, 0, step)
    bottom_end = bottom[1] - step / 2
    hook = s(0.04)
    weight_y = bottom_end - hook - WEIGHT_SIZE[1] / 2
    beam = (s(0.5), s(0.1))
    return {
        "name": "hangingRope",
        "components": [
            {"type": "Rope", "_empty": {"template": "hazards/ropeSegment"},
             "_target": {"ref": "weight", "component": "DistanceJoint2D"}, "stepX": 0, "stepY": r4(step)},
            line(n, ROPE_WIDTH)],
        "children": [
            {"name": "beam", "position": vec(top[0], top[1] + step / 2 + beam[1] / 2),
             "components": [{"type": "BoxCollider2D", "size": vec(*beam)}, sprite("box", beam, ANCHOR_COLOR, ORDER_ANCHOR)]},
            {"name": "weight", "position": vec(bottom[0], weight_y), "components": [
                {"type": "RigidBody2D", "mass": WEIGHT_MASS, "angularDrag": 0.5},
                {"type": "BoxCollider2D", "size": vec(*WEIGHT_SIZE)},
                {"type": "DistanceJoint2D", "anchor": vec(0, WEIGHT_SIZE[1] / 2), "autoConfigureConnectedAnchor": False,
                 "connectedAnchor": vec(0, -step / 2), "autoConfigureDistance": False, "distance": r4(hook),
                 "maxDistanceOnly": True},
                sprite("box", WEIGHT_SIZE, WEIGHT_COLOR, ORDER_ANCHOR)]}]}


# ---- movers ----


def mover(name, size, color, speed, direction):
    return {"name": name, "components": [
        {"type": "RigidBody2D", "isKinematic": True},
        {"type": "BoxCollider2D", "size": vec(*size), "friction": 0.9},
        {"type": "Mover", "speed": r4(speed), "_curve": REVERSE_IN_SLOW_MOTION, "direction": direction},
        sprite("box", size, color, ORDER_PLANK)]}


def mover_platform():
    # Rises slowly; runs back down while slow motion is on.
    return mover("moverPlatform", (s(2.4), s(0.16)), MOVER_COLOR, s(0.6), [0, 1, 0])


def mover_obstacle():
    # A wall sliding toward the rider, pushed back while slow motion is on.
    return mover("moverObstacle", (s(0.3), s(1.6)), OBSTACLE_COLOR, s(1.2), [-1, 0, 0])


TEMPLATES = {
    "plank": (plank, "A bridge plank: one rope segment, hinged toward segment 0."),
    "ropeSegment": (rope_segment, "A rope link: one rope segment, hinged toward segment 0, drawn by the rope."),
    "ropeBridge": (rope_bridge, "A plank bridge pinned at its far end and tied at its near one, a figure on it."),
    "hangingRope": (hanging_rope, "A rope hanging from a beam, a weight on its end."),
    "moverPlatform": (mover_platform, "A platform that rises, and sinks again in slow motion."),
    "moverObstacle": (mover_obstacle, "A wall that slides toward the rider, and back in slow motion."),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (make, about) in TEMPLATES.items():
        path = os.path.join(OUT, name + ".json")
        with open(path, "w") as f:
            f.write(HEADER + "// " + about + "\n" + to_json(make()) + "\n")
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
