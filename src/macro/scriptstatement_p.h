// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

typedef struct _object PyObject;

// Running a script's code in the embedded interpreter so that what it
// raises is told truthfully: code is compiled under the script's file name
// at its real lines, and a failure is taken from the interpreter without
// sys.excepthook or sys.stderr, which a script may replace, and without
// encoding the message strictly, which a lone surrogate would break.
namespace ScriptStatement {

struct PyDecRef
{
    void operator()(PyObject *object) const;
};
using PyRef = std::unique_ptr<PyObject, PyDecRef>;

// The code of `text`, a part of the script `fileName` that starts at its
// line `firstLine`, compiled by Python with those lines (tracebacks and the
// frames of the functions it defines show them); null with the Python error
// set when it does not compile (a SyntaxError then names the real line).
// `*futures` carries the future features of earlier parts and takes this
// part's. With `incomplete`, code that more text could complete sets
// `*incomplete` instead of an error.
PyObject *compile(const QString &text, const QString &fileName, int firstLine, int *futures, bool *incomplete);
// The line of the innermost frame of `fileName` running now, or 0 when none
// runs (a recorded event is called without a frame of the script).
// From `frame` (a frame object) rather than the running one when given.
int runningLine(const QString &fileName, PyObject *frame = nullptr);

struct Failure
{
    enum Kind {
        Raised, // an ordinary exception
        Exited, // SystemExit: sys.exit(), exit(), raise SystemExit
        RunEnded, // raiseRunEnded() took effect
    };
    Kind kind = Raised;
    // Python's traceback text: the last frames, the exception type and message.
    QString report;
    // For Exited: true when the status asks for success (None or 0).
    bool exitedWithSuccess = false;
    int line = 0;
};

// Takes the pending Python error and clears it; `line` is then the line of
// `fileName` where it was raised (its innermost frame there, or the line of
// a SyntaxError in it), or 0.
Failure takeFailure(const QString &fileName);

// Makes the code running on this thread raise RunEnded as soon as it runs
// Python code again, so nothing more of it runs; the exception derives
// from BaseException, so a script's "except Exception:" does not stop it.
void raiseRunEnded();
// Drops a RunEnded that was asked for but never took effect (the statement
// ended first), so that no later Python code receives it.
void dropRunEnded();

} // namespace ScriptStatement
