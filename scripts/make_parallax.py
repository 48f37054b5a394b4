#!/usr/bin/env python3
"""The background layers of a level, for scripts/make_levels.py (which calls backdrop()).

Everything is chosen from what every level already has: its sky, surface and earth colours, its
ground (islands) and where it ends (finish_x); the level's name seeds the random choices, so a level
always gets the same scenery and a new level gets its own without new data.

    Backdrop
      Sky      NewParallax: sits on the camera. A sky plane, a glow at the horizon, far mountains
               (or hills or mesas, after the surface colour) and a sun, all standing still as the
               horizon does. The sun is the NewParallax layer; it is drawn without a texture
               (see sun()), so nothing visibly scrolls today.
      Near     Paralax: layer 0 holds trees, bushes, fences, poles, rocks or cacti standing along the
               ground; layer 1 a few flocks of birds. Paralax moves layer i by -f(i) times the
               camera's travel, so each thing is placed where it stands right when the camera looks
               at it, and drifts by f(i) of the camera's travel around that.

Nothing here has a collider: the layers are drawn only, behind the terrain (sorting orders below
zero), opaque (one translucent shape makes the software renderer blend its whole batch), and
each sky part covers only down to the top of the part in front of it. A frame of a level draws
slightly faster than with the single big sky box the levels had before (bench/backdrop_bench.cpp).
"""

import math
import random

from content_units import SCALE

# Drawing order, all behind the terrain (0) and the level's own far decor (-20).
ORDER_SKY, ORDER_GLOW, ORDER_MOUNTAINS, ORDER_HILLS = -60, -58, -45, -44
ORDER_BIRDS, ORDER_NEAR_BACK, ORDER_NEAR = -32, -31, -30

# Paralax layer factors, (i^3 + i + 1) * 0.025.
FACTOR = [0.025, 0.075]
# The camera-fixed planes cover the widest view (the zoom setting's half-height of 25 at 16:9).
HALF_W, HALF_H = 62, 36
# The camera rides about this far above the ground under the vehicle (world units).
CAMERA_ABOVE_GROUND = 3.0
CAMERA_LEAD = 14.0  # the match camera's look-ahead: it looks this far ahead of the vehicle


def r3(v):
    return round(v, 3)


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def hex_of(c, alpha=None):
    s = "#" + "".join("%02x" % max(0, min(255, round(v * 255))) for v in c)
    return s + ("%02x" % round(alpha * 255) if alpha is not None else "")


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, k):
    return tuple(v * k for v in c)


WHITE, GREY = (1, 1, 1), (0.5, 0.5, 0.5)


def style_of(level):
    """The kind of country, from the surface colour: snow, desert, meadow or hills."""
    r, g, b = rgb(level.surface)
    if min(r, g, b) > 0.72:
        return "snow"
    if r > g + 0.05:
        return "desert"
    if g - r > 0.15 and g > b:
        return "meadow"
    return "hills"


def sprite(shape, size, colour, order, offset=(0, 0), **extra):
    s = {"type": "SpriteRenderer", "shape": shape, "size": [r3(size[0]), r3(size[1])], "color": colour,
         "sortingOrder": order}
    if offset != (0, 0):
        s["offset"] = [r3(offset[0]), r3(offset[1])]
    s.update(extra)
    return s


def polygon(points, colour, order):
    return {"type": "SpriteRenderer", "shape": "polygon", "points": [[r3(x), r3(y)] for x, y in points],
            "color": colour, "sortingOrder": order}


def sun(colour, at=(20, 11), radius=2.6, period=2.0, texture=""):
    """A pale sun high in the sky, the NewParallax layer. It is drawn untextured: on the software
    renderer (headless runs, screenshots, today's window) every textured mesh costs about 11 ms a
    frame whatever its size, so the level's sky scrolls no texture. Naming a texture (the mottled
    "noise") makes its face drift against the camera's travel, as the layer's tiling decides."""
    n = 16
    pts = [(at[0] + radius * math.cos(2 * math.pi * k / n), at[1] + radius * math.sin(2 * math.pi * k / n))
           for k in range(n)]
    # Mirrored texture coordinates: the face drifts against the camera's travel, as the world does.
    uv = [((at[0] + radius - x) / period, (at[1] + radius - y) / period) for x, y in pts]
    return {"name": "Sun", "components": [
        {"type": "MeshFilter", "vertices": [[r3(x), r3(y)] for x, y in pts],
         "triangles": [i for k in range(1, n - 1) for i in (0, k, k + 1)], "uv": [[r3(u), r3(v)] for u, v in uv]},
        {"type": "MeshRenderer", "sortingOrder": ORDER_GLOW, "material": {"color": hex_of(colour), "texture": texture}}]}


