#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

typedef struct _object PyObject;

// Running statements of a script in the embedded interpreter so that what
// they raise is told truthfully: statements are compiled under the script's
// file name at their real lines (tracebacks and the frames of functions the
// script defines show them), and a failure is taken from the interpreter
// without sys.excepthook or sys.stderr, which a script may replace, and
// without encoding the message strictly, which a lone surrogate would break.
namespace ScriptStatement {

struct PyDecRef
{
    void operator()(PyObject *object) const;
};
using PyRef = std::unique_ptr<PyObject, PyDecRef>;

// Compiled code starting at `firstLine` of `fileName`; null with the Python
// error set when it does not compile (a SyntaxError then names the real line).
PyObject *compile(const QString &text, const QString &fileName, int firstLine);
// An expression (UTF-8 source) compiled under `fileName` at its first line,
// to be moved with relocated(); null with the Python error set when it does
// not compile.
PyObject *compileExpression(const QByteArray &source, const QString &fileName);
// `code` with every line moved down by `offset`; a new reference.
PyObject *relocated(PyObject *code, int offset);

// The line of the innermost frame of `fileName` running now, or 0 when none
// runs (a recorded event is called without a frame of the script).
int runningLine(const QString &fileName);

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
};

// Takes the pending Python error and clears it.
Failure takeFailure();

// Makes the statement running on this thread raise RunEnded as soon as it
// runs Python code again, so nothing more of it runs; the exception derives
// from BaseException, so a script's "except Exception:" does not stop it.
void raiseRunEnded();
// Drops a RunEnded that was asked for but never took effect (the statement
// ended first), so that no later Python code receives it.
void dropRunEnded();

} // namespace ScriptStatement
