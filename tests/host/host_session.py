# SPDX-License-Identifier: BSD-3-Clause
"""kqt-host's session: signals, file names, failing recordings and the
recording lock, each case checked for exit status, report on standard error
and what it left on disk.

usage: host_session.py KQT_HOST WORKDIR
"""
import ast
import os
import resource
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import WidgetMap, XSession, wait_until  # noqa: E402

HOST = None
WORK = None


def host_env(name, **extra):
    return dict(os.environ, AUTOTEST="1", QT_QPA_PLATFORM="offscreen",
                XDG_CONFIG_HOME=os.path.join(WORK, "config", name), **extra)


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def parses(path):
    with open(path, "rb") as f:
        text = f.read()
    try:
        ast.parse(text)
    except SyntaxError as e:
        return f"{path} is not valid Python: {e}"
    if not text.endswith(b"#ENDEVENT\n\n") and not text.endswith(b"macroplay.stop()\n"):
        return f"{path} ends inside an event: {text[-80:]!r}"
    return None


def check(problems, name, status, wanted_status, stderr, wanted_texts):
    if status != wanted_status:
        problems.append(f"{name}: exit {status}, wanted {wanted_status}:\n{stderr}")
    for text in wanted_texts:
        if text not in stderr:
            problems.append(f"{name}: '{text}' not in standard error:\n{stderr}")


# --- Signals ---------------------------------------------------------------
# name: (script lines after the one that says "started", signal, exit status,
#        report with the line reached: a compound statement runs once the
#        line after it has been read)
SIGNAL_CASES = {
    "sleeping statement, SIGTERM": ("import time; time.sleep(60)\n", signal.SIGTERM, 143,
                                    "interrupted by SIGTERM at line 2"),
    "busy loop, SIGINT": ("while True:\n    pass\n", signal.SIGINT, 130, "interrupted by SIGINT at line 2"),
    "waiting in the event loop, SIGTERM": ("macroplay.suspend(60000)\n", signal.SIGTERM, 143,
                                           "interrupted by SIGTERM at line 2"),
    "waiting in the event loop, SIGINT": ("macroplay.suspend(60000)\n", signal.SIGINT, 130,
                                          "interrupted by SIGINT at line 2"),
}


def signal_cases(problems):
    for n, (name, (body, sig, wanted, report)) in enumerate(SIGNAL_CASES.items()):
        folder = os.path.join(WORK, f"signal{n}")
        os.makedirs(folder)
        started, after = os.path.join(folder, "started"), os.path.join(folder, "after")
        script = os.path.join(folder, "interrupted.py")
        write(script, f"open({started!r}, 'w').close()\n{body}open({after!r}, 'w').close()\nmacroplay.stop()\n")
        verdict = os.path.join(folder, "verdict")
        process = subprocess.Popen([HOST, "--play", script], env=host_env(f"signal{n}", KQT_RESULT_FILE=verdict),
                                   stderr=subprocess.PIPE, text=True)
        wait_until(lambda: os.path.exists(started), what=f"{name}: script started")
        time.sleep(0.3)  # into the statement that follows
        sent = time.time()
        process.send_signal(sig)
        try:
            _, stderr = process.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            _, stderr = process.communicate()
            problems.append(f"{name}: still running 20 s after the signal")
        check(problems, name, process.returncode, wanted, stderr, [f"{report} of {script}"])
        # The interruption is the run's failure, and the run ended before
        # macroplay.stop(): a signal that lands in the script's code is not
        # taken for the script's own stop, nor for an error of its code.
        line = report.rsplit(" ", 1)[1]
        with open(verdict) as f:
            verdict_lines = f.read().splitlines()
        if verdict_lines != ["failed", f"{report} of {script}",
                             f"macroplay: script ended before macroplay.stop() at line #{line} of {script}"]:
            problems.append(f"{name}: verdict {verdict_lines}")
        if os.path.exists(after):
            problems.append(f"{name}: the statement after the interrupted one ran")
        print(f"{name}: exit {process.returncode} {time.time() - sent:.2f} s after the signal")


def recording_ends_cleanly_on_signal(problems):
    for sig in (signal.SIGTERM, signal.SIGINT):
        script = os.path.join(WORK, f"recorded-{sig.name}.py")
        process = subprocess.Popen([HOST, "--record", script], env=host_env(f"record-{sig.name}"),
                                   stderr=subprocess.PIPE, text=True)
        wait_until(lambda: os.path.exists(script), what="recording started")
        time.sleep(0.5)
        process.send_signal(sig)
        _, stderr = process.communicate(timeout=20)
        check(problems, f"recording, {sig.name}", process.returncode, 0, stderr, [])
        with open(script) as f:
            if not f.read().endswith("macroplay.stop()\n"):
                problems.append(f"recording, {sig.name}: no footer")