def glow(sky_c):
    """Lighter sky toward the horizon, in a few flat bands (cheaper to draw than a shaded mesh)."""
    bands = []
    for i, (y0, y1) in enumerate(((HILLS_LOW - 1, -1), (-1, SKY_LOW))):
        # Opaque: one translucent shape makes the software renderer blend its whole batch.
        bands.append(sprite("box", (2 * HALF_W, y1 - y0), hex_of(mix(sky_c, WHITE, 0.5 * (0.25 - i * 0.1))),
                            ORDER_GLOW, (0, (y0 + y1) / 2)))
    return {"name": "Glow", "components": bands}


def mesas(rng, low, high, bottom):
    """Flat-topped buttes with steep sides over a low skyline, closed down to `bottom`."""
    pts = [(-HALF_W, low)]
    x = -HALF_W + rng.uniform(0, 8)
    while x < HALF_W - 6:
        w, h = rng.uniform(6, 16), rng.uniform(0.35, 1) * (high - low)
        pts += [(x, low + rng.uniform(0, 0.6)), (x + 1.2, low + h), (x + w - 1.2, low + h + rng.uniform(-0.3, 0.3)),
                (x + w, low + rng.uniform(0, 0.6))]
        x += w + rng.uniform(3, 12)
    return pts + [(HALF_W, low), (HALF_W, bottom), (-HALF_W, bottom)]


def ridge(rng, low, high, step, jag, bottom=-HALF_H):
    """A horizon line across the camera-fixed plane, closed down to `bottom`."""
    pts = []
    x = -HALF_W
    phase = [rng.uniform(0, 6.28) for _ in range(3)]
    while x <= HALF_W:
        t = (x + HALF_W) / (2 * HALF_W)
        y = sum(math.sin(t * f * 6.28 + p) / f for f, p in zip((2, 5, 11), phase)) / 1.7
        y = low + (high - low) * (0.5 + 0.5 * y) + rng.uniform(-jag, jag)
        pts.append((x, y))
        x += step * rng.uniform(0.7, 1.3)
    pts.append((HALF_W, pts[-1][1]))
    return pts + [(HALF_W, bottom), (-HALF_W, bottom)]


# Each part of the sky covers only down to the top of the part in front of it: on the software
# renderer every pixel drawn twice costs as much as a shape of its own.
HILLS_LOW = -5
SKY_LOW = 3


def sky(level, style, rng):
    sky_c, surface, earth = rgb(level.sky), rgb(level.surface), rgb(level.earth)
    far = mix(sky_c, shade(earth, 0.9), 0.42 if style != "desert" else 0.3) if style != "snow" else mix(sky_c, (0.55, 0.6, 0.7), 0.5)
    near = mix(sky_c, shade(surface, 0.85), 0.5)
    if style == "desert":
        mountains = mesas(rng, -1, 9, HILLS_LOW - 1)
    elif style == "meadow":
        mountains = ridge(rng, -2, 5, 4, 0.15, HILLS_LOW - 1)
    else:
        mountains = ridge(rng, -1, 10, 2.6, 1.2, HILLS_LOW - 1)
    hills = ridge(rng, HILLS_LOW, -1, 5, 0.1)
    layers = [
        {"name": "Plane", "components": [sprite("box", (2 * HALF_W, HALF_H - SKY_LOW), level.sky, ORDER_SKY,
                                                (0, (HALF_H + SKY_LOW) / 2))]},
        glow(sky_c),
        sun(mix(sky_c, (1.0, 0.95, 0.7), 0.75)),
        {"name": "Mountains", "components": [polygon(mountains, hex_of(far), ORDER_MOUNTAINS)]},
        {"name": "Hills", "components": [polygon(hills, hex_of(near), ORDER_HILLS)]},
    ]
    return {"name": "Sky", "components": [{"type": "NewParallax", "_layers": [
        {"ref": "Backdrop/Sky/" + n, "component": "MeshRenderer"} for n in ("Sun",)]}],
        "children": layers}


# Things standing on the ground, drawn around their foot at (0, 0), in world units.

