# SPDX-License-Identifier: BSD-3-Clause
"""A plain Qt program shaped like Qt Designer's Object Inspector and Property
Editor (fixture/inspector.cpp), recorded through kqt-attach --readable
--keep-raw with genuine X11 input: pick an object in the tree, then click the
value cell its selection fills in the property view, twice. The recording
and its readable form (where the tree click is a kqt.select) must both play
offscreen to the state the program ended the recording in.

usage: selection_readable.py KQT_ATTACH INSPECTORFIXTURE PROBE WORKDIR
"""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host"))
from xsession import ProbeMap, XSession, wait_until  # noqa: E402

# Each object's properties are shown once the program's zero-delay timer
# has run; a person looks before clicking.
SETTLE_SECONDS = 0.5


def text_of(path):
    return open(path).read() if os.path.exists(path) else ""


def record(attach, fixture, probe, work, script):
    widget_map = os.path.join(work, "widgets.map")
    state = os.path.join(work, "recorded.state")
    x = XSession()
    try:
        env = dict(x.env, AUTOTEST="1", XDG_CONFIG_HOME=os.path.join(work, "config"), LD_PRELOAD=probe,
                   KQT_TEST_WIDGET_MAP=widget_map)
        launcher = subprocess.Popen([attach, "--record", script, "--readable", "--keep-raw", fixture, state],
                                    env=env, stderr=subprocess.PIPE, text=True)
        try:
            screen = ProbeMap(widget_map)
            for name in ("buttonBox", "nameLabel"):
                x.click(*screen["view:objectTree:" + name])
                time.sleep(SETTLE_SECONDS)
                x.click(*screen["tree:propertyView:objectName@1"])
            wait_until(lambda: text_of(script + ".raw").count("'viewCol'          :'1'") == 4, 30,
                       "the recorded clicks on the property values")
            launcher.send_signal(signal.SIGTERM)
            _, errors = launcher.communicate(timeout=60)
        finally:
            if launcher.poll() is None:
                launcher.kill()
    finally:
        x.close()
    if launcher.returncode != 0:
        raise SystemExit(f"recording: exit {launcher.returncode}\n{errors}")
    return text_of(state)


def play(attach, fixture, work, script, name):
    state = os.path.join(work, name + ".state")
    result = subprocess.run([attach, "--play", script, fixture, state],
                            env=dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen",
                                     XDG_CONFIG_HOME=os.path.join(work, "config")),
                            capture_output=True, text=True, timeout=120)
    return result.returncode, text_of(state), result.stderr


def main():
    attach, fixture, probe, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    script = os.path.join(work, "inspect.py")
    recorded = record(attach, fixture, probe, work, script)
    print("recorded state:\n" + recorded)
    failures = []
    if recorded != "object=nameLabel\nproperty=objectName:nameLabel\n":
        failures.append("the recording did not end where the session drove the program")
    readable = text_of(script)
    if "kqt.select(" not in readable:
        failures.append(f"the readable form selects nothing in the tree:\n{readable}")
    for name, played in (("raw", script + ".raw"), ("readable", script)):
        code, state, errors = play(attach, fixture, work, played, name)
        same = code == 0 and state == recorded
        print(f"{name} form: exit {code}, {'the recorded state' if same else 'ANOTHER state'}")
        if not same:
            failures.append(f"{name} form: exit {code}, state:\n{state}\n{errors}")
    if failures:
        raise SystemExit("\n\n".join(failures + [readable]))


if __name__ == "__main__":
    main()
