# SPDX-License-Identifier: BSD-3-Clause
"""Records a keyboard-driven session with genuine X11 input on the form
application (Tab between fields, Space on a check box, arrow keys in a combo
box, a table and a menu, Return on a menu entry, typing and editing keys in
a multi-line editor), then replays it offscreen, unchanged and against
variants of the layout. The unchanged replay must end in the recorded state
every time; each variant must end green in exactly the recorded state or red
with a report that names what differed (mutation_suite.py).

usage: keyboard_mutations.py FORMAPP WORKDIR [KQT_TIDY]
  KQT_TIDY  also judge the readable form of the recording
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mutation_suite import judge, record  # noqa: E402

VARIANTS = ["rows-reordered", "table-sorted", "menu-inserted", "menu-renamed", "menu-swapped",
            "menu-entry-disabled", "sibling-button", "button-renamed", "sibling-checkbox", "checkbox-renamed",
            "checkbox-default-checked", "combo-reordered", "combo-entry-inserted", "tree-moved", "column-hidden",
            "header-renamed", "field-inserted", "field-moved", "label-renamed", "tab-inserted", "tabs-reordered",
            "window-wider", "slider-initial", "slider-step"]
UNCHANGED_RUNS = 20


def session_steps(session, click, targets):
    click("nameEdit")
    session.type("K1")
    session.key("Tab", "space", "Tab", "Down")     # tick "Urgent", the next kind
    click("field:Value")                           # an unnamed field with a label
    session.type("47k")
    click("button:Add to table")
    click("levelSlider")                           # a page up from 4
    session.key("Right", "Right")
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


def main():
    formapp, work = sys.argv[1], sys.argv[2]
    kqt_tidy = sys.argv[3] if len(sys.argv) > 3 else None
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    script, recorded = record(formapp, work, session_steps)
    print("recorded state:\n" + recorded)
    wanted = ("log: done", "value: 47k", "level: 8", "notes: first \\nsecond lin")
    if any(line not in recorded for line in wanted):
        print("the session did not do what it meant to while recording")
        return 1

    return judge(formapp, work, script, recorded, VARIANTS, UNCHANGED_RUNS, kqt_tidy=kqt_tidy)


if __name__ == "__main__":
    sys.exit(main())
