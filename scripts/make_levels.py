#!/usr/bin/env python3
"""Writes the level templates (content/templates/levels/level1.json ... level10.json, test-level is
hand-made; hazard-level.json). levelN is the menu's card N; the match scene's level list holds
level1-3 at indices 0-2 and level4-10 at 5-11 (scripts/make_menu_cards.py writes the cards).

A level is ground plus things on it. The ground is drawn from outline loops (one per island of
ground, left to right along the top, then down to the bottom): the terrain object's first mesh is
the brown earth, drawn a little lower, and its second mesh, the true outline in green, gets the
collider traced from its triangles. Figures come from the figure templates and stand on the ground
where they are placed.

The vehicle starts at the origin (the vehicle loader copies it there), so every level starts with
flat ground at START_Y under it.

Edit the levels below and run

    python3 scripts/make_levels.py && python3 scripts/check_levels.py

then commit the scripts with the JSON they write, and record the levels' runs again
(scripts/record-level-inputs.sh, tests/LevelScriptsTest.cpp plays them).
"""

import json
import math
import os
import sys
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_json import to_json  # noqa: E402
from content_units import SCALE  # noqa: E402
from make_parallax import backdrop as parallax_backdrop, surface_effects  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "templates", "levels")
HEADER = "// Written by scripts/make_levels.py; change the script and run it again.\n"

START_Y = -1.0  # ground under the vehicle's start
BOTTOM = -20.0  # where the islands of ground end below
PIT_FLOOR = -20.05  # the floor under every gap: a missed jump lands there, it does not fall for ever
DEEP = -60.0
LIP = 2.0  # pieces of a top profile this short are straight
EARTH_DROP = 0.35  # the green rim: how far the earth is drawn below the outline
GROUND_FRICTION = 0.9
TRIGGER_LAYER = 14  # trigger areas that never hit a figure

# Drawing order: far scenery, ground, flags; figures draw at 10-14 and vehicles at 6-18.
ORDER_FAR, ORDER_SURFACE, ORDER_EARTH, ORDER_SIGN = -20, 0, 1, 3


def r3(v):
    return round(v, 3)


# Levels are laid out at the figures' sketch size and built at SCALE times that (content_units.py):
# every x and y below is a sketch unit, 2.5 world units.
def vec(x, y):
    return [r3(x * SCALE), r3(y * SCALE)]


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
    """A template placed standing on the ground at x (raised by dy)."""

    template: str
    x: float
    rotation: float = 0
    dy: float = 0
    y: float = None  # stands at this height instead of on the ground (a bridge spans a dip)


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
    crates: list = field(default_factory=list)  # Crates stacks
    bars: list = field(default_factory=list)  # Bar gantries
    hazards: list = field(default_factory=list)  # Things from content/templates/hazards
    # Computer-driven vehicles coming the other way (hazards/oncomingCar, hazards/runawayTruck): each is
    # placed once its template exists, so a level can name them before they are built.
    traffic: list = field(default_factory=list)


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


@dataclass
class Crates:
    """A stack of loose wooden crates standing on the ground at x: what a rider thrown at speed
    smashes into. They are not terrain, so the vehicle that knocks them breaks up and rolls on through;
    knocked hard, a crate splinters a moment later and leaves the road clear."""

    x: float
    cols: int = 2
    rows: int = 3
    size: float = 1.2


CRATE_MASS = 1.5
CRATE_COLOR, CRATE_EDGE = "#b07a3c", "#7a5126"


def crate(name, x, y, size):
    inner = size * 0.78
    return {
        "name": name, "position": vec(x, y),
        "components": [
            {"type": "RigidBody2D", "mass": CRATE_MASS},
            {"type": "BoxCollider2D", "size": vec(size, size), "friction": 0.6},
            {"type": "Crate"},
            sprite("box", (size, size), CRATE_EDGE, ORDER_SIGN + 2, cornerRadius=0.04),
        ],
        "children": [
            {"name": "Face", "components": [sprite("box", (inner, inner), CRATE_COLOR, ORDER_SIGN + 3)]},
            {"name": "Brace", "rotation": 45,
             "components": [sprite("box", (size * 1.05, size * 0.12), CRATE_EDGE, ORDER_SIGN + 4)]},
        ],
    }


