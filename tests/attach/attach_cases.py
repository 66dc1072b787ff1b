# SPDX-License-Identifier: BSD-3-Clause
"""kqt-attach plays scripts in a plain Qt program built without the library,
and refuses programs it cannot attach to with a clear report and a non-zero
exit.

usage: attach_cases.py KQT_ATTACH ATTACHFIXTURE ATTACHFIXTURE_PYTHON KQT_RUN PROBE WORKDIR
"""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host"))
from xsession import ProbeMap, XSession, wait_until  # noqa: E402

WINDOW = "[1]attachFixture:QWidget"
EDIT = WINDOW + "/[1]nameEdit:QLineEdit"
BUTTON = WINDOW + "/[1]applyButton:QPushButton"


def event(params):
    """A block as the recorder writes it."""
    lines = [(("'%s'" if n == 0 else ",'%s'") % key).ljust(20) + ":'%s'" % value
             for n, (key, value) in enumerate(sorted(params.items()))]
    return ("#------------------- EVENT 00000001 -------------------\nmacroplay.event('QT', {\n"
            + "\n".join(lines) + "\n})\n#ENDEVENT\n")


def key(name, code, text):
    return event({"count": "1", "delay": "0", "eventName": name, "isAutoRepeat": "0", "key": str(code),
                  "modifiers": "0", "object": EDIT, "state": "0", "text": text})


def mouse(name, target):
    return event({"button": "LeftButton", "buttons": "LeftButton" if name.endswith("Press") else "NoButton",
                  "delay": "0", "eventName": name, "modifiers": "0", "object": target, "x": "5", "y": "5"})


# Recorded-style key presses and clicks, then a check of the outcome.
TYPES_AND_APPLIES = ("".join(key(kind, code, text) for code, text in ((65, "A"), (68, "d"), (65, "a"))
                             for kind in ("KeyPress", "KeyRelease"))
                     + mouse("MouseButtonPress", BUTTON) + mouse("MouseButtonRelease", BUTTON)
                     + "import kqt\n"
                     + "kqt.wait_until(lambda: kqt.find({'name': 'statusLabel'}).text == 'applied: Ada', 5)\n"
                     + "macroplay.stop()\n")
MISSING = WINDOW + "/[1]noSuchButton:QToolButton"
AIMS_AT_NOTHING = "macroplay.setMaxRetries(2)\n" + mouse("MouseButtonPress", MISSING) + "macroplay.stop()\n"


def run(attach, args, work, name, script=None, extra_env=None):
    env = dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(work, "config"),
               KQT_RESULT_FILE=os.path.join(work, name + ".verdict"), qt_macros_retrynotfound="1", **(extra_env or {}))
    if os.path.exists(env["KQT_RESULT_FILE"]):
        os.remove(env["KQT_RESULT_FILE"])
    path = os.path.join(work, name + ".py")
    if script is not None:
        with open(path, "w") as f:
            f.write(script)
    return subprocess.run([attach, "--play", path] + args, env=env, capture_output=True, text=True, timeout=120)


def verdict(work, name):
    path = os.path.join(work, name + ".verdict")
    return open(path).readline().strip() if os.path.exists(path) else None


def state(path):
    return open(path).read() if os.path.exists(path) else "(no state written)"


def recording_text(path):
    return open(path, errors="replace").read() if os.path.exists(path) else ""


def killed_recording(attach, fixture, probe, work):
    """Types into the program with real X11 input while it records, then
    kills the program with SIGKILL: every event written before stays whole."""
    recording = os.path.join(work, "killed.py")
    if os.path.exists(recording):
        os.remove(recording)
    widget_map = os.path.join(work, "killed.map")
    x = XSession()
    try:
        env = dict(x.env, AUTOTEST="1", XDG_CONFIG_HOME=os.path.join(work, "config"), LD_PRELOAD=probe,
                   KQT_TEST_WIDGET_MAP=widget_map)
        launcher = subprocess.Popen([attach, "--record", recording, fixture, os.path.join(work, "killed.state")],
                                    env=env, stderr=subprocess.PIPE, text=True)
        try:
            x.click(*ProbeMap(widget_map)["nameEdit"])
            x.type("Ada")
            wait_until(lambda: recording_text(recording).count("'eventName'        :'KeyRelease'") >= 3, 30,
                       "three recorded key releases")
            program = int(open(f"/proc/{launcher.pid}/task/{launcher.pid}/children").read().split()[0])
            os.kill(program, signal.SIGKILL)
            _, errors = launcher.communicate(timeout=60)
        finally:
            if launcher.poll() is None:
                launcher.kill()
    finally:
        x.close()
    text = recording_text(recording)
    headers = text.count("#------------------- EVENT ")
    problems = []
    if launcher.returncode != 128 + signal.SIGKILL:
        problems.append(f"kqt-attach ended with {launcher.returncode}, not {128 + signal.SIGKILL}")
    if headers == 0 or text.count("\n#ENDEVENT\n") != headers or not text.endswith("#ENDEVENT\n\n"):
        problems.append(f"{headers} events begun, {text.count(chr(10) + '#ENDEVENT' + chr(10))} whole")
    typed = [t for t in ("A", "d", "a") if f"'text'             :'{t}'" not in text]
    if typed:
        problems.append(f"keys {typed} missing")
    return [f"recording killed with SIGKILL: {'; '.join(problems)}\n{text[-600:]}\n{errors}"] if problems else []


