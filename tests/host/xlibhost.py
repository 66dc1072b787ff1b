# SPDX-License-Identifier: BSD-3-Clause
"""Runs the non-Qt example host on a private X server: a replayed click must
answer its question box, which the X server must have as transient for the
host's own window.

usage: xlibhost.py KQT_XLIBHOST SCRIPT
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession  # noqa: E402


def main():
    program, script = sys.argv[1], sys.argv[2]
    session = XSession()
    try:
        env = dict(session.env, AUTOTEST="1", XDG_CONFIG_HOME=os.path.join(os.getcwd(), "xlibhost-config"))
        result = subprocess.run([program, "--play", script], env=env, capture_output=True, text=True, timeout=120)
    finally:
        session.close()
    expected = ["host window found by title: yes", "dialog transient for the host window: yes", "answer: 1"]
    lines = result.stdout.splitlines()
    if result.returncode != 0 or lines != expected:
        raise SystemExit(f"exit {result.returncode}\nstdout:\n{result.stdout}\nstderr:\n{result.stderr}")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