def tree(rng, c):
    h = rng.uniform(5, 8)
    leaves = shade(c["leaf"], rng.uniform(0.85, 1.05))
    parts = [sprite("box", (0.6, h), c["trunk"], ORDER_NEAR_BACK, (0, h / 2))]
    for dx, dy, d in ((0, h, 4.2), (-1.3, h - 1.2, 3.2), (1.4, h - 1.0, 3.0)):
        parts.append(sprite("circle", (d, d), hex_of(leaves), ORDER_NEAR, (dx, dy)))
    return parts, 4


def pine(rng, c):
    h = rng.uniform(6, 10)
    leaves = hex_of(shade(c["leaf"], rng.uniform(0.7, 0.9)))
    parts = [sprite("box", (0.5, 2), c["trunk"], ORDER_NEAR_BACK, (0, 1))]
    for i in range(3):
        w, y = 4.2 - i * 1.1, 1.2 + i * (h - 2) / 3
        parts.append(polygon([(-w / 2, y), (w / 2, y), (0, y + (h - 1.2) / 2)], leaves, ORDER_NEAR))
    return parts, 4


def bush(rng, c):
    leaves = hex_of(shade(c["leaf"], rng.uniform(0.8, 1.0)))
    return [sprite("circle", (d, d * 0.8), leaves, ORDER_NEAR, (dx, d * 0.25))
            for dx, d in ((-1.0, 2.0), (0.6, 2.4), (1.6, 1.6))], 3.5


def fence(rng, c):
    n = rng.randint(3, 5)
    parts = [sprite("box", (0.3, 2.2), c["wood"], ORDER_NEAR, (i * 1.8, 1.1)) for i in range(n)]
    for y in (0.8, 1.7):
        parts.append(sprite("box", ((n - 1) * 1.8 + 0.4, 0.22), c["wood"], ORDER_NEAR, ((n - 1) * 0.9, y)))
    return parts, (n - 1) * 1.8 + 1


def pole(rng, c):
    h = rng.uniform(9, 11)
    return [sprite("box", (0.35, h), c["pole"], ORDER_NEAR_BACK, (0, h / 2)),
            sprite("box", (2.6, 0.25), c["pole"], ORDER_NEAR_BACK, (0, h - 0.8)),
            sprite("box", (0.2, 0.35), "#d8d8d0", ORDER_NEAR, (-1.1, h - 0.55)),
            sprite("box", (0.2, 0.35), "#d8d8d0", ORDER_NEAR, (1.1, h - 0.55))], 2


def rock(rng, c):
    w, h = rng.uniform(2, 3.6), rng.uniform(1.2, 2.2)
    pts = [(-w / 2, 0), (-w / 2 + 0.3, h * 0.7), (-w * 0.1, h), (w * 0.3, h * 0.85), (w / 2, h * 0.3), (w / 2, 0)]
    return [polygon(pts, hex_of(shade(c["rock"], rng.uniform(0.85, 1.1))), ORDER_NEAR)], w


def cactus(rng, c):
    h = rng.uniform(3.5, 5.5)
    green = c["cactus"]
    return [sprite("capsule", (0.8, h), green, ORDER_NEAR, (0, h / 2)),
            sprite("capsule", (0.55, 1.8), green, ORDER_NEAR, (-0.9, h * 0.55)),
            sprite("box", (0.9, 0.45), green, ORDER_NEAR, (-0.5, h * 0.42)),
            sprite("capsule", (0.55, 1.4), green, ORDER_NEAR, (0.9, h * 0.7)),
            sprite("box", (0.9, 0.45), green, ORDER_NEAR, (0.5, h * 0.6))], 2.5


KINDS = {
    "meadow": [(tree, 5), (bush, 3), (fence, 2), (pole, 1), (rock, 1)],
    "hills": [(pine, 4), (pole, 2), (rock, 3), (fence, 1), (bush, 1)],
    "desert": [(cactus, 4), (rock, 4), (pole, 2), (fence, 1)],
    "snow": [(pine, 5), (rock, 2), (pole, 1), (fence, 1)],
}


