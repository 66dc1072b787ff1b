"""Records a session with genuine X11 input on the editor program (typing,
editing keys, a selection, tool buttons, menus by mouse and by mnemonic,
Qt's file dialog), then replays it offscreen, unchanged and against
variants of the layout, each in a fresh folder. The unchanged replay must
end in the recorded state every time; each variant must end green in
exactly the recorded state or red with a report that names what differed
(mutation_suite.py).

usage: editor_mutations.py EDITORAPP WORKDIR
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

VARIANTS = ["toolbar-reordered", "toolbar-action-inserted", "toolbar-left", "toolbar-text-beside-icon",
            "second-toolbar", "tool-renamed", "tool-hidden", "menu-entry-inserted", "menus-swapped",
            "edit-menu-renamed", "entry-renamed", "entry-disabled", "submenu", "separator",
            "file-entry-inserted", "save-mnemonic-changed", "font-larger", "placeholder", "status-bar",
            "title-changed", "window-wider", "dialog-suggests-name"]
UNCHANGED_RUNS = 20


def record(editorapp, work, session):
    script = os.path.join(work, "editor.py")
    targets = os.path.join(work, "map.txt")
    state = os.path.join(work, "recorded_state.txt")
    folder = os.path.join(work, "folder-record")
    os.makedirs(folder)
    env = dict(session.env, XDG_CONFIG_HOME=os.path.join(work, "config-record"))
    process = subprocess.Popen([editorapp, "--record", script, "--map", targets, "--state-out", state,
                                "--folder", folder], env=env)
    try:
        def click(key):
            wait_until(lambda: key in read_targets(targets), what=key)
            time.sleep(0.2)  # the map is rewritten every 100 ms: take a settled one
            session.click(*read_targets(targets)[key])

        click("editor")
        session.type("hello world")
        session.key("Return")
        session.type("second line")
        session.key("ctrl+Home", "shift+End")          # the first line selected
        click("tool:Upper")
        click("menu:Edit")
        click("action:Insert signature")
        session.key("alt+f", "a")                      # File, Save As... by mnemonics
        wait_until(lambda: "dialog:file name" in read_targets(targets), what="the file dialog")
        time.sleep(0.3)
        session.type("notes")
        session.key("Return")
        session.key("ctrl+a")
        click("tool:Lower")
        click("menu:Tools")
        click("action:Word count")
        time.sleep(0.3)
    finally:
        process.terminate()
        process.wait(timeout=30)
    with open(state) as f:
        return script, f.read()


def main():
    editorapp, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    session = XSession()
    try:
        script, recorded = record(editorapp, work, session)
    finally:
        session.close()
    print("recorded state:\n" + recorded)
    if "file notes.txt: HELLO WORLD-- KQt\\nsecond line" not in recorded or "words 4" not in recorded:
        print("the session did not do what it meant to while recording")
        return 1
    return judge(editorapp, work, script, recorded, VARIANTS, UNCHANGED_RUNS, folder=True)


if __name__ == "__main__":
    sys.exit(main())
