# SPDX-License-Identifier: BSD-3-Clause
"""kqt-host recording genuine X11 input is killed with SIGKILL in the middle
of a session; the script it leaves has no footer, and playing it replays
every event recorded before the kill and then ends with the end-of-file
report as the run's only failure.

usage: record_kill.py KQT_HOST WORKDIR
"""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import WidgetMap, XSession, wait_until  # noqa: E402


def settled(path, quiet=1.0):
    """True once the file has not changed for `quiet` seconds."""
    size = os.path.getsize(path)
    time.sleep(quiet)
    return os.path.getsize(path) == size


def failure_reports(stderr):
    """The reports kqt-host lists, indented, after "kqt-host: SCRIPT failed:"."""
    reports = []
    listing = False
    for line in stderr.splitlines():
        if line.startswith("kqt-host: ") and line.endswith(" failed:"):
            listing = True
        elif listing and line.startswith("  "):
            reports.append(line.strip())
        else:
            listing = False
    return reports


def record_and_kill(host, work, session):
    script = os.path.join(work, "killed.py")
    widget_map = os.path.join(work, "map.txt")
    env = dict(session.env, XDG_CONFIG_HOME=os.path.join(work, "config-record"))
    process = subprocess.Popen([host, "--record", script, "--widget-map", widget_map], env=env)
    try:
        where = WidgetMap(widget_map, process)
        where.refresh()
        time.sleep(0.3)  # let the window manager-less server settle the first expose
        session.click(*where["tab:Board"])
        where.refresh()
        session.click(*where["boardName"])
        session.type("Killed")
        session.click(*where["showGrid"])
        session.click(*where["showGrid"])
        session.click(*where["showGrid"])
        # Every event is on disk once it has been handled.
        wait_until(lambda: settled(script), what="recording settled")
    finally:
        process.send_signal(signal.SIGKILL)
        code = process.wait(timeout=30)
    if code != -signal.SIGKILL:
        raise RuntimeError(f"the recording host ended with {code}, not by the kill")
    return script


def main():
    host, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    session = XSession()
    try:
        script = record_and_kill(host, work, session)
    finally:
        session.close()
    with open(script) as f:
        text = f.read()
    if "macroplay.stop()" in text:
        raise RuntimeError("the killed recording has a footer")
    if not text.rstrip("\n").endswith("#ENDEVENT"):
        raise RuntimeError("the killed recording ends inside an event block")

    state = os.path.join(work, "state.txt")
    env = dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(work, "config-play"))
    result = subprocess.run([host, "--play", script, "--state-out", state], env=env, timeout=300,
                            capture_output=True, text=True)
    # The missing footer fails the run, and nothing else may.
    reports = failure_reports(result.stderr)
    ended = "macroplay: script ended before macroplay.stop() at line #"
    if (result.returncode != 1 or reports[:1] != ["macroplay: FILE ERROR / END OF FILE"] or len(reports) != 2
            or not reports[1].startswith(ended)):
        raise RuntimeError(f"replay exited with {result.returncode}; reports {reports}:\n{result.stderr}")
    with open(state) as f:
        got = f.read()
    for wanted in ["boardName: Killed", "showGrid: on"]:
        if wanted not in got:
            raise RuntimeError(f"the replay did not reach '{wanted}':\n{got}")
    print("every recorded event played:", script)


if __name__ == "__main__":
    main()
