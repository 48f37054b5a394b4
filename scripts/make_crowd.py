#!/usr/bin/env python3
"""Writes content/templates/levels/crowd.json: the ground of the first level laid out three times in
a row, with 500 figures standing along it. bench/crowd_bench keeps the first N of them
(50 to 500) to price a real match with a crowd; `ragride --scene 2 --level N` with the crowd's
level index shows the same in a window.

    python3 scripts/make_crowd.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels as ml  # noqa: E402
from content_json import to_json  # noqa: E402

FIGURES = 500
FIRST_X = 30.0  # sketch units: after the vehicle's run-up
SPACING = 1.3
# Every kind that stands on open ground, so a crowd is as busy as a level's: posed figures frozen until
# knocked, sitting ones that slump at once, runners coming at the vehicle, dead ones lying about.
KINDS = ["figures/stick1", "figures/stick_noStatic", "figures/stick_run", "figures/stick2", "figures/stick_fallen",
         "figures/stick3", "figures/stick_run", "figures/stick4", "figures/stick_noStatic", "figures/stick5"]
COPIES = 3
SHIFT = 282.0  # one copy of the first level's ground to the next; a gentle climb joins them


def ground():
    first = ml.LEVELS[0].islands[0]
    body = first[1:-1]  # without the walls at both ends
    top = [first[0]]
    for k in range(COPIES):
        top += [(x + SHIFT * k, y) for x, y in body]
    end_x, end_y = top[-1]
    return [top + [(end_x + 2, end_y + 16)]], end_x


def crowd_level():
    islands, end_x = ground()
    figures = [ml.Thing(KINDS[i % len(KINDS)], FIRST_X + i * SPACING) for i in range(FIGURES)]
    return ml.Level(name="crowd", title="Crowd", sky="#9fc6e0", surface="#5fae3e", earth="#7a5232",
                    islands=islands, figures=figures, nitro=(end_x - 30, end_x - 20, 10), finish_x=end_x - 10)


def main():
    level = crowd_level()
    with open(os.path.join(ml.OUT, "crowd.json"), "w") as out:
        out.write("// Written by scripts/make_crowd.py; change the script and run it again.\n// Crowd\n"
                  + to_json(ml.level_tree(level)) + "\n")


if __name__ == "__main__":
    main()
