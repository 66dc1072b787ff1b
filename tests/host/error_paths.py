# SPDX-License-Identifier: BSD-3-Clause
"""Under AUTOTEST, kqt-host reports each kind of script failure on standard
error and exits non-zero.

usage: error_paths.py KQT_HOST WORKDIR
"""
import os
import subprocess
import sys

MISSING = "[1]kqtHostWindow:HostWindow/[1]noSuchButton:QPushButton"
# name: (script, expected on standard error, extra environment)
CASES = {
    "syntax_error.py": ("x = 1\nx = = 2\nmacroplay.stop()\n", "at line #2 of {script}\nx = = 2 [x = = 2]\n", {}),
    "no_stop.py": ("x = 1\n", "macroplay: FILE ERROR / END OF FILE\n", {}),
    # The broken line's control characters are shown escaped, never sent.
    "control_bytes.py": ("x = = '\x1b[2J'\nmacroplay.stop()\n", "x = = '\\x1b[2J' [x = = '\\x1b[2J']\n", {}),
    "never_appears.py": (
        "macroplay.setMaxRetries(2)\n"
        "macroplay.event('QT', {'object': '" + MISSING + "', 'eventName': 'MouseButtonPress', "
        "'button': 'LeftButton', 'buttons': 'LeftButton', 'x': '1', 'y': '1', 'modifiers': '0', 'delay': '0'})\n"
        "macroplay.stop()\n",
        "QT MACRO: OBJECT NOT FOUND\nLine 2 Event 0 File {script}\n" + MISSING,
        # retried once a second (twice here) before it is reported
        {"qt_macros_retrynotfound": "1"}),
    # A trace level adds traces; the report kqt-run reads stays, once.
    **{f"never_appears_debug{level}.py": (
        "macroplay.event('QT', {'object': '" + MISSING + "', 'eventName': 'MouseButtonPress', "
        "'button': 'LeftButton', 'buttons': 'LeftButton', 'x': '1', 'y': '1', 'modifiers': '0', 'delay': '0'})\n"
        "macroplay.stop()\n",
        "QT MACRO: OBJECT NOT FOUND\nLine 1 Event 0 File {script}\n" + MISSING,
        {"qt_macros_debug": str(level), "QT_LOGGING_RULES": "kqt.macro*=true"}) for level in (1, 2)},
    "failed_check.py": ("assert 1 == 2, 'the grid shows the wrong value'\nmacroplay.stop()\n",
                        "AssertionError: the grid shows the wrong value", {}),
}


def main():
    host, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(work, "config"))
    failures = []
    for name, (body, expected, extra_env) in CASES.items():
        script = os.path.join(work, name)
        with open(script, "w") as f:
            f.write(body)
        result = subprocess.run([host, "--play", script], env=dict(env, **extra_env), capture_output=True, text=True,
                                timeout=120)
        wanted = expected.format(script=script)
        # The host repeats the reports in its closing summary.
        reports = result.stderr.split("\nkqt-host: ")[0]
        blocks = reports.count("QT MACRO: ") - reports.count("QT MACRO: WARNING")
        if result.returncode != 1 or reports.count(wanted) != 1 or blocks != wanted.startswith("QT MACRO: "):
            failures.append(f"{name}: exit {result.returncode}, wanted '{wanted}' once, and no other report, in:\n{result.stderr}")
    if failures:
        raise SystemExit("\n".join(failures))
    print(f"{len(CASES)} failing scripts reported and exited 1")


if __name__ == "__main__":
    main()
