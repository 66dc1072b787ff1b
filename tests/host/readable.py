# SPDX-License-Identifier: BSD-3-Clause
"""The readable form of recordings, for the drivers that replay both forms:
kqt-tidy run on a recording, and what a readable script must look like (no
pixel positions outside events kept as recorded, far fewer lines)."""
import os
import re
import subprocess

# A kept event is one macroplay.event call a line; nothing else may hold a
# position.
KEPT_EVENT = "macroplay.event("
POSITION = re.compile(r"'(x|y|viewX|viewY|viewW|viewH)'\s*:")


def tidy(kqt_tidy, recording, out, map_file=None):
    """Converts `recording` into `out` (the map beside it unless given);
    returns the readable text."""
    args = [kqt_tidy, recording, "-o", out] + (["--map", map_file] if map_file else [])
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    # No display: the converter reads recorded facts only.
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"}
    result = subprocess.run(args, env=env, capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise RuntimeError(f"kqt-tidy {recording} exited {result.returncode}: {result.stderr}")
    with open(out) as f:
        return f.read()


def line_count(text):
    return text.count("\n")


def form_problems(name, raw, readable, ratio=10):
    """What is wrong with the look of a readable form: positions outside kept
    events, or, where no event is kept as recorded, fewer than `ratio` times
    fewer lines than the raw one."""
    problems = [f"{name}: a position outside a kept event: {line}" for line in readable.splitlines()
                if POSITION.search(line) and not line.startswith(KEPT_EVENT)]
    if KEPT_EVENT not in readable and line_count(readable) * ratio > line_count(raw):
        problems.append(f"{name}: {line_count(readable)} readable lines for {line_count(raw)} recorded ones, "
                        f"not {ratio} times fewer")
    return problems


def with_timeout(readable, seconds):
    """The readable script with kqt's waits cut to `seconds`, for a run that
    is expected to fail."""
    return readable.replace("import kqt\n", f"import kqt\nkqt.default_timeout = {seconds}\n", 1)
