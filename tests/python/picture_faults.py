# SPDX-License-Identifier: BSD-3-Clause
"""Pictures are written whole or an error says why: kqt-host plays a script
that writes screenshots and a missing baseline onto a full tmpfs (each must
raise with the reason and leave no file), passes None as the file (TypeError)
and writes one through a pathlib.Path (a readable PNG).

usage: picture_faults.py KQT_HOST OBJECT_MAP_DIR WORKDIR
"""
import os
import shutil
import subprocess
import sys

SCRIPT = """import pathlib
import kqt
from objects import *

def raises(kind, text, action):
    try:
        action()
    except kind as error:
        assert text in str(error), 'wanted %r in %r' % (text, str(error))
        return
    raise AssertionError('no %s from %r' % (kind.__name__, action))

raises(TypeError, 'not None', lambda: kqt.screenshot(main_window, None))
raises(TypeError, 'not 3', lambda: kqt.compare_screenshot(main_window, 3))
kqt.screenshot(main_window, pathlib.Path(GOOD))
if FULL:
    raises(RuntimeError, 'No space left on device', lambda: kqt.screenshot(main_window, FULL + '/window.png'))
    raises(AssertionError, 'could not take its place', lambda: kqt.compare_screenshot(main_window, FULL + '/base.png'))
macroplay.stop()
"""


def main():
    host, objects, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    full = os.path.join(work, "full")
    os.makedirs(full)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4k", "tmpfs", full],
                             capture_output=True, text=True).returncode == 0
    if not mounted:
        print("full tmpfs: not run, cannot mount a tmpfs here")
    good = os.path.join(work, "good.png")
    script = os.path.join(work, "pictures.py")
    with open(script, "w") as f:
        f.write("GOOD = %r\nFULL = %r\n" % (good, full if mounted else "") + SCRIPT)
    env = dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen", PYTHONPATH=objects,
               XDG_CONFIG_HOME=os.path.join(work, "config"))
    try:
        result = subprocess.run([host, "--play", script], env=env, capture_output=True, text=True, timeout=120)
        left = os.listdir(full) if mounted else []
    finally:
        if mounted:
            subprocess.run(["umount", full])
    problems = []
    if result.returncode != 0:
        problems.append(f"exit {result.returncode}:\n{result.stderr}")
    if left:
        problems.append(f"files left on the full tmpfs: {left}")
    with open(good, "rb") as f:
        if not f.read(8).startswith(b"\x89PNG"):
            problems.append("the picture written through a pathlib.Path is no PNG")
    for problem in problems:
        print(problem)
    print("pictures: " + ("WRONG" if problems else "each written whole or refused with its reason"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
