#!/usr/bin/env python3
"""Checks level templates for what a playable level needs, without running the game.

    python3 scripts/check_levels.py [content/templates/levels/level1.json ...]

With no arguments every content/templates/levels/level*.json is checked, and the vehicle and figure
templates for values that cannot work. Each problem is printed as `file: object/path: field: what is
wrong`; the exit status is 1 when there was any. The game itself names the same values when it loads
them and goes on with a working one; this finds them before anyone plays.

A level passes when it has:
- a terrain (Terrain2D) with at least two meshes below it, the second made by a TerrainShape whose
  loops are simple outlines (three points or more, no edge crossing another) that do not overlap;
- flat ground under the vehicle's start at the origin, and room above it;
- slopes and a jump (a ramp whose top ends in a drop or an edge), and between the start and the
  finish no climb steeper than a vehicle takes from a standstill (so no pit it cannot drive out of);
- a finish trigger (tag "Finish") ahead of the start with ground below it;
- a nitro zone (tag "Nitro", a trigger with a Nitro of positive speed);
- figures placed from templates that exist, none of them standing inside the ground and none just
  before the finish (a heap of figures there stops a vehicle at the line);
- ground all the way from the start to the finish (a gap needs ground below it to drive out on);
- hazards whose templates carry the parts that make them work (HAZARD_PARTS);
- across all levels, every figure template in content/templates/figures placed somewhere;
- in every template: wheel motors with a positive drive and brake torque, a gas ramp with a positive
  step that settles, like the brake speed, within what a physics step can turn a wheel; cameras of
  positive height and smoothing; figure segments with a positive mass.
"""

import glob
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATES = os.path.join(ROOT, "content", "templates")
START_HALF_WIDTH = 7.5  # ground under x in [-7.5, 7.5] must be flat
START_Y_RANGE = (-3.0, -2.4)  # where the ground under the start may lie (the vehicle starts at y = 0)
MAX_CLIMB = 0.45  # steepest uphill (rise over run) a vehicle climbs from a standstill
FINISH_CLEAR = 25.0  # no figure this close before the finish
SUNK = 0.5  # a figure's feet this far inside the ground stand in it
# What each hazard needs to work: component types or "tag:" tags somewhere in its template.
HAZARD_PARTS = {
    "hazards/blades": ["Lopasti", "tag:Saw"], "hazards/grinder": ["Jernova", "tag:Saw"],
    "hazards/press": ["Press", "SliderJoint2D"], "hazards/fireArea": ["tag:Fire"], "hazards/oilPool": ["tag:Oil"],
    "hazards/table": ["Furniture", "FixedJoint2D"], "hazards/shelf": ["Furniture", "FixedJoint2D"],
    "hazards/mounted": ["Items.Up", "FixedJoint2D"], "hazards/ramp": ["Rampa"],
    "hazards/ropeBridge": ["Rope", "DistanceJoint2D"], "hazards/hangingRope": ["Rope", "DistanceJoint2D"],
    "hazards/moverPlatform": ["Mover"], "hazards/moverObstacle": ["Mover"],
    "hazards/tnt": ["ItemsTnt", "AreaEffector2D"], "hazards/tntPickup": ["ItemsTnt", "AreaEffector2D"],
}
MAX_WHEEL_SPEED = 4000.0  # deg/s: a physics step turns a body at most a quarter turn (4500 deg/s at 0.02 s)
# carController's own defaults, for fields a template leaves out.
CAR_DEFAULTS = {"speedF": 152.0, "speedB": -610.0, "torqueF": 240.0, "torqueB": 400.0, "stepSpeed": 6.0,
                "TractionFront": True, "TractionBack": True, "isNitro": False}


def load_json(path):
    with open(path) as f:
        text = f.read()
    # Comments as the engine allows them: whole-line and trailing // comments outside strings.
    text = re.sub(r'("(?:\\.|[^"\\])*")|//[^\n]*', lambda m: m.group(1) or "", text)
    return json.loads(text)


class Report:
    def __init__(self, path):
        self.path = os.path.relpath(path, ROOT)
        self.problems = []

    def fail(self, obj_path, field, message):
        self.problems.append("%s: %s: %s: %s" % (self.path, obj_path or "(root)", field, message))


def walk(obj, path=""):
    name = obj.get("name") or (obj.get("template", "").split("/")[-1])
    here = name if not path else path + "/" + name
    yield here, obj
    for child in obj.get("children", []):
        yield from walk(child, here)


def component(obj, type_name):
    for c in obj.get("components", []):
        if c.get("type") == type_name:
            return c
    return None


def position(obj):
    p = obj.get("position", [0, 0])
    return float(p[0]), float(p[1])


