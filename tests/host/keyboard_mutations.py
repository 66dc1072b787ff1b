"""Records a keyboard-driven session with genuine X11 input on the form
application (Tab between fields, Space on a check box, arrow keys in a combo
box, a table and a menu, Return on a menu entry, typing and editing keys in
a multi-line editor), then replays it offscreen, unchanged and against
variants of the layout. The unchanged replay must end in the recorded state
every time; each variant must end green in exactly the recorded state or red
with a report that names a recorded fact or value (a label among them). Green in another state
fails the test.

usage: keyboard_mutations.py FORMAPP WORKDIR
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_mutations import read_targets, replay  # noqa: E402
from xsession import XSession, wait_until  # noqa: E402

VARIANTS = ["rows-reordered", "table-sorted", "menu-inserted", "menu-renamed", "menu-swapped",
            "menu-entry-disabled", "sibling-button", "button-renamed", "sibling-checkbox", "checkbox-renamed",
            "checkbox-default-checked", "combo-reordered", "combo-entry-inserted", "tree-moved", "column-hidden",
            "header-renamed", "field-inserted", "field-moved", "label-renamed", "tab-inserted", "tabs-reordered",
            "window-wider"]
UNCHANGED_RUNS = 20


def record(formapp, work, session):
    script = os.path.join(work, "keys.py")
    targets = os.path.join(work, "map.txt")
    state = os.path.join(work, "recorded_state.txt")
    env = dict(session.env, XDG_CONFIG_HOME=os.path.join(work, "config-record"))
    process = subprocess.Popen([formapp, "--record", script, "--map", targets, "--state-out", state], env=env)
    try:
        def click(key):
            wait_until(lambda: key in read_targets(targets), what=key)
            time.sleep(0.2)  # the map is rewritten every 100 ms: take a settled one
            session.click(*read_targets(targets)[key])

        click("nameEdit")
        session.type("K1")
        session.key("Tab", "space", "Tab", "Down")     # tick "Urgent", the next kind
        click("field:Value")                           # an unnamed field with a label
        session.type("47k")
        click("button:Add to table")
        click("tab:Table")
        click("cell:C7")
        session.key("Up")                              # the row above C7
        click("button:Remove")
        click("menu:File")
        session.key("Down", "Down", "Return")          # "Mark done"
        click("tab:Notes")
        click("notesEdit")
        session.type("first line")
        session.key("Return")
        session.type("second line")
        session.key("Up", "ctrl+e", "ctrl+Left", "ctrl+k", "ctrl+End", "ctrl+u", "ctrl+y", "BackSpace")
        click("tab:Form")
        time.sleep(0.3)
    finally:
        process.terminate()
        process.wait(timeout=30)
    with open(state) as f:
        return script, f.read()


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
    if "log: done" not in recorded or "value: 47k" not in recorded or "notes: first \\nsecond lin" not in recorded:
        print("the session did not do what it meant to while recording")
        return 1

    for run in range(UNCHANGED_RUNS):
        code, state, errors = replay(formapp, work, script, "")
        if code != 0 or state != recorded:
            print(f"the unchanged layout does not replay (run {run + 1}): exit {code}\n{state}\n{errors}")
            return 1

    identical, red, wrong = [], [], []
    for variant in VARIANTS:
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
        print(f"{variant}: {verdict}")
    print(f"green and identical: {len(identical)}, red with the fact named: {len(red)}, "
          f"green in another state or red without a fact: {len(wrong)}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
