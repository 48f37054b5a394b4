#!/usr/bin/env python3
"""Writes the vehicle templates (content/templates/vehicles/*.json).

Each vehicle is a Design below: body, wheels, breakable parts and the rider's start poses. Every
vehicle is the same tree, so the controller, the chassis parts and the pose selector find what they
expect:

    <vehicle>             PlayerPose, IgnoreSelfCollision
      Body                carController, engine sound, Chassis        (tag Vechicle, layer 9)
        Turret/Muzzle     Panzer and its shot sound (the tank only; shells leave from the muzzle)
      FrontWheel          ChassisConnect, Chassis (_detach set) } the first two ground sensors,
      BackWheel           ChassisConnect, Chassis (_detach set) } depth-first
      FrontAxle/BackAxle  FixedJoint2D to Body, WheelJoint2D to the wheel, Chassis (_detach set)
      <parts>             FixedJoint2D to Body, Chassis
      Poses/<pose>        RiderMount, with the figures/rider template inside

The wheel joints sit on axles of their own (welded to the body) because a joint joins the body of
its own object, and two joints on the body could not be told apart by the controller's references.

A crash (the first hard knock on the body or a part against anything but the ground) throws the
rider off and shakes the parts loose, but the Chassis of the axles and wheels starts out loose: the
rolling chassis stays drivable, so a run can still reach the finish. Whatever can rest on the ground when the
vehicle lies on its back belongs to the body's collider (the buggy's roll hoop, the truck's cab);
resting on a loose part would count as flight.

Masses are high enough that the kick a loose part gets (a force of 500 for one step) throws it a
few units, not across the level.

The computer-driven vehicles of the levels (content/templates/hazards/oncomingCar.json and
runawayTruck.json) are built from the same pieces, mirrored to face -x, with carControllerAi on the
body instead of the player's controller, figures of their own welded on, and no poses to choose.

Edit the designs and run

    python3 scripts/make_vehicles.py

then commit the script with the JSON it writes.
"""

import copy
import json
import math
import os
import sys
from dataclasses import dataclass, field, replace

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_json import to_json  # noqa: E402
from content_units import SCALE, length, r4, ref, vec  # noqa: E402,F401

import make_figures  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "templates", "vehicles")
HAZARDS = os.path.join(ROOT, "content", "templates", "hazards")
HEADER = "// Written by scripts/make_vehicles.py; change the script and run it again.\n"

TAG = "Vechicle"
LAYER = 9  # fires reveal triggers, like every player vehicle
# Drawing order: parts behind the rider (figures draw at 10-14), wheels in front of it.
ORDER_PART, ORDER_BODY, ORDER_WHEEL = 6, 7, 16


def sprite(shape, size, color, order, offset=(0, 0), **extra):
    s = {"type": "SpriteRenderer", "shape": shape, "size": vec(*size), "color": color, "sortingOrder": order}
    if offset != (0, 0):
        s["offset"] = vec(*offset)
    s.update(extra)
    return s


def polygon_sprite(points, color, order):
    return {"type": "SpriteRenderer", "shape": "polygon", "points": [vec(*p) for p in points], "color": color,
            "sortingOrder": order}


@dataclass
class Part:
    """A breakable piece welded to the body: a box collider and its drawing."""

    name: str
    position: tuple
    size: tuple
    mass: float
    color: str
    shape: str = "box"  # box, capsule or circle
    corner: float = 0.04
    rotation: float = 0
    order: int = ORDER_PART  # drawn over the body with ORDER_BODY + 1


@dataclass
class Pose:
    """Where the rider sits in one start pose: the figure's root (its feet) and its turn."""

    name: str
    position: tuple
    rotation: float = 0


@dataclass
class Design:
    name: str
    note: str
    body_paths: list  # (convex outline, colour): the body's collider pieces and their paint
    body_mass: float
    wheel_radius: float
    front_wheel: tuple
    back_wheel: tuple
    wheel_mass: float
    sag: float  # how far the loaded vehicle sinks on its springs
    drive: dict  # carController fields
    parts: list
    poses: list
    trim: list = field(default_factory=list)  # extra drawing on the body: (shape, size, offset, colour)
    axle_mass: float = 1.0
    # Damps tumbling in the air, so a jump taken at speed usually lands on the wheels.
    angular_drag: float = 6.0
    tyre_color: str = "#1c1c1c"
    hub_color: str = "#b8bcc2"
    turret: "Turret" = None
    flame: "Flame" = None  # shown by CarNitro while "Boom" is held
    pedals: "Pedals" = None
    rover: "Rover" = None


@dataclass
class Flame:
    """The nitro flame behind the body: drawn only, hidden until "Boom" is held."""

    position: tuple  # its root, at the exhaust; the flame points back (-x) from there
    size: tuple  # length, thickness


@dataclass
class Pedals:
    """A crank on the frame that turns with the vehicle's speed (Pedal with _walk)."""

    position: tuple
    crank: float  # length of each arm


