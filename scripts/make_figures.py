#!/usr/bin/env python3
"""Writes the stick-figure templates (content/templates/figures/*.json).

Every figure is built here from a build (proportions, masses, colour) and a pose, so that ten
segments per figure are never copied by hand. Edit the values below and run

    python3 scripts/make_figures.py

then commit the script together with the JSON it writes. content/docs/figures.md explains the
masses, materials and joint limits.

Other generators (vehicles with a rider held by fixed joints) may import this module and call
figure_tree() with their own `holds`.
"""

import json
import math
import os
import sys
from dataclasses import dataclass, field, replace

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_json import to_json  # noqa: E402
from content_units import SCALE, length, vec  # noqa: E402,F401
from content_units import r4 as fmt  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIGURES = os.path.join(ROOT, "content", "templates", "figures")

HEADER = "// Written by scripts/make_figures.py; change the script and run it again.\n"

# Segment material: low enough friction that a thrown figure slides and keeps its speed along the
# ground, a little bounce so that a hit segment does not stop dead.
FRICTION = 0.4
BOUNCINESS = 0.45

# Anatomical joint ranges in degrees for a figure facing +x, measured from the straight pose (every
# limb along its parent); counter-clockwise positive, so a forward swing of a hanging limb is positive.
LIMITS = {
    "neck": (-40, 40),
    "shoulder": (-70, 180),
    "elbow": (-2, 150),
    "hip": (-30, 125),
    "knee": (-150, 2),
}

# content/physics.json: "Figure".
FIGURE_LAYER = 3

# Drawing order inside a figure: far limbs, then torso and head, near limbs, gear, bone overlays.
ORDER_FAR, ORDER_TRUNK, ORDER_NEAR, ORDER_GEAR, ORDER_BONE = 10, 11, 12, 13, 14


@dataclass
class Build:
    """Proportions (units), masses and colours of one kind of figure."""

    name: str
    color: str
    torso: float = 0.62
    torso_width: float = 0.17
    head_radius: float = 0.17
    upper_arm: float = 0.36
    lower_arm: float = 0.36
    arm_width: float = 0.10
    upper_leg: float = 0.48
    lower_leg: float = 0.50
    leg_width: float = 0.13
    # Masses of the segments; a head with gear is heavier.
    masses: dict = field(
        default_factory=lambda: {
            "spine1": 0.8,
            "head": 0.6,
            "upperArm": 0.5,
            "lowerArm": 0.45,
            "upperLeg": 0.65,
            "lowerLeg": 0.55,
        }
    )
    helmet: str = ""  # colour of a helmet, none when empty

    def scaled(self, name, color, length=1.0, width=1.0, mass=1.0, **extra):
        masses = {k: v * mass for k, v in self.masses.items()}
        return replace(
            self,
            name=name,
            color=color,
            torso=self.torso * length,
            torso_width=self.torso_width * width,
            head_radius=self.head_radius * math.sqrt(length * width),
            upper_arm=self.upper_arm * length,
            lower_arm=self.lower_arm * length,
            arm_width=self.arm_width * width,
            upper_leg=self.upper_leg * length,
            lower_leg=self.lower_leg * length,
            leg_width=self.leg_width * width,
            masses=masses,
            **extra,
        )


STANDARD = Build("standard", "#2b2b2b")
BUILDS = {
    "stick1": STANDARD.scaled("regular", "#2b2b2b"),
    "stick2": STANDARD.scaled("tall", "#1f3a93", length=1.2, width=0.85, mass=1.05),
    "stick3": STANDARD.scaled("stocky", "#1e6b3a", length=0.88, width=1.45, mass=1.45),
    "stick4": replace(
        STANDARD.scaled("helmeted", "#3b1f5c"),
        helmet="#d9a21b",
        masses={**STANDARD.masses, "head": 0.75},
    ),
    "stick5": STANDARD.scaled("small", "#16616b", length=0.72, width=0.8, mass=0.55),
}
RIDER = replace(
    STANDARD.scaled("rider", "#141414"), helmet="#c8321e", masses={**STANDARD.masses, "head": 0.7}
)


