#!/usr/bin/env python3
"""Writes the level-object templates (content/templates/hazards/*.json).

Every object is drawn from shapes and placed with its root at ground level, the run going toward +x:

    grinder   Jernova and its mouth (a trigger) on the root; walls, base and turning drums (tag Saw);
              torn parts come out at Exit, beyond the right wall
    press     a frame over a road-wide gap; Frame/Guide/Ram on a vertical SliderJoint2D with Press.
              The motor drives the ram down; a negative gravity scale (a counterweight) lifts it again
              whenever the motor lets go, so it strokes by itself
    blades    a post with a turning rotor (Lopasti, tag Saw) at rider height
    oilPool   a flat "Oil" trigger on layer 14, drawn as a dark puddle
    fireArea  a "Fire" trigger on layer 14 with flames
    table     Furniture (and Flammable) welded in place
    shelf     a wall shelf with books, Furniture (and Flammable) welded in place
    mounted   a street sign on a pole, the sign welded on with Items.Up
    ramp      Rampa: a low wedge until the vehicle (layer 9) reaches the layer-14 trigger ahead of it,
              the steep one after

Sizes are sketched at the figures' sketch size and built at SCALE times that (content_units.py): a
standing figure is about 5 world units tall, a vehicle about 8 long. Edit and run

    python3 scripts/make_level_objects.py

then commit the script with the JSON it writes.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_json import to_json  # noqa: E402
from content_units import SCALE, length, r4, ref, vec  # noqa: E402,F401

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "templates", "hazards")
HEADER = "// Written by scripts/make_level_objects.py; change the script and run it again.\n"

HARMLESS_TRIGGER = 14  # trigger areas that figures do not react to (content/physics.json)
# content/physics.json: "Crusher", which vehicles (layer 9) pass through: the press flattens riders and
# figures but never pins a vehicle under its ram.
CRUSHER_LAYER = 13
# Drawing order: behind the figures (10-14) unless said otherwise.
ORDER_BACK, ORDER_MID, ORDER_FRONT = 3, 5, 16


def sprite(shape, size, color, order=ORDER_MID, offset=(0, 0), **extra):
    s = {"type": "SpriteRenderer", "shape": shape, "size": vec(*size), "color": color, "sortingOrder": order}
    if offset != (0, 0):
        s["offset"] = vec(*offset)
    s.update(extra)
    return s


def polygon_sprite(points, color, order=ORDER_MID):
    return {"type": "SpriteRenderer", "shape": "polygon", "points": [vec(*p) for p in points], "color": color,
            "sortingOrder": order}


def box(size, **extra):
    c = {"type": "BoxCollider2D", "size": vec(*size)}
    c.update(extra)
    return c


def obj(name, position=(0, 0), components=(), children=(), **keys):
    o = {"name": name}
    o.update(keys)
    if position != (0, 0):
        o["position"] = vec(*position)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def flame(rate, size, width):
    """A standing flame: a steady emitter, spread across `width` by its angle."""
    return {"type": "ParticleEmitter", "sortingOrder": ORDER_FRONT, "worldSpace": True, "rate": rate,
            "lifetime": 0.7, "startSpeed": length(1.2), "speedSpread": 0.5, "spread": width,
            "gravity": [0, length(2.2)], "startColor": "#ffb018", "endColor": "#e0180000",
            "startSize": length(size), "endSize": length(size * 0.15), "maxParticles": int(rate)}


# ---- grinder ----

def drum(name, x):
    # The teeth make the turning visible; the drums are drawing only, so parts fall onto the mouth.
    return obj(name, (x, 0.7), [{"type": "Lopasti"}, sprite("circle", (0.9, 0.9), "#6e6e78", ORDER_BACK)],
               [obj("Teeth", components=[sprite("box", (1.05, 0.16), "#b8b8c4", ORDER_BACK),
                                         sprite("box", (0.16, 1.05), "#b8b8c4", ORDER_BACK)])],
               tag="Saw")


def grinder():
    return obj("grinder", components=[
        {"type": "Jernova", "_exit": ref("Exit")},
        # The mouth: parts that reach it between the walls are torn off.
        box((2.2, 0.9), isTrigger=True, offset=vec(0, 1.3)),
    ], children=[
        obj("Base", (0, 0.2), [box((3.0, 0.4)), sprite("box", (3.0, 0.4), "#3c3c44")], tag="Saw"),
        obj("LeftWall", (-1.35, 1.1), [box((0.3, 2.2)), sprite("box", (0.3, 2.2), "#5a5a64")], tag="Saw"),
        obj("RightWall", (1.35, 1.1), [box((0.3, 2.2)), sprite("box", (0.3, 2.2), "#5a5a64")], tag="Saw"),
        obj("Chute", (1.9, 0.5), [polygon_sprite([(-0.4, 0.4), (0.5, -0.1), (0.5, -0.3), (-0.4, 0.2)],
                                                 "#4a4a52", ORDER_BACK)]),
        drum("LeftDrum", -0.5),
        drum("RightDrum", 0.5),
        obj("Exit", (2.6, 0.5)),
    ])


# ---- press ----

RAM_TRAVEL = 2.6  # sketch units from the middle of the stroke (above the 2-unit switch points at SCALE)


def press():
    # The frame stands behind the road (drawn only): the road runs through the press, under the ram.
    posts = [obj(n, (x, 3.2), [sprite("box", (0.3, 6.4), "#55606a", ORDER_BACK)])
             for n, x in (("LeftPost", -2.4), ("RightPost", 2.4))]
    ram = obj("Ram", (0, RAM_TRAVEL - 0.2), [
        {"type": "Press"},
        # Heavy enough to flatten a figure; the motor's force, not the weight, makes the stroke, and it
        # only ever pushes down, so a vehicle under it is pinned, never thrown.
        {"type": "RigidBody2D", "mass": 30, "gravityScale": -0.5, "angularDrag": 5},
        box((4.2, 0.8), friction=0.8),
        sprite("box", (4.2, 0.8), "#7a4a2a", ORDER_MID, sprite="Ram"),
        sprite("box", (4.2, 0.12), "#d0b020", ORDER_MID, offset=(0, -0.34)),
        {"type": "SliderJoint2D", "angle": 90, "useLimits": True,
         "lowerTranslation": length(-2 * RAM_TRAVEL + 0.2), "upperTranslation": length(0.2),
         "motor": {"motorSpeed": length(-6), "maxMotorTorque": 3000}},
    ], [obj("Rod", (0, 1.6), [sprite("box", (0.35, 3.2), "#9aa4ae", ORDER_BACK)])], layer=CRUSHER_LAYER)
    # The guide sits at the middle of the stroke: the ram's height in its space runs from +travel to -travel,
    # the bottom of the ram reaching the road at the lowest.
    guide = obj("Guide", (0, RAM_TRAVEL + 0.6), children=[ram])
    beam = obj("Beam", (0, 6.6), [sprite("box", (5.2, 0.4), "#55606a", ORDER_BACK)])
    return obj("press", children=posts + [beam, guide])


# ---- blades ----

def blades():
    arm = [(-0.08, 0.1), (1.4, 0.05), (1.5, -0.05), (-0.08, -0.1)]
    paths = []
    for k in range(4):
        # Four arms, a quarter turn apart.
        rot = [(1, 0), (0, 1), (-1, 0), (0, -1)][k]
        paths.append([vec(x * rot[0] - y * rot[1], x * rot[1] + y * rot[0]) for x, y in arm])
    rotor = obj("Rotor", (0, 2.4), [
        {"type": "Lopasti"},
        {"type": "PolygonCollider2D", "paths": paths, "friction": 0.2},
        {"type": "SpriteRenderer", "shape": "polygon", "points": paths[0], "color": "#c8ccd4", "sortingOrder": ORDER_FRONT},
        {"type": "SpriteRenderer", "shape": "polygon", "points": paths[1], "color": "#c8ccd4", "sortingOrder": ORDER_FRONT},
        {"type": "SpriteRenderer", "shape": "polygon", "points": paths[2], "color": "#c8ccd4", "sortingOrder": ORDER_FRONT},
        {"type": "SpriteRenderer", "shape": "polygon", "points": paths[3], "color": "#c8ccd4", "sortingOrder": ORDER_FRONT},
        sprite("circle", (0.35, 0.35), "#40444c", ORDER_FRONT),
    ], tag="Saw")
    post = obj("Post", (0, 1.2), [box((0.25, 2.4)), sprite("box", (0.25, 2.4), "#505860", ORDER_BACK)])
    # The rotor turns through the top of its own post.
    through = {"type": "Ignore2D", "_box": [ref("Post", "BoxCollider2D")], "_poly": [ref("Rotor", "PolygonCollider2D")]}
    return obj("blades", components=[through], children=[post, rotor])


# ---- oil and fire ----

def oil_pool():
    return obj("oilPool", (0, 0.05), [
        box((3.2, 0.3), isTrigger=True),
        sprite("capsule", (3.2, 0.16), "#14120e", ORDER_MID),
        sprite("capsule", (1.4, 0.06), "#3a3630", ORDER_MID, offset=(-0.4, 0.03)),
    ], tag="Oil", layer=HARMLESS_TRIGGER)


def fire_area():
    return obj("fireArea", (0, 0.4), [
        box((2.4, 0.8), isTrigger=True),
        sprite("capsule", (2.4, 0.14), "#3a1a08", ORDER_MID, offset=(0, -0.36)),
        flame(60, 0.5, 70),
        flame(30, 0.35, 20),
    ], tag="Fire", layer=HARMLESS_TRIGGER)


# ---- furniture and mounts ----

def furniture(name, parts, height, mass):
    # Every piece carries the tag: a contact reports the collider's own object. The root stays at
    # ground level where a level places it; `height` lifts the pieces.
    children = [obj(n, (p[0], p[1] + height), [box(s), sprite("box", s, c)], tag="Furniture")
                for n, p, s, c in parts]
    return obj(name, (0, 0), [
        {"type": "Furniture"},
        {"type": "Flammable"},
        {"type": "RigidBody2D", "mass": mass},
        {"type": "FixedJoint2D"},
    ], children, tag="Furniture")


def table():
    wood, dark = "#8a5a30", "#6a4220"
    return furniture("table", [
        ("Top", (0, 0.55), (1.8, 0.12), wood),
        ("LeftLeg", (-0.75, 0.25), (0.1, 0.5), dark),
        ("RightLeg", (0.75, 0.25), (0.1, 0.5), dark),
    ], 0, 6)


def shelf():
    return furniture("shelf", [
        ("Board", (0, 0), (1.6, 0.1), "#9a6a3a"),
        ("Book1", (-0.5, 0.2), (0.14, 0.3), "#a03030"),
        ("Book2", (-0.33, 0.19), (0.14, 0.28), "#3050a0"),
        ("Jar", (0.45, 0.17), (0.22, 0.24), "#c0c890"),
    ], 2.6, 3)


def mounted():
    sign = obj("Sign", (0.9, 3.0), [
        {"type": "Items.Up"},
        {"type": "RigidBody2D", "mass": 2},
        box((1.6, 0.7)),
        sprite("box", (1.6, 0.7), "#2a7a3a", ORDER_MID, cornerRadius=length(0.06)),
        sprite("box", (1.3, 0.08), "#e8e8e8", ORDER_MID, offset=(0, 0.12)),
        sprite("box", (0.9, 0.08), "#e8e8e8", ORDER_MID, offset=(-0.2, -0.1)),
        {"type": "FixedJoint2D", "anchor": vec(-0.8, 0)},
    ])
    pole = obj("Pole", (0, 1.7), [box((0.14, 3.4)), sprite("box", (0.14, 3.4), "#70767e", ORDER_BACK)])
    return obj("mounted", children=[pole, sign])


# ---- ramp ----

LOW = [(0, 0), (4.8, 0), (4.8, 0.5)]
HIGH = [(0, 0), (4.8, 0), (4.8, 1.6), (4.4, 1.6)]


def ramp():
    def shape(name, pts, color, order):
        return obj(name, components=[{"type": "PolygonCollider2D", "paths": [[vec(*p) for p in pts]], "friction": 0.7},
                                     polygon_sprite(pts, color, order),
                                     # Boards: a runner's feet knock on them.
                                     {"type": "CollisionParticleEffect", "effect": {"template": "effects/stepDust"}},
                                     {"type": "CollisionSoundEffect", "audioClip": {"clip": "step2"},
                                      "volumeModifier": 1.2}])
    trigger = obj("Trigger", (-3.2, 1.6), [
        {"type": "Rampa", "_rampa": [ref("Low", "PolygonCollider2D"), ref("High", "PolygonCollider2D")]},
        box((0.6, 3.2), isTrigger=True),
    ], layer=HARMLESS_TRIGGER)
    return obj("ramp", children=[shape("Low", LOW, "#8c7050", ORDER_MID), shape("High", HIGH, "#a88a60", ORDER_BACK),
                                 trigger])


TEMPLATES = {
    "grinder": ("Grinder: tears figure segments apart and throws them out at Exit.", grinder),
    "press": ("Press: a ram that strokes down on its slider by itself, lifted again by a counterweight.", press),
    "blades": ("Blades: a rotor turning clockwise at rider height.", blades),
    "oilPool": ("Oil on the ground: sets figures and flammable parts alight.", oil_pool),
    "fireArea": ("A fire burning on the ground.", fire_area),
    "table": ("A table welded in place until something hits it hard.", table),
    "shelf": ("A wall shelf welded in place until something hits it hard.", shelf),
    "mounted": ("A sign on a pole; a thrown figure knocks it off, the vehicle does not.", mounted),
    "ramp": ("A ramp that rises to its steep shape as the vehicle comes.", ramp),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (note, build) in TEMPLATES.items():
        with open(os.path.join(OUT, name + ".json"), "w") as out:
            out.write(HEADER + "// " + note + "\n" + to_json(build()) + "\n")


if __name__ == "__main__":
    main()
