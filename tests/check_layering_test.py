#!/usr/bin/env python3
"""The layering check against small source trees (run by ctest)."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "scripts"))
import check_layering  # noqa: E402


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


class CoreIncludes(unittest.TestCase):
    def test_includes_that_reach_outside_core_are_named_with_file_and_line(self):
        cases = [
            ('#include "engine/io/SceneFile.h"', True),
            ('#include <engine/prefs/Prefs.h>', True),
            ('  #  include "engine/runtime/Engine.h"', True),
            ('#include "engine/Engine.h"', True),
            ('#include "../input/Input.h"', True),
            ('#include "engine/core/Scene.h"', False),
            ('#include <glm/glm.hpp>', False),
            ('class Input; // engine/input/Input.h', False),
        ]
        for line, bad in cases:
            with self.subTest(line=line):
                root = tree({"engine/core/Scene.cpp": "#pragma once\n" + line + "\n"})
                found = check_layering.violations(root)
                if bad:
                    self.assertEqual(len(found), 1)
                    self.assertTrue(found[0].startswith("engine/core/Scene.cpp:2:"), found[0])
                else:
                    self.assertEqual(found, [])

    def test_other_modules_may_include_core(self):
        root = tree({"engine/io/SceneFile.cpp": '#include "engine/core/Scene.h"\n',
                     "engine/core/Scene.h": '#include "engine/core/Object.h"\n'})
        self.assertEqual(check_layering.violations(root), [])


if __name__ == "__main__":
    unittest.main()
