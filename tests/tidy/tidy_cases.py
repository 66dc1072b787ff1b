# SPDX-License-Identifier: BSD-3-Clause
"""kqt-tidy on small recordings, one user action each, written the way the
recorder writes them: what each reads as in the readable form, the object
map it makes and merges into, and the command line (usage errors exit 2
saying "Try --help", unreadable files exit 1). Runs without a display.

usage: tidy_cases.py KQT_TIDY WORKDIR
"""
import os
import shutil
import subprocess
import sys

WINDOW = "[1]mainWindow:MainWindow"
EDIT = WINDOW + "/[1]page:QWidget/[1]nameEdit:QLineEdit"
OK = WINDOW + "/[1]page:QWidget/[1]okButton:QPushButton"
TABS = WINDOW + "/[1]tabs:QTabWidget/[1]qt_tabwidget_tabbar:QTabBar"
LIST = WINDOW + "/[1]notesList:QListWidget/[1]qt_scrollarea_viewport:QWidget"
TREE = WINDOW + "/[1]designTree:QTreeWidget/[1]qt_scrollarea_viewport:QWidget"
MENU_BAR = WINDOW + "/[1]:QMenuBar"
FILE_MENU = MENU_BAR + "/[1]fileMenu:QMenu"
CANVAS = WINDOW + "/[1]canvas:BoardCanvas"
BOX = "[1]:QMessageBox"
SHIFT = str(0x02000000)
CTRL = str(0x04000000)


def event(name, obj, **params):
    return dict(eventName=name, object=obj, delay="3", **params)


def press(obj, button="LeftButton", **facts):
    return [event("MouseButtonPress", obj, button=button, buttons=button, modifiers="0", x="5", y="6", **facts)]


def release(obj, button="LeftButton", **facts):
    return [event("MouseButtonRelease", obj, button=button, buttons="NoButton", modifiers="0", x="5", y="6", **facts)]


def click(obj, **facts):
    return press(obj, **facts) + release(obj, **facts)


def moved(obj, buttons="NoButton"):
    return [event("MouseMove", obj, button="NoButton", buttons=buttons, modifiers="0", x="9", y="9")]


def activation(obj):
    return [event(name, obj) for name in ("WindowActivate", "ActivationChange", "UNKNOWN:23")]


def key(obj, code, text="", modifiers="0", **facts):
    params = dict(key=str(code), text=text, modifiers=modifiers, count="1", isAutoRepeat="0", state="0", **facts)
    return [event(name, obj, **params) for name in ("ShortcutOverride", "KeyPress", "KeyRelease")]


def typed(obj, text):
    return [e for c in text for e in key(obj, ord(c.upper()), c, SHIFT if c.isupper() else "0")]


BACKSPACE, LEFT, DOWN, RETURN = 0x01000003, 0x01000012, 0x01000015, 0x01000004

