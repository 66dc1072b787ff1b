# SPDX-License-Identifier: BSD-3-Clause
"""The packaged modules in a plain Python, as an editor or a linter's
interpreter meets them with the documented PYTHONPATH: importing one says
that it works only inside a host; the sources and stubs are there for the
tools.

usage: outside_host.py PACKAGES
"""
import os
import subprocess
import sys

# (statement, the last line Python prints)
CASES = [
    ("import kqt", "ImportError: kqt works only inside a KQt host"),
    ("from kqt import find", "ImportError: kqt works only inside a KQt host"),
    ("import macroplay", "ImportError: macroplay works only inside a KQt host"),
    ("from mv_autotest import DUMP_TYPE_RECURSIVE", "ImportError: mv_autotest works only inside a KQt host"),
]
FILES = ["kqt/__init__.py", "kqt/_native.pyi", "kqt/py.typed", "macroplay/__init__.pyi", "macroplay/py.typed",
         "mv_autotest/__init__.pyi", "mv_autotest/py.typed"]


def main():
    packages = sys.argv[1]
    failures = ["%s is missing" % name for name in FILES if not os.path.isfile(os.path.join(packages, name))]
    env = dict(os.environ, PYTHONPATH=packages, PYTHONDONTWRITEBYTECODE="1")
    for statement, wanted in CASES:
        result = subprocess.run(["/usr/bin/python3", "-c", statement], env=env, capture_output=True, text=True,
                                timeout=60)
        last = result.stderr.strip().splitlines()[-1] if result.stderr.strip() else ""
        if result.returncode != 1 or not last.startswith(wanted):
            failures.append("%s: exit %d, last line %r (wanted %r)\n%s"
                            % (statement, result.returncode, last, wanted, result.stderr))
    if failures:
        raise SystemExit("\n".join(failures))
    print("%d imports outside a host explained themselves" % len(CASES))


if __name__ == "__main__":
    main()
