// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/scriptstatement_p.h"

#include <QString>

// What the player's two Python sides share: reading and running the
// statements of a script, and calling the events they make.
namespace PlayerPython {

// A str's text; `*ok` is false (and the text empty) for anything else.
QString fromPythonString(PyObject *object, bool *ok);
// A new str, or null with the Python error set.
PyObject *toPythonString(const QString &text);
// The namespace script statements run in (borrowed).
PyObject *mainGlobals();
// Sets __file__ of that namespace to the played script's real path (links
// resolved), as Python does for a program it runs; a script finds the
// files beside it through it. Does nothing without an interpreter.
void setScriptFile(const QString &fileName);

// Counts the script statements running; when the outermost one has returned,
// an end of the run that it did not live to see is forgotten.
class StatementScope
{
public:
    explicit StatementScope(int *depth)
        : m_depth(depth)
    {
        ++*m_depth;
    }
    ~StatementScope()
    {
        if (--*m_depth == 0)
            ScriptStatement::dropRunEnded();
    }
    StatementScope(const StatementScope &) = delete;
    StatementScope &operator=(const StatementScope &) = delete;

private:
    int *m_depth;
};

} // namespace PlayerPython
