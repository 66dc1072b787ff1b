# SPDX-License-Identifier: BSD-3-Clause
"""kqt-host --record SCRIPT --readable: events go to SCRIPT.raw while the
session runs; when it ends (SIGTERM here), SCRIPT is the readable form with
names.py beside it, and the raw recording is removed unless --keep-raw.

usage: readable_record.py KQT_HOST WORKDIR
"""
import os
import shutil
import signal
import subprocess
import sys
import time


def record(host, work, name, extra):
    folder = os.path.join(work, name)
    os.makedirs(folder)
    script = os.path.join(folder, "session.py")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(folder, "config"))
    process = subprocess.Popen([host, "--record", script, "--readable", *extra], env=env, stderr=subprocess.PIPE,
                               text=True)
    deadline = time.monotonic() + 30
    while not os.path.exists(script + ".raw") and time.monotonic() < deadline:
        time.sleep(0.05)
    process.send_signal(signal.SIGTERM)
    _, errors = process.communicate(timeout=60)
    text = open(script).read() if os.path.exists(script) else ""
    return process.returncode, text, os.path.exists(script + ".raw"), os.path.exists(os.path.join(folder, "names.py")), \
        errors


def main():
    host, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    problems = []
    for name, extra, raw_kept in (("readable", [], False), ("keep-raw", ["--keep-raw"], True)):
        code, text, raw, names, errors = record(host, work, name, extra)
        # SIGTERM ends a recording as finished (status 0), its readable form written.
        if code != 0 or "import kqt\nfrom names import *\n" not in text \
                or not text.rstrip().endswith("macroplay.stop()") or raw != raw_kept or not names:
            problems.append(f"{name}: exit {code}, raw file kept: {raw}, names.py: {names}\n{text}\n{errors}")
    print("\n".join(problems) if problems else "readable recordings written when the session ends")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
