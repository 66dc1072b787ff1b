#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""Refuses quoted includes that the compiler resolves from the including
file's own folder into a folder of another layer.

A compiler looks for #include "name" beside the including file before it
looks at the include paths, so "../macro/keltaqtmacro.h" from src/app, or
"keltaqtmacro.h" from a core file in src/macro, would compile whatever the
layers' include paths say. Across layers, headers are included by their
<area>/<name> path, which only the layers allowed to see them find.

Usage: relative_includes.py SRC FOLDER=LAYER...
  SRC           the source folder holding one folder per area
  FOLDER=LAYER  the layer of each top-level folder; "." for the files in SRC
Prints each offending include and exits 1; exits 0 when there is none.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCES = ('.h', '.cpp', '.in')


def layer_of(root, path, layers):
    below = os.path.relpath(path, root)
    if below.startswith('..'):
        return None
    parts = below.split(os.sep)
    return layers.get(parts[0] if len(parts) > 1 else '.')


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    root = os.path.realpath(argv[1])
    layers = dict(arg.split('=', 1) for arg in argv[2:])
    faults = []
    for folder, _, names in sorted(os.walk(root)):
        for name in sorted(names):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            layer = layer_of(root, path, layers)
            if layer is None:
                faults.append(f'{os.path.relpath(path, root)}: its folder belongs to no layer')
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                beside = os.path.realpath(os.path.join(folder, included))
                if not os.path.isfile(beside):
                    continue
                other = layer_of(root, beside, layers)
                if other != layer:
                    faults.append(f'{os.path.relpath(path, root)} ({layer}) includes "{included}", '
                                  f'found beside it in {other or "no layer"}')
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
