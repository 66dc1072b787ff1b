"""Records a keyboard-driven session with genuine X11 input on the form
application (Tab between fields, Space on a check box, arrow keys in a combo
box, a table and a menu, Return on a menu entry, typing and editing keys in
a multi-line editor), then replays it offscreen, unchanged and against
variants of the layout. The unchanged replay must end in the recorded state
every time; each variant must end green in exactly the recorded state or red
with a report that names what differed (mutation_suite.py).

usage: keyboard_mutations.py FORMAPP WORKDIR
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_mutations import read_targets  # noqa: E402
from mutation_suite import judge  # noqa: E402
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

    return judge(formapp, work, script, recorded, VARIANTS, UNCHANGED_RUNS)


if __name__ == "__main__":
    sys.exit(main())
