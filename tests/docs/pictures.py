# SPDX-License-Identifier: BSD-3-Clause
"""docs/make-pictures.py still makes every picture and the example
recording from real runs (skipped without chromium, unless
KQT_REQUIRE_BROWSER=1).

usage: pictures.py SOURCE_DIR BUILD_DIR WORKDIR
"""
import os
import shutil
import struct
import subprocess
import sys

PICTURES = {"html-report.png": 1200, "failure-report.png": 1200, "evidence-folder.png": 960}


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def main():
    source, build, work = sys.argv[1:4]
    if not shutil.which("chromium"):
        if os.environ.get("KQT_REQUIRE_BROWSER") == "1":
            raise SystemExit("chromium is not installed, and KQT_REQUIRE_BROWSER=1 asks for the pictures")
        print("chromium is not installed (Debian package chromium): skipped")
        sys.exit(77)
    shutil.rmtree(work, ignore_errors=True)
    result = subprocess.run(["/usr/bin/python3", os.path.join(source, "docs", "make-pictures.py"), build, work],
                            capture_output=True, text=True, timeout=240)
    if result.returncode != 0:
        raise SystemExit(f"make-pictures.py failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    problems = []
    for name, width in PICTURES.items():
        size = png_size(os.path.join(work, name))
        if size[0] != width or size[1] < 400:
            problems.append(f"{name} is {size[0]}x{size[1]}, not {width} wide and a page high")
    window = png_size(os.path.join(work, "evidence-window.png"))
    if min(window) < 200:
        problems.append(f"evidence-window.png is {window[0]}x{window[1]}, not a window")
    with open(os.path.join(work, "recording.py")) as f:
        recording = f.read()
    for wanted in ("# MACROPLAY RECORDED SCRIPT VERSION 1.00\n", ",'tabText'          :'Layers'\n",
                   ",'editedValue'      :'Main'\n", ",'viewText'         :'Inner2'\n"):
        if wanted not in recording:
            problems.append(f"the recording lacks {wanted!r}")
    if not recording.endswith("#ENDEVENT\n\nmacroplay.stop()\n"):
        problems.append("the recording does not end with its last block and macroplay.stop()")
    if problems:
        raise SystemExit("\n".join(problems))
    print("pictures and recording made")


if __name__ == "__main__":
    main()
