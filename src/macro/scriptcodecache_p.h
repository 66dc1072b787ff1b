// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>

typedef struct _object PyObject;

// Scripts' compiled code, kept between runs as Python keeps the byte code of
// modules: a script run again (while it is being written, a suite run twice)
// skips Python's compiler, which for a long script costs about what playing
// it does.
//
// An entry is found by a digest of everything the code depends on (the
// text, the file name and first line it is compiled at, the compiler flags,
// the optimisation level and Python's byte-code magic number), so an edited
// script or another Python never meets stale code. Entries live in
// "kqt-scripts" below sys.pycache_prefix when a script or PYTHONPYCACHEPREFIX
// sets it, otherwise in "kqt/scripts" below the user's cache folder; the
// folder is used only when it is the user's own and nobody else may write
// to it, since what is read from it runs. PYTHONDONTWRITEBYTECODE
// (sys.dont_write_bytecode) keeps entries from being written; they are
// still read. Small texts, which Python compiles faster than a file is
// read, are not kept. Every failure (a damaged entry, a full disk) only
// means compiling again.
namespace ScriptCodeCache {

// The key of code compiled from `utf8`, or empty when such code is not kept.
QByteArray key(const QByteArray &utf8, const QByteArray &fileName, int firstLine, int compilerFlags);
// A new reference to the code kept under `key`, or null (no error set).
PyObject *find(const QByteArray &key);
// Keeps `code` under `key`.
void keep(const QByteArray &key, PyObject *code);

} // namespace ScriptCodeCache
