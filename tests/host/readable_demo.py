# SPDX-License-Identifier: BSD-3-Clause
"""The shipped demonstration recording in its readable form: converted with
kqt-tidy, it is under 300 lines with no positions outside kept events, and
it plays green on kqt-host into the same end state as the recording.

usage: readable_demo.py KQT_TIDY KQT_HOST DEMO WORKDIR
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import readable  # noqa: E402

MAX_LINES = 300


def play(host, work, name, script):
    state = os.path.join(work, f"{name}.state")
    env = dict(os.environ, AUTOTEST="1", KQT_BOARDS="/srv/boards", QT_QPA_PLATFORM="offscreen",
               XDG_CONFIG_HOME=os.path.join(work, f"config-{name}"))
    run = subprocess.run([host, "--play", script, "--state-out", state], env=env, capture_output=True, text=True,
                         timeout=300)
    with open(state) as f:
        return run.returncode, f.read(), run.stderr


def main():
    kqt_tidy, host, demo, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(demo) as f:
        raw = f.read()
    script = os.path.join(work, "demo.py")
    text = readable.tidy(kqt_tidy, demo, script)
    print(f"demo: {readable.line_count(raw)} recorded lines, {readable.line_count(text)} readable lines")
    problems = readable.form_problems("demo", raw, text)
    if readable.line_count(text) >= MAX_LINES:
        problems.append(f"demo: {readable.line_count(text)} readable lines, not under {MAX_LINES}")

    raw_code, raw_state, raw_errors = play(host, work, "raw", demo)
    code, state, errors = play(host, work, "readable", script)
    if raw_code != 0:
        problems.append(f"the recording itself does not play: exit {raw_code}\n{raw_errors}")
    elif code != 0 or state != raw_state:
        problems.append(f"the readable form: exit {code}, state\n{state}\nrecorded form's state\n{raw_state}\n{errors}")
    if problems:
        print("\n".join(problems))
        return 1
    print("both forms green in the same end state")
    return 0


if __name__ == "__main__":
    sys.exit(main())
