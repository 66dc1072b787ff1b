// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

#include "kqt_export.h"

class QObject;

// How much of the object tree below the dumped object goes into the XML.
enum qtDumpType_t {
    DUMP_TYPE_OBJECT_ONLY = 0, // the object alone
    DUMP_TYPE_OBJ_PLUS_IMMEDIATES = 1, // the object and its direct children, each alone
    DUMP_TYPE_RECURSIVE = 2, // the object and all its descendants
};

// Writes an XML snapshot of a live object to `fileName` (created or
// truncated). Check boxes, push buttons, dialogs and table widgets have their
// own elements; any other object is written as "UnsupportedObject".
// False when the object is null or the file cannot be opened; then nothing is
// written.
KQT_EXPORT bool dumpQtObject(QObject *object, const QString &fileName, qtDumpType_t type);

// The same for the object an 8-bit object path names; false when the path
// finds nothing.
KQT_EXPORT bool dumpQtObjectPath(const char *path, const char *fileName, qtDumpType_t type);

// Publishes the three DUMP_TYPE_* constants in the Python module
// "mv_autotest" and imports them into __main__. Does nothing without a
// running interpreter or without that module.
KQT_EXPORT void initQtDumpPythonConstants();