@dataclass
class Rover:
    """Extra wheels between the front and the rear one, on hinges the way round that a positive motor
    speed turns them clockwise: PlayerController drives them, and the carController on the body, its
    traction flags off, only runs the run (start, flight, finish, "Turn") and lets the sprung front
    and rear wheels roll."""

    wheels: list  # positions
    maxSpeed: float
    torque: float  # per driven wheel


@dataclass
class Turret:
    """A gun on the body: a dome with a barrel along the body's facing, drawn only; the body's collider
    holds it. Shells and the muzzle flash leave from the barrel's tip, clear of the rider."""

    position: tuple  # the dome's centre on the body
    dome: tuple  # size
    barrel: tuple  # length, thickness
    color: str


def body(d):
    controller = {
        "type": "carController",
        "frontwheel": ref("FrontAxle", "WheelJoint2D"),
        "backwheel": ref("BackAxle", "WheelJoint2D"),
    }
    controller.update(d.drive)
    comps = [
        {"type": "RigidBody2D", "mass": d.body_mass, "angularDrag": d.angular_drag},
        {"type": "PolygonCollider2D", "paths": [[vec(*p) for p in pts] for pts, _ in d.body_paths], "friction": 0.6},
        controller,
        {"type": "SoundSource", "clip": {"clip": "engine"}, "loop": True, "volume": 0.5},
        {"type": "Chassis"},
    ] + [polygon_sprite(pts, color, ORDER_BODY) for pts, color in d.body_paths]
    children = []
    for i, (shape, size, offset, color) in enumerate(d.trim):
        children.append({"name": "Trim%d" % i, "components": [sprite(shape, size, color, ORDER_BODY + 1, offset,
                                                                     cornerRadius=0.03)]})
    if d.turret:
        children.append(turret(d.turret))
    if d.flame:
        comps.append({"type": "CarNitro", "_nitro": ref("Body/Flame")})
        children.append(flame(d.flame))
    if d.pedals:
        children.append(pedals(d.pedals))
    if d.rover:
        # The match pauses on Escape; reloading the scene there would throw the run away.
        comps.append({"type": "PlayerController", "maxSpeed": d.rover.maxSpeed, "reloadOnEscape": False,
                      "_wheels": [ref("MidAxle%d" % i) for i in range(len(d.rover.wheels))]})
    return {"name": "Body", "tag": TAG, "layer": LAYER, "components": comps, "children": children}


def flame(f):
    length_, thick = f.size
    return {"name": "Flame", "position": vec(*f.position), "components": [
        sprite("capsule", (length_, thick), "#ff7a1a", ORDER_BODY - 1, (-length_ / 2, 0)),
        sprite("capsule", (length_ * 0.6, thick * 0.55), "#ffe066", ORDER_BODY - 1, (-length_ * 0.3, 0)),
    ]}


def pedals(p):
    # Drawn in front of the rider's legs; the crank turns about its own origin, the axle.
    arm = p.crank
    return {"name": "Crank", "position": vec(*p.position), "components": [
        {"type": "Pedal", "_walk": True},
        sprite("circle", (0.16, 0.16), "#3a3d42", ORDER_WHEEL),
        sprite("box", (0.05, 2 * arm), "#8b8f96", ORDER_WHEEL),
        sprite("box", (0.16, 0.05), "#1e1e1e", ORDER_WHEEL, (0, arm)),
        sprite("box", (0.16, 0.05), "#1e1e1e", ORDER_WHEEL, (0, -arm)),
    ]}


def turret(t):
    length_, thick = t.barrel
    return {
        "name": "Turret", "tag": TAG, "layer": LAYER, "position": vec(*t.position),
        "components": [sprite("capsule", t.dome, t.color, ORDER_BODY + 1)],
        "children": [
            {"name": "Barrel", "components": [sprite("box", (length_, thick), t.color, ORDER_BODY + 1,
                                                     (length_ / 2, 0), cornerRadius=0.02)]},
            {"name": "Muzzle", "position": vec(length_, 0), "components": [
                {"type": "Panzer"},
                {"type": "SoundSource", "clip": {"clip": "shot"}, "volume": 0.9},
            ]},
        ],
    }


def wheel(d, name, position):
    r = d.wheel_radius
    return {
        "name": name, "tag": TAG, "layer": LAYER, "position": vec(*position),
        "components": [
            {"type": "RigidBody2D", "mass": d.wheel_mass, "angularDrag": 0.05},
            {"type": "CircleCollider2D", "radius": length(r), "friction": 1.6},
            {"type": "ChassisConnect"},
            # Already loose: a wheel never starts a break-up, but passes through what it knocks hard,
            # so the vehicle rolls over fallen figures instead of resting on them.
            {"type": "Chassis", "_detach": True},
            sprite("circle", (2 * r, 2 * r), d.tyre_color, ORDER_WHEEL),
        ],
        "children": [
            {"name": "Hub", "components": [sprite("circle", (r, r), d.hub_color, ORDER_WHEEL + 1)]},
            # A spoke shows the wheel turning.
            {"name": "Spoke", "components": [sprite("box", (0.08, 1.5 * r), "#5d6168", ORDER_WHEEL + 2)]},
        ],
    }


