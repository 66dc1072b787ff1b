# SPDX-License-Identifier: BSD-3-Clause
"""docs/script-format.md documents exactly the keys of the event parameter
table, with the unit the table gives; docs/macroplay.md documents exactly
the public functions that the modules of a running host offer.

usage: reference_docs.py KQT_HOST SOURCE_DIR WORKDIR
"""
import os
import re
import subprocess
import sys

# The table's units as the page spells them; Unused is a key kept for old
# scripts, documented as a number.
UNITS = {"ObjectPath": "path", "Name": "name", "Text": "text", "Integer": "int", "Pixels": "px",
         "Milliseconds": "ms", "Flags": "flags", "Presence": "presence", "Unused": "int"}


def parameter_table(source):
    with open(os.path.join(source, "src/macro/widgetkinds/eventparameters.cpp")) as f:
        text = f.read()
    table = dict(re.findall(r'\{ "(\w+)", Unit::(\w+),', text))
    if len(table) < 40:
        raise SystemExit(f"read only {len(table)} keys from the parameter table: has its layout changed?")
    return table


def documented_keys(source):
    """{key: unit} from the rows of the tables below "## Keys"."""
    with open(os.path.join(source, "docs/script-format.md")) as f:
        page = f.read()
    section = page[page.index("\n## Keys\n"):page.index("\n## Object paths\n")]
    keys = {}
    for row in re.findall(r"^\| (`\w+`(?:, `\w+`)*) \| (\w+) \|", section, re.M):
        for key in re.findall(r"`(\w+)`", row[0]):
            if key in keys:
                raise SystemExit(f"docs/script-format.md documents {key} twice")
            keys[key] = row[1]
    return keys


def live_functions(host, work):
    probe = os.path.join(work, "probe.py")
    names = os.path.join(work, "names.txt")
    with open(probe, "w") as f:
        f.write("import mv_autotest\n"
                f"with open({names!r}, 'w') as out:\n"
                "    for module in (macroplay, mv_autotest):\n"
                "        for name in dir(module):\n"
                "            if not name.startswith('_') and callable(getattr(module, name)):\n"
                "                out.write(module.__name__ + '.' + name + '\\n')\n"
                "macroplay.stop()\n")
    result = subprocess.run([host, "--play", probe], capture_output=True, text=True, timeout=50)
    if result.returncode != 0:
        raise SystemExit(f"the probe script failed ({result.returncode}):\n{result.stderr}")
    with open(names) as f:
        return set(f.read().split())


def documented_functions(source):
    with open(os.path.join(source, "docs/macroplay.md")) as f:
        return set(re.findall(r"^### `((?:macroplay|mv_autotest)\.\w+)\(", f.read(), re.M))


def main():
    host, source, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    problems = []

    table = parameter_table(source)
    documented = documented_keys(source)
    for key in sorted(table.keys() - documented.keys()):
        problems.append(f"docs/script-format.md does not document the key {key}")
    for key in sorted(documented.keys() - table.keys()):
        problems.append(f"docs/script-format.md documents {key}, which the parameter table does not know")
    for key in sorted(table.keys() & documented.keys()):
        if UNITS[table[key]] != documented[key]:
            problems.append(f"docs/script-format.md gives {key} the unit {documented[key]}, "
                            f"the table {table[key]} ({UNITS[table[key]]})")

    live = live_functions(host, work)
    pages = documented_functions(source)
    for name in sorted(live - pages):
        problems.append(f"docs/macroplay.md does not document {name}")
    for name in sorted(pages - live):
        problems.append(f"docs/macroplay.md documents {name}, which the running host does not offer")

    if problems:
        raise SystemExit("\n".join(problems))
    print(f"{len(table)} keys and {len(live)} functions documented")


if __name__ == "__main__":
    main()