# name: (recorded events, lines the readable form holds, in order)
CASES = {
    "click with moves and activation": (
        moved(OK) + activation(WINDOW) + click(OK, buttonText="&OK") + moved(OK),
        ["kqt.click(ok_button)"]),
    "typing folds backspace and cursor keys": (
        click(EDIT, lineEditCursor="0") + typed(EDIT, "R43") + key(EDIT, BACKSPACE) + typed(EDIT, "2")
        + key(EDIT, LEFT) + key(EDIT, LEFT) + typed(EDIT, "-"),
        ["kqt.click(name_edit)", "kqt.type_text(name_edit, 'R-42')", "kqt.key(name_edit, 'Left')",
         "kqt.key(name_edit, 'Left')"]),
    "paste into a field types the clipboard": (
        typed(EDIT, "Q1") + key(EDIT, ord("V"), "\x16", CTRL, clipboardText="-pasted"),
        ["kqt.type_text(name_edit, 'Q1-pasted')"]),
    "keys that mean an action": (
        typed(EDIT, "a") + key(EDIT, ord("S"), "\x13", CTRL) + key(EDIT, RETURN, "\r"),
        ["kqt.type_text(name_edit, 'a')", "kqt.key(name_edit, 'Ctrl+S')", "kqt.key(name_edit, 'Return')"]),
    "a tab": (click(TABS, tabText="Board"), ["kqt.select(tabs_tab_bar, 'Board')"]),
    "a list row and a tree item": (
        click(LIST, viewText="beta", viewRow="1", viewCol="0")
        + click(TREE, viewText="R3", viewRow="2", viewCol="0", viewParentText="Components"),
        ["kqt.select(notes_list, 'beta')", "kqt.select(design_tree, 'Components/R3')"]),
    "a menu entry": (
        moved(MENU_BAR) + press(MENU_BAR, menuAction="&File") + release(FILE_MENU) + moved(FILE_MENU)
        + click(FILE_MENU, menuAction="Save &As...", menuPath="&File"),
        ["kqt.activate_menu('File/Save As...')"]),
    "a menu entry chosen by keys": (
        press(MENU_BAR, menuAction="&File") + release(FILE_MENU) + key(FILE_MENU, DOWN) + key(FILE_MENU, DOWN)
        + key(FILE_MENU, RETURN, "\r", menuAction="Mark &done", menuPath="&File"),
        ["kqt.activate_menu('File/Mark done')"]),
    "a menu entry the recording does not name": (
        press(MENU_BAR) + release(FILE_MENU) + click(FILE_MENU),
        ["# kept as recorded: the recording names no menu entry", "macroplay.event('QT', {"]),
    "a nameless field named only by its place": (
        typed("[1]:QInputDialog/[1]:QLineEdit", "Ada"),
        ["kqt.type_text(input_dialog_line_edit, 'Ada')"]),
    "a message box answered": (
        activation(BOX) + click(BOX + "/[1]qt_msgbox_buttonbox:QDialogButtonBox/[1]:QPushButton", buttonText="&Yes"),
        ["kqt.click(message_box_yes)"]),
    "a window by its recorded activation, whatever its class is called": (
        activation(WINDOW + "/[1]:NewForm")
        + click(WINDOW + "/[1]:NewForm/[1]:QDialogButtonBox/[1]:QPushButton", buttonText="C&reate"),
        ["kqt.click(new_form_create)"]),
    "a dialog never activated, by its class name": (
        click(WINDOW + "/[1]:SettingsDialog/[1]applyButton:QPushButton", buttonText="Apply"),
        ["kqt.click(apply_button)"]),
    "a check box clicked and one clicked beside its text": (
        click(WINDOW + "/[1]gridBox:QCheckBox", buttonText="Show grid")
        + click(WINDOW + "/[1]wideBox:QCheckBox", buttonText="Wide", outsideCheckBox="1"),
        ["kqt.click(grid_box)",
         "# kept as recorded: a click beside the check box's indicator and text, where kqt.click does not aim",
         "macroplay.event('QT', {", "macroplay.event('QT', {"]),
    "a drag on a canvas stays as recorded": (
        press(CANVAS) + moved(CANVAS, "LeftButton") + release(CANVAS),
        ["# kept as recorded: a drag on BoardCanvas, which kqt has no call for",
         "macroplay.event('QT', {", "macroplay.event('QT', {", "macroplay.event('QT', {"]),
    "a key without a name stays as recorded": (
        typed(EDIT, "ab") + key(EDIT, 0x01ffffff),
        ["kqt.type_text(name_edit, 'ab')", "# kept as recorded: the key (code 33554431) has no name that kqt.key takes",
         "macroplay.event('QT', {", "macroplay.event('QT', {", "macroplay.event('QT', {"]),
    "a host kind's fact stays as recorded": (
        click(WINDOW + "/[1]board:QWidget", boardPart="R5"),
        ["# kept as recorded: 'boardPart' is a fact of a widget kind", "'boardPart': 'R5'", "'boardPart': 'R5'"]),
}

# Entries the map must hold after all cases, as written.
MAP_ENTRIES = [
    "main_window = {'name': 'mainWindow', 'type': 'MainWindow'}",
    "ok_button = {'name': 'okButton', 'type': 'QPushButton', 'window': main_window}",
    "message_box = {'type': 'QMessageBox'}",
    "message_box_yes = {'type': 'QPushButton', 'text': 'Yes', 'window': message_box}",
    "notes_list = {'name': 'notesList', 'type': 'QListWidget', 'window': main_window}",
    "input_dialog_line_edit = '[1]:QInputDialog/[1]:QLineEdit'",
    "new_form = {'type': 'NewForm'}",
    "new_form_create = {'type': 'QPushButton', 'text': 'Create', 'window': new_form}",
    "apply_button = {'name': 'applyButton', 'type': 'QPushButton', 'window': settings_dialog}",
]