RIDER_MASS = 5.0  # figures/rider, about


def suspension_frequency(d):
    """The spring of a wheel joint is set by frequency over the two bodies it joins (axle and wheel),
    not the vehicle that rests on it: choose the frequency that lets the loaded vehicle sink by `sag`."""
    total = d.body_mass + sum(p.mass for p in d.parts) + 2 * (d.axle_mass + d.wheel_mass) + RIDER_MASS
    stiffness = total / 2 * 9.81 / (d.sag * SCALE)
    joined = d.axle_mass * d.wheel_mass / (d.axle_mass + d.wheel_mass)
    return math.sqrt(stiffness / joined) / (2 * math.pi)


def axle(d, name, position, wheel_name):
    # The disc inside the wheel gives the axle the turning inertia that keeps its weld to the body
    # steady against the wheel motor's torque (a small block between the heavy body and wheel shakes
    # the joints apart once the vehicle tumbles); inside the tyre it touches nothing the tyre does not.
    return {
        "name": name, "tag": TAG, "layer": LAYER, "position": vec(*position),
        "components": [
            {"type": "RigidBody2D", "mass": d.axle_mass},
            {"type": "CircleCollider2D", "radius": length(0.5 * d.wheel_radius)},
            {"type": "FixedJoint2D", "connectedBody": ref("Body", "RigidBody2D")},
            {"type": "WheelJoint2D", "connectedBody": ref(wheel_name, "RigidBody2D"),
             "suspension": {"dampingRatio": 0.7, "frequency": r4(suspension_frequency(d)), "angle": 90},
             "motor": {"motorSpeed": 0, "maxMotorTorque": 0}},
            # Stays on like the wheel; passes through what it knocks hard, as the wheel does.
            {"type": "Chassis", "_detach": True},
            sprite("box", (0.09, abs(position[1]) + 0.1), "#44474d", ORDER_PART, (0, (abs(position[1]) + 0.1) / 2)),
        ],
    }


def part(p):
    size = p.size
    draw = sprite(p.shape, size, p.color, p.order, cornerRadius=p.corner) if p.shape == "box" else \
        sprite(p.shape, size, p.color, p.order)
    collider = {"type": "CircleCollider2D", "radius": length(size[0] / 2)} if p.shape == "circle" else \
        {"type": "BoxCollider2D", "size": vec(*size)}
    obj = {
        "name": p.name, "tag": TAG, "layer": LAYER, "position": vec(*p.position),
        "components": [
            {"type": "RigidBody2D", "mass": p.mass},
            collider,
            {"type": "FixedJoint2D", "connectedBody": ref("Body", "RigidBody2D")},
            {"type": "Chassis"},
            draw,
        ],
    }
    if p.rotation:
        obj["rotation"] = p.rotation
    return obj


def poses(d):
    children = []
    for i, pose in enumerate(d.poses):
        rider = {"template": "figures/rider", "name": "Rider"}
        obj = {"name": pose.name, "position": vec(*pose.position),
               "components": [{"type": "RiderMount", "vehicle": ref("Body", "RigidBody2D")}],
               "children": [rider]}
        if pose.rotation:
            obj["rotation"] = pose.rotation
        if i > 0:
            obj["active"] = False
        children.append(obj)
    return {"name": "Poses", "children": children}


def vehicle(d):
    tree = {
        "name": d.name,
        "components": [
            {"type": "PlayerPose", "_pose": [{"ref": "Poses/" + p.name} for p in d.poses]},
            {"type": "IgnoreSelfCollision"},
        ],
        "children": [
            body(d),
            wheel(d, "FrontWheel", d.front_wheel),
            wheel(d, "BackWheel", d.back_wheel),
            axle(d, "FrontAxle", d.front_wheel, "FrontWheel"),
            axle(d, "BackAxle", d.back_wheel, "BackWheel"),
        ] + rover_wheels(d) + [part(p) for p in d.parts] + [poses(d)],
    }
    return tree


def rover_wheels(d):
    if not d.rover:
        return []
    out = []
    for i, position in enumerate(d.rover.wheels):
        w = wheel(d, "MidWheel%d" % i, position)
        w["components"] = [c for c in w["components"] if c["type"] != "ChassisConnect"]
        a = axle(d, "MidAxle%d" % i, position, "MidWheel%d" % i)
        # On the axle, connected to the wheel: the motor turns the axle (and the body) against the wheel,
        # so a positive speed turns the wheel clockwise, forward.
        a["components"] = [c for c in a["components"] if c["type"] != "WheelJoint2D"]
        a["components"].insert(2, {"type": "HingeJoint2D", "connectedBody": ref("MidWheel%d" % i, "RigidBody2D"),
                                   "motor": {"motorSpeed": 0, "maxMotorTorque": d.rover.torque}})
        out += [w, a]
    return out


