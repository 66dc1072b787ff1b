#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""Makes docs/pictures/ from real runs:

- recording.py: a session recorded on kqt-host with genuine X11 input under
  Xvfb (xdotool): the Board tab, a name typed and applied, a layer picked;
- html-report.png: kqt-run's HTML report of a small suite (one script passes,
  one fails a check, one fails to identify its target), as headless Chromium
  shows it;
- failure-report.png: the same page with the failing script's full report
  open: the facts recorded and live, and the candidates;
- evidence-folder.png: what kqt-run --artifacts keeps for that script;
- evidence-window.png: the picture of the window it took at the failure.

usage: docs/make-pictures.py [BUILD_DIR [OUT_DIR]]    (default: build and
docs/pictures; needs kqt-host and kqt-run built, and Debian's xvfb, xdotool
and chromium)
"""
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "host"))
from xsession import WidgetMap, XSession, wait_until  # noqa: E402



def record(host, work):
    """A short session on kqt-host; returns the script's text."""
    session = XSession()
    script = os.path.join(work, "recording.py")
    widget_map = os.path.join(work, "map.txt")
    env = dict(session.env, XDG_CONFIG_HOME=os.path.join(work, "config-record"))
    process = subprocess.Popen([host, "--record", script, "--widget-map", widget_map], env=env)
    try:
        where = WidgetMap(widget_map, process)
        where.refresh()
        time.sleep(0.3)
        session.click(*where["tab:Board"])
        where.refresh()
        session.click(*where["boardName"])
        session.type("Main")
        session.click(*where["applyButton"])
        session.click(*where["tab:Layers"])
        wait_until(lambda: (where.refresh() or True) and "item:layerList:Inner2" in where.targets, what="layers")
        session.click(*where["item:layerList:Inner2"])
        time.sleep(0.5)
    finally:
        process.terminate()
        code = process.wait(timeout=30)
        session.close()
    if code != 0:
        raise SystemExit(f"the recording host exited with {code}")
    with open(script) as f:
        return f.read()


def play_suite(kqt_run, host, work, recording):
    """kqt-run over three scripts with --html and --artifacts; returns the report's path."""
    suite = os.path.join(work, "suite")
    os.makedirs(suite)
    handwritten = os.path.join(ROOT, "examples", "handwritten")
    shutil.copy(os.path.join(handwritten, "objects.py"), suite)
    shutil.copy(os.path.join(handwritten, "test_board_page.py"), suite)
    shutil.copy(os.path.join(handwritten, "fixtures", "wrong_expectation.py"), os.path.join(suite, "test_status.py"))
    # The recording, with the layers renamed since: its row is no longer there.
    with open(os.path.join(suite, "test_layers.py"), "w") as f:
        f.write(recording.replace("'Inner2'", "'Inner9'"))
    result = subprocess.run([kqt_run, "--host", host, "--pattern", "test_*.py", "--html", "report.html",
                             "--artifacts", "evidence", "suite"], cwd=work, capture_output=True, text=True)
    if result.returncode != 1:
        raise SystemExit(f"kqt-run ended with {result.returncode}, not 1:\n{result.stdout}{result.stderr}")
    return os.path.join(work, "report.html")


def screenshot(page, picture, width, height):
    # A profile of its own: a browser already running (another test's)
    # would otherwise take the page over and write nothing.
    profile = os.path.join(os.path.dirname(page), "chromium-profile")
    subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    "--no-first-run", f"--user-data-dir={profile}", f"--window-size={width},{height}",
                    f"--screenshot={picture}", "file://" + page],
                   check=True, capture_output=True, timeout=120)
    if not os.path.exists(picture):
        raise SystemExit(f"chromium wrote no {picture}")


def evidence_page(folder, page):
    """A page that shows the evidence folder as a file manager would."""
    rows = []
    for name in sorted(os.listdir(folder)):
        if name.startswith("."):
            continue
        path = os.path.join(folder, name)
        rows.append(f"<tr><td>{html.escape(name)}</td><td class=n>{os.path.getsize(path):,} bytes</td></tr>")
    pictures = "".join(f"<img src='file://{html.escape(os.path.join(folder, name))}'>"
                       for name in sorted(os.listdir(folder)) if name.endswith(".png"))
    with open(os.path.join(folder, next(n for n in sorted(os.listdir(folder)) if n.endswith("failure.txt")))) as f:
        report = f.read()
    relative = os.path.relpath(folder, os.path.dirname(os.path.dirname(folder)))
    with open(page, "w") as f:
        f.write(f"""<!DOCTYPE html><html><head><meta charset=utf-8><style>
body {{ font-family: sans-serif; margin: 1em; }} td {{ padding: 0.1em 1em 0.1em 0; }} .n {{ text-align: right; }}
img {{ max-width: 420px; border: 1px solid #999; margin-top: 0.5em; }}
pre {{ background: #f4f4f4; padding: 0.5em; font-size: 12px; white-space: pre-wrap; }}
</style></head><body><h3>evidence/{html.escape(relative)}/</h3><table>{''.join(rows)}</table>
{pictures}<pre>{html.escape(report)}</pre></body></html>""")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "pictures"))
    host = os.path.join(build, "host", "kqt-host")
    kqt_run = os.path.join(build, "runner", "kqt-run")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        recording = record(host, work)
        with open(os.path.join(out, "recording.py"), "w") as f:
            f.write("# SPDX-License-Identifier: BSD-3-Clause\n" + recording)

        report = play_suite(kqt_run, host, work, recording)
        screenshot(report, os.path.join(out, "html-report.png"), 1200, 760)
        with open(report) as f:
            page = f.read()
        # The first failing script's full report, unfolded.
        opened = os.path.join(work, "report-open.html")
        with open(opened, "w") as f:
            f.write(re.sub(r"(<tr class=\"[^\"]*\">(?:(?!</tr>).)*?test_layers\.py(?:(?!</tr>).)*?)<details>",
                           r"\1<details open>", page, count=1, flags=re.S))
        screenshot(opened, os.path.join(out, "failure-report.png"), 1200, 1000)

        folder = os.path.join(work, "evidence", "suite", "test_layers.py")
        listing = os.path.join(work, "evidence.html")
        evidence_page(folder, listing)
        screenshot(listing, os.path.join(out, "evidence-folder.png"), 960, 900)
        window = next(n for n in sorted(os.listdir(folder)) if n.endswith(".png"))
        shutil.copy(os.path.join(folder, window), os.path.join(out, "evidence-window.png"))
    print("pictures written to", out)


if __name__ == "__main__":
    main()