@dataclass
class Pose:
    """Joint angles in degrees, anatomical (positive = forward for a figure facing +x)."""

    tilt: float = 0  # torso against the root
    neck: float = 0
    shoulderL: float = 8
    elbowL: float = 10
    shoulderR: float = -8
    elbowR: float = 10
    hipL: float = 4
    kneeL: float = 0
    hipR: float = -4
    kneeR: float = 0


POSES = {
    "stand": Pose(),
    "cheer": Pose(shoulderL=165, elbowL=20, shoulderR=150, elbowR=25, hipL=8, hipR=-8),
    "reach": Pose(tilt=-5, shoulderL=85, elbowL=5, shoulderR=95, elbowR=0),
    "wave": Pose(neck=10, shoulderL=5, elbowL=15, shoulderR=150, elbowR=70, hipL=10, hipR=-6),
    "akimbo": Pose(shoulderL=-35, elbowL=120, shoulderR=-35, elbowR=120, hipL=12, hipR=-12),
    "seated": Pose(tilt=-8, shoulderL=55, elbowL=35, shoulderR=65, elbowR=30, hipL=95, kneeL=-95, hipR=85, kneeR=-85),
    "sitGround": Pose(tilt=-20, shoulderL=-40, elbowL=20, shoulderR=-30, elbowR=20, hipL=80, kneeL=-10, hipR=75, kneeR=-5),
    "hang": Pose(shoulderL=175, elbowL=5, shoulderR=170, elbowR=10, hipL=10, kneeL=-20, hipR=-5, kneeR=-10),
    "lying": Pose(tilt=-90, neck=10, shoulderL=20, elbowL=20, shoulderR=-10, elbowR=30, hipL=5, hipR=-5),
    "run": Pose(tilt=12, shoulderL=45, elbowL=80, shoulderR=-35, elbowR=80, hipL=35, kneeL=-30, hipR=-25, kneeR=-70),
    "brace": Pose(shoulderL=100, elbowL=20, shoulderR=100, elbowR=20, hipL=18, hipR=-18),
}