def final_motor_speeds(drive):
    """The wheel-motor speeds the gas ramp settles at (deg/s), for the notes."""
    step, ceiling = drive["stepSpeed"], drive["speedF"]
    front_on, back_on = drive.get("TractionFront", True), drive.get("TractionBack", True)
    cur, front, back = 0.0, 0.0, 0.0
    for _ in range(10000):
        moved = False
        if front_on and cur < ceiling:
            cur += step
            front -= cur
            moved = True
        if back_on and cur < ceiling:
            cur += step
            back -= cur
            moved = True
        if not moved:
            break
    return front, back


DESIGNS = [
    Design(
        name="buggy",
        note="Rear-drive buggy: quick and nimble, lifts its nose under full gas.",
        body_paths=[
            ([(-1.35, -0.2), (1.25, -0.2), (1.55, 0.05), (1.35, 0.28), (-1.3, 0.3)], "#d9482b"),
            # The roll hoop: a flipped buggy lies on its body, not in the air.
            ([(-1.0, 0.3), (-0.88, 0.3), (-0.6, 1.45), (-0.72, 1.45)], "#3a3d42"),
            ([(-0.72, 1.45), (0.1, 1.45), (0.1, 1.55), (-0.72, 1.55)], "#3a3d42"),
        ],
        body_mass=14.0,
        wheel_radius=0.45, front_wheel=(1.05, -0.45), back_wheel=(-1.0, -0.45), wheel_mass=2.2,
        sag=0.12,
        drive={"TractionFront": False, "TractionBack": True, "speedF": 152, "stepSpeed": 6, "speedB": -610,
               "torqueF": 240, "torqueB": 400, "isNitro": True},
        parts=[
            Part("Engine", (0.75, 0.45), (0.6, 0.3), 3.0, "#6e737a"),
            Part("Bumper", (1.5, -0.12), (0.14, 0.3), 1.0, "#2f3236"),
            Part("Seat", (-0.45, 0.45), (0.5, 0.3), 1.0, "#2c2c2c"),
            Part("Spoiler", (-1.1, 0.5), (0.4, 0.08), 0.5, "#2f3236", rotation=10),
        ],
        poses=[Pose("Seat", (-0.2, 0.3)), Pose("Hood", (0.85, 0.6)), Pose("Headstand", (-0.45, 2.05), 180)],
        trim=[("box", (1.9, 0.08), (0.0, 0.22), "#f2f2f2")],
        flame=Flame((-1.38, 0.02), (0.8, 0.26)),
    ),
    Design(
        name="truck",
        note="Front-and-rear-drive truck: heavy and slow to speed up, climbs anything, hard to flip.",
        body_paths=[
            ([(-1.95, -0.15), (1.9, -0.15), (2.0, 0.2), (-1.95, 0.25)], "#2d6cb5"),
            ([(0.55, 0.2), (1.8, 0.2), (1.75, 1.2), (0.6, 1.25)], "#2d6cb5"),
            ([(-1.95, 0.25), (-1.8, 0.25), (-1.8, 0.85), (-1.95, 0.85)], "#22518a"),
        ],
        body_mass=30.0,
        wheel_radius=0.55, front_wheel=(1.35, -0.4), back_wheel=(-1.3, -0.4), wheel_mass=4.0,
        sag=0.15, axle_mass=1.5,
        drive={"TractionFront": True, "TractionBack": True, "speedF": 150, "stepSpeed": 4, "speedB": -500,
               "torqueF": 450, "torqueB": 500},
        parts=[
            Part("Window", (1.3, 0.85), (0.5, 0.45), 0.6, "#a9d3f0", corner=0.06, order=ORDER_BODY + 1),
            Part("Bumper", (2.0, -0.05), (0.14, 0.3), 1.5, "#2f3236"),
            Part("Spare", (-0.2, 0.55), (0.6, 0.6), 2.0, "#1c1c1c", shape="circle"),
            Part("Lamp", (1.9, 0.35), (0.1, 0.14), 0.3, "#ffe066", order=ORDER_BODY + 1),
        ],
        poses=[Pose("Bed", (-1.0, 0.25)), Pose("Roof", (0.9, 1.25)), Pose("Lying", (-0.25, 0.45), -90)],
        trim=[("box", (3.4, 0.07), (-0.05, 0.18), "#f2c230")],
    ),
    Design(
        name="bike",
        note="Rear-drive two-wheeler with nitro: the fastest, slow to speed up, steadied in the air so it lands on its wheels.",
        body_paths=[
            ([(-0.8, -0.15), (0.55, -0.15), (0.75, 0.15), (-0.6, 0.2)], "#2f9e5b"),
            # Tank, saddle and handlebar are the body too: a bike on its back rests on them.
            ([(-0.05, 0.2), (0.45, 0.2), (0.4, 0.45), (0.0, 0.42)], "#2f9e5b"),
            ([(-0.7, 0.22), (-0.1, 0.22), (-0.1, 0.34), (-0.7, 0.34)], "#1e1e1e"),
            ([(0.5, 0.15), (0.6, 0.15), (0.8, 0.8), (0.7, 0.8)], "#3a3d42"),
        ],
        body_mass=15.0,
        wheel_radius=0.45, front_wheel=(1.0, -0.5), back_wheel=(-0.95, -0.5), wheel_mass=1.2,
        sag=0.1, axle_mass=0.5, angular_drag=12.0,
        drive={"TractionFront": False, "TractionBack": True, "speedF": 142, "stepSpeed": 5, "speedB": -610,
               "torqueF": 190, "torqueB": 400, "isNitro": True},
        parts=[
            Part("Exhaust", (-0.5, -0.05), (0.55, 0.1), 0.5, "#8b8f96", shape="capsule"),
            Part("Headlight", (0.72, 0.45), (0.12, 0.16), 0.3, "#ffe066", order=ORDER_BODY + 1),
            Part("Fender", (-0.75, 0.0), (0.45, 0.08), 0.4, "#2f9e5b", rotation=-15),
            Part("Plate", (-0.85, 0.22), (0.08, 0.2), 0.2, "#f2f2f2"),
        ],
        poses=[Pose("Saddle", (0.0, 0.05)), Pose("Stand", (-0.2, 0.36), -15), Pose("Flat", (-0.6, 0.55), -90)],
        flame=Flame((-0.8, -0.05), (0.7, 0.2)),
    ),
    Design(
        name="tank",
        note="Tank: the heaviest and the slowest to speed up, steady on its long low hull; \"Boom\" fires the gun.",
        body_paths=[
            # Hull over the tracks, and the turret's block: a tank on its back rests on them.
            ([(-1.9, -0.3), (1.75, -0.3), (2.05, 0.1), (1.8, 0.35), (-1.95, 0.35)], "#5b6b3a"),
            ([(-0.7, 0.35), (0.75, 0.35), (0.6, 0.85), (-0.6, 0.85)], "#4d5c31"),
        ],
        body_mass=42.0,
        wheel_radius=0.5, front_wheel=(1.35, -0.45), back_wheel=(-1.4, -0.45), wheel_mass=4.5,
        sag=0.1, axle_mass=1.5, angular_drag=8.0,
        tyre_color="#2a2a26", hub_color="#8a8f80",
        drive={"TractionFront": True, "TractionBack": True, "speedF": 156, "stepSpeed": 4, "speedB": -500,
               "torqueF": 560, "torqueB": 600, "isFire": True},
        parts=[
            Part("Hatch", (-0.2, 0.92), (0.5, 0.12), 1.0, "#3f4b28"),
            Part("Skirt", (0.0, -0.2), (3.3, 0.14), 2.0, "#3f4b28"),
            Part("Box", (-1.6, 0.5), (0.45, 0.3), 1.5, "#6e7a4a"),
            Part("Lamp", (1.95, 0.25), (0.1, 0.14), 0.3, "#ffe066", order=ORDER_BODY + 1),
        ],
        poses=[Pose("Hatch", (-0.35, 0.85)), Pose("Deck", (-1.15, 0.35)), Pose("Lying", (-0.9, 0.55), -90)],
        trim=[("capsule", (3.9, 0.55), (-0.05, -0.45), "#2e2e2a")],
        turret=Turret(position=(0.05, 0.6), dome=(1.1, 0.5), barrel=(2.0, 0.16), color="#4d5c31"),
    ),
    Design(
        name="rover",
        note="Six-wheeled rover: four middle wheels driven by one speed that builds slowly, long and steady, rolls over anything.",
        body_paths=[
            ([(-2.25, -0.1), (2.2, -0.1), (2.35, 0.15), (2.15, 0.4), (-2.25, 0.4)], "#8a4fc2"),
            # The roll cage: a rover on its back rests on it.
            ([(-1.1, 0.4), (-0.98, 0.4), (-0.75, 1.45), (-0.87, 1.45)], "#3a3d42"),
            ([(-0.87, 1.45), (0.35, 1.45), (0.35, 1.55), (-0.87, 1.55)], "#3a3d42"),
        ],
        body_mass=24.0,
        wheel_radius=0.36, front_wheel=(2.0, -0.36), back_wheel=(-2.0, -0.36), wheel_mass=2.0,
        sag=0.08, angular_drag=6.0,
        tyre_color="#222222", hub_color="#f2c230",
        # carController runs the run only: no traction of its own, so the front and rear wheels roll.
        drive={"TractionFront": False, "TractionBack": False, "speedF": 150, "stepSpeed": 5, "speedB": -500,
               "torqueF": 200, "torqueB": 300},
        rover=Rover(wheels=[(1.2, -0.36), (0.4, -0.36), (-0.4, -0.36), (-1.2, -0.36)], maxSpeed=2200, torque=170),
        parts=[
            Part("Hood", (1.35, 0.5), (0.9, 0.18), 2.0, "#6e3a9e"),
            Part("Bumper", (2.35, -0.02), (0.14, 0.3), 1.0, "#2f3236"),
            Part("Antenna", (-1.9, 0.9), (0.05, 1.0), 0.2, "#3a3d42"),
            Part("Box", (-1.75, 0.58), (0.55, 0.32), 1.5, "#c9a04a"),
        ],
        poses=[Pose("Seat", (-0.35, 0.4)), Pose("Hood", (1.3, 0.6)), Pose("Lying", (-1.0, 0.6), -90)],
        trim=[("box", (4.2, 0.07), (-0.05, 0.3), "#f2c230")],
    ),
    Design(
        name="bicycle",
        note="Pedal bicycle, long in the wheelbase: light and slow to speed up, the cranks turn with its speed; rear-drive.",
        body_paths=[
            # Top tube, down tube, seat tube, chain stay and stem: thin pieces of the frame's collider.
            ([(-0.6, 0.44), (0.6, 0.48), (0.6, 0.56), (-0.6, 0.52)], "#d23c6e"),
            ([(0.52, 0.52), (0.62, 0.52), (0.16, -0.2), (0.06, -0.2)], "#d23c6e"),
            ([(0.06, -0.2), (0.16, -0.2), (-0.5, 0.52), (-0.6, 0.52)], "#d23c6e"),
            ([(-1.1, -0.24), (0.1, -0.24), (0.1, -0.16), (-1.1, -0.16)], "#a82d57"),
            ([(0.56, 0.52), (0.64, 0.52), (0.78, 0.9), (0.7, 0.9)], "#3a3d42"),
            # The saddle.
            ([(-0.72, 0.54), (-0.38, 0.54), (-0.4, 0.62), (-0.7, 0.62)], "#1e1e1e"),
        ],
        body_mass=20.0,
        wheel_radius=0.42, front_wheel=(1.1, -0.2), back_wheel=(-1.1, -0.2), wheel_mass=1.0,
        sag=0.06, axle_mass=0.5, angular_drag=14.0,
        tyre_color="#1c1c1c", hub_color="#d0d4da",
        drive={"TractionFront": False, "TractionBack": True, "speedF": 140, "stepSpeed": 5, "speedB": -500,
               "torqueF": 230, "torqueB": 300},
        pedals=Pedals(position=(0.1, -0.18), crank=0.2),
        parts=[
            Part("Basket", (0.95, 0.8), (0.35, 0.25), 1.5, "#b08850"),
            Part("Bell", (0.8, 0.95), (0.1, 0.1), 0.1, "#ffe066", shape="circle", order=ORDER_BODY + 1),
            Part("Rack", (-1.0, 0.35), (0.45, 0.06), 0.4, "#3a3d42"),
            Part("Lamp", (-1.3, 0.3), (0.08, 0.12), 0.1, "#ff5040", order=ORDER_BODY + 1),
        ],
        poses=[Pose("Saddle", (-0.25, 0.0)), Pose("Stand", (0.0, 0.56), -10), Pose("Handlebar", (0.7, 0.92), 10)],
    ),
]