def block(number, params):
    lines = [f"#------------------- EVENT {number:08d} -------------------", "macroplay.event('QT', {"]
    for i, key_name in enumerate(sorted(params)):
        value = params[key_name].replace("\\", "\\\\").replace("'", "\\'")
        value = "".join(c if 32 <= ord(c) < 127 else f"\\x{ord(c):02x}" for c in value)
        lines.append(f"{',' if i else ''}'{key_name}'".ljust(20) + f":'{value}'")
    return "\n".join(lines + ["})", "#ENDEVENT", ""])


def recording(events, code_between=None):
    text = "# SPDX-License-Identifier: BSD-3-Clause\n# a recorded session\n\n"
    for number, params in enumerate(events, 1):
        if code_between and number == len(events) // 2 + 1:
            text += code_between
        text += block(number, params) + "\n"
    return text + "macroplay.stop()\n"


def tidy(kqt_tidy, *args):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"}  # no DISPLAY, no platform
    return subprocess.run([kqt_tidy, *args], env=env, capture_output=True, text=True, timeout=60)


def holds_in_order(text, wanted):
    at = 0
    for line in wanted:
        found = text.find(line, at)
        if found < 0:
            return line
        at = found + len(line)
    return None


def check_cases(kqt_tidy, work):
    problems = []
    map_file = os.path.join(work, "names.py")
    for number, (name, (events, wanted)) in enumerate(CASES.items()):
        raw = os.path.join(work, f"case{number}.py")
        with open(raw, "w") as f:
            f.write(recording(events))
        out = os.path.join(work, f"case{number}-readable.py")
        result = tidy(kqt_tidy, raw, "-o", out)
        if result.returncode != 0:
            problems.append(f"{name}: exit {result.returncode}\n{result.stderr}")
            continue
        with open(out) as f:
            text = f.read()
        body = text.split("from names import *\n", 1)[-1].replace("macroplay.stop()\n", "")
        missing = holds_in_order(body, wanted)
        extra = [line for line in body.splitlines() if line and not any(w in line for w in wanted)]
        if "import kqt\n" not in text or missing or extra:
            problems.append(f"{name}: wanted {wanted}, missing {missing!r}, extra {extra}:\n{text}")
    with open(map_file) as f:
        names = f.read()
    problems += [f"map entry missing: {entry}\n{names}" for entry in MAP_ENTRIES if entry not in names]
    return problems


def check_code_kept(kqt_tidy, work):
    code = "for attempt in range(2):\n    print('between blocks')\n"
    raw = os.path.join(work, "code.py")
    with open(raw, "w") as f:
        f.write(recording(click(OK, buttonText="OK") + click(OK, buttonText="OK"), code))
    out = os.path.join(work, "code-readable.py")
    tidy(kqt_tidy, raw, "-o", out)
    with open(out) as f:
        text = f.read()
    wanted = ["# a recorded session", "import kqt", "kqt.click(ok_button)", code, "kqt.click(ok_button)",
              "macroplay.stop()"]
    missing = holds_in_order(text, wanted)
    return [f"code between blocks: missing {missing!r}:\n{text}"] if missing else []


