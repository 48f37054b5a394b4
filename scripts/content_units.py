"""The world's scale and the rounding shared by the content generators.

The generators sketch figures, vehicles and level objects at a figure about 2 units tall; the world
is built at SCALE times that, so that a figure reads clearly at the match camera's half-height of 17
(about 80 pixels tall on a 540-pixel screen). Masses do not scale: every impact threshold is a force,
so the speeds of content/docs/figures.md are those of the world as it is drawn.
"""

SCALE = 2.5


def r4(v):
    """Floats as short decimals, so the JSON stays readable and diffs stay small."""
    return round(v, 4)


def vec(x, y):
    """A position or size of the sketch, in world units."""
    return [r4(x * SCALE), r4(y * SCALE)]


def length(v):
    """A length of the sketch (a radius), in world units."""
    return r4(v * SCALE)


def ref(path, component=None):
    """A reference to an object (or one of its components) by its path in the same file."""
    r = {"ref": path}
    if component:
        r["component"] = component
    return r
