# SPDX-License-Identifier: BSD-3-Clause
"""Replays a recorded session on a test program, unchanged and against
layout variants, and judges each run: green in exactly the recorded state,
or red with a report that names what differed (a recorded fact or value, a
label, a hidden widget or a blocking window). Green in another state, or red
without a named cause, is wrong."""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import readable  # noqa: E402
from layout_mutations import read_targets  # noqa: E402
from xsession import XSession, wait_until  # noqa: E402

# Report lines that name what the replay found different.
CAUSES = ("FACT ", "HIDDEN ", "BLOCKED BY ", "FOCUS ")


def record(program, work, session_steps, folder=False):
    """Records `session_steps(session, click, targets)` with genuine input on
    `program` under a private Xvfb display; returns the script and the state
    the program ended in. `click(key)` clicks a target of the program's map
    once it is there; `targets()` reads the map."""
    script = os.path.join(work, "session.py")
    map_file = os.path.join(work, "map.txt")
    state = os.path.join(work, "recorded_state.txt")
    args = [program, "--record", script, "--map", map_file, "--state-out", state]
    if folder:
        os.makedirs(os.path.join(work, "folder-record"))
        args += ["--folder", os.path.join(work, "folder-record")]
    session = XSession()
    try:
        process = subprocess.Popen(args, env=dict(session.env, XDG_CONFIG_HOME=os.path.join(work, "config-record")))
        try:
            def click(key):
                wait_until(lambda: key in read_targets(map_file), what=key)
                time.sleep(0.2)  # the map is rewritten every 100 ms: take a settled one
                session.click(*read_targets(map_file)[key])

            session_steps(session, click, lambda: read_targets(map_file))
            time.sleep(0.3)
        finally:
            process.terminate()
            process.wait(timeout=30)
    finally:
        session.close()
    with open(state) as f:
        return script, f.read()


def play(program, work, script, variant, folder=False):
    """Plays `script` offscreen on `program` in `variant`; returns the exit
    status, the final state and standard error. With `folder`, the program
    gets a fresh folder of its own."""
    name = variant or "unchanged"
    out = os.path.join(work, f"state-{name}.txt")
    args = [program, "--play", script, "--state-out", out]
    if variant:
        args += ["--variant", variant]
    if folder:
        path = os.path.join(work, "folder-" + name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        args += ["--folder", path]
    env = dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen", KQT_REPORT_MATCHES="1",
               XDG_CONFIG_HOME=os.path.join(work, "config-" + name))
    run = subprocess.run(args, env=env, capture_output=True, text=True, timeout=120)
    with open(out) as f:
        return run.returncode, f.read(), run.stderr


def judge(program, work, script, recorded, variants, unchanged_runs, folder=False, kqt_tidy=None):
    """Prints a verdict per run; returns the test's exit status. With
    `kqt_tidy`, the readable form of the recording is played too and must
    give the same verdict as the recording in every variant."""
    for run in range(unchanged_runs):
        code, state, errors = play(program, work, script, "", folder)
        if code != 0 or state != recorded:
            print(f"the unchanged layout does not replay (run {run + 1}): exit {code}\n{state}\n{errors}")
            return 1
    print(f"unchanged: {unchanged_runs} of {unchanged_runs} runs green in the recorded state")

    identical, red, wrong = [], [], []
    for variant in variants:
        code, state, errors = play(program, work, script, variant, folder)
        causes = [line for line in errors.splitlines() if line.startswith(CAUSES)]
        if code == 0 and state == recorded:
            identical.append(variant)
            verdict = "green, recorded state"
        elif code != 0 and causes:
            red.append(variant)
            verdict = "red: " + causes[0]
        else:
            wrong.append(variant)
            verdict = f"WRONG: exit {code}, state:\n{state}\nstderr:\n{errors}"
        print(f"{variant}: {verdict}")
    print(f"green and identical: {len(identical)}, red with the cause named: {len(red)}, "
          f"green in another state or red without a cause: {len(wrong)}")
    if kqt_tidy and not wrong:
        return judge_readable(program, work, script, recorded, identical, red, folder, kqt_tidy)
    return 1 if wrong else 0


# A readable form expected to fail waits this long for what never comes.
FAILING_TIMEOUT = 3


def judge_readable(program, work, script, recorded, green, red, folder, kqt_tidy):
    """Plays the readable form of `script` unchanged and in every variant;
    each must be green in the recorded state where the recording was, and
    red where it was red, or green in exactly the recorded state: never
    green in another state."""
    folder_of_readable = os.path.join(work, "readable")
    with open(script) as f:
        raw = f.read()
    text = readable.tidy(kqt_tidy, script, os.path.join(folder_of_readable, "session.py"))
    failing = os.path.join(folder_of_readable, "session_failing.py")
    with open(failing, "w") as f:
        f.write(readable.with_timeout(text, FAILING_TIMEOUT))
    problems = readable.form_problems("readable form", raw, text)
    greener = []
    for variant in [""] + green + red:
        expected_green = variant not in red
        played = os.path.join(folder_of_readable, "session.py") if expected_green else failing
        code, state, errors = play(program, work, played, variant, folder)
        if expected_green and (code != 0 or state != recorded):
            problems.append(f"readable, {variant or 'unchanged'}: exit {code}, not green in the recorded state:\n"
                            f"{state}\n{errors}")
        elif not expected_green and code == 0 and state != recorded:
            problems.append(f"readable, {variant}: green in another state where the recording is red:\n{state}")
        elif not expected_green and code == 0:
            # The map entry still names the object (by its text) where the
            # recorded path and facts no longer agree: never a wrong state.
            greener.append(variant)
            print(f"readable, {variant}: green in the recorded state where the recording is red")
        else:
            print(f"readable, {variant or 'unchanged'}: {'green' if expected_green else 'red'} as recorded")
    print("\n".join(problems) if problems else
          f"the readable form: the recording's verdict in {len(green) + len(red) + 1 - len(greener)} runs, green in "
          f"the recorded state where the recording is red in {len(greener)}, never green in another state")
    return 1 if problems else 0