# --- The interpreter on demand ------------------------------------------------
MOVE_EVENT = """#------------------- EVENT 00000001 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]:QMenuBar'
,'x'                :'20'
,'y'                :'9'
})
#ENDEVENT

"""


def python_imports(stderr):
    """The modules Python reported importing (PYTHONVERBOSE=1): none means
    that no interpreter started."""
    return [line for line in stderr.splitlines() if line.startswith("import ")]


def interpreter_on_demand(problems):
    """A recorded script plays without an interpreter, so it plays where none
    can start, and signals still end it; the first code that needs one (event
    calls written by hand included: they are Python's) starts it, and a run
    whose interpreter cannot start fails saying why."""
    folder = os.path.join(WORK, "on-demand")
    os.makedirs(folder)
    recorded, statement = os.path.join(folder, "recorded.py"), os.path.join(folder, "statement.py")
    write(recorded, MOVE_EVENT * 3 + "macroplay.stop()\n")
    write(statement, "import json\nmacroplay.stop()\n")
    # a character after the call that Python refuses, though Qt counts it as a blank
    odd_stop = os.path.join(folder, "odd_stop.py")
    write(odd_stop, "macroplay.stop()\v\n")
    # as written by hand: no "#ENDEVENT" lines, other blanks and comments
    by_hand = os.path.join(folder, "by_hand.py")
    call = MOVE_EVENT[MOVE_EVENT.index("macroplay"):MOVE_EVENT.index("#ENDEVENT")]
    write(by_hand, call + "\n# next\n" + call + call.replace("})", "})  # done") + "macroplay.stop()\n")
    no_python = {"PYTHONHOME": os.path.join(folder, "no-such-python")}
    cases = [  # name, script, environment, exit status, texts in standard error, interpreter started
        # (None: it tries to start, and fails)
        ("recorded events", recorded, {}, 0, [], False),
        ("recorded events, no Python", recorded, no_python, 0, [], False),
        ("events written by hand", by_hand, {}, 0, [], True),
        ("a stop Python refuses", odd_stop, {}, 1, ["at line #1 of " + odd_stop], True),
        ("a statement", statement, {}, 0, [], True),
        ("a statement, no Python", statement, no_python, 1,
         [f"cannot run line #1 of {statement}: cannot start the Python interpreter"], None),
    ]
    for n, (name, script, extra, wanted, texts, started) in enumerate(cases):
        result = subprocess.run([HOST, "--play", script], env=host_env(f"demand{n}", PYTHONVERBOSE="1", **extra),
                                capture_output=True, text=True, timeout=60)
        check(problems, name, result.returncode, wanted, result.stderr, texts)
        if started is not None and bool(python_imports(result.stderr)) != started:
            problems.append(f"{name}: the interpreter {'never started' if started else 'started'}")

    # Still playing when the signal comes (each event paced to 0.1 s), however
    # fast replay is: the session's own handler answers it while no
    # interpreter runs.
    long_script = os.path.join(folder, "long.py")
    paced = MOVE_EVENT.replace(",'delay'            :'0'", ",'delay'            :'100'\n,'usegap'           :'1'")
    write(long_script, paced * 300 + "macroplay.stop()\n")
    for sig, wanted in ((signal.SIGTERM, 143), (signal.SIGINT, 130)):
        name = f"recorded events, {sig.name}"
        process = subprocess.Popen([HOST, "--play", long_script], env=host_env(name, PYTHONVERBOSE="1"),
                                   stderr=subprocess.PIPE, text=True)
        time.sleep(0.5)
        if process.poll() is not None:
            problems.append(f"{name}: the script ended before the signal; make it longer")
            continue
        process.send_signal(sig)
        _, stderr = process.communicate(timeout=20)
        check(problems, name, process.returncode, wanted, stderr,
              [f"interrupted by {sig.name} at line", "script ended before macroplay.stop()"])
        if python_imports(stderr):
            problems.append(f"{name}: the interpreter started")


# --- File names --------------------------------------------------------------
def long_path(folder, length):
    """A path of exactly `length` bytes below `folder`, in components short
    enough for the file system."""
    path = folder
    while len(os.fsencode(path)) + 1 + 200 < length:
        path = os.path.join(path, "d" * 199)
    rest = length - len(os.fsencode(path)) - 1
    return os.path.join(path, "s" * rest)


