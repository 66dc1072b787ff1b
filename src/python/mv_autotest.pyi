# SPDX-License-Identifier: BSD-3-Clause
"""XML snapshots of live Qt objects.

A KQt host also binds the three DUMP_TYPE_ constants in every script's
globals.
"""

DUMP_TYPE_OBJECT_ONLY: int
"""The object alone."""
DUMP_TYPE_OBJ_PLUS_IMMEDIATES: int
"""The object and its direct children."""
DUMP_TYPE_RECURSIVE: int
"""The object and everything below it."""

def dumpQtObjectPath(path: str, file: str, type: int) -> bool:
    """Write an XML snapshot of the object at `path` to `file`; False when the
    path finds nothing or the file cannot be written."""