def segments_cross(a, b, c, d):
    def orient(p, q, r):
        v = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
        return (v > 1e-9) - (v < -1e-9)

    return orient(a, b, c) * orient(a, b, d) < 0 and orient(c, d, a) * orient(c, d, b) < 0


def edges(loop):
    return [(loop[i], loop[(i + 1) % len(loop)]) for i in range(len(loop))]


def loop_is_simple(loop):
    es = edges(loop)
    for i in range(len(es)):
        for j in range(i + 2, len(es)):
            if i == 0 and j == len(es) - 1:
                continue  # neighbours through the closing point
            if segments_cross(*es[i], *es[j]):
                return False
    return True


def inside(point, loop):
    x, y = point
    hit = False
    for (x0, y0), (x1, y1) in edges(loop):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def ground_height(loops, x):
    """Top of the ground at x (highest edge crossing), or None over a gap."""
    best = None
    for loop in loops:
        for (x0, y0), (x1, y1) in edges(loop):
            if min(x0, x1) <= x <= max(x0, x1) and x0 != x1:
                y = y0 + (y1 - y0) * (x - x0) / (x1 - x0)
                best = y if best is None else max(best, y)
    return best


def check_terrain(report, root):
    terrains = [(p, o) for p, o in walk(root) if component(o, "Terrain2D")]
    if not terrains:
        report.fail("", "components", "no Terrain2D: the level has no ground")
        return None, (0, 0)
    tpath, tobj = terrains[0]
    meshes = [(p, o) for p, o in walk(tobj, os.path.dirname(tpath)) if component(o, "MeshFilter")
              and o.get("active", True)]
    if len(meshes) < 2:
        report.fail(tpath, "Terrain2D._filter", "needs two meshes below the terrain, found %d" % len(meshes))
        return None, (0, 0)
    mpath, mobj = meshes[1]
    shape = component(mobj, "TerrainShape")
    if not shape:
        report.fail(mpath, "components", "the collider's mesh has no TerrainShape to make it")
        return None, (0, 0)
    ox, oy = position(tobj)
    mx, my = position(mobj)
    loops = []
    for i, loop in enumerate(shape.get("loops", [])):
        field = "TerrainShape.loops[%d]" % i
        pts = [(float(p[0]) + ox + mx, float(p[1]) + oy + my) for p in loop]
        if len(pts) < 3:
            report.fail(mpath, field, "an outline needs three points or more, has %d" % len(pts))
            continue
        if not loop_is_simple(pts):
            report.fail(mpath, field, "the outline crosses itself")
        for j, other in enumerate(loops):
            if any(inside(p, other) for p in pts) or any(inside(p, pts) for p in other):
                report.fail(mpath, field, "overlaps loops[%d]" % j)
        loops.append(pts)
    if not loops:
        report.fail(mpath, "TerrainShape.loops", "no ground outline")
    return loops, (ox + mx, oy + my)


def check_course(report, loops):
    xs = [x / 4.0 for x in range(int(-START_HALF_WIDTH * 4), int(START_HALF_WIDTH * 4) + 1)]
    heights = [ground_height(loops, x) for x in xs]
    if any(h is None for h in heights):
        report.fail("Terrain", "TerrainShape.loops", "no ground under the start at the origin")
    elif max(heights) - min(heights) > 0.05 or not START_Y_RANGE[0] <= heights[0] <= START_Y_RANGE[1]:
        report.fail("Terrain", "TerrainShape.loops",
                    "the ground under the start must be flat between y %g and %g, is %.2f..%.2f"
                    % (START_Y_RANGE + (min(heights), max(heights))))
    steep = False
    for loop in loops:
        for (x0, y0), (x1, y1) in edges(loop):
            if x1 != x0 and abs((y1 - y0) / (x1 - x0)) > 0.15 and max(y0, y1) > min(p[1] for p in loop) + 1:
                steep = True
    if not steep:
        report.fail("Terrain", "TerrainShape.loops", "no slopes")
    # A jump: somewhere the top rises and then ends in a drop of a unit or more (a cliff or a gap).
    jump = False
    for loop in loops:
        top = sorted({p for p in loop if p[1] > min(q[1] for q in loop) + 0.5})
        for (x0, y0), (x1, y1), (x2, y2) in zip(top, top[1:], top[2:]):
            if y1 > y0 and (y2 < y1 - 1 or x2 - x1 > 3):
                jump = True
        if top and ground_height(loops, top[-1][0] + 1.0) is None:
            jump = jump or len(top) > 1 and top[-1][1] > top[-2][1]
    if not jump:
        report.fail("Terrain", "TerrainShape.loops", "no jump: no ramp ends in a drop or an edge")