# The menu's tractor: not a player vehicle (no controller, no poses to choose), it drives itself behind
# the menu on a motor set in the template, big rear wheel driven, and a rider welded on the seat. Its
# body carries TracktorMenu, which asks for a respawn once it lies on its back; the two wheels are the
# ground sensors it reads, depth-first.
TRACTOR = Design(
    name="tractor",
    note="Menu tractor: drives itself on its rear wheel; respawned at the start when it tips over.",
    body_paths=[
        ([(-1.2, -0.1), (1.6, -0.1), (1.65, 0.45), (-1.2, 0.45)], "#e0a526"),
        # The cab's frame: a tractor on its back rests on it, clear of the wheels.
        ([(-1.15, 0.45), (-0.35, 0.45), (-0.4, 1.6), (-1.1, 1.6)], "#c4861a"),
        ([(-1.25, 1.6), (-0.2, 1.6), (-0.2, 1.72), (-1.25, 1.72)], "#3a3d42"),
    ],
    body_mass=18.0,
    wheel_radius=0.8, front_wheel=(1.2, -0.35), back_wheel=(-0.85, -0.1), wheel_mass=3.0,
    sag=0.1, axle_mass=1.2, angular_drag=2.0,
    tyre_color="#202020", hub_color="#e0a526",
    drive={},
    parts=[
        Part("Exhaust", (0.9, 0.75), (0.1, 0.6), 0.3, "#3a3d42"),
        Part("Grille", (1.62, 0.18), (0.1, 0.4), 0.5, "#5d6168"),
        Part("Lamp", (-1.22, 0.3), (0.08, 0.14), 0.2, "#ff5040", order=ORDER_BODY + 1),
    ],
    poses=[Pose("Seat", (-0.6, 0.45))],
    trim=[("box", (1.2, 0.08), (0.9, 0.4), "#3a3d42")],
)
TRACTOR_FRONT_RADIUS = 0.5
TRACTOR_DRIVE = {"motorSpeed": -110, "maxMotorTorque": 500}  # about 4 units/s on the rear wheel


