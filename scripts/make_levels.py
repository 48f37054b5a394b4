#!/usr/bin/env python3
"""Writes the level templates (content/templates/levels/level1.json ... level3.json).

A level is ground plus things on it. The ground is drawn from outline loops (one per island of
ground, left to right along the top, then down to the bottom): the terrain object's first mesh is
the brown earth, drawn a little lower, and its second mesh, the true outline in green, gets the
collider traced from its triangles. Figures come from the figure templates and stand on the ground
where they are placed.

The vehicle starts at the origin (the vehicle loader copies it there), so every level starts with
flat ground at START_Y under it.

Edit the levels below and run

    python3 scripts/make_levels.py && python3 scripts/check_levels.py

then commit the scripts with the JSON they write.
"""

import json
import math
import os
import sys
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_json import to_json  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "templates", "levels")
HEADER = "// Written by scripts/make_levels.py; change the script and run it again.\n"

START_Y = -1.0  # ground under the vehicle's start
BOTTOM = -7.0  # where the islands of ground end below
PIT_FLOOR = -7.05  # the floor under every gap: a missed jump lands there, it does not fall for ever
DEEP = -40.0
LIP = 2.0  # pieces of a top profile this short are straight
EARTH_DROP = 0.35  # the green rim: how far the earth is drawn below the outline
GROUND_FRICTION = 0.9
TRIGGER_LAYER = 14  # trigger areas that never hit a figure

# Drawing order: far scenery, ground, flags; figures draw at 10-14 and vehicles at 6-18.
ORDER_FAR, ORDER_SURFACE, ORDER_EARTH, ORDER_SIGN = -20, 0, 1, 3


def r3(v):
    return round(v, 3)


def vec(x, y):
    return [r3(x), r3(y)]


def sprite(shape, size, color, order, offset=(0, 0), **extra):
    s = {"type": "SpriteRenderer", "shape": shape, "size": vec(*size), "color": color, "sortingOrder": order}
    if offset != (0, 0):
        s["offset"] = vec(*offset)
    s.update(extra)
    return s


def smooth(points, per_unit=1.5):
    """Rounds a top profile: points between the given ones on a cosine ease, about `per_unit` a unit.
    A pair given with the same x (a wall or a cliff) stays sharp, and so does a piece up to LIP long."""
    out = [points[0]]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        n = max(1, int(abs(x1 - x0) * per_unit))
        for i in range(1, n + 1):
            t = i / n
            # Short pieces stay straight: the lip of a kicker must still point up where it ends.
            e = (1 - math.cos(math.pi * t)) / 2 if y0 != y1 and abs(x1 - x0) > LIP else t
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * e))
    return out


def island(top, bottom=BOTTOM):
    """A loop of ground: the top profile left to right, then down and back along the bottom."""
    pts = smooth(top)
    return [vec(*p) for p in pts] + [vec(pts[-1][0], bottom), vec(pts[0][0], bottom)]


@dataclass
class Thing:
    """A template placed standing on the ground at x."""

    template: str
    x: float
    rotation: float = 0


@dataclass
class Level:
    name: str
    title: str
    sky: str
    surface: str
    earth: str
    islands: list  # top profiles, each a list of (x, y)
    figures: list
    nitro: tuple  # (x from, x to, strength)
    finish_x: float
    decor: list = field(default_factory=list)  # (shape, size, position, colour)


def pit_floor(level):
    """One loop under the whole course, just below the islands, so every gap has a floor."""
    x0 = min(p[0] for top in level.islands for p in top)
    x1 = max(p[0] for top in level.islands for p in top)
    return [vec(x0, PIT_FLOOR), vec(x1, PIT_FLOOR), vec(x1, DEEP), vec(x0, DEEP)]


def ground_at(level, x):
    """Top of the ground at x, from the smoothed outline the level draws and collides with."""
    for top in level.islands:
        pts = smooth(top)
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if x0 <= x <= x1 and x1 > x0:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    raise ValueError("%s: nothing to stand on at x = %g" % (level.name, x))