def palette(level, style):
    sky_c, surface, earth = rgb(level.sky), rgb(level.surface), rgb(level.earth)
    haze = 0.22  # a touch of sky over everything behind the ground
    return {
        "leaf": mix(shade(surface, 0.72) if style != "snow" else (0.2, 0.38, 0.28), sky_c, haze),
        "trunk": hex_of(mix(shade(earth, 0.75), sky_c, haze)),
        "wood": hex_of(mix(mix(earth, WHITE, 0.25), sky_c, haze)),
        "pole": hex_of(mix(mix(earth, GREY, 0.5), sky_c, haze)),
        "rock": mix(mix(earth, GREY, 0.6), sky_c, haze),
        "cactus": hex_of(mix((0.3, 0.52, 0.3), sky_c, haze)),
    }


def standing_place(ground, x, width):
    """Lowest ground under a thing of `width` at x (sketch units), or None over a gap or a cliff."""
    ys = []
    for k in range(5):
        y = ground(x + (k / 4 - 0.5) * width)
        if y is None:
            return None
        ys.append(y)
    return min(ys) if max(ys) - min(ys) < 0.8 else None


def placed(kind_parts, x_world, foot_y, f, camera_y, name):
    """Layer-local position of a thing that stands at (x_world, foot_y) when the camera is over it:
    the layer is then at -f times the camera's travel from its start at the origin."""
    parts, _ = kind_parts
    return {"name": name, "position": [r3(x_world * (1 + f)), r3(foot_y + camera_y * f)], "components": parts}


def ground_things(level, ground, style, rng):
    c = palette(level, style)
    kinds = [k for k, w in KINDS[style] for _ in range(w)]
    out = []
    x = 6.0
    end = level.finish_x + 14
    while x < end:
        kind = rng.choice(kinds)
        made = kind(rng, c)
        width = made[1] / SCALE
        foot = standing_place(ground, x + width / 2, width)
        if foot is not None:
            under_camera = ground(x - CAMERA_LEAD / SCALE)
            camera_y = ((under_camera if under_camera is not None else foot) * SCALE + CAMERA_ABOVE_GROUND)
            # Sunk a little, so no thing shows a gap where the ground bends under it.
            out.append(placed(made, x * SCALE, foot * SCALE - 0.5, FACTOR[0], camera_y, "%s%d" % (kind.__name__,
                                                                                                  len(out))))
        x += width + rng.uniform(3, 9)
    return out


def birds(level, ground, rng):
    colour = hex_of(mix(rgb(level.sky), (0.15, 0.15, 0.2), 0.6))
    out = []
    for i in range(max(2, int(level.finish_x // 60))):
        x = rng.uniform(10, level.finish_x)
        base = ground(x)
        y = ((base if base is not None else 0) * SCALE) + rng.uniform(11, 14)
        shapes = []
        for _ in range(rng.randint(3, 5)):
            bx, by, s = rng.uniform(-4, 4), rng.uniform(-1.5, 1.5), rng.uniform(0.5, 0.8)
            shapes.append(polygon([(bx - s, by + s * 0.5), (bx, by), (bx + s, by + s * 0.5), (bx, by + s * 0.15)],
                                  colour, ORDER_BIRDS))
        camera_y = y - 10
        out.append({"name": "Flock%d" % i, "position": [r3(x * SCALE * (1 + FACTOR[1])), r3(y + camera_y * FACTOR[1])],
                    "components": shapes})
    return out


def backdrop(level, ground):
    """The level's background object. `ground(x)` gives the top of the ground at sketch x, or None."""
    rng = random.Random(level.name)
    style = style_of(level)
    near = {"name": "Near", "components": [{"type": "Paralax", "layers": [
        {"ref": "Backdrop/Near/Ground"}, {"ref": "Backdrop/Near/Air"}]}],
        "children": [{"name": "Ground", "children": ground_things(level, ground, style, rng)},
                     {"name": "Air", "children": birds(level, ground, rng)}]}
    return {"name": "Backdrop", "children": [sky(level, style, rng), near]}


# What a foot (Foot) makes on the level's ground, after its kind of country.
STEP_EFFECTS = {"meadow": ("stepGrass", "step3", 0.8), "hills": ("stepDust", "step1", 1.0),
                "desert": ("stepDust", "step2", 0.9), "snow": ("stepSnow", "step3", 0.6)}


def surface_effects(level):
    """The ground's surface descriptors: the step effect and sound of its kind of country."""
    effect, clip, volume = STEP_EFFECTS[style_of(level)]
    return [{"type": "CollisionParticleEffect", "effect": {"template": "effects/" + effect}},
            {"type": "CollisionSoundEffect", "audioClip": {"clip": clip}, "volumeModifier": volume}]