def crate_stacks(level):
    out = []
    for i, stack in enumerate(level.crates):
        ground = min(ground_at(level, stack.x + c * stack.size) for c in range(stack.cols))
        for row in range(stack.rows):
            for col in range(stack.cols):
                x = stack.x + col * stack.size
                y = ground + (row + 0.5) * stack.size + 0.01
                out.append(crate("Crate%d_%d_%d" % (i, row, col), x, y, stack.size * 0.98))
    return {"name": "Crates", "children": out}


@dataclass
class Bar:
    """A steel beam across the road at the height of a seated rider's head: the vehicle passes under
    it (or, knocking it, through it), the rider and anything thrown high hit it at full speed."""

    x: float
    clearance: float = 2.5  # from the ground to the beam's underside
    thickness: float = 0.3
    width: float = 0.6


def bar_gantries(level):
    out = []
    for i, bar in enumerate(level.bars):
        ground = ground_at(level, bar.x)
        y = ground + bar.clearance + bar.thickness / 2
        top = 9.0  # the posts and the sign reach up out of the way; only the beam collides
        out.append({
            "name": "Bar%d" % i, "position": vec(bar.x, y),
            "components": [
                {"type": "BoxCollider2D", "size": vec(bar.width, bar.thickness), "friction": 0.5},
                sprite("box", (bar.width, bar.thickness), "#5d6168", ORDER_SIGN + 2, cornerRadius=0.05),
            ],
            "children": [
                {"name": "Stripe", "components": [sprite("box", (bar.width * 0.9, bar.thickness * 0.35), "#f2c230",
                                                         ORDER_SIGN + 3)]},
                {"name": "Post", "position": vec(0, (top - bar.clearance) / 2),
                 "components": [sprite("box", (0.12, top - bar.clearance), "#44474d", ORDER_FAR + 1)]},
                {"name": "Sign", "position": vec(0, top - bar.clearance - 1.0),
                 "components": [sprite("box", (1.6, 0.8), "#c8321e", ORDER_FAR + 2, cornerRadius=0.1)]},
            ],
        })
    return {"name": "Bars", "children": out}


def placed(things, level, group):
    out = []
    for i, f in enumerate(things):
        obj = {"template": f.template, "name": "%s_%d" % (f.template.split("/")[-1], i),
               "position": vec(f.x, ground_at(level, f.x) + f.dy if f.y is None else f.y)}
        if f.rotation:
            obj["rotation"] = f.rotation
        out.append(obj)
    return {"name": group, "children": out}


def figures(level):
    return placed(level.figures, level, "Figures")


def hazards(level):
    return placed(level.hazards, level, "Hazards")


def traffic(level):
    ready = [t for t in level.traffic if os.path.exists(os.path.join(ROOT, "content", "templates", t.template + ".json"))]
    return [placed(ready, level, "Traffic")] if ready else []


def decor(level):
    out = []
    for i, (shape, size, pos, color) in enumerate(level.decor):
        out.append({"name": "Decor%d" % i, "position": vec(*pos),
                    "components": [sprite(shape, size, color, ORDER_FAR, cornerRadius=min(size) / 2)
                                   if shape == "box" else sprite(shape, size, color, ORDER_FAR)]})
    return {"name": "Scenery", "children": out}


def backdrop(level):
    """The level's sky and background layers (scripts/make_parallax.py), behind everything."""
    def ground(x):
        try:
            return ground_at(level, x)
        except ValueError:
            return None
    return parallax_backdrop(level, ground)


def level_tree(level):
    ground = terrain(level)
    # The collider is traced on the Surface mesh: footsteps read the ground's kind there.
    next(c for c in ground["children"] if c["name"] == "Surface")["components"] += surface_effects(level)
    return {"name": level.name, "children": [backdrop(level), ground, figures(level), nitro_zone(level),
                                             finish(level), decor(level), crate_stacks(level), bar_gantries(level),
                                             hazards(level)] + traffic(level)}