def check_climbs(report, loops, finish_x):
    """Every uphill between the start and the finish, along the top of the ground."""
    x = START_HALF_WIDTH
    step = 0.5
    prev = ground_height(loops, x)
    while x + step < finish_x:
        x += step
        h = ground_height(loops, x)
        if h is None:
            report.fail("Terrain", "TerrainShape.loops", "no ground at x = %.1f: a vehicle that drops there "
                        "falls for ever" % x)
            return
        if prev is not None and (h - prev) / step > MAX_CLIMB:
            report.fail("Terrain", "TerrainShape.loops", "the climb at x = %.1f rises %.2f per unit; a vehicle "
                        "stuck below it takes at most %.2f" % (x, (h - prev) / step, MAX_CLIMB))
            return
        prev = h


def check_trigger(report, root, loops, tag, needs):
    found = [(p, o) for p, o in walk(root) if o.get("tag") == tag]
    if len(found) != 1:
        report.fail("", "tag", "needs exactly one object tagged \"%s\", found %d" % (tag, len(found)))
        return None
    path, obj = found[0]
    colliders = [c for c in obj.get("components", []) if c.get("type", "").endswith("Collider2D")]
    if not any(c.get("isTrigger") for c in colliders):
        report.fail(path, "components", "a \"%s\" area needs a trigger collider" % tag)
    if obj.get("layer") != 14:
        report.fail(path, "layer", "put trigger areas on layer 14, so figures ignore them")
    needs(path, obj)
    x, y = position(obj)
    if loops is not None and ground_height(loops, x) is None:
        report.fail(path, "position", "no ground below the \"%s\" area" % tag)
    return x


def settle(car, state, step, ceiling):
    cur, front, back = state
    for _ in range(100000):
        moved = False
        if car["TractionFront"] and cur < ceiling:
            cur += step
            front -= cur
            moved = True
        if car["TractionBack"] and cur < ceiling:
            cur += step
            back -= cur
            moved = True
        if not moved:
            break
    return cur, front, back


def settled_gas_speed(car):
    """The wheel-motor speed that holding the gas from rest settles at, as the controller ramps it,
    and on a nitro vehicle holding "Boom" after it (a step of 500 up to 1000 above the ceiling)."""
    step, ceiling = float(car["stepSpeed"]), float(car["speedF"])
    if step <= 0:
        return 0.0
    state = settle(car, (0.0, 0.0, 0.0), step, ceiling)
    if car.get("isNitro"):
        state = settle(car, state, 500.0, ceiling + 1000.0)
    return max(abs(state[1]), abs(state[2]))


def number(report, path, field, value):
    try:
        return float(value)
    except (TypeError, ValueError):
        report.fail(path, field, "expected a number, got %r" % (value,))
        return None


def check_components(report, root):
    """Values that load but cannot work, in any template."""
    for path, obj in walk(root):
        car = component(obj, "carController")
        if car:
            values = dict(CAR_DEFAULTS, **{k: v for k, v in car.items() if k in CAR_DEFAULTS})
            values["TractionFront"], values["TractionBack"] = bool(values["TractionFront"]), bool(values["TractionBack"])
            ok = True
            for field, why in (("torqueF", "the wheel motors need a positive torque to drive"),
                               ("torqueB", "the wheel motors need a positive torque to brake"),
                               ("stepSpeed", "the gas ramp needs a positive step")):
                v = number(report, path, "carController." + field, values[field])
                if v is not None and v <= 0:
                    report.fail(path, "carController." + field, "%s, got %g" % (why, v))
                ok = ok and v is not None and v > 0
            if ok and number(report, path, "carController.speedF", values["speedF"]) is not None:
                settled = settled_gas_speed(values)
                if settled > MAX_WHEEL_SPEED:
                    report.fail(path, "carController.speedF", "the gas%s ramp settles the wheels at %g deg/s, "
                                "beyond the %g a physics step can turn them"
                                % (" and then the nitro" if values["isNitro"] else "", settled, MAX_WHEEL_SPEED))
            b = number(report, path, "carController.speedB", values["speedB"])
            if b is not None and abs(b) > MAX_WHEEL_SPEED:
                report.fail(path, "carController.speedB", "the brake speed %g deg/s is beyond the %g a physics "
                            "step can turn a wheel" % (b, MAX_WHEEL_SPEED))
        cam = component(obj, "Camera")
        if cam and "orthographicSize" in cam:
            v = number(report, path, "Camera.orthographicSize", cam["orthographicSize"])
            if v is not None and v <= 0:
                report.fail(path, "Camera.orthographicSize", "a camera needs a positive half-height, got %g" % v)
        follow = component(obj, "Camera2DFollow")
        if follow and "damping" in follow:
            v = number(report, path, "Camera2DFollow.damping", follow["damping"])
            if v is not None and v <= 0:
                report.fail(path, "Camera2DFollow.damping", "the smoothing time must be positive, got %g" % v)
        body = component(obj, "RigidBody2D")
        if component(obj, "Body") and body and "mass" in body:
            v = number(report, path, "RigidBody2D.mass", body["mass"])
            if v is not None and v <= 0:
                report.fail(path, "RigidBody2D.mass", "a figure segment needs a positive mass, got %g" % v)