def tractor(d):
    b = body(d)
    del b["components"][2:4]  # no controller, no engine hum behind the menu
    b["components"].insert(2, {"type": "TracktorMenu"})
    front = replace(d, wheel_radius=TRACTOR_FRONT_RADIUS)
    back_axle = axle(d, "BackAxle", d.back_wheel, "BackWheel")
    back_joint = next(c for c in back_axle["components"] if c["type"] == "WheelJoint2D")
    back_joint["motor"] = dict(TRACTOR_DRIVE)
    back_joint["useMotor"] = True
    pose = poses(d)["children"][0]
    pose["name"] = "Rider"
    return {
        "name": d.name,
        "components": [{"type": "IgnoreSelfCollision"}],
        "children": [
            b,
            wheel(front, "FrontWheel", d.front_wheel),
            wheel(d, "BackWheel", d.back_wheel),
            axle(front, "FrontAxle", d.front_wheel, "FrontWheel"),
            back_axle,
        ] + [part(p) for p in d.parts] + [pose],
    }


# ---- computer-driven vehicles (level objects) ----


def mirrored(d):
    """The design facing -x: every x turned round, outlines kept counter-clockwise."""
    def flip(p):
        return (-p[0], p[1])

    def flip_part(p):
        return replace(p, position=flip(p.position), rotation=-p.rotation)

    return replace(
        d,
        body_paths=[([flip(p) for p in reversed(pts)], color) for pts, color in d.body_paths],
        front_wheel=flip(d.front_wheel), back_wheel=flip(d.back_wheel),
        parts=[flip_part(p) for p in d.parts],
        trim=[(shape, size, flip(offset), color) for shape, size, offset, color in d.trim],
    )


