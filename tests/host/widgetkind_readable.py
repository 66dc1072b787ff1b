# SPDX-License-Identifier: BSD-3-Clause
"""A host's own widget kind reads its events for a readable script too: the
widget-kind example converts its recording into kqt.select(board, 'R5'),
which selects R5 wherever the board draws it; kqt-tidy, which lacks that
kind, keeps the click as recorded and says which fact it cannot read.

usage: widgetkind_readable.py EXAMPLE KQT_TIDY RECORDING WORKDIR
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import readable  # noqa: E402


def main():
    example, kqt_tidy, recording, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    problems = []
    env = dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(work, "config"))
    script = os.path.join(work, "select_r5.py")
    result = subprocess.run([example, "--tidy", recording, script], env=env, capture_output=True, text=True,
                            timeout=60)
    text = open(script).read() if os.path.exists(script) else ""
    if result.returncode != 0 or "kqt.select(board, 'R5')" not in text or "macroplay.event(" in text:
        problems.append(f"the example's own conversion: exit {result.returncode}\n{result.stderr}\n{text}")
    for layout in ([], ["--shuffled"]):
        run = subprocess.run([example, *layout, "--play", script], env=env, capture_output=True, text=True,
                             timeout=120)
        if run.returncode != 0 or "selected: R5" not in run.stdout:
            problems.append(f"readable form {layout}: exit {run.returncode}\n{run.stdout}{run.stderr}")
    kept = readable.tidy(kqt_tidy, recording, os.path.join(work, "tidy", "select_r5.py"))
    if "'boardPart' is a fact of a widget kind" not in kept or "'boardPart': 'R5'" not in kept:
        problems.append(f"kqt-tidy without the board's kind:\n{kept}")
    print("\n".join(problems) if problems else "the board's kind reads its click as kqt.select(board, 'R5')")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
