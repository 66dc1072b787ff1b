// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "python/kqpythonmodules.h"

#include <pybind11/embed.h>

#include <QString>

// The embedded interpreter with the library's Python modules installed, for
// the tests of one program: made in initTestCase, dropped in cleanupTestCase.
//
//     m_python = std::make_unique<ScriptingInterpreter>();
//     QVERIFY2(m_python->isReady(), qPrintable(m_python->error()));
class ScriptingInterpreter
{
public:
    ScriptingInterpreter()
    {
        pybind11::initialize_interpreter();
        m_ready = KQPythonModules::install(&m_error);
    }
    ~ScriptingInterpreter() { pybind11::finalize_interpreter(); }
    ScriptingInterpreter(const ScriptingInterpreter &) = delete;
    ScriptingInterpreter &operator=(const ScriptingInterpreter &) = delete;

    bool isReady() const { return m_ready; }
    const QString &error() const { return m_error; }

private:
    QString m_error;
    bool m_ready = false;
};