def readable_recording(attach, fixture, probe, work):
    """Records with --readable and real X11 input until SIGTERM: the script
    is one kqt call per action with names.py beside it, no raw file stays,
    and it plays to the label the recording ended with."""
    folder = os.path.join(work, "readable")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    script = os.path.join(folder, "typed.py")
    widget_map = os.path.join(work, "readable.map")
    x = XSession()
    try:
        env = dict(x.env, AUTOTEST="1", XDG_CONFIG_HOME=os.path.join(work, "config"), LD_PRELOAD=probe,
                   KQT_TEST_WIDGET_MAP=widget_map)
        launcher = subprocess.Popen([attach, "--record", script, "--readable", fixture,
                                     os.path.join(work, "readable-recorded.state")], env=env, stderr=subprocess.PIPE,
                                    text=True)
        try:
            x.click(*ProbeMap(widget_map)["nameEdit"])
            x.type("Ada")
            x.click(*ProbeMap(widget_map)["applyButton"])
            wait_until(lambda: "applyButton" in recording_text(script + ".raw"), 30, "the recorded click on Apply")
            launcher.send_signal(signal.SIGTERM)
            _, errors = launcher.communicate(timeout=60)
        finally:
            if launcher.poll() is None:
                launcher.kill()
    finally:
        x.close()
    text = recording_text(script)
    names = recording_text(os.path.join(folder, "names.py"))
    wanted = ["from names import *", "kqt.click(name_edit)", "kqt.type_text(name_edit, 'Ada')",
              "kqt.click(apply_button)", "macroplay.stop()"]
    problems = [f"'{w}' missing" for w in wanted if w not in text]
    if launcher.returncode != 0 or "macroplay.event(" in text or os.path.exists(script + ".raw") \
            or "apply_button = {'name': 'applyButton', 'type': 'QPushButton', 'window': attach_fixture}" not in names:
        problems.append(f"exit {launcher.returncode}, raw file left: {os.path.exists(script + '.raw')}")
    if not problems:
        # The program ends with the script: the check goes before its end.
        checked = os.path.join(folder, "typed_checked.py")
        with open(checked, "w") as f:
            f.write(text.replace("macroplay.stop()", "kqt.verify({'name': 'statusLabel'}, 'text', 'applied: Ada')\n"
                                 "macroplay.stop()"))
        result = subprocess.run([attach, "--play", checked, fixture, os.path.join(work, "readable-replayed.state")],
                                env=dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen",
                                         XDG_CONFIG_HOME=os.path.join(work, "config")),
                                capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            problems.append(f"replay: exit {result.returncode}\n{result.stderr}")
    return [f"readable recording: {'; '.join(problems)}\n{text}\n{names}\n{errors}"] if problems else []


