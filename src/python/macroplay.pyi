# SPDX-License-Identifier: BSD-3-Clause
"""Record and replay of Qt user interfaces.

A KQt host binds this module in every script's globals, so a recorded
script calls macroplay.event() without importing anything; `import
macroplay` and `from macroplay import ...` work in a script as well.
"""

def event(type: str, params: dict[str, str]) -> int:
    """Replay one recorded event: `type` is 'QT', 'QTSIG', 'FILEBROWSER', ...;
    `params` its parameters, str to str. Returns 1."""

def stop() -> int:
    """End the recording or the run; a played script passes only once it gets here."""

def startPlayback(file: str) -> int:
    """Play a script file to its end; 0 when it cannot be opened."""

def recordEventsToFile(file: str) -> int:
    """Record what the user does into a new script file, until stop()."""

def dialogPlayback(target: str, file: str) -> int:
    """Play a script file once the dialog at the object path `target` shows;
    0 when it cannot be opened."""

def suspend(ms: int) -> int:
    """Let the interface run for `ms` milliseconds before the next statement."""

def setMaxRetries(retries: int) -> None:
    """How often an event whose target is not ready is tried, one second apart
    (default 10)."""

def getDlg(path: str) -> str:
    """The visible named widgets and tabs of the dialog at `path`, one per line."""

def getDlgStatus(path: str) -> str:
    """Check, enabled and content state of the named widgets of the dialog at `path`."""

def getTable(path: str) -> str:
    """Every cell of the table at `path`, row by row."""

def getTabs(path: str) -> str:
    """The tabs of the tab widget at `path`."""

def getTree(path: str) -> str:
    """The rows of the tree view at `path`."""

def getPropertyValue(path: str, name: str) -> str:
    """"name: value\\n" for a property of the object at `path`."""

def setComboBox(path: str, index: int) -> str:
    """Select an item of the visible combo box at `path`: "true" or "false"."""
