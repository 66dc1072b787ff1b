# SPDX-License-Identifier: BSD-3-Clause
"""Records a session with genuine X11 input on kqt-host, then replays the
script headlessly on a fresh start, also on a rearranged window, and checks
that every replay ends in the state the recording ended in.

usage: record_replay.py KQT_HOST WORKDIR [--keep-script PATH]
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import WidgetMap, XSession, wait_until  # noqa: E402

# A design small enough that the recorded tree rows are on screen.
DESIGN = ["--design-size", "12"]
# File choices are recorded unexpanded and expanded where they are played.
BOARDS = {"KQT_BOARDS": "/srv/boards"}


def record(host, work, session):
    script = os.path.join(work, "recorded.py")
    widget_map = os.path.join(work, "map.txt")
    state = os.path.join(work, "recorded_state.txt")
    env = dict(session.env, XDG_CONFIG_HOME=os.path.join(work, "config-record"), **BOARDS)
    process = subprocess.Popen([host, "--record", script, "--state-out", state, "--widget-map", widget_map, *DESIGN],
                               env=env)
    try:
        where = WidgetMap(widget_map, process)
        where.refresh()
        time.sleep(0.3)  # let the window manager-less server settle the first expose

        # Open a design: while recording, the file dialog asks for a path,
        # and the script keeps the environment reference.
        session.click(*where["menu:File"])
        wait_until(lambda: (where.refresh() or True) and "action:Open..." in where.targets, what="file menu")
        session.click(*where["action:Open..."])
        wait_until(lambda: (where.refresh() or True) and "edit:" in where.targets, what="path prompt")
        session.type("%KQT_BOARDS%/main.pcb")
        session.key("Return")
        wait_until(lambda: (where.refresh() or True) and "edit:" not in where.targets, what="prompt closed")

        session.click(*where["tab:Board"])
        where.refresh()
        session.click(*where["boardName"])
        session.type("Main Board")
        session.click(*where["showGrid"])
        session.click(*where["applyButton"])

        session.click(*where["settingsButton"])
        wait_until(lambda: (where.refresh() or True) and "boardTitle" in where.targets, what="settings dialog")
        session.click(*where["boardTitle"])
        session.type("Rev B")
        session.key("Return")
        wait_until(lambda: (where.refresh() or True) and "boardTitle" not in where.targets, what="dialog closed")

        session.click(*where["tab:Layers"])
        where.refresh()
        session.click(*where["item:layerList:Inner2"])
        # Clear the notes through the question box, ticking "don't ask again".
        session.click(*where["clearNotesButton"])
        wait_until(lambda: (where.refresh() or True) and "buttonYes" in where.targets, what="question box")
        session.click(*where["checkBoxDontAskAgain"])
        session.click(*where["buttonYes"])
        wait_until(lambda: (where.refresh() or True) and "buttonYes" not in where.targets, what="question box closed")

        session.click(*where["tab:Properties"])
        where.refresh()
        # Footprint of R1 through the combo editor.
        session.click(*where["cell:propertyGrid:0:1"], double=True)
        time.sleep(0.5)
        session.key("Down")
        session.key("Return")  # picks the entry in the pop-up
        session.key("Return")  # closes the editor
        time.sleep(0.5)
        where.refresh()
        # Copy the values of R1 and R2, paste them as a block onto C1.
        session.click(*where["cell:propertyGrid:0:2"])
        session.xdotool("keydown", "shift")
        session.click(*where["cell:propertyGrid:1:2"])
        session.xdotool("keyup", "shift")
        session.key("ctrl+c")
        session.click(*where["cell:propertyGrid:2:2"])
        session.key("ctrl+v")
        # R1's value through the cell's function button and the value chooser.
        session.xdotool("mousemove", "--sync", *map(str, where["cell:propertyGrid:0:2"]))
        wait_until(lambda: (where.refresh() or True) and "dummyButton" in where.targets, what="function button")
        session.click(*where["dummyButton"])
        wait_until(lambda: (where.refresh() or True) and "SelectStringDialog" in where.targets, what="value chooser")
        session.key("Down")
        session.key("Return")
        wait_until(lambda: (where.refresh() or True) and "SelectStringDialog" not in where.targets, what="chooser closed")
        # Lock R2.
        where.refresh()
        session.click(*where["check:propertyGrid:1:4"])

        # The design tree: open "Components", pick R3, then add every part
        # matching C1* through the selection bar.
        session.click(*where["tree:designTree:Components"], double=True)
        wait_until(lambda: (where.refresh() or True) and "tree:designTree:R3" in where.targets, what="components shown")
        session.click(*where["tree:designTree:R3"])
        session.click(*where["edit:selectionBar"])
        session.type("C1*")
        session.click(*where["button:+"])

        # The pin table with its frozen part list: open R2, choose its pin 2.
        session.click(*where["tab:Pins"])
        where.refresh()
        session.click(*where["tree:pinList:R2"], double=True)
        wait_until(lambda: (where.refresh() or True) and "tree:pinList:R2<2" in where.targets, what="pins shown")
        session.click(*where["tree:pinList:R2<2"])
        time.sleep(0.5)
    finally:
        process.terminate()
        code = process.wait(timeout=30)
    if code != 0:
        raise RuntimeError(f"recording host exited with {code}")
    return script, state


def replay(host, work, script, extra, name, more_env=None):
    state = os.path.join(work, f"{name}_state.txt")
    env = dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen",
               XDG_CONFIG_HOME=os.path.join(work, f"config-{name}"), **BOARDS, **(more_env or {}))
    result = subprocess.run([host, "--play", script, "--state-out", state, *DESIGN, *extra], env=env, timeout=300,
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{name} replay exited with {result.returncode}:\n{result.stderr}")
    return state


def main():
    host, work = sys.argv[1], sys.argv[2]
    keep = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--keep-script" else None
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    session = XSession()
    try:
        script, recorded_state = record(host, work, session)
    finally:
        session.close()
    with open(recorded_state) as f:
        expected = f.read()
    for wanted in ["boardName: Main Board", "showGrid: on", "layer: Inner2", "tree: C1,C10,C11,C12,Components,R3",
                   "properties: R1 0805 22k Top free;R2 0603 4k7 Top locked;C1 0402 10k  Bottom locked;U1 SOIC8 4k7  Top free", "settings: Rev B/4/mm/free", "notes: empty", "pins: R1() R2(1,2) C1() U1()", "opened: /srv/boards/main.pcb"]:
        if wanted not in expected:
            raise RuntimeError(f"the recording did not reach '{wanted}':\n{expected}")

    failures = []
    variants = [
        ("replay", script, [], None),
        # Tabs reversed, property columns moved and one hidden, a larger
        # dialog, extra unnamed widgets, other design categories and parts.
        ("rearranged", script, ["--alt-layout"], None),
        ("scaled", script, [], {"QT_SCALE_FACTOR": "2"}),
        # The re-recording made while playing must itself replay.
        ("regenerating", script, [], {"qt_macros_regen": "1"}),
        ("regenerated", script + ".regen", [], None),
    ]
    for name, played, extra, more_env in variants:
        with open(replay(host, work, played, extra, name, more_env)) as f:
            got = f.read()
        if got != expected:
            failures.append(f"{name} ended in\n{got}\nbut the recording ended in\n{expected}")
    if failures:
        raise RuntimeError("\n".join(failures))
    if keep:
        shutil.copyfile(script, keep)
    print("recorded and replayed:", script)


if __name__ == "__main__":
    main()
