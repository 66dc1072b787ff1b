# SPDX-License-Identifier: BSD-3-Clause
"""kqt-host --play passes a script only when it reached macroplay.stop() and
nothing failed; every other ending is a non-zero exit, a report with the line
reached, and a "failed" verdict in KQT_RESULT_FILE, also when the script ends
the process itself with os._exit(0) (in its code or in an atexit handler),
and a statement after the first failure never runs (it would overwrite a
file). A thread the script leaves running does not keep the process alive.

usage: run_verdicts.py KQT_HOST WORKDIR
"""
import os
import subprocess
import sys

LATER = "open(VICTIM, 'w').write('overwritten')\n"
ENDED = "macroplay: script ended before macroplay.stop() at line #{line} of {script}\n"
# name: (script body, exit status or None for any but 0, verdict or None for no file, expected on standard error,
# later statement runs)
CASES = {
    "passes.py": ("x = 1\n" + LATER + "macroplay.stop()\n", 0, "passed", [], True),
    "sys_exit.py": ("import sys\nsys.exit(0)\n" + LATER + "macroplay.stop()\n", 1, "failed",
                    ["SystemExit: 0\n", ENDED.format(line=3, script="{script}")], False),
    "raise_system_exit.py": ("raise SystemExit\n" + LATER + "macroplay.stop()\n", 1, "failed",
                             [ENDED.format(line=2, script="{script}")], False),
    "exit.py": ("exit()\n" + LATER + "macroplay.stop()\n", 1, "failed", [ENDED.format(line=2, script="{script}")],
                False),
    "sys_exit_256.py": ("import sys; sys.exit(256)\n" + LATER + "macroplay.stop()\n", 1, "failed",
                        ["SystemExit: 256\n"], False),
    "os_exit.py": ("import os; os._exit(0)\n" + LATER + "macroplay.stop()\n", 1, "failed",
                   ["the script ended the process with status 0 at line #2 of {script}"], False),
    "os_exit_3.py": ("import os; os._exit(3)\n" + LATER + "macroplay.stop()\n", 3, "failed", [], False),
    "atexit_os_exit.py": ("import atexit, os\natexit.register(lambda: os._exit(0))\nassert False, 'fails'\n"
                          + LATER + "macroplay.stop()\n", 1, "failed", ["AssertionError: fails\n"], False),
    "os_exit_after_stop.py": ("try:\n    " + LATER + "    macroplay.stop()\nfinally:\n    import os; os._exit(0)\n",
                              0, "passed", [], True),
    "thread_left_running.py": ("import threading, time\n"
                               "threading.Thread(target=lambda: [time.sleep(0.05) for _ in iter(int, 1)], "
                               "name='poller').start()\n" + LATER + "macroplay.stop()\n", 0, "passed",
                               ["threads still running when the session ended: 'poller'"], True),
    "lone_surrogate.py": ("raise ValueError('bad \\udcff name')\n" + LATER + "macroplay.stop()\n", 1, "failed",
                          ["ValueError: bad \\udcff name\n"], False),
    "excepthook_replaced.py": ("import sys; sys.excepthook = lambda *a: None\nraise KeyError('x')\n" + LATER
                               + "macroplay.stop()\n", 1, "failed", ['line 3, in <module>\n', "KeyError: 'x'\n"], False),
    "failed_assert.py": ("assert 1 == 2, 'wrong total'\n" + LATER + "macroplay.stop()\n", 1, "failed",
                         ["AssertionError: wrong total\n"], False),
    "bogus_event.py": ("macroplay.event('BOGUS', {'object': 'x'})\n" + LATER + "macroplay.stop()\n", 1, "failed",
                       ["MACROPLAY: bad event at line #2 of {script}: unknown event kind 'BOGUS'\n"], False),
    # A crash after the stop: the exit status tells of it (a sanitizer's
    # handler makes it 1, else -11), and so does the verdict.
    "crash_after_stop.py": ("try:\n    " + LATER + "    macroplay.stop()\nfinally:\n    import ctypes; ctypes.string_at(0)\n",
                            None, "failed", [], True),
    "abort_after_stop.py": ("try:\n    " + LATER + "    macroplay.stop()\nfinally:\n    import os; os.abort()\n",
                            -6, "failed", [], True),
    "try_finally_at_end.py": ("try:\n    " + LATER + "finally:\n    macroplay.stop()\n", 0, "passed", [], True),
}


