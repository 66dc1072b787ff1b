// SPDX-License-Identifier: BSD-3-Clause
// Python.h (through pybind11) must come before any Qt header.
#include <pybind11/embed.h>

#include "kqtestmain.h"
#include "macro/scriptinterpreter.h"
#include "python/kqhostsession.h"

#include <QSignalSpy>

#include <memory>

namespace py = pybind11;

// The session's interpreter starts when something needs it, once, with the
// modules scripts use; once the session is gone nothing starts one, and a
// session that goes after another has come takes nothing of the other's.
class tst_KQHostSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void interpreterStartsOnDemand();
};

void tst_KQHostSession::interpreterStartsOnDemand()
{
    KQScriptInterpreter *interpreter = KQScriptInterpreter::instance();
    QSignalSpy started(interpreter, &KQScriptInterpreter::started);
    auto replaced = std::make_unique<KQHostSession>(KQHostSession::Interactive, QString());
    auto session = std::make_unique<KQHostSession>(KQHostSession::Interactive, QString());
    replaced.reset(); // leaves the starter of the session that replaced it
    QVERIFY(!KQScriptInterpreter::isRunning());

    QString error;
    QVERIFY2(interpreter->ensureRunning(&error), qPrintable(error));
    QVERIFY(KQScriptInterpreter::isRunning());
    QCOMPARE(started.count(), 1);
    {
        py::gil_scoped_acquire gil;
        QVERIFY(py::module_::import("sys").attr("modules").contains("macroplay"));
        QVERIFY(py::hasattr(py::module_::import("__main__"), "macroplay"));
    }
    QVERIFY(interpreter->ensureRunning());
    QCOMPARE(started.count(), 1);

    session.reset();
    QVERIFY(!KQScriptInterpreter::isRunning());
    QVERIFY(!interpreter->ensureRunning(&error));
    QVERIFY2(error.contains(QLatin1String("no Python interpreter runs")), qPrintable(error));
    QCOMPARE(started.count(), 1);
}

KQT_TEST_MAIN(tst_KQHostSession)
#include "tst_kqhostsession.moc"
