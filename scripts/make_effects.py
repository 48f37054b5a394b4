#!/usr/bin/env python3
"""Writes the effect templates of the effect holder (content/templates/effects/*.json).

Effects are particle emitters (and a sprite or sound where one helps); whoever copies one removes the
copy after a fixed time of its own (1.5 s for splashes and flashes, 5 s for smoke and fires), so
each emitter's particles are spent well within that time. Run

    python3 scripts/make_effects.py

and commit the script with the JSON it writes.
"""

import os

from make_figures import HEADER, ROOT, SCALE, to_json

EFFECTS = os.path.join(ROOT, "content", "templates", "effects")
# Effects never collide with anything (content/physics.json: "Effect").
EFFECT_LAYER = 7
ORDER = 20  # above the figures


# Sizes, speeds and gravity below are at the figures' sketch size; the world is SCALE times that.
SCALED = ("startSpeed", "startSize", "endSize")


def emitter(**fields):
    base = {"type": "ParticleEmitter", "sortingOrder": ORDER, "worldSpace": True}
    for k in SCALED:
        if k in fields:
            fields[k] = round(fields[k] * SCALE, 4)
    if "gravity" in fields:
        fields["gravity"] = [round(g * SCALE, 4) for g in fields["gravity"]]
    base.update(fields)
    return base


def burst(count, **fields):
    """A one-off splash: everything thrown when the copy starts (an emitting emitter at rate 0)."""
    return emitter(rate=0, burst=count, maxParticles=count, **fields)


def stops_after(seconds):
    """Emission ends this long after the copy starts, so that the last particles fade out before the
    copy's maker removes it (5 s for smoke and fires) instead of vanishing with it."""
    return {"type": "StopEmittingAfterDelay", "delay": seconds}


def step(color, end_color, count=6, spread=120):
    """A footstep's kick of loose ground: a few specks thrown up and back down."""
    return burst(count, lifetime=0.35, startSpeed=0.9, speedSpread=0.5, spread=spread, gravity=[0, -4],
                 startColor=color, endColor=end_color, startSize=0.07, endSize=0.03)


EFFECT_LIST = {
    "blood": ("Blood splash: a spray of drops that falls back.", [
        burst(26, lifetime=0.6, startSpeed=3.2, speedSpread=0.6, spread=150, gravity=[0, -7],
              startColor="#b0000f", endColor="#5a000800", startSize=0.13, endSize=0.05),
        burst(8, lifetime=0.5, startSpeed=1.2, speedSpread=0.5, spread=360, gravity=[0, -4],
              startColor="#d01020", endColor="#80000000", startSize=0.22, endSize=0.08),
    ]),
    "dust": ("Dust puff at a contact point: slow, spreading, fading.", [
        burst(12, lifetime=0.7, startSpeed=1.1, speedSpread=0.5, spread=140, gravity=[0, 0.4],
              startColor="#b8a98ccc", endColor="#d8cdb500", startSize=0.18, endSize=0.45),
    ]),
    "smoke": ("Smoke: rises for 3 s, then thins out within the 5 s its maker keeps it.", [
        emitter(rate=14, lifetime=1.6, startSpeed=0.9, speedSpread=0.4, spread=40, gravity=[0, 0.6],
                startColor="#505050cc", endColor="#8a8a8a00", startSize=0.35, endSize=1.0, maxParticles=40),
        stops_after(3.2),
    ]),
    "stickFire": ("Fire on a body part: a child of the segment for 5 s, dying down at the end.", [
        emitter(rate=32, lifetime=0.45, startSpeed=1.4, speedSpread=0.5, spread=40, gravity=[0, 2.5],
                startColor="#ffc020", endColor="#ff200000", startSize=0.2, endSize=0.04, maxParticles=24),
        stops_after(4.4),
    ]),
    "vechicleFair": ("Fire on a vehicle part: a child of the part for 5 s, dying down at the end.", [
        emitter(rate=45, lifetime=0.6, startSpeed=1.8, speedSpread=0.5, spread=45, gravity=[0, 2.5],
                startColor="#ffb018", endColor="#e0180000", startSize=0.38, endSize=0.06, maxParticles=40),
        emitter(rate=8, lifetime=1.4, startSpeed=1.0, spread=30, gravity=[0, 0.8],
                startColor="#30303099", endColor="#60606000", startSize=0.3, endSize=0.8, maxParticles=16),
        stops_after(3.4),
    ]),
    "stepDust": ("A footstep on bare ground or sand.", [step("#a89070dd", "#c8b49000")]),
    "stepGrass": ("A footstep on grass: green bits and a little dust.",
                  [step("#4f8a30ee", "#6aa04000", 5), step("#a89070aa", "#c8b49000", 3)]),
    "stepSnow": ("A footstep in snow: a white puff.", [step("#f4f8ffee", "#ffffff00", 8, 150)]),
    "hitFire": ("Muzzle flash: a short bright cone.", [
        burst(16, lifetime=0.22, startSpeed=6, speedSpread=0.4, spread=28,
              startColor="#fff3a8", endColor="#ff600000", startSize=0.35, endSize=0.08),
    ]),
    "explosion": ("A shell's burst: fireball, sparks and the boom.", [
        burst(40, lifetime=0.7, startSpeed=5.5, speedSpread=0.6, spread=360, gravity=[0, 1.5],
              startColor="#ffd040", endColor="#a0200000", startSize=0.55, endSize=0.1),
        burst(20, lifetime=1.1, startSpeed=9, speedSpread=0.5, spread=360, gravity=[0, -9.81],
              startColor="#fff0c0", endColor="#ff802000", startSize=0.08, endSize=0.03),
        {"type": "SoundSource", "clip": {"clip": "boom"}, "playOnStart": True, "priority": 100},
    ]),
}


def effect(name, note, components):
    return note, {"name": name, "layer": EFFECT_LAYER, "components": components}


# Shells pass through vehicles (layer 9, content/physics.json: "Shell" against "Revealing"): the tank
# fires from inside its own outline and must not shove itself or knock its shell off course.
SHELL_LAYER = 8


def bullet():
    """The tank's shell: a fast, heavy, swept body that its Bullet behaviour flies along its facing."""
    return ("A tank shell: the hazards' Bullet behaviour moves it and bursts it; it does not fall.", {
        "name": "bullet",
        "layer": SHELL_LAYER,
        "components": [
            # Swept: at 500 units a second a shell crosses 10 units per physics step.
            {"type": "RigidBody2D", "mass": 3, "gravityScale": 0, "continuous": True, "freezeRotation": True},
            {"type": "Bullet"},
            {"type": "CapsuleCollider2D", "size": [0.36 * SCALE, 0.14 * SCALE], "horizontal": True},
            {"type": "SpriteRenderer", "sprite": "shell", "shape": "capsule", "size": [0.36 * SCALE, 0.14 * SCALE],
             "color": "#3a3a2a", "sortingOrder": ORDER - 1},
        ],
    })


def main():
    os.makedirs(EFFECTS, exist_ok=True)
    items = {name: effect(name, note, comps) for name, (note, comps) in EFFECT_LIST.items()}
    items["bullet"] = bullet()
    for name, (note, tree) in items.items():
        with open(os.path.join(EFFECTS, name + ".json"), "w") as out:
            out.write(HEADER.replace("make_figures", "make_effects") + "// " + note + "\n" + to_json(tree) + "\n")


if __name__ == "__main__":
    main()