@dataclass
class Passenger:
    """A figure welded onto a computer-driven vehicle: it comes off when the vehicle breaks up."""

    name: str
    build: str  # make_figures.BUILDS key
    pose: str  # make_figures.POSES key
    position: tuple  # its feet (the root) on the vehicle, sketch units


@dataclass
class Oncoming:
    name: str
    note: str
    design: Design  # sketched facing +x like the player's vehicles; built mirrored
    drive: dict  # carControllerAi fields
    passengers: list


def untagged(tree):
    """A computer's vehicle is no player vehicle: no "Vechicle" tag, and layer 0, so it fires no
    reveal trigger and the hazards that spare the player's vehicle do not spare it."""
    tree = copy.deepcopy(tree)

    def walk(o):
        if o.get("tag") == TAG:
            del o["tag"]
        if o.get("layer") == LAYER:
            del o["layer"]
        for c in o.get("children", []):
            walk(c)
    walk(tree)
    return tree


def passenger(p):
    mount = "Passengers/" + p.name
    figure = make_figures.figure_tree("Figure", make_figures.BUILDS[p.build], make_figures.POSES[p.pose],
                                      enemy={"sedan": True}, facing=-1, prefix=mount + "/Figure", capsule=False)
    return {"name": p.name, "position": vec(-p.position[0], p.position[1]),
            "components": [{"type": "RiderMount", "vehicle": ref("Body", "RigidBody2D")}],
            "children": [figure]}


def oncoming(o):
    d = mirrored(o.design)
    b = body(d)
    controller = {"type": "carControllerAi", "frontwheel": ref("FrontAxle", "WheelJoint2D"),
                  "backwheel": ref("BackAxle", "WheelJoint2D")}
    controller.update(o.drive)
    b["components"] = [c for c in b["components"] if c["type"] not in ("carController", "SoundSource")]
    b["components"].insert(2, controller)
    tree = {
        "name": o.name,
        "components": [{"type": "IgnoreSelfCollision"}],
        "children": [
            b,
            wheel(d, "FrontWheel", d.front_wheel),
            wheel(d, "BackWheel", d.back_wheel),
            axle(d, "FrontAxle", d.front_wheel, "FrontWheel"),
            axle(d, "BackAxle", d.back_wheel, "BackWheel"),
        ] + [part(p) for p in d.parts],
    }
    tree = untagged(tree)
    tree["children"].append({"name": "Passengers", "children": [passenger(p) for p in o.passengers]})
    # The root at ground level, like every level object: a level places it on the road.
    lift = length(d.wheel_radius - d.front_wheel[1])
    for child in tree["children"]:
        x, y = child.get("position", [0, 0])
        child["position"] = [x, r4(y + lift)]
    return tree


def ai_motor_speeds(drive):
    """Where the oncoming ramp settles (deg/s, positive: toward -x)."""
    front, back = final_motor_speeds(drive)
    return -front, -back


