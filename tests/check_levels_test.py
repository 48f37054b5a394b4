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
    def level(self, top):
        loop = [[x, y] for x, y in top] + [[top[-1][0], -50], [top[0][0], -50]]
        return {"name": "level", "children": [
            {"name": "Terrain", "components": [{"type": "Terrain2D"}], "children": [
                {"name": "Earth", "components": [{"type": "MeshFilter"}, {"type": "TerrainShape", "loops": [loop]}]},
                {"name": "Surface", "components": [{"type": "MeshFilter"}, {"type": "TerrainShape", "loops": [loop]}]}]},
            {"name": "Finish", "tag": "Finish", "layer": 14, "position": [200, 0],
             "components": [{"type": "BoxCollider2D", "isTrigger": True}]},
            {"name": "Nitro", "tag": "Nitro", "layer": 14, "position": [100, 0],
             "components": [{"type": "BoxCollider2D", "isTrigger": True}, {"type": "Nitro", "speed": 10}]},
            {"template": "figures/stick1", "position": [50, 0]}]}

    def problems(self, top):
        with tempfile.TemporaryDirectory() as d:
            levels = os.path.join(d, "levels")
            os.makedirs(levels)
            return check_levels.check_level(write(levels, "level9.json", self.level(top))).problems

    def test_a_climb_a_stuck_vehicle_cannot_take_is_named(self):
        good = [(-50, 20), (-45, -2.5), (60, -2.5), (70, 1), (70.01, -8), (230, -8)]
        self.assertEqual(self.problems(good), [])
        wall = [(-50, 20), (-45, -2.5), (60, -2.5), (70, 1), (70.01, -8), (120, -8), (121, 0), (230, 0)]
        problems = self.problems(wall)
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("the climb at x = 120.5", problems[0])


if __name__ == "__main__":
    unittest.main()