def read(path):
    """The template's tree and its report, or no tree when the file cannot be read."""
    report = Report(path)
    try:
        return load_json(path), report
    except (OSError, ValueError) as e:
        report.fail("", "file", "cannot read: %s" % e)
        return None, report


def check_template(path):
    """A vehicle, figure or effect template: only the values that cannot work."""
    root, report = read(path)
    if root is not None:
        check_components(report, root)
    return report


def check_level(path):
    root, report = read(path)
    if root is None:
        return report
    loops, _ = check_terrain(report, root)
    if loops:
        check_course(report, loops)

    def nitro_needs(p, obj):
        n = component(obj, "Nitro")
        if not n or float(n.get("speed", 10)) <= 0:
            report.fail(p, "Nitro.speed", "a nitro zone needs a Nitro with a positive speed")

    finish_x = check_trigger(report, root, loops, "Finish", lambda p, o: None)
    check_trigger(report, root, loops, "Nitro", nitro_needs)
    if finish_x is not None and finish_x <= START_HALF_WIDTH:
        report.fail("Finish", "position", "the finish must lie ahead of the start (+x)")
    elif finish_x is not None and loops:
        check_climbs(report, loops, finish_x)

    figures = 0
    for p, obj in walk(root):
        t = obj.get("template")
        if not t:
            continue
        if not os.path.exists(os.path.join(TEMPLATES, t + ".json")):
            report.fail(p, "template", "no template content/templates/%s.json" % t)
            continue
        if t.startswith("figures/"):
            figures += 1
            check_figure_place(report, p, obj, loops, finish_x)
        if t in HAZARD_PARTS:
            check_hazard_parts(report, p, t)
    if figures == 0:
        report.fail("", "children", "no figures to hit")
    check_components(report, root)
    return report


def check_figure_place(report, path, obj, loops, finish_x):
    x, y = position(obj)
    if loops and any(inside((x, y + SUNK), loop) for loop in loops):
        report.fail(path, "position", "the figure stands inside the ground at (%.1f, %.1f)" % (x, y))
    if finish_x is not None and finish_x - FINISH_CLEAR < x <= finish_x:
        report.fail(path, "position", "a figure %.1f before the finish: knocked down there, figures heap up in "
                    "front of the line; keep them %g or more before it" % (finish_x - x, FINISH_CLEAR))


_parts = {}


def template_parts(name):
    """The component types and "tag:" tags anywhere in a template."""
    if name not in _parts:
        found = set()
        for _, obj in walk(load_json(os.path.join(TEMPLATES, name + ".json"))):
            found |= {c.get("type") for c in obj.get("components", [])}
            if obj.get("tag"):
                found.add("tag:" + obj["tag"])
        _parts[name] = found
    return _parts[name]


def check_hazard_parts(report, path, name):
    try:
        have = template_parts(name)
    except (OSError, ValueError) as e:
        report.fail(path, "template", "cannot read content/templates/%s.json: %s" % (name, e))
        return
    for part in HAZARD_PARTS[name]:
        if part not in have:
            report.fail(path, "template", "content/templates/%s.json has no %s, which the hazard needs to work"
                        % (name, part.replace("tag:", "object tagged ")))


def placed_templates(paths):
    out = set()
    for path in paths:
        try:
            out |= {o["template"] for _, o in walk(load_json(path)) if o.get("template")}
        except (OSError, ValueError):
            pass  # reported with the level
    return out


def check_every_figure_placed(levels):
    """Figure templates that no level places: each is there to be met somewhere."""
    placed = placed_templates(levels)
    problems = []
    for path in sorted(glob.glob(os.path.join(TEMPLATES, "figures", "*.json"))):
        name = "figures/" + os.path.splitext(os.path.basename(path))[0]
        if name not in placed:
            problems.append("%s: (root): template: no level places this figure" % os.path.relpath(path, ROOT))
    return problems


def is_level(path):
    return os.path.basename(os.path.dirname(os.path.abspath(path))) == "levels"


def main(argv):
    paths = argv[1:] or (sorted(glob.glob(os.path.join(TEMPLATES, "levels", "level*.json"))) +
                         sorted(glob.glob(os.path.join(TEMPLATES, "vehicles", "*.json"))) +
                         sorted(glob.glob(os.path.join(TEMPLATES, "figures", "*.json"))))
    problems = []
    for path in paths:
        problems += (check_level(path) if is_level(path) else check_template(path)).problems
    if not argv[1:]:
        problems += check_every_figure_placed([p for p in paths if is_level(p)])
    for p in problems:
        print(p)
    if not problems:
        print("%d template(s) fine" % len(paths))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