ONCOMING = [
    Oncoming(
        name="oncomingCar",
        note="A car driven by the computer toward the player (-x), a figure at the wheel; breaks up on the first hard knock.",
        design=Design(
            name="oncomingCar", note="",
            body_paths=[
                ([(-1.5, -0.2), (1.4, -0.2), (1.6, 0.1), (1.45, 0.35), (-1.45, 0.35)], "#3f8fcf"),
                # The cabin's frame: the car on its back rests on it.
                ([(-0.9, 0.35), (0.55, 0.35), (0.3, 0.95), (-0.75, 0.95)], "#3578b0"),
            ],
            body_mass=16.0,
            wheel_radius=0.42, front_wheel=(1.0, -0.42), back_wheel=(-1.05, -0.42), wheel_mass=2.0,
            sag=0.1,
            drive={},
            parts=[
                Part("Hood", (0.95, 0.42), (0.7, 0.12), 1.5, "#2f6a9c"),
                Part("Bumper", (1.6, -0.1), (0.14, 0.28), 1.0, "#2f3236"),
                Part("Window", (0.38, 0.65), (0.18, 0.45), 0.4, "#a9d3f0", order=ORDER_BODY + 1, rotation=-25),
                Part("Lamp", (1.55, 0.22), (0.1, 0.12), 0.2, "#ffe066", order=ORDER_BODY + 1),
            ],
            poses=[],
            trim=[("box", (2.6, 0.06), (0.0, 0.25), "#f2f2f2")],
        ),
        # Settles at 1125 and 1200 deg/s: about 21 units/s toward the player.
        drive={"TractionFront": True, "TractionBack": True, "speedF": 150, "stepSpeed": 5, "torqueF": 110},
        passengers=[Passenger("Driver", "stick3", "seated", (-0.35, 0.35))],
    ),
    Oncoming(
        name="runawayTruck",
        note="A heavy truck driven by the computer toward the player (-x), figures riding on its bed; breaks up on the first hard knock.",
        design=Design(
            name="runawayTruck", note="",
            body_paths=[
                ([(-2.2, -0.15), (2.1, -0.15), (2.2, 0.2), (-2.2, 0.25)], "#b5452d"),
                ([(0.8, 0.2), (2.05, 0.2), (2.0, 1.25), (0.85, 1.3)], "#b5452d"),
                ([(-2.2, 0.25), (-2.05, 0.25), (-2.05, 0.7), (-2.2, 0.7)], "#8a3422"),
            ],
            body_mass=34.0,
            wheel_radius=0.55, front_wheel=(1.55, -0.4), back_wheel=(-1.5, -0.4), wheel_mass=4.0,
            sag=0.12, axle_mass=1.5,
            drive={},
            parts=[
                Part("Window", (1.55, 0.9), (0.5, 0.45), 0.6, "#a9d3f0", corner=0.06, order=ORDER_BODY + 1),
                Part("Bumper", (2.22, -0.05), (0.14, 0.3), 1.5, "#2f3236"),
                Part("Crate", (-0.35, 0.5), (0.5, 0.5), 2.0, "#9a6a3a"),
                Part("Lamp", (2.12, 0.35), (0.1, 0.14), 0.3, "#ffe066", order=ORDER_BODY + 1),
            ],
            poses=[],
            trim=[("box", (3.8, 0.07), (-0.05, 0.18), "#f2c230")],
        ),
        # Settles at 720 and 780 deg/s: about 18 units/s, slow to get going, heavy when it arrives.
        drive={"TractionFront": True, "TractionBack": True, "speedF": 120, "stepSpeed": 5, "torqueF": 240},
        passengers=[Passenger("Rider1", "stick2", "seated", (-1.3, 0.25)),
                    Passenger("Rider2", "stick5", "seated", (0.35, 0.25))],
    ),
]


def with_lantern(tree, at):
    """A lamp hung on the body at `at` that stays upright as the body tilts: LanternFixer turns it
    with the vehicle's root, which never turns."""
    lamp = {"name": "Lantern", "position": vec(*at), "components": [
        {"type": "LanternFixer", "DirectionTarget": ref("", "Transform")},
        sprite("box", (0.05, 0.3), "#2f3236", ORDER_BODY + 2, (0, 0.2)),
        sprite("box", (0.3, 0.36), "#2f3236", ORDER_BODY + 2, cornerRadius=length(0.05)),
        sprite("box", (0.2, 0.24), "#ffd45a", ORDER_BODY + 3),
        sprite("circle", (1.0, 1.0), "#ffe08040", ORDER_BODY + 3)]}
    next(c for c in tree["children"] if c["name"] == "Body").setdefault("children", []).append(lamp)
    return tree


def main():
    os.makedirs(OUT, exist_ok=True)
    for d in DESIGNS:
        front, back = final_motor_speeds(d.drive)
        note = "%s Gas ramp settles at front %g, rear %g deg/s." % (d.note, front, back)
        tree = with_lantern(vehicle(d), (0.4, 0.85)) if d.name == "truck" else vehicle(d)
        with open(os.path.join(OUT, d.name + ".json"), "w") as out:
            out.write(HEADER + "// " + note + "\n" + to_json(tree) + "\n")
    with open(os.path.join(OUT, TRACTOR.name + ".json"), "w") as out:
        out.write(HEADER + "// " + TRACTOR.note + "\n" + to_json(tractor(TRACTOR)) + "\n")
    for o in ONCOMING:
        front, back = ai_motor_speeds(o.drive)
        note = "%s Gas ramp settles at front %g, rear %g deg/s." % (o.note, front, back)
        with open(os.path.join(HAZARDS, o.name + ".json"), "w") as out:
            out.write(HEADER + "// " + note + "\n" + to_json(oncoming(o)) + "\n")


if __name__ == "__main__":
    main()