def clouds(xs, y):
    return [("circle", (4 + (i % 3), 1.6 + (i % 2) * 0.6), (x, y + (i % 3) * 1.5), "#ffffffb0") for i, x in enumerate(xs)]


# Sketch units (×2.5 in the world). A vehicle is about 3 long and reaches full speed (14–18 sketch
# units a second) after about 40 of flat ground. Every run goes mostly downhill in steps: drops off
# kickers give the airtime, and no stretch climbs steeper than about 0.35, so nothing is a pit that a
# vehicle cannot drive out of. Where a run arrives at full speed it meets figures and then a stack of
# crates: the crash throws the rider and the figures into the crates, which is what severs parts.
LEVELS = [
    Level(
        name="level1", title="Meadow", sky="#8cc8f0", surface="#5fae3e", earth="#7a5232",
        islands=[
            [(-20, 6), (-18, START_Y), (38, START_Y), (46, 0.8), (47.5, 1.3), (47.51, -2.5), (88, -2.5),
             (100, -4.0), (118, -4.0), (126, -2.6), (127.5, -2.2), (127.51, -6.5), (175, -6.5), (200, -8),
             (232, -8), (234, 8)],
        ],
        # The easy level: figures one by one (no pyramid to pile up under the wheels), each group
        # with crates right behind it where the vehicle arrives at full speed, two kickers and bars.
        figures=[Thing("figures/stick1", 28), Thing("figures/stick2", 31), Thing("figures/stick3", 72),
                 Thing("figures/stick5", 75), Thing("figures/stick4", 152), Thing("figures/stick2", 156),
                 ],
        # (The middle stack is two crates high: on three, the bike was held up on them and the figures
        # in front of them once every body came to meet the ground's smooth skin.)
        crates=[Crates(33.5, 2, 3), Crates(78, 2, 2), Crates(159, 2, 2)],
        bars=[Bar(64), Bar(186)],
        hazards=[Thing("hazards/tnt", 69, dy=0.56), Thing("hazards/oilPool", 26), Thing("hazards/mounted", 142),
                 Thing("hazards/hangingRope", 94), Thing("hazards/table", 20), Thing("hazards/tnt", 150, dy=0.56)],
        nitro=(104, 116, 14),
        finish_x=222,
        decor=clouds([0, 30, 62, 95, 130, 160, 200], 9),
    ),
    Level(
        name="level2", title="Quarry", sky="#a9c4d8", surface="#8a9a4a", earth="#6b5a4a",
        islands=[
            [(-20, 6), (-18, START_Y), (44, START_Y), (60, -4.5), (66, -4.5), (72, -3.4), (73.5, -2.9),
             (73.51, -7.5), (112, -7.5), (138, -5.0), (150, -5.0), (158, -3.6), (159.5, -3.2), (159.51, -9.5),
             (200, -9.5), (220, -11.0), (246, -11.0), (248, 5)],
        ],
        # A sitting and a standing figure before crates at the end of the run-up, a downhill into a
        # kicker and a long drop onto a lying figure, a pyramid before crates at the bottom of the
        # quarry, and a bar over the last run to the finish.
        figures=[Thing("figures/stick_noStatic", 33), Thing("figures/stick3", 36),
                 Thing("figures/stick_fallen", 92), Thing("figures/stick1", 98),
                 Thing("figures/pyramid", 178)],
        # (The crates behind the pyramid stand two high: on three, the bike stalled in the heap there
        # once every body came to meet the ground's smooth skin.)
        crates=[Crates(38.5, 2, 3), Crates(101, 2, 3), Crates(183, 2, 2)],
        bars=[Bar(130), Bar(212)],
        hazards=[Thing("hazards/grinder", 88), Thing("hazards/blades", 120), Thing("hazards/tntPickup", 165, dy=0.56),
                 Thing("hazards/tnt", 188, dy=0.56), Thing("hazards/fireArea", 192),
                 Thing("hazards/moverObstacle", 225, dy=0.8)],
        nitro=(138, 150, 18),
        finish_x=238,
        decor=clouds([5, 40, 80, 120, 160, 200, 240], 11),
    ),
    Level(
        name="level3", title="Canyon", sky="#f0b27a", surface="#c98a4b", earth="#8a4f2a",
        islands=[
            [(-20, 6), (-18, START_Y), (42, START_Y), (50, 0.6), (51.5, 1.0), (51.51, -3.5), (76, -3.5),
             (84, -2.4), (85.5, -2.0), (85.51, -7.0), (118, -7.0), (136, -5.5), (150, -5.5), (158, -4.0),
             (159.5, -3.6), (159.51, -10.0), (210, -10.0), (224, -12.0), (252, -12.0), (254, 4)],
        ],
        # Three kickers one after another with figures and crates before the first and on every
        # landing, a pyramid under the last drop.
        figures=[Thing("figures/stick1", 32), Thing("figures/stick5", 35),
                 Thing("figures/stick4", 66), Thing("figures/stick3", 69), Thing("figures/stick1", 102),
                 Thing("figures/stick2", 106), Thing("figures/pyramid", 182)],
        crates=[Crates(37.5, 2, 3), Crates(72, 1, 3), Crates(110, 2, 3), Crates(187, 2, 3)],
        bars=[Bar(204)],
        hazards=[Thing("hazards/ramp", 20), Thing("hazards/press", 126), Thing("hazards/shelf", 98),
                 Thing("hazards/moverPlatform", 140, dy=4.0)],
        nitro=(136, 150, 20),
        finish_x=244,
        decor=clouds([0, 45, 90, 135, 175, 215, 250], 12),
    ),
]



