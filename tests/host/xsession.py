# SPDX-License-Identifier: BSD-3-Clause
"""A private Xvfb display and genuine window-system input through xdotool."""
import os
import subprocess
import tempfile
import time


class XSession:
    def __init__(self):
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.display = ":" + pipe.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=30)

    def click(self, x, y, double=False):
        self.xdotool("mousemove", "--sync", str(x), str(y))
        self.xdotool("click", *(["--repeat", "2", "--delay", "80"] if double else []), "1")
        time.sleep(0.15)  # a person's pace: the application settles between actions

    def type(self, text):
        self.xdotool("type", "--delay", "60", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", "60", *keys)
        time.sleep(0.15)


def read_widget_map(path):
    """The header line of a widget map file and its targets as (key, x, y),
    in the order written; ("", []) while there is no file."""
    try:
        with open(path) as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return "", []
    targets = []
    for line in lines[1:]:
        key, x, y = line.split("\t")
        targets.append((key, int(x), int(y)))
    return (lines[0] if lines else ""), targets


class WidgetMap:
    """Reads the targets a host writes with --widget-map; SIGUSR2 asks it for a fresh map."""

    def __init__(self, path, process):
        self.path = path
        self.process = process
        self.generation = 0
        self.targets = {}

    def refresh(self, timeout=20):
        wanted = self.generation + 1
        if self.generation:
            self.process.send_signal(12)  # SIGUSR2
        deadline = time.time() + timeout
        while time.time() < deadline:
            header, targets = read_widget_map(self.path)
            if header == f"generation {wanted}":
                self.generation = wanted
                self.targets = {key: (x, y) for key, x, y in targets}
                return
            time.sleep(0.05)
        raise TimeoutError(f"no widget map generation {wanted} in {self.path}")

    def __getitem__(self, key):
        if key not in self.targets:
            raise KeyError(f"{key} not on screen; known: {sorted(self.targets)[:40]}")
        return self.targets[key]


class ProbeMap:
    """The widget map the attach probe rewrites a few times a second;
    on-screen targets only, the first of each name."""

    def __init__(self, path):
        self.path = path

    def targets(self):
        found = {}
        for key, x, y in read_widget_map(self.path)[1]:
            if x >= 0 and y >= 0:
                found.setdefault(key, (x, y))
        return found

    def __getitem__(self, key):
        wait_until(lambda: key in self.targets(), 30, f"{key} on screen; known: {sorted(self.targets())[:60]}")
        return self.targets()[key]


def wait_until(predicate, timeout=20, what="condition"):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if predicate():
            return
        time.sleep(0.05)
    raise TimeoutError(what)
