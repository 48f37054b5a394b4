#!/usr/bin/env python3
"""Fails when an engine module includes a module it must not depend on.

engine/core is the bottom layer: it includes nothing else of the engine. It may name other modules'
classes in forward declarations, never include their headers.

usage: check_layering.py [ROOT]   (ROOT defaults to the source tree holding this script)
"""

import os
import re
import sys

# The engine modules each module may include besides itself. Modules not listed are not checked yet.
ALLOWED = {
    "core": set(),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def included_module(path):
    """The engine module an include names, "" for a file at engine/'s top, None for anything else."""
    if path.startswith("engine/"):
        rest = path[len("engine/"):]
        return rest.split("/", 1)[0] if "/" in rest else ""
    return None


def violations(root):
    found = []
    for module, allowed in sorted(ALLOWED.items()):
        folder = os.path.join(root, "engine", module)
        for dirpath, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                file = os.path.join(dirpath, name)
                with open(file, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        other = included_module(target)
                        if ".." in target.split("/") or (other is not None and other != module
                                                         and other not in allowed):
                            found.append(f"{os.path.relpath(file, root)}:{number}: engine/{module} "
                                         f"must not include \"{target}\"")
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = violations(root)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