def file_name_cases(problems):
    folder = os.path.join(WORK, "names")
    os.makedirs(folder)
    # Script text is 8-bit (Latin-1 here): the marker's name goes in as bytes.
    passing = "open({marker!r}, 'w').close()\nmacroplay.stop()\n"

    # Played under its own name, and regenerated beside it.
    for name in ("café.py", "日本語.py"):
        script = os.path.join(folder, name)
        marker = script + ".ran"
        write(script, passing.format(marker=os.fsencode(marker)))
        result = subprocess.run([HOST, "--play", script], env=host_env("names", qt_macros_regen="1"),
                                capture_output=True, text=True, timeout=120)
        check(problems, f"play {name}", result.returncode, 0, result.stderr, [])
        for wanted in (marker, script + ".regen"):
            if not os.path.exists(wanted):
                problems.append(f"play {name}: {wanted} missing; the folder holds {os.listdir(folder)}")

    # Recorded under its own name.
    script = os.path.join(folder, "enregistré.py")
    process = subprocess.Popen([HOST, "--record", script], env=host_env("names"), stderr=subprocess.PIPE, text=True)
    wait_until(lambda: os.path.exists(script), what=f"{script} created")
    process.terminate()
    _, stderr = process.communicate(timeout=20)
    check(problems, "record enregistré.py", process.returncode, 0, stderr, [])

    # A missing long name is not another, shorter one.
    missing = long_path(os.path.join(folder, "long"), 1029)
    cut = os.fsencode(missing)[:1023]
    os.makedirs(os.path.dirname(cut), exist_ok=True)
    with open(cut, "w") as f:
        f.write(passing.format(marker=os.fsencode(os.path.join(folder, "cut.ran"))))
    result = subprocess.run([HOST, "--play", missing], env=host_env("names"), capture_output=True, text=True,
                            timeout=120)
    check(problems, "missing 1029-byte name", result.returncode, 2, result.stderr, [f"cannot play {missing}"])
    if os.path.exists(os.path.join(folder, "cut.ran")):
        problems.append("missing 1029-byte name: the file at its first 1023 bytes was played")

    # A 1023-byte script regenerates beside itself, never over itself.
    script = os.fsdecode(cut)
    result = subprocess.run([HOST, "--play", script], env=host_env("names", qt_macros_regen="1"),
                            capture_output=True, text=True, timeout=120)
    check(problems, "regenerate a 1023-byte script", result.returncode, 0, result.stderr, [])
    with open(script) as f:
        if "cut.ran" not in f.read():
            problems.append("regenerate a 1023-byte script: the script was overwritten")
    if not os.path.exists(script + ".regen"):
        problems.append("regenerate a 1023-byte script: no .regen file")

    # Longer than the system takes: refused with the system's reason.
    too_long = long_path(os.path.join(folder, "toolong"), 5000)
    for option in ("--play", "--record"):
        result = subprocess.run([HOST, option, too_long], env=host_env("names"), capture_output=True, text=True,
                                timeout=120)
        check(problems, f"{option} 5000-byte name", result.returncode, 2, result.stderr, ["File name too long"])

    # A ".regen" name that leads to the script itself.
    script = os.path.join(folder, "linked.py")
    write(script, passing.format(marker=os.fsencode(script + ".ran")))
    os.symlink(script, script + ".regen")
    result = subprocess.run([HOST, "--play", script], env=host_env("names", qt_macros_regen="1"),
                            capture_output=True, text=True, timeout=120)
    check(problems, "regeneration file is the script", result.returncode, 2, result.stderr,
          [f"cannot regenerate into {script}.regen: it is the script itself"])
    with open(script) as f:
        if "linked.py.ran" not in f.read():
            problems.append("regeneration file is the script: the script was overwritten")


# --- Recordings that cannot be written ------------------------------------------
def limit_file_size(limit):
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a failed write, not a killed host
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


def mount_small_tmpfs(folder):
    os.makedirs(folder)
    result = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", folder], capture_output=True,
                            text=True)
    return result.returncode == 0, result.stderr.strip()


