# SPDX-License-Identifier: BSD-3-Clause
"""A modal dialog answered from anywhere in a script played by kqt-host: a
helper function, a loop, a method, a function two calls deep, with the
dialog opened by the script or asking a question of its own; and the ways a
script can end while the dialog is open (an exception, a wait that times
out, macroplay.stop(), SIGTERM while the script waits inside the dialog's
loop) end the run with the script's line, without hanging. A trace or
profile function the script sets sees its code on both sides of the dialog,
and one left set does not hang the host when the run ends or fails.

usage: modal_anywhere.py KQT_HOST OBJECT_MAP_DIR WORKDIR
"""
import os
import signal
import subprocess
import sys
import time

PRELUDE = """import kqt
from objects import *
kqt.default_timeout = 5

def open_settings():
    kqt.activate_menu('Tools/Board Settings...', window=main_window)

def fill_settings(title):
    open_settings()
    kqt.type_text(settings_title, title)
    kqt.key(settings_layers, 'Ctrl+A')
    kqt.type_text(settings_layers, '6')
    kqt.select(settings_units, 'inch')
    kqt.click(settings_ok)
    kqt.wait_until(lambda: not kqt.exists(board_settings), message='the dialog closes')

def check(title):
    kqt.verify(status, 'text', 'Settings: %s/6/inch/free' % title)
"""

# name: (script after the prelude, exit status, lines expected on standard error)
CASES = {
    "helper_function": ("fill_settings('Main board')\ncheck('Main board')\nmacroplay.stop()\n", 0, []),
    "loop": ("for title in ('First', 'Second'):\n    fill_settings(title)\n    check(title)\nmacroplay.stop()\n",
             0, []),
    "method": ("class SettingsPage:\n    def fill(self, title):\n        fill_settings(title)\n"
               "SettingsPage().fill('By a method')\ncheck('By a method')\nmacroplay.stop()\n", 0, []),
    "two_calls_deep": ("def outer():\n    def inner():\n        fill_settings('Deep')\n    inner()\n"
                       "outer()\ncheck('Deep')\nmacroplay.stop()\n", 0, []),
    "one_statement_with_stop": ("fill_settings('One'); check('One'); macroplay.stop()\n", 0, []),
    "question_in_one_statement": ("kqt.select(tabs, 'Layers'); kqt.click(clear_notes_button); kqt.click(answer_yes); "
                                  "kqt.wait_until(lambda: kqt.find(status).value == 'Notes cleared')\n"
                                  "macroplay.stop()\n", 0, []),
    "events_in_a_function": ("def answer_with_events():\n    open_settings()\n"
                             "    kqt.type_text(settings_title, 'Events')\n"
                             "    ok = kqt.find(settings_ok).path\n"
                             "    for name, buttons in (('MouseButtonPress', 'LeftButton'), "
                             "('MouseButtonRelease', 'NoButton')):\n"
                             "        macroplay.event('QT', {'object': ok, 'eventName': name, 'button': 'LeftButton', "
                             "'buttons': buttons, 'x': '3', 'y': '3', 'modifiers': '0', 'buttonText': 'OK'})\n"
                             "    assert not kqt.exists(board_settings), 'the event returned before its delivery'\n"
                             "answer_with_events()\nmacroplay.stop()\n", 0, []),
    "traced_across_the_dialog": ("import sys\nseen = set()\n"
                                 "def tracer(frame, event, arg):\n"
                                 "    if frame.f_code.co_name == 'check':\n        seen.add(event)\n"
                                 "    return tracer\n"
                                 "sys.settrace(tracer)\nfill_settings('Traced')\ncheck('Traced')\n"
                                 "assert 'line' in seen, seen\nmacroplay.stop()\n", 0, []),
    "profiled_across_the_dialog": ("import cProfile, pstats\nprofile = cProfile.Profile()\nprofile.enable()\n"
                                   "fill_settings('Profiled')\nprofile.disable()\n"
                                   "called = {name for _, _, name in pstats.Stats(profile).stats}\n"
                                   "assert {'fill_settings', 'wait_until'} <= called, called\n"
                                   "check('Profiled')\nmacroplay.stop()\n", 0, []),
    "traced_script_failing": ("import sys\nsys.settrace(lambda *args: None)\nopen_settings()\n"
                              "kqt.wait_for(settings_title)\nraise ValueError('failed while traced')\n",
                              1, ["ValueError: failed while traced"]),
    "profiled_script_failing": ("import cProfile\ncProfile.Profile().enable()\n"
                                "raise ValueError('failed while profiled')\n", 1, ["ValueError: failed while profiled"]),
    "exception_while_open": ("def fail_inside():\n    open_settings()\n    kqt.wait_for(settings_title)\n"
                             "    raise ValueError('stopped inside the dialog')\nfail_inside()\nmacroplay.stop()\n",
                             1, ["ValueError: stopped inside the dialog", "line 22, in fail_inside"]),
    "wait_timing_out_while_open": ("open_settings()\nkqt.wait_for(settings_title)\n"
                                   "kqt.wait_until(lambda: False, timeout=0.5, message='never')\nmacroplay.stop()\n",
                                   1, ["never"]),
}