# A rope bridge's posts stand this far left and right of where it is placed, and its deck lies this far
# above (hazards/ropeBridge): dip() and bridge() put the posts on the rims of a shallow dip.
BRIDGE_LEFT, BRIDGE_RIGHT, BRIDGE_DECK = 2.8, 6.2, 5.66
DIP_DEPTH = 0.9  # shallow with gentle sides: a vehicle that sinks through the deck drives out again


def dip(x, y, depth=DIP_DEPTH):
    """The top profile of a dip spanned by a bridge whose left rim is at (x, y)."""
    w = BRIDGE_LEFT + BRIDGE_RIGHT
    return [(x, y), (x + w / 2, y - depth), (x + w, y)]


def bridge(x, y):
    return Thing("hazards/ropeBridge", x + BRIDGE_LEFT, y=y - BRIDGE_DECK)


# The computer-driven vehicles' roots stand this high above the ground: their wheels hang below them.
CAR_LIFT, TRUCK_LIFT = 0.9, 1.05

# The seven levels after the first three, in the menu's order of difficulty: each has one idea.
LEVELS += [
    Level(
        name="level4", title="Hills", sky="#9ed4f2", surface="#6cb84a", earth="#7b5a36",
        islands=[
            [(-20, 6), (-18, START_Y), (36, START_Y), (62, 4.5), (68, 4.5), (86, START_Y), (98, START_Y),
             (124, 4.5), (130, 4.5), (131.5, 4.9), (131.51, -1.5), (170, -1.5), (190, -5.0), (234, -5.0),
             (236, 8)],
        ],
        # Two long climbs: a figure hangs from a bar over the first crest, figures and crates wait at the
        # bottom of the run down, the second crest ends in a kicker onto a landing with more of them.
        # (The nitro before the second climb is mild: stronger, it threw the bike over backwards off
        # the kicker.)
        figures=[Thing("figures/stick_hang", 65, dy=0.3), Thing("figures/stick1", 89), Thing("figures/stick3", 92),
                 Thing("figures/stick5", 150), Thing("figures/stick2", 153)],
        crates=[Crates(94.5, 2, 3), Crates(156, 2, 3)],
        bars=[Bar(182)],
        hazards=[Thing("hazards/mounted", 112), Thing("hazards/tnt", 147, dy=0.56)],
        nitro=(98, 110, 14),
        finish_x=224,
        decor=clouds([0, 40, 80, 120, 160, 200, 240], 13),
    ),
    Level(
        name="level5", title="Crate alley", sky="#c4d6e4", surface="#8d8a6a", earth="#5e5142",
        islands=[
            [(-20, 6), (-18, START_Y), (40, START_Y), (48, 0.8), (49.5, 1.3), (49.51, -3.0), (146, -7.0),
             (147.5, -6.7), (147.51, -13.0), (200, -13.0), (214, -14.5), (242, -14.5), (244, 2)],
        ],
        # A long gentle run down between stacks of crates, each with figures in front, then a drop off
        # the end into a room of furniture with figures sitting on it.
        figures=[Thing("figures/stick1", 66), Thing("figures/stick4", 69), Thing("figures/stick2", 96),
                 Thing("figures/stick_revealSpawn", 112), Thing("figures/stick3", 126),
                 Thing("figures/stick_sedan", 162, dy=1.6), Thing("figures/rider", 172, dy=1.6),
                 Thing("figures/stick5", 180)],
        crates=[Crates(72, 2, 3), Crates(100, 1, 4), Crates(129, 2, 2), Crates(183, 2, 3)],
        bars=[Bar(86), Bar(140)],
        hazards=[Thing("hazards/table", 162), Thing("hazards/table", 172), Thing("hazards/shelf", 168),
                 Thing("hazards/tnt", 124, dy=0.56)],
        nitro=(54, 64, 14),
        finish_x=232,
        decor=clouds([0, 50, 100, 150, 200, 250], 10),
    ),
    Level(
        name="level6", title="Blade pit", sky="#d6b48c", surface="#9a7a4a", earth="#5a3e2a",
        islands=[
            [(-20, 6), (-18, START_Y), (42, START_Y), (50, 0.6), (51.5, 1.0), (51.51, -3.5), (64, -3.5),
             (86, -8.0), (110, -8.0), (130, -3.5), (138, -3.5), (139.5, -3.1), (139.51, -8.0), (192, -8.0),
             (206, -10.0), (238, -10.0), (240, 6)],
        ],
        # A bowl with blades turning at its bottom and figures between them, a kicker out of it onto a
        # landing where a hidden figure steps out in front of the crates. (The floor runs on past the
        # last blade: a wreck piled at the foot of the climb held the bike in the bowl.)
        figures=[Thing("figures/stick_fallen", 90), Thing("figures/stick1", 95), Thing("figures/stick4", 100),
                 Thing("figures/stick_reveal", 146), Thing("figures/stick2", 158)],
        crates=[Crates(161, 2, 3)],
        bars=[Bar(184)],
        hazards=[Thing("hazards/blades", 88), Thing("hazards/blades", 97), Thing("hazards/blades", 104),
                 Thing("hazards/oilPool", 93), Thing("hazards/fireArea", 102), Thing("hazards/tnt", 155, dy=0.56)],
        nitro=(108, 124, 18),
        finish_x=228,
        decor=clouds([5, 45, 85, 125, 165, 205, 245], 12),
    ),
    Level(
        name="level7", title="Rope bridges", sky="#a4cfe6", surface="#5f9f45", earth="#6a4a30",
        islands=[
            [(-20, 6), (-18, START_Y), (40, START_Y)] + dip(40, START_Y)[1:] +
            [(62, START_Y), (70, 0.6), (71.5, 1.0), (71.51, -3.5), (88, -3.5)] + dip(88, -3.5)[1:] +
            [(108, -3.5), (116, -2.2), (117.5, -1.8), (117.51, -7.0), (140, -7.0)] + dip(140, -7.0)[1:] +
            [(164, -7.0), (180, -9.0), (240, -9.0), (242, 6)],
        ],
        # Three plank bridges over dips, a figure on each, a hanging weight between, and crates where
        # the last landing runs out.
        figures=[Thing("figures/stick2", 80), Thing("figures/stick5", 126), Thing("figures/stick3", 196),
                 Thing("figures/stick1", 199)],
        crates=[Crates(202, 2, 3)],
        bars=[Bar(170)],
        hazards=[bridge(40, START_Y), bridge(88, -3.5), bridge(140, -7.0), Thing("hazards/hangingRope", 104),
                 Thing("hazards/tntPickup", 193, dy=0.56)],
        nitro=(184, 194, 16),
        finish_x=230,
        decor=clouds([0, 45, 90, 135, 180, 225], 11),
    ),
    Level(
        name="level8", title="Press row", sky="#b4bcc8", surface="#7d8a8c", earth="#4a4d52",
        islands=[
            [(-20, 6), (-18, START_Y), (44, START_Y), (52, 0.8), (53.5, 1.2), (53.51, -3.5), (80, -3.5),
             (140, -6.0), (150, -6.0), (158, -4.6), (159.5, -4.2), (159.51, -9.0), (200, -9.0), (216, -10.5),
             (244, -10.5), (246, 5)],
        ],
        # Four presses stamping over a long slope, figures under them and one hanging between, then a
        # kicker onto a pyramid before crates. (No grinder at the foot of the slope: the bike stalls in it.)
        figures=[Thing("figures/stick1", 88), Thing("figures/stick3", 100), Thing("figures/stick_hang", 106, dy=0.3),
                 Thing("figures/stick4", 112), Thing("figures/stick2", 124), Thing("figures/pyramid", 176)],
        crates=[Crates(181, 2, 3)],
        bars=[Bar(208)],
        hazards=[Thing("hazards/press", 88), Thing("hazards/press", 100), Thing("hazards/press", 112),
                 Thing("hazards/press", 124), Thing("hazards/tnt", 171, dy=0.56)],
        nitro=(140, 150, 18),
        finish_x=234,
        decor=clouds([0, 50, 100, 150, 200, 250], 12),
    ),
    Level(
        name="level9", title="Rush hour", sky="#f2c28c", surface="#8a8a80", earth="#5a4a3a",
        islands=[
            [(-20, 6), (-18, START_Y), (40, START_Y), (120, -5.0), (128, -5.0), (136, -3.6), (137.5, -3.2),
             (137.51, -9.0), (196, -9.0), (212, -10.5), (246, -10.5), (248, 5)],
        ],
        # A long straight road down with figures running up it and cars and a truck coming the other
        # way, then a kicker over a range of targets: crates of explosive among figures, a sign on a pole
        # (a tank's gunner has them in sight from the top of the road). The pole stands clear of the
        # crates: a bike wrecked on them hung up on it. The last bar stands well past the crates: a
        # riderless buggy thrown up there came to rest on its beam.
        figures=[Thing("figures/stick_run", 70), Thing("figures/stick_run", 84),
                 Thing("figures/stick1", 150), Thing("figures/stick5", 158), Thing("figures/stick3", 166)],
        crates=[Crates(170, 2, 3)],
        bars=[Bar(96), Bar(212)],
        hazards=[Thing("hazards/tnt", 154, dy=0.56),
                 Thing("hazards/tntPickup", 162, dy=0.56), Thing("hazards/mounted", 188)],
        traffic=[Thing("hazards/oncomingCar", 100, dy=CAR_LIFT), Thing("hazards/oncomingCar", 126, dy=CAR_LIFT),
                 Thing("hazards/runawayTruck", 131, dy=TRUCK_LIFT)],
        nitro=(42, 54, 14),
        finish_x=236,
        decor=clouds([0, 50, 100, 150, 200, 250], 12),
    ),
    Level(
        name="level10", title="Gauntlet", sky="#c8a0b4", surface="#7a6a5a", earth="#4a3424",
        islands=[
            [(-20, 6), (-18, START_Y), (40, START_Y), (48, 0.8), (49.5, 1.3), (49.51, -3.0), (70, -3.0),
             (86, -6.0), (96, -6.0), (104, -4.6), (105.5, -4.2), (105.51, -9.0), (124, -9.0)] +
            dip(124, -9.0, 0.5)[1:] +
            [(150, -9.0), (168, -12.0), (178, -12.0), (186, -10.6), (187.5, -10.2), (187.51, -15.0), (246, -15.0),
             (248, 2)],
        ],
        # Everything once more: a press over the first landing, the grinder at the foot of the slope,
        # a bridge with a truck coming over it, blades on the drop, figures and crates at the bottom.
        # (The runner starts back from the bridge: knocked into the dip, it held vehicles there; a
        # little further back still, the bike and the buggy stalled with it on the bridge. The dip is
        # shallower than the others: a rover stuck in it after every body came to meet the ground's
        # smooth skin.)
        figures=[Thing("figures/stick4", 32), Thing("figures/stick2", 35), Thing("figures/stick1", 60),
                 Thing("figures/stick_run", 108), Thing("figures/stick3", 198), Thing("figures/stick5", 201)],
        crates=[Crates(37.5, 2, 3), Crates(204, 2, 2)],
        bars=[Bar(78), Bar(226)],
        hazards=[Thing("hazards/press", 60), Thing("hazards/grinder", 90), bridge(124, -9.0),
                 Thing("hazards/blades", 160), Thing("hazards/tnt", 196, dy=0.56), Thing("hazards/fireArea", 192)],
        traffic=[Thing("hazards/runawayTruck", 150, dy=TRUCK_LIFT)],
        nitro=(168, 178, 20),
        finish_x=236,
        decor=clouds([0, 50, 100, 150, 200, 250], 11),
    ),
]


