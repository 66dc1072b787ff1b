# SPDX-License-Identifier: BSD-3-Clause
"""The programs' command lines, as a table: --help, --version, a mistyped
option, no display, a missing script. Each row names its program, the
arguments, what differs in the environment, the exit status and the first
lines the program prints (each a prefix), on standard output for --help and
--version, on standard error otherwise.

usage: command_lines.py VERSION WORKDIR NAME=PATH...
       (NAME: kqt-host, kqt-attach, kqt-run, attachfixture)
"""
import os
import shutil
import subprocess
import sys

NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None, "XDG_SESSION_TYPE": None}
# Nobody listens on this X display.
DEAD_DISPLAY = dict(NO_DISPLAY, DISPLAY=":987")
OFFSCREEN = {"QT_QPA_PLATFORM": "offscreen"}
# What Qt says about the session it runs in, before any program's own words.
QT_CHATTER = ("QStandardPaths: ", "This plugin does not support ")
TRY_HOST = "Try 'kqt-host --help'."
TRY_ATTACH = "Try 'kqt-attach --help'."
TRY_RUN = "Try 'kqt-run --help'."
TO_RUN_WITHOUT = "; add -platform offscreen, or set QT_QPA_PLATFORM=offscreen, to run without one"

# (name, program, arguments, environment, status, first lines)
ROWS = [
    ("host help without a display", "kqt-host", ["--help"], NO_DISPLAY, 0, ["Usage: kqt-host [options]"]),
    ("host help, Qt's spelling", "kqt-host", ["-h"], NO_DISPLAY, 0, ["Usage: kqt-host [options]"]),
    ("host version without a display", "kqt-host", ["--version"], NO_DISPLAY, 0, ["kqt-host {version}"]),
    ("host mistyped option", "kqt-host", ["--plya", "{script}"], NO_DISPLAY, 2,
     ["kqt-host: Unknown option 'plya'.", TRY_HOST]),
    ("host option without its value", "kqt-host", ["--play"], NO_DISPLAY, 2,
     ["kqt-host: Missing value after '--play'.", TRY_HOST]),
    ("host stray argument", "kqt-host", ["{script}"], NO_DISPLAY, 2,
     ["kqt-host: unexpected argument '{script}'", TRY_HOST]),
    ("host play and record", "kqt-host", ["--play", "{script}", "--record", "{work}/new.py"], NO_DISPLAY, 2,
     ["kqt-host: give one --play or --record, not several", TRY_HOST]),
    ("host design size not a number", "kqt-host", ["--design-size", "many"], NO_DISPLAY, 2,
     ["kqt-host: --design-size needs a whole number from 1 to 1000000, not 'many'", TRY_HOST]),
    ("host without a display", "kqt-host", ["--play", "{script}"], NO_DISPLAY, 2,
     ["kqt-host: no display: DISPLAY is not set" + TO_RUN_WITHOUT]),
    ("host with a dead display", "kqt-host", ["--play", "{script}"], DEAD_DISPLAY, 2,
     ["kqt-host: no display: cannot connect to the X display :987" + TO_RUN_WITHOUT]),
    ("host with an unknown platform", "kqt-host", ["-platform", "nosuchplatform", "--play", "{script}"],
     NO_DISPLAY, 2, ['kqt-host: the Qt platform cannot start: Could not find the Qt platform plugin "nosuchplatform"']),
    ("host plays with Qt's options", "kqt-host", ["-platform", "offscreen", "-style", "fusion", "--play", "{script}"],
     NO_DISPLAY, 0, []),
    ("host missing script", "kqt-host", ["--play", "{work}/missing.py"], OFFSCREEN, 2,
     ["macroplay: cannot open script {work}/missing.py"]),

    ("attach help without a display", "kqt-attach", ["--help"], NO_DISPLAY, 0,
     ["Usage: kqt-attach (--play SCRIPT | --record SCRIPT [--readable [--keep-raw]]) PROGRAM [ARGS...]"]),
    ("attach version", "kqt-attach", ["--version"], NO_DISPLAY, 0, ["kqt-attach {version}"]),
    ("attach mistyped option", "kqt-attach", ["--plya", "{script}", "{attachfixture}"], NO_DISPLAY, 2,
     ["kqt-attach: Unknown option 'plya'.", TRY_ATTACH]),
    ("attach without a program", "kqt-attach", ["--play", "{script}"], NO_DISPLAY, 2,
     ["kqt-attach: give the program to start after the script", TRY_ATTACH]),
    ("attach without a script", "kqt-attach", ["{attachfixture}"], NO_DISPLAY, 2,
     ["kqt-attach: give one --play SCRIPT or --record SCRIPT", TRY_ATTACH]),
    # The program never starts: it would leave the file "started".
    ("attach missing script", "kqt-attach", ["--play", "{work}/missing.py", "/bin/sh", "-c", "touch {work}/started"],
     OFFSCREEN, 2, ["kqt-attach: cannot play {work}/missing.py: No such file or directory"]),
    ("attach into a missing folder", "kqt-attach",
     ["--record", "{work}/no-such-folder/new.py", "/bin/sh", "-c", "touch {work}/started"], OFFSCREEN, 2,
     ["kqt-attach: cannot record into {work}/no-such-folder/new.py: {work}/no-such-folder: No such file"]),
    ("attach without a display", "kqt-attach", ["--play", "{script}", "{attachfixture}", "{work}/fixture.state"],
     NO_DISPLAY, 2, ["kqt-attach: no display: DISPLAY is not set" + TO_RUN_WITHOUT]),
    ("attach with a dead display", "kqt-attach", ["--play", "{script}", "{attachfixture}", "{work}/fixture.state"],
     DEAD_DISPLAY, 2, ["kqt-attach: no display: cannot connect to the X display :987" + TO_RUN_WITHOUT]),

    ("run help without a display", "kqt-run", ["--help"], NO_DISPLAY, 0,
     ["Usage: kqt-run [options] SCRIPT_OR_DIR..."]),
    ("run version without a display", "kqt-run", ["--version"], NO_DISPLAY, 0, ["kqt-run {version}"]),
    ("run mistyped option", "kqt-run", ["--plya", "{script}"], NO_DISPLAY, 2,
     ["kqt-run: Unknown option 'plya'.", TRY_RUN]),
    ("run screen grabs without a display", "kqt-run", ["--grab-screen", "{script}"], NO_DISPLAY, 2,
     ["kqt-run: --grab-screen needs an X display, and DISPLAY is not set"]),
    ("run missing script", "kqt-run", ["{work}/missing.py"], NO_DISPLAY, 2,
     ["kqt-run: no such script or folder: {work}/missing.py"]),
]