def record_until_it_fails(session, name, script, wanted, prepare=None, during=None):
    """Records typing into the selection bar until the host reports `wanted`,
    then ends the host with SIGTERM; returns (status, stderr)."""
    folder = os.path.join(WORK, "failing", name.replace(" ", "_"))
    os.makedirs(folder, exist_ok=True)
    widget_map = os.path.join(folder, "map.txt")
    errors = os.path.join(folder, "stderr.txt")
    env = dict(session.env, XDG_CONFIG_HOME=os.path.join(folder, "config"))
    with open(errors, "w") as stderr:
        process = subprocess.Popen([HOST, "--record", script, "--widget-map", widget_map], env=env, stderr=stderr,
                                   preexec_fn=prepare)
    try:
        where = WidgetMap(widget_map, process)
        where.refresh()
        time.sleep(0.3)
        session.click(*where["edit:selectionBar"])
        if during:
            session.type("abc")
            time.sleep(0.3)
            during()
        deadline = time.time() + 30
        while time.time() < deadline:
            with open(errors) as f:
                if wanted in f.read():
                    break
            session.type("abcdefghij")
    finally:
        process.terminate()
        status = process.wait(timeout=30)
    with open(errors) as f:
        return status, f.read()


def recording_ends_when_the_window_closes(session, problems):
    folder = os.path.join(WORK, "closed")
    os.makedirs(folder)
    script = os.path.join(folder, "closed.py")
    widget_map = os.path.join(folder, "map.txt")
    env = dict(session.env, XDG_CONFIG_HOME=os.path.join(folder, "config"))
    process = subprocess.Popen([HOST, "--record", script, "--widget-map", widget_map], env=env,
                               stderr=subprocess.PIPE, text=True)
    try:
        where = WidgetMap(widget_map, process)
        where.refresh()
        time.sleep(0.3)
        session.click(*where["menu:File"])
        session.key("q")  # File > Quit closes the window
        _, stderr = process.communicate(timeout=30)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    check(problems, "window closed while recording", process.returncode, 0, stderr, [])
    with open(script) as f:
        text = f.read()
    if "fileMenu:QMenu" not in text or not text.endswith("macroplay.stop()\n"):
        problems.append(f"window closed while recording: the recording is incomplete:\n{text[-400:]}")


def x11_cases(problems):
    session = XSession()
    try:
        recording_ends_when_the_window_closes(session, problems)
        failing_recording_cases(session, problems)
    finally:
        session.close()


def failing_recording_cases(session, problems):
    tmpfs = os.path.join(WORK, "tmpfs")
    mounted, why = mount_small_tmpfs(tmpfs)
    vanishing = os.path.join(WORK, "vanishing")
    os.makedirs(vanishing)
    # name: (script, condition, report, preexec)
    cases = {
        "file size limit": (os.path.join(WORK, "limited.py"), "File too large", limit_file_size(8000), None),
        "vanished folder": (os.path.join(vanishing, "gone.py"), "the file is gone", None,
                            lambda: shutil.rmtree(vanishing)),
    }
    if mounted:
        cases["full tmpfs"] = (os.path.join(tmpfs, "full.py"), "No space left on device", None, None)
    else:
        print(f"full tmpfs: not run, cannot mount a tmpfs here ({why})")
    try:
        for name, (script, condition, prepare, during) in cases.items():
            status, stderr = record_until_it_fails(session, name, script, condition, prepare, during)
            check(problems, name, status, 1, stderr, [f"macroplay: recording into {script} failed at event",
                                                      condition])
            if os.path.exists(script):
                problem = parses(script)
                if problem:
                    problems.append(f"{name}: {problem}")
                print(f"{name}: exit {status}, {os.path.getsize(script)} bytes kept")
            elif name != "vanished folder":
                problems.append(f"{name}: the recording is gone")
    finally:
        if mounted:
            subprocess.run(["umount", tmpfs])


# --- One recording per file ------------------------------------------------------
# A readable recording ends by replacing its script, so it and a recording
# into that script keep each other out too. (first's options, second's options)
SHARED_SCRIPT_CASES = {
    "two recordings": ([], []),
    "a recording beside a readable one": (["--readable"], []),
    "a readable recording beside a recording": ([], ["--readable"]),
    "two readable recordings": (["--readable"], ["--readable"]),
}