def main():
    attach, fixture, python_fixture, runner, probe, work = sys.argv[1:7]
    # Nothing an earlier run left may stand in for what this run writes.
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = []

    def expect(name, result, status, wanted_stderr, extra=""):
        if result.returncode != status or wanted_stderr not in result.stderr or extra:
            failures.append(f"{name}: exit {result.returncode} (wanted {status}), wanted '{wanted_stderr}' on "
                            f"standard error {extra}\n{result.stderr}")

    # A played script types and clicks in the program, which then quits.
    state_file = os.path.join(work, "passes.state")
    result = run(attach, [fixture, state_file], work, "passes", TYPES_AND_APPLIES)
    expected_state = "edit=Ada\nlabel=applied: Ada\n"
    expect("passes", result, 0, "",
           "" if state(state_file) == expected_state and verdict(work, "passes") == "passed"
           else f"state {state(state_file)!r}, verdict {verdict(work, 'passes')!r}")

    # A program that closes the descriptors it inherited and opens its own
    # files still tells the launcher it runs the library, and none of its
    # files gets anything of ours.
    state_file = os.path.join(work, "own.state")
    result = run(attach, [fixture, state_file, "--own-descriptors"], work, "own", TYPES_AND_APPLIES)
    log = open(state_file + ".log", "rb").read() if os.path.exists(state_file + ".log") else b""
    expect("own descriptors", result, 0, "",
           "" if log == b"started\nended\n" and verdict(work, "own") == "passed"
           else f"log {log!r}, verdict {verdict(work, 'own')!r}")

    # A program that returns before its event loop runs has not passed.
    result = run(attach, [fixture, os.path.join(work, "early.state"), "--no-event-loop"], work, "early",
                 TYPES_AND_APPLIES)
    expect("program ended before its loop", result, 1,
           "the program ended before its event loop ran, so the script never started")

    # The program's children keep the user's own preloads, without the library.
    user_preload = "/lib/x86_64-linux-gnu/libm.so.6"
    children_env = ("import subprocess\n"
                    "seen = subprocess.run(['/bin/sh', '-c', 'printf %s \"$LD_PRELOAD\"'], capture_output=True, "
                    "text=True).stdout\n"
                    f"assert seen == {user_preload!r}, 'a child saw LD_PRELOAD=%r' % seen\n"
                    "macroplay.stop()\n")
    result = run(attach, [fixture, os.path.join(work, "preload.state")], work, "preload", children_env,
                 {"LD_PRELOAD": user_preload})
    expect("children keep the user's preloads", result, 0, "")

    # The program's children are not part of the run, unless asked: they see
    # neither AUTOTEST nor KQT_RESULT_FILE, while the run still reports as an
    # automated one and writes its verdict.
    run_env = ("import subprocess\n"
               "seen = subprocess.run(['/bin/sh', '-c', 'printf %s/%s \"$AUTOTEST\" \"$KQT_RESULT_FILE\"'], "
               "capture_output=True, text=True).stdout\n"
               "assert seen == EXPECTED, 'a child saw %r' % seen\n"
               "macroplay.stop()\n")
    for name, extra, expected in (("hidden", {}, "/"),
                                  ("passed on", {"KQT_ATTACH_PASS_RUN_ENVIRONMENT": "1"},
                                   "1/" + os.path.join(work, "run_env_passed_on.verdict"))):
        tag = "run_env_" + name.replace(" ", "_")
        result = run(attach, [fixture, os.path.join(work, tag + ".state")], work, tag,
                     f"EXPECTED = {expected!r}\n" + run_env, extra)
        expect(f"children and the run's environment, {name}", result, 0, "",
               "" if verdict(work, tag) == "passed" else f"verdict {verdict(work, tag)!r}")

    # A program whose own code quits its event loop: the script goes on as
    # long as it needs nothing of the loop, so a recording that ends with a
    # click on Quit passes, and so do checks after it; what would wait for
    # the program (a wait, more input) fails the run at once, at its line,
    # also under a trace function the script set, which ends with it.
    quit_button = WINDOW + "/[1]quitButton:QPushButton"
    clicks_quit = mouse("MouseButtonPress", quit_button) + mouse("MouseButtonRelease", quit_button)
    traced = "import sys\nsys.settrace(lambda *args: None)\n"
    by_hand = "import kqt\nkqt.type_text({'name': 'nameEdit'}, 'Ada')\nkqt.click({'name': 'quitButton'})\n"
    for tag, script, failing_line in (
            ("quit_recorded", clicks_quit + "\nmacroplay.stop()\n", None),
            ("quit_checked", by_hand + "assert kqt.find({'name': 'nameEdit'}).text == 'Ada'\nmacroplay.stop()\n",
             None),
            ("quit_traced", traced + by_hand + "macroplay.stop()\n", None),
            ("quit_then_event", clicks_quit + mouse("MouseButtonPress", BUTTON) + "macroplay.stop()\n",
             (clicks_quit + mouse("MouseButtonPress", BUTTON)).count("\n")),
            ("quit_then_click", by_hand + "kqt.click({'name': 'applyButton'})\nmacroplay.stop()\n", 4),
            ("quit_then_wait", by_hand + "kqt.wait_until(lambda: False, timeout=60)\nmacroplay.stop()\n", 4),
            ("quit_then_wait_traced", traced + by_hand + "kqt.wait_until(lambda: False, timeout=60)\n"
             "macroplay.stop()\n", 6)):
        started = time.monotonic()
        result = run(attach, [fixture, os.path.join(work, tag + ".state")], work, tag, script)
        wanted = "failed" if failing_line else "passed"
        expect(f"program quits its loop ({tag})", result, 1 if failing_line else 0,
               f"the program ended its event loop at line #{failing_line} of " + os.path.join(work, tag + ".py")
               if failing_line else "",
               ("" if verdict(work, tag) == wanted else f"verdict {verdict(work, tag)!r}")
               + ("" if time.monotonic() - started < 30 else "; the wait ran on after the loop ended"))

    # An event aimed at a widget the program does not have.
    state_file = os.path.join(work, "missing.state")
    result = run(attach, [fixture, state_file], work, "missing", AIMS_AT_NOTHING)
    # Reported at the event's last line.
    line = AIMS_AT_NOTHING.split("#ENDEVENT")[0].count("\n") + 1
    expect("missing", result, 1, f"QT MACRO: OBJECT NOT FOUND\nLine {line} Event 1 File " + os.path.join(work, "missing.py")
           + "\n" + MISSING, "" if verdict(work, "missing") == "failed" else f"verdict {verdict(work, 'missing')!r}")

    # A recording ends with its footer on SIGTERM to kqt-attach, and plays back.
    recording = os.path.join(work, "recorded.py")
    if os.path.exists(recording):
        os.remove(recording)
    env = dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(work, "config"))
    recorder = subprocess.Popen([attach, "--record", recording, fixture, os.path.join(work, "recorded.state")], env=env,
                                stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and "EVENT 00000001" not in (open(recording).read()
                                                                  if os.path.exists(recording) else ""):
        time.sleep(0.1)
    recorder.send_signal(signal.SIGTERM)
    _, errors = recorder.communicate(timeout=60)
    text = open(recording).read() if os.path.exists(recording) else ""
    if recorder.returncode != 0 or not text.rstrip().endswith("macroplay.stop()") or "EVENT 00000001" not in text:
        failures.append(f"record: exit {recorder.returncode}, recording:\n{text}\n{errors}")
    else:
        result = run(attach, [fixture, os.path.join(work, "replayed.state")], work, "recorded")
        expect("replay of the recording", result, 0, "")

    # A launcher killed with SIGKILL takes the program with it, and the
    # recording still gets its footer.
    orphaned = os.path.join(work, "orphaned.py")
    if os.path.exists(orphaned):
        os.remove(orphaned)
    launcher = subprocess.Popen([attach, "--record", orphaned, fixture, os.path.join(work, "orphaned.state")],
                                env=env, stderr=subprocess.DEVNULL)
    wait_until(lambda: "EVENT 00000001" in recording_text(orphaned), 30, "the first recorded event")
    program = int(open(f"/proc/{launcher.pid}/task/{launcher.pid}/children").read().split()[0])
    launcher.kill()
    launcher.wait()
    try:
        wait_until(lambda: not os.path.exists(f"/proc/{program}") or
                   open(f"/proc/{program}/stat").read().split(") ")[1].startswith("Z"), 30, "the program ending")
        if not recording_text(orphaned).rstrip().endswith("macroplay.stop()"):
            failures.append(f"launcher killed: the recording has no footer:\n{recording_text(orphaned)[-300:]}")
    except TimeoutError:
        os.kill(program, signal.SIGKILL)
        failures.append("launcher killed: the program lived on")

    # kqt-run --attach plays a suite in the program: the hand-written script
    # passes, the one aimed at a missing widget fails with its report.
    suite = os.path.join(work, "suite")
    os.makedirs(suite, exist_ok=True)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "scripts", "apply_name.py")) as f:
        passing = f.read()
    for name, body in (("apply_name.py", passing), ("aims_at_nothing.py", AIMS_AT_NOTHING)):
        with open(os.path.join(suite, name), "w") as f:
            f.write(body)
    for name, status, wanted in (("apply_name.py", 0, "1 passed"),
                                 ("aims_at_nothing.py", 1, "QT MACRO: OBJECT NOT FOUND")):
        result = subprocess.run([runner, "--attach", f"{fixture} {os.path.join(work, 'suite.state')}",
                                 os.path.join(suite, name)], env=dict(os.environ, qt_macros_retrynotfound="1"),
                                capture_output=True, text=True, timeout=120)
        output = result.stdout + result.stderr
        if result.returncode != status or wanted not in output:
            failures.append(f"kqt-run --attach {name}: exit {result.returncode} (wanted {status}), wanted "
                            f"'{wanted}' in:\n{output}")

    failures += killed_recording(attach, fixture, probe, work)
    failures += readable_recording(attach, fixture, probe, work)

    # Programs the library cannot run in.
    refusals = {
        "not_qt": (["/bin/true"], "constructed no QApplication"),
        "no_program": ([os.path.join(work, "no-such-program")], "cannot start " + os.path.join(work, "no-such-program")),
        "core_only": ([fixture, os.path.join(work, "core.state"), "--core"], "not a QApplication"),
        "python_of_its_own": ([python_fixture], "the program embeds a Python interpreter of its own"),
    }
    for name, (args, wanted) in refusals.items():
        result = run(attach, args, work, name, TYPES_AND_APPLIES)
        expect(name, result, 2, wanted, "" if "kqt-attach: " in result.stderr else "from kqt-attach")

    if failures:
        raise SystemExit("\n".join(failures))
    print(f"{9 + len(refusals)} attach cases behaved")


if __name__ == "__main__":
    main()