def sigterm_inside_the_dialog(host, env, work):
    """SIGTERM while the script waits inside the dialog's loop: status 143,
    a failed verdict, the line it waited at, and nothing after it run."""
    marker, after = os.path.join(work, "dialog-open"), os.path.join(work, "after-signal")
    verdict = os.path.join(work, "sigterm.verdict")
    for left_by_an_earlier_run in (marker, after, verdict):
        if os.path.exists(left_by_an_earlier_run):
            os.remove(left_by_an_earlier_run)
    script = os.path.join(work, "sigterm.py")
    body = (f"open_settings()\nkqt.wait_for(settings_title)\nopen({marker!r}, 'w').close()\n"
            f"macroplay.suspend(60000)\nopen({after!r}, 'w').close()\nmacroplay.stop()\n")
    with open(script, "w") as f:
        f.write(PRELUDE + body)
    line = PRELUDE.count("\n") + 4
    process = subprocess.Popen([host, "--play", script], env=dict(env, KQT_RESULT_FILE=verdict),
                               stderr=subprocess.PIPE)
    deadline = time.monotonic() + 30
    while not os.path.exists(marker) and process.poll() is None and time.monotonic() < deadline:
        time.sleep(0.05)
    process.send_signal(signal.SIGTERM)
    try:
        _, stderr = process.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        process.kill()
        return ["sigterm inside the dialog: hangs"]
    stderr = stderr.decode("utf-8", "backslashreplace")
    problems = [] if process.returncode == 143 else [f"exit {process.returncode}, wanted 143"]
    if f"interrupted by SIGTERM at line {line} " not in stderr:
        problems.append(f"no 'interrupted by SIGTERM at line {line}'")
    if not os.path.exists(verdict) or not open(verdict).read().startswith("failed\n"):
        problems.append("no failed verdict")
    if os.path.exists(after):
        problems.append("the statement after the interrupted one ran")
    print(f"sigterm_inside_the_dialog: exit {process.returncode}" + ("" if not problems else " WRONG"))
    return [f"sigterm inside the dialog: " + "; ".join(problems) + "\n" + stderr] if problems else []


def main():
    host, objects, work = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen", PYTHONPATH=objects,
               XDG_CONFIG_HOME=os.path.join(work, "config"))
    failures = []
    for name, (body, status, reports) in CASES.items():
        script = os.path.join(work, name + ".py")
        with open(script, "w") as f:
            f.write(PRELUDE + body)
        try:
            result = subprocess.run([host, "--play", script], env=env, capture_output=True, timeout=60)
        except subprocess.TimeoutExpired:
            failures.append(f"{name}: hangs")
            continue
        stderr = result.stderr.decode("utf-8", "backslashreplace")
        problems = [f"exit {result.returncode}, wanted {status}"] if result.returncode != status else []
        problems += [f"no {report!r} on standard error" for report in reports if report not in stderr]
        print(f"{name}: exit {result.returncode}" + ("" if not problems else " WRONG"))
        if problems:
            failures.append(f"{name}: " + "; ".join(problems) + "\n" + stderr)
    failures += sigterm_inside_the_dialog(host, env, work)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
