# SPDX-License-Identifier: BSD-3-Clause
"""Qt Designer, an application never built for KQt, recorded with genuine X11
input under Xvfb through kqt-attach, then played back offscreen: directly, and
through kqt-run --attach, where a copy aimed at a missing widget fails.

The session: the new-form dialog (pick a template, create), select a widget in
the Object Inspector, rename it in the Property Editor, undo, close the form and
answer "save changes?" by saving it, then dismiss the new-form dialog that
Designer shows again. The replay must save the same form and
end in the state the inspection functions reported when the recording ended;
so must the readable form kqt-tidy writes of the recording.

usage: designer_session.py KQT_ATTACH KQT_RUN PROBE DESIGNER WORKDIR KQT_TIDY
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host"))
import readable  # noqa: E402
from xsession import ProbeMap, XSession, wait_until  # noqa: E402

STATE_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "designer_state.py")


STARTUP_SCRIPT = """import kqt
new_form = {'type': 'QDialog', 'text': 'New Form'}

def dismiss_new_form():
    kqt.wait_for(new_form, timeout=30)
    kqt.click({'type': 'QPushButton', 'text': 'Close', 'window': new_form})
    kqt.wait_until(lambda: not kqt.exists(new_form), timeout=10, message='the new-form dialog closes')

dismiss_new_form()
macroplay.stop()
"""


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def program_env(base, work, name):
    home = fresh(os.path.join(work, name + "-home"))
    return dict(base, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), AUTOTEST="1",
                KQT_TEST_STATE_FILE=os.path.join(work, name + ".state"))


def record(attach, probe, designer, work, saved):
    recording = os.path.join(work, "designer.py")
    x = XSession()
    try:
        env = program_env(x.env, work, "recorded")
        env.update(LD_PRELOAD=probe, KQT_TEST_WIDGET_MAP=os.path.join(work, "map.txt"),
                   KQT_TEST_STATE_SCRIPT=STATE_SCRIPT)
        program = subprocess.Popen([attach, "--record", recording, designer], env=env, stderr=subprocess.PIPE,
                                   text=True)
        screen = ProbeMap(env["KQT_TEST_WIDGET_MAP"])
        try:
            template = screen["tree:treeWidget:Dialog with Buttons Right"]
            time.sleep(1.5)  # Designer finishes starting up behind its first dialog
            x.click(*template)
            x.click(*screen["button:C&reate"])
            x.click(*screen["view:QTreeView:buttonBox"])
            x.click(*screen["tree::objectName@1"])
            time.sleep(0.3)
            x.key("ctrl+a")
            x.type("okCancel")
            x.key("Return")
            screen["view:QTreeView:okCancel"]
            x.key("ctrl+z")
            screen["view:QTreeView:o"]  # Designer undoes the rename to its first letter
            x.key("ctrl+w")
            x.click(*screen["button:Save"])
            screen["fileNameEdit"]
            time.sleep(0.3)
            x.type(saved)
            x.key("Return")
            wait_until(lambda: os.path.exists(saved), 20, f"Designer saving {saved}")
            # Without forms, Designer asks for a new one; a script ends with
            # no modal dialog open.
            x.click(*screen["button:&Close"])
            wait_until(lambda: "button:C&reate" not in screen.targets(), 20, "the new-form dialog closing")
            time.sleep(1.0)  # the probe writes the state once more
        finally:
            program.send_signal(signal.SIGTERM)
            _, errors = program.communicate(timeout=60)
    finally:
        x.close()
    if program.returncode != 0:
        raise SystemExit(f"recording Designer: exit {program.returncode}\n{errors}")
    return recording, open(env["KQT_TEST_STATE_FILE"]).read()


def with_state_check(recording, path):
    """The recording, writing what the inspection functions show before it stops."""
    text = open(recording).read()
    stop = text.rindex("macroplay.stop()")
    with open(path, "w") as f:
        f.write(text[:stop] + f"exec(open({STATE_SCRIPT!r}).read())\n" + text[stop:])
    return path


def aimed_at_nothing(recording, path):
    """A copy whose first click on the Object Inspector aims at a widget Designer does not have."""
    text = open(recording).read()
    changed, count = re.subn(r"(:QTreeView)/", r"\1Missing/", text, count=1)
    if not count:
        raise SystemExit("the recording holds no click into a QTreeView to aim elsewhere")
    with open(path, "w") as f:
        f.write(changed)
    return path


def replay(attach, designer, work, script, name, saved, recorded_form, recorded_state):
    """Plays `script` offscreen; what differs from the recording."""
    if os.path.exists(saved):
        os.remove(saved)
    env = program_env(dict(os.environ, QT_QPA_PLATFORM="offscreen"), work, name)
    played = subprocess.run([attach, "--play", script, designer], env=env, capture_output=True, text=True,
                            timeout=300)
    replayed_state = open(env["KQT_TEST_STATE_FILE"]).read() if os.path.exists(env["KQT_TEST_STATE_FILE"]) else ""
    failures = []
    if played.returncode != 0:
        failures.append(f"{name}: kqt-attach --play: exit {played.returncode}\n{played.stderr}")
    if not os.path.exists(saved) or open(saved).read() != recorded_form:
        failures.append(f"{name}: the replay did not save the form the recording saved")
    if replayed_state != recorded_state:
        failures.append(f"{name}: state after the replay:\n{replayed_state}\nafter the recording:\n{recorded_state}")
    return failures


def main():
    attach, runner, probe, designer, work, kqt_tidy = sys.argv[1:7]
    fresh(work)
    failures = []
    saved = os.path.join(work, "form.ui")

    recording, recorded_state = record(attach, probe, designer, work, saved)
    recorded_form = open(saved).read()
    if "okCancel" in recorded_form or 'name="buttonBox"' in recorded_form:
        failures.append(f"the recorded session did not rename and undo as driven:\n{recorded_form}")

    # Played offscreen, the script and its readable form save the same form
    # and end in the same state.
    script = with_state_check(recording, os.path.join(work, "designer_checked.py"))
    failures += replay(attach, designer, work, script, "replayed", saved, recorded_form, recorded_state)
    tidied = os.path.join(work, "readable", "designer.py")
    readable.tidy(kqt_tidy, recording, tidied)
    script = with_state_check(tidied, os.path.join(work, "readable", "designer_checked.py"))
    failures += replay(attach, designer, work, script, "readable", saved, recorded_form, recorded_state)

    # The same script through kqt-run; a copy aimed at a missing widget fails
    # with the report and the evidence of any failed run.
    suite = fresh(os.path.join(work, "suite"))
    shutil.copy(recording, os.path.join(suite, "designer.py"))
    aimed_at_nothing(recording, os.path.join(suite, "designer_missing.py"))
    # Written by hand: the dialog Designer opens by itself at start is waited
    # for like any widget, and answered from a helper function.
    with open(os.path.join(suite, "designer_startup.py"), "w") as f:
        f.write(STARTUP_SCRIPT)
    artifacts = os.path.join(work, "artifacts")
    for name, status, wanted in (("designer.py", 0, "1 passed"),
                                 ("designer_startup.py", 0, "1 passed"),
                                 ("designer_missing.py", 1, "QT MACRO: OBJECT NOT FOUND")):
        if os.path.exists(saved):
            os.remove(saved)
        result = subprocess.run([runner, "--attach", designer, "--artifacts", artifacts, os.path.join(suite, name)],
                                env=dict(os.environ, qt_macros_retrynotfound="1"), capture_output=True, text=True,
                                timeout=300)
        output = result.stdout + result.stderr
        if result.returncode != status or wanted not in output:
            failures.append(f"kqt-run --attach {name}: exit {result.returncode} (wanted {status}), wanted "
                            f"'{wanted}' in:\n{output}")
    evidence = [f for _, _, files in os.walk(artifacts) for f in files if f.endswith(".png")]
    if not evidence:
        failures.append(f"no picture of the failed run under {artifacts}")

    if failures:
        raise SystemExit("\n\n".join(failures))
    print("Designer recorded with X11 input, replayed offscreen and through kqt-run")


if __name__ == "__main__":
    main()
