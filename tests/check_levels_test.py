#!/usr/bin/env python3
"""The level checker against small broken templates (run by ctest)."""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "scripts"))
import check_levels  # noqa: E402


def write(folder, name, tree):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write("// a broken copy\n" + json.dumps(tree))
    return path


class ValuesThatCannotWork(unittest.TestCase):
    def test_each_is_named_with_its_object_and_field(self):
        cases = [
            ({"type": "carController", "torqueF": 0}, "carController.torqueF"),
            ({"type": "carController", "torqueB": -3}, "carController.torqueB"),
            ({"type": "carController", "stepSpeed": 0}, "carController.stepSpeed"),
            ({"type": "carController", "stepSpeed": 10, "speedF": 2000}, "carController.speedF"),
            ({"type": "carController", "speedB": 9000}, "carController.speedB"),
            ({"type": "Camera", "orthographicSize": -1}, "Camera.orthographicSize"),
            ({"type": "Camera2DFollow", "damping": 0}, "Camera2DFollow.damping"),
        ]
        with tempfile.TemporaryDirectory() as d:
            for comp, field in cases:
                with self.subTest(field=field, comp=comp):
                    path = write(d, "car.json", {"name": "car", "children": [{"name": "Body", "components": [comp]}]})
                    problems = check_levels.check_template(path).problems
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn("car.json: car/Body: %s: " % field, problems[0])

    def test_a_figure_segment_without_mass(self):
        with tempfile.TemporaryDirectory() as d:
            path = write(d, "stick.json", {"name": "stick", "children": [
                {"name": "head", "components": [{"type": "Body"}, {"type": "RigidBody2D", "mass": 0}]}]})
            problems = check_levels.check_template(path).problems
            self.assertEqual(len(problems), 1, problems)
            self.assertIn("stick/head: RigidBody2D.mass", problems[0])

    def test_the_shipped_templates_pass(self):
        self.assertEqual(check_levels.main(["check_levels.py"]), 0)


class Courses(unittest.TestCase):
    GOOD = [(-50, 20), (-45, -2.5), (60, -2.5), (70, 1), (70.01, -8), (230, -8)]

    def level(self, tops, things):
        loops = [[[x, y] for x, y in top] + [[top[-1][0], -50], [top[0][0], -50]] for top in tops]
        return {"name": "level", "children": [
            {"name": "Terrain", "components": [{"type": "Terrain2D"}], "children": [
                {"name": "Earth", "components": [{"type": "MeshFilter"}, {"type": "TerrainShape", "loops": loops}]},
                {"name": "Surface", "components": [{"type": "MeshFilter"}, {"type": "TerrainShape", "loops": loops}]}]},
            {"name": "Finish", "tag": "Finish", "layer": 14, "position": [200, -8],
             "components": [{"type": "BoxCollider2D", "isTrigger": True}]},
            {"name": "Nitro", "tag": "Nitro", "layer": 14, "position": [100, -8],
             "components": [{"type": "BoxCollider2D", "isTrigger": True}, {"type": "Nitro", "speed": 10}]},
            {"name": "Things", "children": things}]}

    def problems(self, top=GOOD, tops=None, things=None):
        things = things if things is not None else [{"template": "figures/stick1", "name": "stick1", "position": [50, -2.5]}]
        with tempfile.TemporaryDirectory() as d:
            levels = os.path.join(d, "levels")
            os.makedirs(levels)
            return check_levels.check_level(write(levels, "level9.json", self.level(tops or [top], things))).problems

    def test_a_climb_a_stuck_vehicle_cannot_take_is_named(self):
        self.assertEqual(self.problems(), [])
        wall = [(-50, 20), (-45, -2.5), (60, -2.5), (70, 1), (70.01, -8), (120, -8), (121, 0), (230, 0)]
        problems = self.problems(wall)
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("the climb at x = 120.5", problems[0])

    def test_a_gap_without_ground_below_is_named(self):
        start = [(-50, 20), (-45, -2.5), (60, -2.5), (70, 1), (70.01, -8), (120, -8)]
        problems = self.problems(tops=[start, [(130, -8), (230, -8)]])
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("Terrain: TerrainShape.loops: no ground at x = 120.5", problems[0])

    def test_figures_and_hazards_are_named_by_object_and_field(self):
        stick = {"template": "figures/stick1", "name": "stick1"}
        cases = [
            ("sunk", [dict(stick, position=[50, -6])], "level/Things/stick1: position: the figure stands inside"),
            ("at the finish", [dict(stick, position=[50, -2.5]), dict(stick, name="late", position=[190, -8])],
             "level/Things/late: position: a figure 10.0 before the finish"),
            ("no such template", [dict(stick, position=[50, -2.5]), {"template": "hazards/nothing", "name": "x"}],
             "level/Things/x: template: no template"),
        ]
        for what, things, expected in cases:
            with self.subTest(what):
                problems = self.problems(things=things)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])

    def test_a_hazard_without_the_part_it_works_by(self):
        things = [{"template": "figures/stick1", "name": "stick1", "position": [50, -2.5]},
                  {"template": "hazards/press", "name": "press", "position": [150, -8]}]
        self.assertEqual(self.problems(things=things), [])
        saved = dict(check_levels.HAZARD_PARTS)
        try:
            check_levels.HAZARD_PARTS["hazards/press"] = ["Press", "NoSuchJoint"]
            problems = self.problems(things=things)
        finally:
            check_levels.HAZARD_PARTS.clear()
            check_levels.HAZARD_PARTS.update(saved)
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("level/Things/press: template: content/templates/hazards/press.json has no NoSuchJoint", problems[0])


if __name__ == "__main__":
    unittest.main()
