// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "kqt_export.h"

// The embedded Python interpreter that script statements run in, started
// when the first statement needs it: a script made only of recorded events
// and macroplay.stop() plays without one, and a recording never needs one.
// A host session provides the starter (it starts the interpreter and
// installs the modules scripts use); a program that runs its own
// interpreter needs none.
class KQT_EXPORT KQScriptInterpreter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KQScriptInterpreter)
public:
    // Starts the interpreter; on failure, says why in `error`.
    using Starter = std::function<bool(QString *error)>;

    static KQScriptInterpreter *instance();

    static bool isRunning();
    // The starter replaces the one set before; it is forgotten when `owner`
    // is destroyed, or when the same owner sets an empty one.
    void setStarter(QObject *owner, Starter starter);
    // True once the interpreter runs, after starting it if it did not.
    bool ensureRunning(QString *error = nullptr);

Q_SIGNALS:
    // Emitted after the starter has started the interpreter.
    void started();

private:
    KQScriptInterpreter() = default;

    QPointer<QObject> m_starterOwner;
    Starter m_starter;
};