def main():
    version, work = sys.argv[1:3]
    programs = dict(argument.split("=", 1) for argument in sys.argv[3:])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    script = os.path.join(work, "passes.py")
    with open(script, "w") as f:
        f.write("macroplay.stop()\n")
    fill = dict(programs, version=version, work=work, script=script)

    failures = []
    for name, program, arguments, changes, status, lines in ROWS:
        if program not in programs:
            failures.append(f"{name}: no path given for {program}")
            continue
        env = dict(os.environ, AUTOTEST="1", XDG_CONFIG_HOME=os.path.join(work, "config"))
        for key, value in changes.items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        started = os.path.join(work, "started")
        if os.path.exists(started):
            os.remove(started)
        command = [programs[program]] + [argument.format(**fill) for argument in arguments]
        result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
        output = result.stdout if status == 0 and lines else result.stderr
        shown = [line for line in output.splitlines() if not line.startswith(QT_CHATTER)]
        wanted = [line.format(**fill) for line in lines]
        if result.returncode != status or any(i >= len(shown) or not shown[i].startswith(line)
                                              for i, line in enumerate(wanted)):
            failures.append(f"{name}: exit {result.returncode} (wanted {status}); wanted first lines {wanted}, "
                            f"got:\n{output}")
        if os.path.exists(started):
            failures.append(f"{name}: the program started")
    if failures:
        raise SystemExit("\n\n".join(failures))
    print(f"{len(ROWS)} command lines behaved")


if __name__ == "__main__":
    main()