def check_command_line(kqt_tidy, work):
    raw = os.path.join(work, "case0.py")
    # A map that is no regular file is refused at once, never read (a FIFO
    # would hang) nor written through (a link may be anyone's).
    fifo_map = os.path.join(work, "fifo_names.py")
    linked_map = os.path.join(work, "linked_names.py")
    for made in (fifo_map, linked_map):
        if os.path.lexists(made):
            os.remove(made)
    os.mkfifo(fifo_map)
    os.symlink(os.path.join(work, "elsewhere.py"), linked_map)
    # One file in two roles is refused, however it is named, and neither the
    # recording nor a map the user has loses a byte.
    linked_folder = os.path.join(work, "linked_folder")
    os.symlink(work, linked_folder)
    own_map_folder = os.path.join(work, "own_map")
    os.makedirs(own_map_folder)
    own_map = os.path.join(own_map_folder, "names.py")
    with open(own_map, "w") as f:
        f.write("# kept by hand\nok_button = {'name': 'okButton'}\n")
    kept = {path: open(path, "rb").read() for path in (raw, own_map)}
    cases = [  # (arguments, exit status, what standard error or output holds)
        ([], 2, "Try --help"),
        ([raw], 2, "Try --help"),
        ([raw, raw, "-o", os.path.join(work, "x.py")], 2, "Try --help"),
        ([raw, "-o", raw], 2, "Try --help"),
        (["--no-such-option"], 2, "Try --help"),
        (["--help"], 0, "--map"),
        (["--version"], 0, "kqt-tidy"),
        ([os.path.join(work, "missing.py"), "-o", os.path.join(work, "y.py")], 1, "missing.py"),
        ([raw, "-o", os.path.join(work, "z.py"), "--map", os.path.join(work, "not-a-module.txt")], 1, "NAME.py"),
        ([raw, "-o", os.path.join(work, "no-such-folder", "out.py")], 1, "cannot write the object map " + work),
        ([raw, "-o", os.path.join(work, "f.py"), "--map", fifo_map], 1, "not a regular file"),
        ([raw, "-o", os.path.join(work, "l.py"), "--map", linked_map], 1, "not a regular file"),
        ([raw, "-o", os.path.join(linked_folder, "case0.py")], 2, "Try --help"),
        ([raw, "-o", os.path.join(work, "m.py"), "--map", raw], 1, "two of them are one"),
        ([raw, "-o", os.path.join(work, "m.py"), "--map", os.path.join(linked_folder, "case0.py")], 1,
         "two of them are one"),
        ([raw, "-o", own_map], 1, "two of them are one"),
    ]
    problems = []
    for args, status, wanted in cases:
        result = tidy(kqt_tidy, *args)
        if result.returncode != status or wanted not in result.stdout + result.stderr:
            problems.append(f"kqt-tidy {args}: exit {result.returncode}, wanted {status} and {wanted!r}:\n"
                            f"{result.stdout}{result.stderr}")
    problems += [f"kqt-tidy changed {path}" for path, before in kept.items() if open(path, "rb").read() != before]
    for written in ("f.py", "l.py", "elsewhere.py", "m.py"):
        if os.path.exists(os.path.join(work, written)):
            problems.append(f"kqt-tidy wrote {written} although the map was refused")
    return problems


def check_merge(kqt_tidy, work):
    """A second conversion into an edited map uses the entries as they stand
    and keeps the map's bytes (a comment edited in Latin-1 too); a third adds
    nothing, even for an object whose name holds a line break."""
    folder = os.path.join(work, "merge")
    os.makedirs(folder)
    first = os.path.join(work, "case0.py")
    tidy(kqt_tidy, first, "-o", os.path.join(folder, "first.py"))
    map_file = os.path.join(folder, "names.py")
    with open(map_file) as f:
        names = f.read()
    edited = (names.replace("ok_button = {'name': 'okButton'", "ok_button = {'name': 'acceptButton'").encode()
              + b"# caf\xe9: edited in Latin-1\n")
    with open(map_file, "wb") as f:
        f.write(edited)
    raw = os.path.join(work, "merge.py")
    with open(raw, "w") as f:
        f.write(recording(click(OK, buttonText="OK") + click(EDIT, lineEditCursor="0")
                          + click(WINDOW + "/[1]page:QWidget/[1]two\nlines:QPushButton", buttonText="Both")))
    tidy(kqt_tidy, raw, "-o", os.path.join(folder, "second.py"))
    with open(map_file, "rb") as f:
        merged = f.read()
    with open(os.path.join(folder, "second.py")) as f:
        second = f.read()
    tidy(kqt_tidy, raw, "-o", os.path.join(folder, "third.py"))
    with open(map_file, "rb") as f:
        again = f.read()
    problems = []
    if not merged.startswith(edited) or merged.count(b"ok_button =") != 1 or b"name_edit = " not in merged \
            or "kqt.click(ok_button)" not in second or "kqt.click(two_lines)" not in second:
        problems.append(f"merge: the edited map\n{edited}\nbecame\n{merged}\nfor\n{second}")
    try:
        compile(merged[len(edited):].decode(), map_file, "exec")
    except SyntaxError as error:
        problems.append(f"merge: the appended entries are no Python: {error}\n{merged}")
    if again != merged:
        problems.append(f"merge: converting again changed the map\n{merged}\ninto\n{again}")
    return problems


def main():
    kqt_tidy, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    problems = check_cases(kqt_tidy, work) + check_code_kept(kqt_tidy, work) + check_command_line(kqt_tidy, work) \
        + check_merge(kqt_tidy, work)
    print("\n\n".join(problems) if problems else f"{len(CASES)} recordings read as their actions")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
