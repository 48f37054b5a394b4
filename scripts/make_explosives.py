#!/usr/bin/env python3
"""Writes the explosive crate templates (content/templates/hazards/tnt.json and tntPickup.json).

Each crate is the same tree, so ItemsTnt finds what it expects:

    <crate>        RigidBody2D, BoxCollider2D (its solid shape), SpriteRenderer (the box), ItemsTnt
      <look>       the crate's markings, drawn from shapes; hidden with the box at the blast
      Explosion    inactive until the blast: a trigger circle with the AreaEffector2D (switched
                   off; the crate switches it on for 0.1 s) and the fireball's particles

"tnt" goes off when struck hard or touched by fire; "tntPickup" (red, with a white button mark)
also goes off when the player presses "Boom".

Tuning, at the world's scale (a figure about 5 units tall, the crate 2.75 wide):

- maxForce is compared with squared speeds: 150 is about 12 units/s. A vehicle at 20 units/s
  (400) or a figure thrown into the crate sets it off; resting on the ground, a drop of a couple of
  units (about 6 units/s) or a gentle push does not.
- The effector's trigger reaches 8 units (about three crate widths). Its force acts on each body
  inside for 0.1 s (about 4 steps once the trigger has found them): 100 on a 0.5 segment is
  about 16 units/s upward on a light segment; a standing figure beside the crate rises about 8
  units and lands near where it stood.

Edit the values and run

    python3 scripts/make_explosives.py

then commit the script with the JSON it writes.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_json import to_json  # noqa: E402
from content_units import SCALE, length, r4, vec  # noqa: E402,F401

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "templates", "hazards")
HEADER = "// Written by scripts/make_explosives.py; change the script and run it again.\n"

# Drawing order: with the level's crates (behind the figures at 10-14); the blast above everything.
ORDER_EDGE, ORDER_FACE, ORDER_MARK = 5, 6, 7
ORDER_BLAST = 20

# Sketch sizes (the world is SCALE times these).
SIZE = 1.1
BLAST_REACH = 3.2

MASS = 2.0
MAX_FORCE = 150
PUSH_FORCE = 100
PUSH_VARIATION = 15
PUSH_ANGLE = 90  # world degrees: straight up, the one direction that throws from either side


def sprite(shape, size, color, order, **extra):
    s = {"type": "SpriteRenderer", "shape": shape, "size": vec(*size), "color": color, "sortingOrder": order}
    s.update(extra)
    return s


def mark(name, shape, size, color, order=ORDER_MARK, position=(0, 0), rotation=0, **extra):
    o = {"name": name}
    if position != (0, 0):
        o["position"] = vec(*position)
    if rotation:
        o["rotation"] = rotation
    o["components"] = [sprite(shape, size, color, order, **extra)]
    return o


def burst(count, **fields):
    """Particles thrown once when the explosion object first becomes active."""
    e = {"type": "ParticleEmitter", "sortingOrder": ORDER_BLAST, "worldSpace": True, "emit": True, "rate": 0,
         "burst": count, "maxParticles": count}
    for k in ("startSpeed", "startSize", "endSize"):
        if k in fields:
            fields[k] = r4(fields[k] * SCALE)
    if "gravity" in fields:
        fields["gravity"] = [r4(g * SCALE) for g in fields["gravity"]]
    e.update(fields)
    return e


def explosion():
    return {
        "name": "Explosion", "active": False,
        "components": [
            {"type": "CircleCollider2D", "isTrigger": True, "radius": length(BLAST_REACH)},
            {"type": "AreaEffector2D", "enabled": False, "forceMagnitude": PUSH_FORCE, "forceAngle": PUSH_ANGLE,
             "forceVariation": PUSH_VARIATION},
            # A white-hot flash, the fireball, sparks that fall back, and a dark cloud under them that
            # lingers until the crate goes (the holder's smoke takes over from there).
            burst(14, lifetime=0.25, startSpeed=1.6, speedSpread=0.5, spread=360,
                  startColor="#ffffff", endColor="#ffe08000", startSize=1.5, endSize=0.6, seed=5),
            burst(56, lifetime=0.55, startSpeed=4.6, speedSpread=0.6, spread=360, gravity=[0, 1.5],
                  startColor="#ffd54a", endColor="#c0280000", startSize=1.0, endSize=0.3, seed=11),
            burst(28, lifetime=1.1, startSpeed=7, speedSpread=0.5, spread=360, gravity=[0, -9.81 / SCALE],
                  startColor="#ffe6b0", endColor="#ff702000", startSize=0.09, endSize=0.03, seed=23),
            burst(18, lifetime=1.8, startSpeed=1.4, speedSpread=0.5, spread=360, gravity=[0, 0.5],
                  startColor="#3a343099", endColor="#70686000", startSize=0.6, endSize=1.4, seed=37,
                  sortingOrder=ORDER_BLAST - 1),
        ],
    }


def tnt_look():
    """A wooden crate with a yellow warning diamond and a black bomb on it."""
    return ("#6b3f1a", "#a8682e", [
        mark("Plank", "box", (SIZE * 0.78, SIZE * 0.06), "#6b3f1a", ORDER_FACE, position=(0, SIZE * 0.2)),
        mark("Plank2", "box", (SIZE * 0.78, SIZE * 0.06), "#6b3f1a", ORDER_FACE, position=(0, -SIZE * 0.2)),
        mark("Warning", "box", (SIZE * 0.5, SIZE * 0.5), "#f2c21b", rotation=45),
        mark("Bomb", "circle", (SIZE * 0.26, SIZE * 0.26), "#1d1d1d", ORDER_MARK + 1, position=(0, -SIZE * 0.03)),
        mark("Fuse", "box", (SIZE * 0.05, SIZE * 0.12), "#1d1d1d", ORDER_MARK + 1, position=(0.03, SIZE * 0.13),
             rotation=-30),
    ])


def pickup_look():
    """A red crate with white corners and a white button mark: the one the player sets off."""
    corner = SIZE * 0.34
    marks = [
        mark("Ring", "circle", (SIZE * 0.5, SIZE * 0.5), "#ffffff"),
        mark("RingFace", "circle", (SIZE * 0.38, SIZE * 0.38), "#c81e1e", ORDER_MARK + 1),
        mark("Dot", "circle", (SIZE * 0.16, SIZE * 0.16), "#ffffff", ORDER_MARK + 2),
    ]
    for i, (sx, sy) in enumerate(((1, 1), (-1, 1), (1, -1), (-1, -1))):
        marks.append(mark("Corner%d" % i, "box", (corner, SIZE * 0.07), "#f4f4f4", ORDER_FACE,
                          position=(sx * SIZE * 0.32, sy * SIZE * 0.32), rotation=45 * sx * sy))
    return ("#7d1010", "#c81e1e", marks)


def crate(name, look, pickup):
    edge, face, marks = look
    inner = SIZE * 0.84
    return {
        "name": name,
        "components": [
            {"type": "RigidBody2D", "mass": MASS},
            {"type": "BoxCollider2D", "size": vec(SIZE, SIZE), "friction": 0.6},
            sprite("box", (SIZE, SIZE), edge, ORDER_EDGE, cornerRadius=length(0.04)),
            {"type": "ItemsTnt", "maxForce": MAX_FORCE, "pickup": pickup, "_explosion": {"ref": "Explosion"}},
        ],
        "children": [mark("Face", "box", (inner, inner), face, ORDER_FACE)] + marks + [explosion()],
    }


CRATES = {
    "tnt": ("An explosive crate: struck hard or touched by fire, it blows up.", tnt_look(), False),
    "tntPickup": ("A pickup explosive crate: also blown up by the Boom button.", pickup_look(), True),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (note, look, pickup) in CRATES.items():
        with open(os.path.join(OUT, name + ".json"), "w") as out:
            out.write(HEADER + "// " + note + "\n" + to_json(crate(name, look, pickup)) + "\n")


if __name__ == "__main__":
    main()
