#!/usr/bin/env python3
"""Writes the jump-and-run sample's animation clips: the hero's (content/anim/platformer-hero.json)
and the moving platform's shuttle (content/anim/platformer-lift.json).

Not to be confused with write_clips.cpp, which synthesises the sound clips.

A clip file is {"clips": {name: clip}}; a clip has a length in seconds (the last key's time when
left out), a layer, a base playback speed, a wrap mode ("loop", "once", "hold" = the last frame for
ever, "default" = the player's own mode) and tracks, one per joint path below the player's object,
each with position, rotation (Euler degrees) and scale keys [time, [x, y, z]].

The hero's animation script speeds clips up by its own factors (walk x2.5, run x1.5, jump x2,
landing x3), so the lengths here are that much longer than what a player sees. Every clip keys
every joint, so any mix of clips blends the whole body.

Edit the poses and run

    python3 scripts/make_clips.py

then commit the script with the JSON it writes.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_json import to_json  # noqa: E402
import platformer_rig as rig  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "anim", "platformer-hero.json")
LIFT_OUT = os.path.join(ROOT, "content", "anim", "platformer-lift.json")
HEADER = "// Written by scripts/make_clips.py; change the script and run it again.\n"

LIMBS = [rig.ARM_L, rig.ARM_R, rig.LEG_L, rig.LEG_R]


def r4(v):
    return round(v, 4) + 0.0  # no "-0.0" in the file


def swing(forward, out=0.0):
    """A limb's rotation: `forward` degrees to the front, `out` degrees away from the body."""
    return [r4(-forward), 0, r4(out)]


def pose(hips_y=0.0, lean=0.0, head=0.0, arm_l=(0, 0), arm_r=(0, 0), leg_l=(0, 0), leg_r=(0, 0)):
    """A whole-body pose: joint path -> (position, rotation). Arms and legs as (forward, out)."""
    hips = rig.JOINTS[rig.HIPS]
    return {
        rig.HIPS: ([hips[0], r4(hips[1] + hips_y), hips[2]], [0, 0, 0]),
        rig.TORSO: (rig.JOINTS[rig.TORSO], [r4(-lean), 0, 0]),
        rig.HEAD: (rig.JOINTS[rig.HEAD], [r4(-head), 0, 0]),
        rig.ARM_L: (rig.JOINTS[rig.ARM_L], swing(arm_l[0], -arm_l[1])),
        rig.ARM_R: (rig.JOINTS[rig.ARM_R], swing(arm_r[0], arm_r[1])),
        rig.LEG_L: (rig.JOINTS[rig.LEG_L], swing(leg_l[0], -leg_l[1])),
        rig.LEG_R: (rig.JOINTS[rig.LEG_R], swing(leg_r[0], leg_r[1])),
    }


def clip(keys, wrap, layer=0, length=None):
    """`keys`: [(time, pose)]. Positions are keyed only where a pose moves the joint."""
    tracks = {}
    for path in rig.JOINTS:
        if path == "Model":
            continue
        positions = [[r4(t), p[path][0]] for t, p in keys]
        rotations = [[r4(t), p[path][1]] for t, p in keys]
        track = {"rotation": rotations}
        if any(pos != rig.JOINTS[path] for _, pos in positions):
            track["position"] = positions
        tracks[path] = track
    out = {"layer": layer, "wrap": wrap}
    if length is not None:
        out["length"] = length
    out["tracks"] = tracks
    return out


def gait(length, stride, arm, bob, lean, steps=8):
    """A looping stride: legs and arms swing against each other, the hips dip twice a cycle."""
    keys = []
    for i in range(steps + 1):
        t = length * i / steps
        a = 2 * math.pi * i / steps
        s = math.sin(a)
        keys.append((t, pose(hips_y=-bob * abs(math.cos(a)), lean=lean, head=-lean * 0.5,
                             arm_l=(-arm * s, 8), arm_r=(arm * s, 8),
                             leg_l=(stride * s, 0), leg_r=(-stride * s, 0))))
    return keys


def clips():
    rest = pose(arm_l=(0, 6), arm_r=(0, 6))
    breathe = pose(hips_y=-0.03, arm_l=(2, 9), arm_r=(2, 9), head=3)
    jump_start = pose(hips_y=-0.05, lean=5, arm_l=(30, 10), arm_r=(30, 10), leg_l=(20, 0), leg_r=(-10, 0))
    jump_top = pose(lean=-5, arm_l=(160, 15), arm_r=(150, 15), leg_l=(55, 0), leg_r=(-20, 0), head=-10)
    fall = pose(lean=-3, arm_l=(110, 40), arm_r=(100, 40), leg_l=(25, 5), leg_r=(-10, 5), head=-5)
    squat = pose(hips_y=-0.25, lean=20, arm_l=(40, 20), arm_r=(40, 20), leg_l=(35, 0), leg_r=(30, 0), head=-10)
    flail_a = pose(lean=-8, arm_l=(140, 60), arm_r=(60, 30), leg_l=(30, 5), leg_r=(-25, 5), head=-15)
    flail_b = pose(lean=-8, arm_l=(60, 30), arm_r=(140, 60), leg_l=(-25, 5), leg_r=(30, 5), head=-15)
    return {
        "idle": clip([(0, rest), (1.0, breathe), (2.0, rest)], "default"),
        "walk": clip(gait(2.5, stride=28, arm=20, bob=0.03, lean=2), "default"),
        "run": clip(gait(1.0, stride=50, arm=45, bob=0.07, lean=12), "default"),
        "jump": clip([(0, jump_start), (0.4, jump_top), (1.0, fall)], "once", layer=1),
        "jumpFall": clip([(0, fall), (0.6, pose(lean=-3, arm_l=(120, 45), arm_r=(110, 45),
                                               leg_l=(20, 5), leg_r=(-5, 5), head=-5))], "hold", layer=1),
        "jumpLand": clip([(0, squat), (0.6, pose(hips_y=-0.12, lean=10, arm_l=(20, 12), arm_r=(20, 12),
                                                 leg_l=(15, 0), leg_r=(12, 0))), (1.2, rest)], "once", layer=1),
        "ledgeFall": clip([(0, flail_a), (0.4, flail_b), (0.8, flail_a)], "default"),
    }


def lift_clips():
    """The platform's own position over a loop: out, a pause at each end, back."""
    a, b, y = rig.LIFT_FROM, rig.LIFT_TO, rig.LIFT_Y
    run, pause = rig.LIFT_RUN, rig.LIFT_PAUSE
    keys = [[0, [a, y, 0]], [pause, [a, y, 0]], [pause + run, [b, y, 0]],
            [2 * pause + run, [b, y, 0]], [2 * pause + 2 * run, [a, y, 0]]]
    return {"shuttle": {"wrap": "loop", "tracks": {"": {"position": keys}}}}


def write(path, clip_set):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(HEADER + to_json({"clips": clip_set}) + "\n")
    print("wrote", os.path.relpath(path, ROOT))


def main():
    write(OUT, clips())
    write(LIFT_OUT, lift_clips())


if __name__ == "__main__":
    main()