def main():
    host, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    victim = os.path.join(work, "victim.txt")
    verdict = os.path.join(work, "verdict.txt")
    env = dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(work, "config"),
               KQT_RESULT_FILE=verdict)
    failures = []
    for name, (body, status, wanted_verdict, reports, later_runs) in CASES.items():
        script = os.path.join(work, name)
        with open(script, "w") as f:
            f.write("VICTIM = %r\n" % victim + body)
        with open(victim, "w") as f:
            f.write("original")
        with open(verdict, "w") as f:
            f.write("stale")
        result = subprocess.run([host, "--play", script], env=env, capture_output=True, timeout=120)
        stderr = result.stderr.decode("utf-8", "backslashreplace")
        problems = []
        if result.returncode != status and (status is not None or result.returncode == 0):
            problems.append(f"exit {result.returncode}, wanted {status if status is not None else 'non-zero'}")
        for report in reports:
            if report.format(script=script) not in stderr:
                problems.append(f"no {report.format(script=script)!r} on standard error")
        got_verdict = open(verdict).read().split("\n")[0] if os.path.exists(verdict) else None
        if got_verdict != wanted_verdict:
            problems.append(f"verdict {got_verdict!r}, wanted {wanted_verdict!r}")
        overwritten = open(victim).read() == "overwritten"
        if overwritten != later_runs:
            problems.append("the statement after the failure ran" if overwritten else "the later statement never ran")
        if problems:
            failures.append(f"{name}: " + "; ".join(problems) + "\n" + stderr)
    # A script that comes through a pipe, which can be read only once.
    piped = subprocess.run([host, "--play", "/dev/stdin"], env=env, input=b"x = 1\nmacroplay.stop()\n",
                           capture_output=True, timeout=120)
    if piped.returncode != 0 or open(verdict).read().split("\n")[0] != "passed":
        failures.append(f"a piped script: exit {piped.returncode}\n" + piped.stderr.decode("utf-8", "replace"))
    missing = subprocess.run([host, "--play", os.path.join(work, "missing.py")], env=env, capture_output=True,
                             timeout=120)
    if missing.returncode == 0 or open(verdict).read().split("\n")[0] != "failed":
        failures.append(f"missing.py: exit {missing.returncode}, verdict {open(verdict).read()!r}")
    # Verdict paths that cannot take this run's verdict: nothing is left to
    # read but the exit status, which must not say passed, and the script
    # keeps its bytes. (KQT_RESULT_FILE, exit status, on standard error)
    script = os.path.join(work, "passes.py")
    played = open(script, "rb").read()
    verdict_paths = {
        "in a missing folder": (os.path.join(work, "no-such-folder", "verdict.txt"), 1,
                                "cannot write the result file {path}: "),
        "the script itself": (script, 2, "KQT_RESULT_FILE {path} is the script to play"),
        "the script by another path": (os.path.join(work, ".", "passes.py"), 2,
                                       "KQT_RESULT_FILE {path} is the script to play"),
    }
    for name, (path, status, report) in verdict_paths.items():
        result = subprocess.run([host, "--play", script], env=dict(env, KQT_RESULT_FILE=path), capture_output=True,
                                timeout=120)
        stderr = result.stderr.decode("utf-8", "replace")
        report = report.format(path=path)
        if result.returncode != status or report not in stderr:
            failures.append(f"verdict {name}: exit {result.returncode}, wanted {status} and {report!r}\n{stderr}")
        if not os.path.exists(script) or open(script, "rb").read() != played:
            failures.append(f"verdict {name}: the script was changed")
            with open(script, "wb") as f:
                f.write(played)
    if failures:
        raise SystemExit("\n".join(failures))
    print(f"{len(CASES) + 2 + len(verdict_paths)} endings judged")


if __name__ == "__main__":
    main()
