// SPDX-License-Identifier: BSD-3-Clause
#include <Python.h>

#include "scriptinterpreter.h"

// A function-local static: built on the first call, then one object shared by every caller for the
// life of the process.
KQScriptInterpreter *KQScriptInterpreter::instance()
{
    static KQScriptInterpreter interpreter;
    return &interpreter;
}

bool KQScriptInterpreter::isRunning()
{
    return Py_IsInitialized() != 0;
}

void KQScriptInterpreter::setStarter(QObject *owner, Starter starter)
{
    // An empty starter is taken only from the owner already set, so an owner that clears its
    // starter cannot remove the one another owner installed.
    if (!starter && owner != m_starterOwner)
        return; // another owner's starter stands
    m_starterOwner = owner;
    m_starter = std::move(starter);
}

bool KQScriptInterpreter::ensureRunning(QString *error)
{
    if (isRunning())
        return true;
    QString why = QStringLiteral("no Python interpreter runs and the host starts none");
    // m_starterOwner is a QPointer, so after the owner is destroyed this test fails and the
    // starter is no longer called; started() is emitted only when the starter reports success and
    // Python really runs.
    if (m_starterOwner && m_starter && m_starter(&why) && isRunning()) {
        Q_EMIT started();
        return true;
    }
    if (error)
        *error = why;
    return false;
}