def second_recording_is_refused(problems):
    for number, (name, (first_options, second_options)) in enumerate(SHARED_SCRIPT_CASES.items()):
        script = os.path.join(WORK, f"shared{number}.py")
        written = script + ".raw" if first_options else script
        first = subprocess.Popen([HOST, "--record", script, *first_options], env=host_env("first"),
                                 stderr=subprocess.PIPE, text=True)
        try:
            wait_until(lambda: os.path.exists(written), what=f"{name}: first recording started")
            time.sleep(0.3)
            try:
                second = subprocess.run([HOST, "--record", script, *second_options], env=host_env("second"),
                                        capture_output=True, text=True, timeout=30)
                check(problems, f"{name}: second recording", second.returncode, 2, second.stderr,
                      [f"cannot record into {script}: another recording is writing into it"])
            except subprocess.TimeoutExpired:
                problems.append(f"{name}: the second recording was not refused (still recording after 30 s)")
        finally:
            first.terminate()
            _, stderr = first.communicate(timeout=20)
        check(problems, f"{name}: first recording", first.returncode, 0, stderr, [])
        with open(script) as f:
            text = f.read()
        if not text.startswith("# ---") or text.count("MACROPLAY RECORDED SCRIPT") != 1 \
                or not text.endswith("macroplay.stop()\n") or ("import kqt\n" in text) != bool(first_options):
            problems.append(f"{name}: the first recording's file was disturbed:\n{text}")
        if os.path.exists(script + ".raw"):
            problems.append(f"{name}: {script}.raw is left")


# --- What a recording may replace -----------------------------------------------
# An earlier recording (the workflow of recording a session again), an empty
# file; never a script written by hand or any other file given by mistake,
# nor the raw events of a readable recording that was killed before its
# conversion (kqt-tidy converts them).
# (options, the file's text, the text of SCRIPT.raw or None, the report when
#  it is refused or None when the recording replaces the file)
EARLIER = "# ---\n# MACROPLAY RECORDED SCRIPT VERSION 1.00\n# ---\n"
NOT_A_RECORDING = "it holds something other than a recording"
REPLACED_FILE_CASES = {
    "a script written by hand": ([], "import kqt\nkqt.click({'name': 'apply'})\nmacroplay.stop()\n", None,
                                 NOT_A_RECORDING),
    "a script written by hand, readable recording": (["--readable"], "assert True\nmacroplay.stop()\n", None,
                                                     NOT_A_RECORDING),
    "raw events never made readable": (["--readable"], "", EARLIER + MOVE_EVENT, "was never made readable"),
    "an earlier recording": ([], EARLIER + "macroplay.stop()\n", None, None),
    "an empty file": ([], "", None, None),
    "a readable recording and its kept raw events": (["--readable"], EARLIER + "import kqt\nmacroplay.stop()\n",
                                                     EARLIER + MOVE_EVENT + "macroplay.stop()\n", None),
}


def recording_replaces_only_recordings(problems):
    for number, (name, (options, text, raw, refusal)) in enumerate(REPLACED_FILE_CASES.items()):
        script = os.path.join(WORK, f"existing{number}.py")
        write(script, text)
        if raw is not None:
            write(script + ".raw", raw)
        process = subprocess.Popen([HOST, "--record", script, *options], env=host_env("existing"),
                                   stderr=subprocess.PIPE, text=True)
        recorded_into = script + ".raw" if options else script
        if not refusal:
            # The new recording's header (the earlier texts have short ones).
            wait_until(lambda: open(recorded_into).read().startswith("# " + "-" * 60),
                       what=f"{name}: recording started")
            process.terminate()
        try:
            _, stderr = process.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            _, stderr = process.communicate()
        with open(script) as f:
            now = f.read()
        if not refusal:
            check(problems, name, process.returncode, 0, stderr, [])
            if now.count("MACROPLAY RECORDED SCRIPT") != 1 or not now.endswith("macroplay.stop()\n"):
                problems.append(f"{name}: not replaced by the new recording:\n{now}")
            continue
        check(problems, name, process.returncode, 2, stderr, [f"cannot record into {script}: ", refusal])
        raw_now = open(script + ".raw").read() if os.path.exists(script + ".raw") else None
        if now != text or raw_now != raw:
            problems.append(f"{name}: a file was touched:\n{now}\n{raw_now}")


def main():
    global HOST, WORK
    HOST, WORK = sys.argv[1], sys.argv[2]
    # A run that was itself killed may have left its tmpfs mounted.
    subprocess.run(["umount", os.path.join(WORK, "tmpfs")], capture_output=True)
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    problems = []
    for group in (signal_cases, recording_ends_cleanly_on_signal, interpreter_on_demand, file_name_cases,
                  second_recording_is_refused, recording_replaces_only_recordings, x11_cases):
        group(problems)
    if problems:
        raise SystemExit("\n".join(problems))
    print("every case held")


if __name__ == "__main__":
    main()
