# SPDX-License-Identifier: BSD-3-Clause
"""Types every X11 binding of the standard keys into a line edit and a
multi-line editor with genuine input under Xvfb, then replays the recording offscreen (another
key-binding scheme) and under Xvfb: all three must end in the same state.

With KQT_TIDY, the readable form of the recording is judged too: offscreen
against the layout variants around the two editors it must give the
recording's verdict (mutation_suite.py: never green in another state), and
under Xvfb it must end in the recorded state.

usage: key_bindings.py FORMAPP WORKDIR [KQT_TIDY]
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import readable  # noqa: E402
from layout_mutations import read_targets  # noqa: E402
from mutation_suite import judge  # noqa: E402
from xsession import XSession, wait_until  # noqa: E402

# The X11 bindings of QKeySequence's standard keys, in xdotool's names. Left
# out: the keys that leave the line edit (NextChild, PreviousChild: Ctrl+Tab)
# or put the application into a mode (WhatsThis, HelpContents).
BINDINGS = [
    "Delete", "ctrl+d",                                     # Delete
    "ctrl+x", "shift+Delete", "F20",                        # Cut
    "ctrl+c", "ctrl+Insert", "F16",                         # Copy
    "ctrl+v", "ctrl+shift+Insert", "shift+Insert", "F18",   # Paste
    "ctrl+z", "F14", "ctrl+shift+z",                        # Undo, Redo
    "ctrl+a", "ctrl+shift+a",                               # SelectAll, Deselect
    "Right", "Left", "ctrl+Right", "ctrl+Left", "Down", "Up", "Next", "Prior",
    "Home", "End", "ctrl+e", "ctrl+Home", "ctrl+End",       # MoveTo...
    "shift+Right", "shift+Left", "ctrl+shift+Right", "ctrl+shift+Left", "shift+Down", "shift+Up",
    "shift+Next", "shift+Prior", "shift+Home", "shift+End", "ctrl+shift+Home", "ctrl+shift+End",
    "ctrl+BackSpace", "ctrl+Delete", "ctrl+k", "ctrl+u",    # DeleteStartOfWord ... DeleteCompleteLine
    "Return", "KP_Enter", "shift+Return", "shift+KP_Enter", "Escape",
    "ctrl+o", "ctrl+w", "ctrl+s", "ctrl+n", "alt+Left", "alt+Right", "F5", "ctrl+plus", "ctrl+minus",
    "ctrl+p", "ctrl+t", "ctrl+f", "F3", "shift+F3", "ctrl+b", "ctrl+i", "ctrl+q",
]

# The variants that move, add or rename what surrounds the two editors.
VARIANTS = ["field-inserted", "field-moved", "label-renamed", "sibling-checkbox", "tab-inserted", "tabs-reordered",
            "window-wider"]


def record(formapp, work):
    session = XSession()
    script = os.path.join(work, "keys.py")
    targets = os.path.join(work, "map.txt")
    state = os.path.join(work, "recorded_state.txt")
    env = dict(session.env, XDG_CONFIG_HOME=os.path.join(work, "config-record"))
    process = subprocess.Popen([formapp, "--record", script, "--map", targets, "--state-out", state], env=env)
    try:
        def click(key):
            wait_until(lambda: key in read_targets(targets), what=key)
            time.sleep(0.3)  # the map is rewritten every 100 ms: take a settled one
            session.click(*read_targets(targets)[key])

        # A line edit, then a multi-line editor, where the same keys mean more.
        for editor in (["nameEdit"], ["tab:Notes", "notesEdit"]):
            for key in editor:
                click(key)
            for binding in BINDINGS:
                session.xdotool("type", "--delay", "15", "ab cd")
                session.xdotool("key", "--delay", "15", binding)
                session.xdotool("type", "--delay", "15", "Q")
        time.sleep(0.5)
    finally:
        process.terminate()
        process.wait(timeout=30)
        session.close()
    with open(state) as f:
        return script, f.read()


def replay(formapp, work, script, name, env):
    out = os.path.join(work, f"state-{name}.txt")
    env = dict(env, AUTOTEST="1", XDG_CONFIG_HOME=os.path.join(work, "config-" + name))
    run = subprocess.run([formapp, "--play", script, "--state-out", out], env=env,
                         capture_output=True, text=True, timeout=300)
    with open(out) as f:
        return run.returncode, f.read(), run.stderr


def replays_everywhere(formapp, work, script, recorded, form):
    """Whether `script` replays to the `recorded` state offscreen and under
    Xvfb."""
    same_everywhere = True
    replays = [("offscreen", dict(os.environ, QT_QPA_PLATFORM="offscreen"))]
    session = XSession()
    try:
        replays.append(("xvfb", session.env))
        for name, env in replays:
            code, state, errors = replay(formapp, work, script, f"{form}-{name}", env)
            same = code == 0 and state == recorded
            print(f"{form} form replayed {name}: exit {code}, {'same state' if same else 'DIFFERENT state'}")
            if not same:
                print(state + errors)
                same_everywhere = False
    finally:
        session.close()
    return same_everywhere


def main():
    formapp, work = sys.argv[1], sys.argv[2]
    kqt_tidy = sys.argv[3] if len(sys.argv) > 3 else None
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    script, recorded = record(formapp, work)
    print("recorded under X11:\n" + recorded)
    if not replays_everywhere(formapp, work, script, recorded, "recorded"):
        return 1
    if not kqt_tidy:
        return 0
    # judge() writes the readable form to WORKDIR/readable/session.py.
    if judge(formapp, work, script, recorded, VARIANTS, 1, kqt_tidy=kqt_tidy) != 0:
        return 1
    tidied = os.path.join(work, "readable", "session.py")
    with open(script) as raw, open(tidied) as text:
        print(f"readable form: {readable.line_count(text.read())} lines for {readable.line_count(raw.read())} "
              "recorded ones")
    return 0 if replays_everywhere(formapp, work, tidied, recorded, "readable") else 1


if __name__ == "__main__":
    sys.exit(main())
