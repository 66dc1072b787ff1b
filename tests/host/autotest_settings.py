# SPDX-License-Identifier: BSD-3-Clause
"""An automated run (AUTOTEST) leaves the user's settings file byte for byte
as it was: kqt-host plays the demonstration script, which opens dialogs and
changes the property grid's columns, against a settings folder that holds a
hand-written file. A second run without AUTOTEST shows that the same script
does write settings, so the comparison can fail.

usage: autotest_settings.py KQT_HOST SCRIPT WORKDIR
"""
import os
import shutil
import subprocess
import sys

# Not in the layout QSettings writes (a comment, keys out of order, blanks
# around "="), so any rewrite by QSettings shows; both the user's tree and
# the tree automated runs read.
SETTINGS = b"""; kept by hand
[1.0]
Tables\\propertyGrid="Reference=90", "Footprint=80", "Value=70", "Layer=60", "Locked=50"
DialogPositions\\Board%20Settings = "40,30,250,180"
Questions\\ReplaceAll=1

[1.0Autotest]
DialogPositions\\Choose%20Value="10,10,300,300"
"""


def snapshot(folder):
    """Every file below the folder with its bytes."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def play(host, script, config, autotest):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=config)
    env.pop("AUTOTEST", None)
    if autotest:
        env["AUTOTEST"] = "1"
    result = subprocess.run([host, "--play", script], env=env, timeout=300, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"kqt-host --play exited with {result.returncode}:\n{result.stderr}")


def main():
    host, script, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    failures = []
    for autotest in (True, False):
        config = os.path.join(work, "autotest" if autotest else "user")
        os.makedirs(os.path.join(config, "Kelta"))
        with open(os.path.join(config, "Kelta", "kqt-host.conf"), "wb") as f:
            f.write(SETTINGS)
        before = snapshot(config)
        play(host, script, config, autotest)
        after = snapshot(config)
        if autotest and after != before:
            failures.append(f"the AUTOTEST run changed the settings folder:\n{after}")
        if not autotest and after == before:
            failures.append("the run without AUTOTEST stored nothing, so the comparison proves nothing")
    if failures:
        raise RuntimeError("\n".join(failures))
    print("settings unchanged by the automated run")


if __name__ == "__main__":
    main()
