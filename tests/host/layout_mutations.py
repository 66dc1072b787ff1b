# SPDX-License-Identifier: BSD-3-Clause
"""Records a session with genuine X11 input on a small form application
(including text pasted from another X client), then replays it offscreen,
unchanged and against layout variants. Each replay must end
green in exactly the recorded state, or red with a report that names the
recorded fact; green in another state fails the test.

usage: layout_mutations.py FORMAPP WORKDIR [KQT_TIDY]
  KQT_TIDY  also judge the readable form of the recording: the same verdict
            as the recording in every variant
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, wait_until  # noqa: E402

# Variant -> whether the recorded target is truly gone (must be red).
VARIANTS = {
    "rows-reordered": False,
    "table-sorted": False,
    "menu-inserted": False,
    "menu-renamed": True,
    "sibling-button": False,
    "sibling-checkbox": False,
    "combo-reordered": False,
    "tree-moved": False,
    "column-hidden": False,
}


def read_targets(path):
    try:
        with open(path) as f:
            rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    except FileNotFoundError:
        return {}
    return {key: (int(x), int(y)) for key, x, y in rows}


def record(formapp, work, session):
    script = os.path.join(work, "session.py")
    targets = os.path.join(work, "map.txt")
    state = os.path.join(work, "recorded_state.txt")
    env = dict(session.env, XDG_CONFIG_HOME=os.path.join(work, "config-record"))
    process = subprocess.Popen([formapp, "--record", script, "--map", targets, "--state-out", state], env=env)
    try:
        def click(key):
            wait_until(lambda: key in read_targets(targets), what=key)
            time.sleep(0.2)  # the map is rewritten every 100 ms: take a settled one
            session.click(*read_targets(targets)[key])

        # Text another X client put on the clipboard, pasted into the form.
        subprocess.run(["xclip", "-selection", "clipboard"], input=b"-pasted", env=session.env, check=True,
                       timeout=30)
        click("nameEdit")
        session.type("Q1")
        session.key("ctrl+v")
        click("check:Urgent")
        click("kindCombo")
        click("popup:Inductor")
        click("button:Add to table")
        click("tab:Table")
        click("cell:C7")
        click("button:Remove")
        click("tab:Tree")
        click("item:VCC")
        click("menu:File")
        click("action:Mark done")
        time.sleep(0.3)
    finally:
        process.terminate()
        process.wait(timeout=30)
    with open(state) as f:
        return script, f.read()


def replay(formapp, work, script, variant):
    out = os.path.join(work, f"state-{variant}.txt")
    env = dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen", KQT_REPORT_MATCHES="1",
               XDG_CONFIG_HOME=os.path.join(work, "config-" + variant))
    run = subprocess.run([formapp, "--variant", variant, "--play", script, "--state-out", out],
                         env=env, capture_output=True, text=True, timeout=120)
    with open(out) as f:
        return run.returncode, f.read(), run.stderr


def main():
    formapp, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    session = XSession()
    try:
        script, recorded = record(formapp, work, session)
    finally:
        session.close()
    print("recorded state:\n" + recorded)
    if "name: Q1-pasted\n" not in recorded:
        print("the pasted text did not reach the form while recording")
        return 1

    code, state, errors = replay(formapp, work, script, "")
    if code != 0 or state != recorded:
        print(f"the unchanged layout does not replay: exit {code}\n{state}\n{errors}")
        return 1

    identical, red, wrong = [], [], []
    for variant, gone in VARIANTS.items():
        code, state, errors = replay(formapp, work, script, variant)
        if code == 0 and state == recorded:
            identical.append(variant)
            verdict = "green, recorded state"
        elif code != 0 and "FACT " in errors:
            red.append(variant)
            verdict = "red: " + next(line for line in errors.splitlines() if line.startswith("FACT "))
        else:
            wrong.append(variant)
            verdict = f"WRONG: exit {code}, state:\n{state}\nstderr:\n{errors}"
        matches = [line for line in errors.splitlines() if line.startswith("QT MACRO MATCH: fact")]
        print(f"{variant}: {verdict}" + "".join(f"\n    {m}" for m in matches))

    print(f"green and identical: {len(identical)}, red with the fact named: {len(red)}, "
          f"green in another state: {len(wrong)}")
    expected_red = sorted(v for v, gone in VARIANTS.items() if gone)
    if wrong or sorted(red) != expected_red:
        print(f"expected red exactly for {expected_red}")
        return 1
    if len(sys.argv) > 3:
        from mutation_suite import judge_readable
        return judge_readable(formapp, work, script, recorded, identical, red, False, sys.argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main())