# Not on the menu (like the flat test level): one of each hazard on flat ground with figures where
# each one acts, for the tests, the hazard demonstrations of content/docs/hazards.md and screenshots.
# Level index 4 of the match scene.
HAZARD_LEVEL = Level(
    name="hazard-level", title="Hazard yard", sky="#9fc6e0", surface="#6a9f48", earth="#6e5238",
    islands=[[(-20, 6), (-18, START_Y), (420, START_Y), (422, 10)]],
    figures=[Thing("figures/stick1", 26), Thing("figures/stick2", 46), Thing("figures/stick3", 70),
             Thing("figures/stick1", 95), Thing("figures/stick4", 120), Thing("figures/stick5", 141),
             Thing("figures/stick2", 163), Thing("figures/stick2", 190),
             Thing("figures/stick3", 270), Thing("figures/stick1", 318),
             # Dropped from above at the start: into the grinder's mouth and onto the table.
             Thing("figures/stick_sedan", 73, dy=3.0), Thing("figures/stick_sedan", 160, dy=4.0)],
    hazards=[Thing("hazards/tnt", 30, dy=0.56), Thing("hazards/tntPickup", 36, dy=0.56),
             Thing("hazards/tnt", 46, dy=0.56), Thing("hazards/fireArea", 50), Thing("hazards/grinder", 73),
             Thing("hazards/press", 98), Thing("hazards/blades", 124), Thing("hazards/oilPool", 140),
             Thing("hazards/table", 160), Thing("hazards/shelf", 176), Thing("hazards/mounted", 192),
             Thing("hazards/ramp", 214), Thing("hazards/ropeBridge", 240), Thing("hazards/hangingRope", 262),
             Thing("hazards/moverPlatform", 300, dy=1.5), Thing("hazards/moverObstacle", 330, dy=0.9)],
    nitro=(380, 390, 10),
    finish_x=405,
    decor=clouds([0, 60, 120, 180, 240, 300, 360], 10),
)


def main():
    os.makedirs(OUT, exist_ok=True)
    for level in LEVELS + [HAZARD_LEVEL]:
        with open(os.path.join(OUT, level.name + ".json"), "w") as out:
            out.write(HEADER + "// " + level.title + "\n" + to_json(level_tree(level)) + "\n")


if __name__ == "__main__":
    main()
