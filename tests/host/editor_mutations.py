# SPDX-License-Identifier: BSD-3-Clause
"""Records a session with genuine X11 input on the editor program (typing,
editing keys, a selection, tool buttons, menus by mouse and by mnemonic,
Qt's file dialog), then replays it offscreen, unchanged and against
variants of the layout, each in a fresh folder. The unchanged replay must
end in the recorded state every time; each variant must end green in
exactly the recorded state or red with a report that names what differed
(mutation_suite.py).

usage: editor_mutations.py EDITORAPP WORKDIR [KQT_TIDY]
  KQT_TIDY  also judge the readable form of the recording
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mutation_suite import judge, record  # noqa: E402
from xsession import wait_until  # noqa: E402

VARIANTS = ["toolbar-reordered", "toolbar-action-inserted", "toolbar-left", "toolbar-text-beside-icon",
            "second-toolbar", "tool-renamed", "tool-hidden", "menu-entry-inserted", "menus-swapped",
            "edit-menu-renamed", "entry-renamed", "entry-disabled", "submenu", "separator",
            "file-entry-inserted", "save-mnemonic-changed", "font-larger", "placeholder", "status-bar",
            "title-changed", "window-wider", "dialog-suggests-name"]
UNCHANGED_RUNS = 20


def session_steps(session, click, targets):
    click("editor")
    session.type("hello world")
    session.key("Return")
    session.type("second line")
    session.key("ctrl+Home", "shift+End")          # the first line selected
    click("tool:Upper")
    click("menu:Edit")
    click("action:Insert signature")
    session.key("alt+f", "a")                      # File, Save As... by mnemonics
    wait_until(lambda: "dialog:file name" in targets(), what="the file dialog")
    time.sleep(0.3)
    session.type("notes")
    session.key("Return")
    session.key("ctrl+a")
    click("tool:Lower")
    click("menu:Tools")
    click("action:Word count")


def main():
    editorapp, work = sys.argv[1], sys.argv[2]
    kqt_tidy = sys.argv[3] if len(sys.argv) > 3 else None
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    script, recorded = record(editorapp, work, session_steps, folder=True)
    print("recorded state:\n" + recorded)
    if "file notes.txt: HELLO WORLD-- KQt\\nsecond line" not in recorded or "words 4" not in recorded:
        print("the session did not do what it meant to while recording")
        return 1
    return judge(editorapp, work, script, recorded, VARIANTS, UNCHANGED_RUNS, folder=True, kqt_tidy=kqt_tidy)


if __name__ == "__main__":
    sys.exit(main())