def terrain(level):
    loops = [island(top) for top in level.islands] + [pit_floor(level)]
    # The drawn earth may overlap itself: islands reach down into the floor, so no seam shows between.
    earth = [island(top, DEEP) for top in level.islands] + [pit_floor(level)]
    return {
        "name": "Terrain",
        "components": [{"type": "Terrain2D", "_mat": {"friction": GROUND_FRICTION, "bounciness": 0}}],
        "children": [
            {"name": "Earth", "position": vec(0, -EARTH_DROP), "components": [
                {"type": "MeshFilter"},
                {"type": "MeshRenderer", "sortingOrder": ORDER_EARTH, "material": {"color": level.earth}},
                {"type": "TerrainShape", "loops": earth}]},
            {"name": "Surface", "components": [
                {"type": "MeshFilter"},
                {"type": "MeshRenderer", "sortingOrder": ORDER_SURFACE, "material": {"color": level.surface}},
                {"type": "TerrainShape", "loops": loops}]},
        ],
    }


def nitro_zone(level):
    x0, x1, strength = level.nitro
    y = min(ground_at(level, x0), ground_at(level, x1))
    w, h = x1 - x0, 3.0
    chevrons = [{"name": "Arrow%d" % i, "position": vec(-w / 2 + 1 + i * 2, 0),
                 "components": [sprite("polygon", (1, 1), "#ffd23ccc", ORDER_SIGN,
                                       points=[vec(-0.35, 0.5), vec(0.35, 0), vec(-0.35, -0.5), vec(-0.1, 0)])]}
                for i in range(int(w // 2))]
    return {
        "name": "Nitro", "tag": "Nitro", "layer": TRIGGER_LAYER, "position": vec((x0 + x1) / 2, y + h / 2),
        "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": vec(w, h)},
            {"type": "Nitro", "speed": strength},
            sprite("box", (w, h), "#ff8a1f40", ORDER_SIGN - 1),
        ],
        "children": chevrons,
    }


def finish(level):
    h = 12.0
    checks = []
    for row in range(6):
        for col in range(2):
            if (row + col) % 2 == 0:
                checks.append({"name": "Check%d_%d" % (row, col), "position": vec(0.35 + col * 0.3, h - 0.45 - row * 0.3),
                               "components": [sprite("box", (0.3, 0.3), "#111111", ORDER_SIGN + 1)]})
    return {
        "name": "Finish", "tag": "Finish", "layer": TRIGGER_LAYER, "position": vec(level.finish_x, ground_at(level, level.finish_x)),
        "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": vec(1.5, h), "offset": vec(0, h / 2)},
            sprite("box", (0.12, h), "#dcdcdc", ORDER_SIGN, (0, h / 2)),
            sprite("box", (0.6, 1.8), "#fafafa", ORDER_SIGN, (0.5, h - 1.2)),
        ],
        "children": checks,
    }


def figures(level):
    out = []
    for i, f in enumerate(level.figures):
        obj = {"template": f.template, "name": "%s_%d" % (f.template.split("/")[-1], i),
               "position": vec(f.x, ground_at(level, f.x))}
        if f.rotation:
            obj["rotation"] = f.rotation
        out.append(obj)
    return {"name": "Figures", "children": out}


def decor(level):
    out = []
    for i, (shape, size, pos, color) in enumerate(level.decor):
        out.append({"name": "Decor%d" % i, "position": vec(*pos),
                    "components": [sprite(shape, size, color, ORDER_FAR, cornerRadius=min(size) / 2)
                                   if shape == "box" else sprite(shape, size, color, ORDER_FAR)]})
    return {"name": "Scenery", "children": out}


def backdrop(level):
    """The level's sky: one far box over the whole course, behind everything."""
    return {"name": "Sky", "position": vec(80, 10),
            "components": [sprite("box", (520, 140), level.sky, ORDER_FAR - 1)]}