def darker(color, amount=0.35):
    r, g, b = (int(color[i : i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(int(c * (1 - amount)) for c in (r, g, b))


def joint_limits(kind, pose_angle, facing):
    """Limits relative to the pose the joint is made in, since the engine measures from there."""
    lo, hi = LIMITS[kind]
    if facing < 0:
        lo, hi = -hi, -lo
    return fmt(lo - pose_angle), fmt(hi - pose_angle)


@dataclass
class Seg:
    """One segment: its place in the tree and its local pose and shape."""

    name: str
    parent: str  # "" = the figure root
    kind: str  # joint kind (LIMITS key), "" for the torso
    part: str  # mass key and sprite name
    at: tuple  # joint point in the parent's space
    angle: float  # local rotation (deg)
    length: float
    width: float
    order: int
    color: str
    children: list = field(default_factory=list)


def segments(build, pose, facing):
    """The ten segments of a figure, torso first, in local terms."""
    f = facing
    far, near = darker(build.color), build.color
    shoulder = (0, build.torso - 0.06 * build.torso / 0.62)
    segs = [
        Seg("spine1", "", "", "spine1", (0, 0), f * pose.tilt, build.torso, build.torso_width, ORDER_TRUNK, near),
        Seg("head", "spine1", "neck", "head", (0, build.torso), f * pose.neck, 0, 0, ORDER_TRUNK, near),
    ]
    for side, order, color in (("L", ORDER_FAR, far), ("R", ORDER_NEAR, near)):
        segs += [
            Seg("upperArm" + side, "spine1", "shoulder", "upperArm", shoulder,
                f * getattr(pose, "shoulder" + side), build.upper_arm, build.arm_width, order, color),
            Seg("lowerArm" + side, "upperArm" + side, "elbow", "lowerArm", (0, -build.upper_arm),
                f * getattr(pose, "elbow" + side), build.lower_arm, build.arm_width * 0.9, order, color),
            Seg("upperLeg" + side, "spine1", "hip", "upperLeg", (0, 0),
                f * getattr(pose, "hip" + side), build.upper_leg, build.leg_width, order, color),
            Seg("lowerLeg" + side, "upperLeg" + side, "knee", "lowerLeg", (0, -build.upper_leg),
                f * getattr(pose, "knee" + side), build.lower_leg, build.leg_width * 0.88, order, color),
        ]
    return segs


def stood(build, pose, facing):
    """The segments with the torso placed so that the pose's lowest point touches y = 0 under the root."""
    segs = segments(build, pose, facing)
    _, y0, _, _ = bounds(outline_points(build, segs))
    segs[0].at = (0, -y0)
    return segs


def rot(p, deg):
    a = math.radians(deg)
    return (p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a))


def kinematics(segs):
    """World position and angle of every segment's origin, in the root's space."""
    world = {}
    for s in segs:
        if s.parent:
            ppos, pang = world[s.parent]
            off = rot(s.at, pang)
            world[s.name] = ((ppos[0] + off[0], ppos[1] + off[1]), pang + s.angle)
        else:
            world[s.name] = (s.at, s.angle)
    return world


def outline_points(build, segs):
    """Points (each with a radius) that outline every segment, in the root's space."""
    world = kinematics(segs)
    points = []
    for s in segs:
        pos, ang = world[s.name]
        if s.part == "head":
            c = rot((0, head_gap(build) + build.head_radius), ang)
            points.append(((pos[0] + c[0], pos[1] + c[1]), build.head_radius * (1.12 if build.helmet else 1)))
            continue
        end = rot((0, s.length if s.part == "spine1" else -s.length), ang)
        points.append((pos, s.width / 2))
        points.append(((pos[0] + end[0], pos[1] + end[1]), s.width / 2))
    return points


def head_gap(build):
    return 0.04 * build.head_radius / 0.17


def bounds(points):
    xs0 = min(p[0] - r for p, r in points)
    xs1 = max(p[0] + r for p, r in points)
    ys0 = min(p[1] - r for p, r in points)
    ys1 = max(p[1] + r for p, r in points)
    return xs0, ys0, xs1, ys1


def sprite(name, shape, size, offset, color, order, **extra):
    s = {"type": "SpriteRenderer", "sprite": name, "shape": shape, "size": size, "offset": offset,
         "color": color, "sortingOrder": order}
    s.update(extra)
    return s


def segment_object(build, s, facing, path_of, holds, extra_components):
    """The JSON object of one segment and, nested, of the segments that hang from it."""
    path = path_of[s.name]
    mass = build.masses[s.part]
    comps = [{"type": "Body", "_bone": {"ref": path + "/bone"}},
             {"type": "RigidBody2D", "mass": fmt(mass)}]
    if s.part == "head":
        r = build.head_radius
        centre = vec(0, head_gap(build) + r)
        comps.append({"type": "CircleCollider2D", "radius": length(r), "offset": centre,
                      "friction": FRICTION, "bounciness": BOUNCINESS})
        comps.append(sprite("Head", "circle", vec(2 * r, 2 * r), centre, s.color, s.order))
        bone = bone_object(vec(r * 0.9, r * 1.3), vec(0, head_gap(build) + r * 0.35), 0)
    else:
        up = s.part == "spine1"
        half = s.length / 2 if up else -s.length / 2
        comps.append({"type": "CapsuleCollider2D", "size": vec(s.width, s.length), "offset": vec(0, half),
                      "friction": FRICTION, "bounciness": BOUNCINESS})
        comps.append(sprite(s.part, "capsule", vec(s.width, s.length), vec(0, half), s.color, s.order))
        # The bone shape runs from its thick end upward; limbs hang down, so theirs is turned over.
        bone = bone_object(vec(s.width * 0.55, s.length * 0.85), vec(0, s.length / 2), 0 if up else 180)
    if s.kind:
        lo, hi = joint_limits(s.kind, s.angle, facing)
        comps.append({"type": "HingeJoint2D", "connectedBody": {"ref": path_of[s.parent], "component": "RigidBody2D"},
                      "useLimits": True, "lowerAngle": lo, "upperAngle": hi})
    comps += holds.get(s.name, [])
    comps += extra_components.get(s.name, [])
    obj = {"name": s.name, "tag": "Enemy", "layer": FIGURE_LAYER, "position": vec(*s.at), "rotation": fmt(s.angle), "components": comps,
           "children": [bone]}
    if s.part == "head" and build.helmet:
        obj["children"].append(helmet_object(build))
    return obj


def bone_object(size, offset, rotation):
    return {"name": "bone", "active": False, "rotation": rotation,
            "components": [sprite("bone", "bone", size, offset, "#00000000", ORDER_BONE, taper=0.6)]}


def helmet_object(build):
    r = build.head_radius * 1.12
    c = head_gap(build) + build.head_radius
    dome = [vec(r * math.cos(math.radians(a)), c + 0.1 * r + r * math.sin(math.radians(a))) for a in range(-10, 200, 15)]
    return {"name": "helmet", "components": [sprite("helmet", "polygon", vec(2 * r, 2 * r), vec(0, 0), build.helmet,
                                                    ORDER_GEAR, points=dome)]}


def figure_tree(name, build, pose, enemy=None, facing=1, prefix="", capsule=True, holds=None,
                extra_components=None, root_components=None, position=(0, 0)):
    """One figure as a JSON object tree: a root with Enemy (and a trigger capsule around the pose) and
    the ten segments below it. `prefix` is the root's path inside the file that will hold it ("" when the
    figure is the file's root); `holds` and `extra_components` add components to named segments (fixed
    joints to a vehicle, animators)."""
    holds = holds or {}
    extra_components = extra_components or {}
    segs = stood(build, pose, facing)
    path_of = {}
    for s in segs:
        base = path_of[s.parent] + "/" if s.parent else (prefix + "/" if prefix else "")
        path_of[s.name] = base + s.name
    x0, y0, x1, y1 = bounds(outline_points(build, segs))
    objects = {}
    for s in reversed(segs):
        obj = segment_object(build, s, facing, path_of, holds, extra_components)
        obj["children"] += [objects[c.name] for c in segs if c.parent == s.name]
        objects[s.name] = obj
    comps = [dict({"type": "Enemy"}, **(enemy or {}))]
    if capsule:
        comps.append({"type": "CapsuleCollider2D", "isTrigger": True, "size": vec(max(x1 - x0, 0.3), y1 - y0),
                      "offset": vec((x0 + x1) / 2, (y1 - y0) / 2)})
    comps += root_components or []
    return {"name": name, "layer": FIGURE_LAYER, "position": vec(*position), "components": comps,
            "children": [objects["spine1"]]}


def write(name, tree, note):
    path = os.path.join(FIGURES, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(HEADER + "// " + note + "\n" + to_json(tree) + "\n")


def run_animators(facing):
    """Looping limb swings for a runner; the figure's Enemy switches them off when it is knocked."""
    f = facing

    def swing(a, b, period=0.4):
        keys = [[0, fmt(f * a)], [period / 2, fmt(f * b)], [period, fmt(f * a)]]
        return [{"type": "Animator", "states": [{"name": "run", "loop": True, "rotation": {"keys": keys}}]}]

    return {
        "upperLegL": swing(35, -25), "upperLegR": swing(-25, 35),
        "lowerLegL": swing(-30, -75), "lowerLegR": swing(-75, -30),
        "upperArmL": swing(-35, 45), "upperArmR": swing(45, -35),
    }


def pyramid():
    """Three figures standing, two on their shoulders, one on top; a knocked figure drops those above."""
    b = BUILDS["stick1"]
    colours = ["#2b2b2b", "#5a1e1e", "#1e3f5a", "#2b2b2b", "#5a1e1e", "#1e3f5a"]
    shoulder_height = b.lower_leg + b.upper_leg + b.torso * 0.9
    rows = [[-0.8, 0, 0.8], [-0.4, 0.4], [0]]
    names = [["bottom1", "bottom2", "bottom3"], ["middle1", "middle2"], ["top"]]
    children, i = [], 0
    for level, (xs, ns) in enumerate(zip(rows, names)):
        for x, n in zip(xs, ns):
            comps = []
            if level > 0:
                below = names[level - 1]
                k = ns.index(n)
                comps.append({"type": "PyramideStick", "_pForse": [{"ref": below[k], "component": "Enemy"},
                                                                   {"ref": below[k + 1], "component": "Enemy"}]})
            pose = POSES["brace"] if level < 2 else POSES["cheer"]
            children.append(figure_tree(n, replace(b, color=colours[i]), pose, prefix=n, root_components=comps,
                                        position=(x, level * shoulder_height)))
            i += 1
    return {"name": "pyramid", "children": children}


def hanging():
    """Held by one hand's grip (fixed joint) and a short rope from the other (distance joint) to a bar."""
    b = BUILDS["stick2"]
    pose = POSES["hang"]
    hands = hand_positions(b, pose)
    bar = (sum(h[0] for h in hands) / 2, max(h[1] for h in hands) + 0.12)
    joint_to_bar = {"connectedBody": {"ref": "anchor", "component": "RigidBody2D"}, "anchor": vec(0, -b.lower_arm)}
    grip = dict({"type": "FixedJoint2D"}, **joint_to_bar)
    rope = dict({"type": "DistanceJoint2D", "autoConfigureConnectedAnchor": False, "connectedAnchor": vec(0, 0),
                 "maxDistanceOnly": True}, **joint_to_bar)
    tree = figure_tree("stick_hang", b, pose, enemy={"hang": True}, holds={"lowerArmR": [grip], "lowerArmL": [rope]})
    # Layer 12: freezing and waking leave the bar's body alone.
    tree["children"].insert(0, {
        "name": "anchor", "layer": 12, "position": vec(*bar),
        "components": [{"type": "RigidBody2D", "isKinematic": True},
                       sprite("bar", "box", vec(1.4, 0.06), vec(0, 0), "#6b5a45", ORDER_FAR - 1)]})
    return tree


def reveal(spawn):
    """A trigger area on the ground that shows a hidden figure 6 units ahead when a vehicle (layer 9)
    reaches it; with `spawn`, a fresh copy of a figure template takes the hidden marker's place."""
    # Layer 14: the area itself never counts as a hit on a figure.
    area = {"type": "BoxCollider2D", "isTrigger": True, "size": vec(1, 8), "offset": vec(0, 4)}
    trigger = {"type": "TriggerAddEnemy", "_target": {"ref": "target"}, "_box2d": {"ref": "", "component": "BoxCollider2D"}}
    if spawn:
        trigger.update({"_is_instantiate": True, "_enemy": {"template": "figures/stick3"}})
        target = {"name": "target", "position": vec(6, 0)}
    else:
        target = figure_tree("target", BUILDS["stick4"], POSES["cheer"], prefix="target", position=(6, 0))
    return {"name": "stick_revealSpawn" if spawn else "stick_reveal", "layer": 14,
            "components": [area, trigger], "children": [target]}


def hand_positions(build, pose):
    """World points of both hands of a figure as figure_tree() stands it on its root."""
    segs = stood(build, pose, 1)
    world = kinematics(segs)
    hands = []
    for s in segs:
        if s.part == "lowerArm":
            pos, ang = world[s.name]
            end = rot((0, -s.length), ang)
            hands.append((pos[0] + end[0], pos[1] + end[1]))
    return hands


def with_feet(tree, build):
    """A footstep trigger at the end of each lower leg (Foot): the effect and sound come from the
    ground stepped on, dust and a plain step where it says nothing. Layer 14: a foot never counts as
    a hit on a figure."""
    def walk(o):
        if o["name"] in ("lowerLegL", "lowerLegR"):
            o["children"].append({"name": "Foot", "layer": 14, "position": vec(0, -build.lower_leg), "components": [
                {"type": "CircleCollider2D", "isTrigger": True, "radius": length(0.06)},
                {"type": "SoundSource", "playOnStart": False},
                {"type": "Foot", "baseFootAudioVolume": 0.5, "character": {"ref": ""},
                 "defaultParticleEffect": {"template": "effects/stepDust"}, "defaultSoundEffect": {"clip": "step1"}}]})
        for c in o.get("children", []):
            walk(c)
    walk(tree)
    return tree


def main():
    poses = {"stick1": "stand", "stick2": "cheer", "stick3": "akimbo", "stick4": "reach", "stick5": "wave"}
    for name, build in BUILDS.items():
        write(name, figure_tree(name, build, POSES[poses[name]]),
              "A posed figure (%s build): frozen until something knocks it." % build.name)
    write("rider", figure_tree("rider", RIDER, POSES["seated"], enemy={"sedan": True}, capsule=False),
          "The vehicle's rider: seated, dynamic and knocked from the start; no trigger capsule, since it "
          "rides inside the vehicle. A vehicle holds it with fixed joints (figure_tree(holds=...)).")
    write("stick_noStatic", figure_tree("stick_noStatic", BUILDS["stick3"], POSES["sitGround"],
                                        enemy={"noStatic": True}),
          "Sitting on the ground, never frozen: it slumps at once but counts as not knocked until hit.")
    write("stick_sedan", figure_tree("stick_sedan", BUILDS["stick1"], POSES["seated"], enemy={"sedan": True}),
          "Seated (on furniture of the level): dynamic and knocked from the start.")
    write("stick_hang", hanging(),
          "Hanging from a bar by a grip and a rope until a hit above 2 drops it.")
    write("stick_fallen", figure_tree("stick_fallen", BUILDS["stick5"], POSES["lying"],
                                      enemy={"_fallen": True, "noStatic": True}),
          "Dead from the start: never gives the first-hit bonus or slow motion; its torso twitches up once.")
    x0, y0, x1, y1 = bounds(outline_points(BUILDS["stick2"], stood(BUILDS["stick2"], POSES["run"], -1)))
    # A runner's root capsule is solid: it carries the figure along the ground (layer 11). The body
    # comes first, so that the capsule is made on it.
    run_root = [{"type": "RigidBody2D", "mass": 1, "freezeRotation": True},
                {"type": "CapsuleCollider2D", "size": vec(0.5, y1 - y0), "offset": vec(0, (y1 - y0) / 2), "friction": 0},
                {"type": "Enemy_run", "speed": fmt(1.15 * SCALE)}]
    runner = figure_tree("stick_run", BUILDS["stick2"], POSES["run"], enemy={"anim": True}, facing=-1,
                         capsule=False, extra_components=run_animators(-1), root_components=run_root)
    with_feet(runner, BUILDS["stick2"])
    write("stick_run", runner, "Runs toward -x at Enemy_run.speed until knocked; limbs swing by their animators "
          "and each foot kicks up the ground it steps on.")
    write("stick_reveal", reveal(False), "Shows a hidden figure when a vehicle reaches the area.")
    write("stick_revealSpawn", reveal(True), "Puts a fresh, randomly turned figure in place when a vehicle reaches the area.")
    write("pyramid", pyramid(), "Six figures stacked three, two, one; a knocked figure drops the ones it holds up.")


if __name__ == "__main__":
    main()