def level_tree(level):
    return {"name": level.name, "children": [backdrop(level), terrain(level), figures(level), nitro_zone(level),
                                             finish(level), decor(level)]}


def clouds(xs, y):
    return [("circle", (4 + (i % 3), 1.6 + (i % 2) * 0.6), (x, y + (i % 3) * 1.5), "#ffffffb0") for i, x in enumerate(xs)]


# Climbs stay below a slope of about 0.45 where the ramp eases in (a long climb steeper than that
# stalls the light vehicles); kickers before gaps and cliffs are short.
LEVELS = [
    Level(
        name="level1", title="Meadow", sky="#8cc8f0", surface="#5fae3e", earth="#7a5232",
        islands=[
            [(-20, 6), (-18, START_Y), (14, START_Y), (24, 0.2), (30, 0.2), (40, START_Y), (46, START_Y),
             (53, 0.3)],
            [(59, -1.3), (66, -2.0), (118, -2.0), (121, -1.6), (123, -3.5), (150, -3.5), (158, -2.5),
             (176, -2.5), (178, 12)],
        ],
        # The easy level: figures one by one, no pyramid to pile up under the wheels.
        figures=[Thing("figures/stick1", 76), Thing("figures/stick2", 84), Thing("figures/stick3", 92),
                 Thing("figures/stick4", 135), Thing("figures/stick5", 146)],
        nitro=(104, 116, 14),
        finish_x=166,
        decor=clouds([0, 30, 62, 95, 130, 160], 9),
    ),
    Level(
        name="level2", title="Quarry", sky="#a9c4d8", surface="#8a9a4a", earth="#6b5a4a",
        islands=[
            [(-20, 6), (-18, START_Y), (12, START_Y), (22, 0.8), (28, 1.0), (36, 0.0), (44, 1.4), (48.5, 1.6),
             (50, 2.1)],
            [(54.5, 1.0), (64, 0), (78, 0), (82.5, 1.0), (84, 1.5)],
            [(88.5, 0.0), (97, -1.5), (126, -1.5), (134, -3.5), (150, -3.5), (157, -2.3), (175, -2.3), (177, 12)],
        ],
        figures=[Thing("figures/stick2", 70), Thing("figures/stick_noStatic", 73), Thing("figures/stick1", 108),
                 Thing("figures/pyramid", 114), Thing("figures/stick_fallen", 140), Thing("figures/stick5", 146)],
        nitro=(116, 126, 18),
        finish_x=166,
        decor=clouds([5, 40, 80, 120, 160], 11),
    ),
    Level(
        name="level3", title="Canyon", sky="#f0b27a", surface="#c98a4b", earth="#8a4f2a",
        islands=[
            [(-20, 6), (-18, START_Y), (10, START_Y), (18, -3), (28, -3), (40, -0.6), (42.5, -0.2), (44, 0.3)],
            [(48.5, -0.8), (56, -2.0), (66, -2.0), (74.5, 0.0), (76, 0.5)],
            [(80.5, -0.5), (90, -1.5), (110, -1.5), (117, 0.3), (117.01, -3), (140, -3), (144.5, -1.9),
             (146, -1.5)],
            [(150.5, -2.2), (182, -2.2), (184, 12)],
        ],
        figures=[Thing("figures/stick3", 24), Thing("figures/stick4", 60), Thing("figures/stick1", 98),
                 Thing("figures/stick2", 102), Thing("figures/pyramid", 132), Thing("figures/stick5", 168)],
        nitro=(94, 108, 20),
        finish_x=174,
        decor=clouds([0, 45, 90, 135, 175], 12),
    ),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for level in LEVELS:
        with open(os.path.join(OUT, level.name + ".json"), "w") as out:
            out.write(HEADER + "// " + level.title + "\n" + to_json(level_tree(level)) + "\n")


if __name__ == "__main__":
    main()
