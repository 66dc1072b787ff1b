// SPDX-License-Identifier: BSD-3-Clause
// The script side of the controller: the steps of a script, played as
// recorded blocks or run as Python code.
#include <Python.h>

#include "macrocontroller_p.h"

#include "app/kq8bittext.h"
#include "app/kqapplication.h"
#include "eventrecord/macroplayevent.h"
#include "kqtlogging.h"
#include "macro/macroreport_p.h"
#include "macro/playerpython_p.h"
#include "macro/scriptfiber_p.h"
#include "macro/scriptinterpreter.h"
#include "macro/scriptreader_p.h"
#include "macro/scriptstatement_p.h"

#include <QFileInfo>

#include <cstdio>

namespace {

// Line `index` (from 0) of `code`, without its line feed.
QString lineOf(const QString &code, int index)
{
    const QStringList lines = code.split(QLatin1Char('\n'));
    return index >= 0 && index < lines.size() ? lines.at(index) : QString();
}

// A played script imports the modules beside it (its object map), as a
// Python program run from its file does.
void putScriptFolderOnPath(const QString &fileName)
{
    const QFileInfo script(fileName);
    if (!script.isFile())
        return;
    PyObject *path = PySys_GetObject("path"); // borrowed
    PyObject *folder = PlayerPython::toPythonString(script.absolutePath());
    if (path && folder && PyList_Check(path) && PySequence_Contains(path, folder) == 0)
        PyList_Insert(path, 0, folder);
    Py_XDECREF(folder);
    PyErr_Clear();
}

} // namespace

using PlayerPython::mainGlobals;
using PlayerPython::StatementScope;

// Tells what the script's code raised. Once the run has ended otherwise (a
// failed event, a host that stopped it), what the code raises on its way out
// is a consequence, not news.
KQMacroController::StatementOutcome KQMacroController::takeStatementFailure()
{
    const ScriptStatement::Failure failure = ScriptStatement::takeFailure(m_fileName);
    if (failure.line > 0 && m_state == Playing)
        m_playLineNum = failure.line;
    if (failure.kind == ScriptStatement::Failure::RunEnded || (m_state != Playing && !m_reachedStop))
        return Ended;
    if (failure.kind == ScriptStatement::Failure::Exited && m_reachedStop && failure.exitedWithSuccess)
        return Ended;
    KQtMacroReport::failOnStderr(failure.report);
    if (failure.kind == ScriptStatement::Failure::Exited) {
        endPlayback(); // the interpreter never ends the host
        return Ended;
    }
    return Raised;
}

// The recorder's last line, run while no interpreter runs: then no code has
// run, so macroplay can only be the library's module.
bool KQMacroController::stopWithoutInterpreter(const QString &code)
{
    if (KQScriptInterpreter::isRunning())
        return false;
    bool stops = false;
    for (const QStringView line : QStringTokenizer(code, QLatin1Char('\n'))) {
        const QStringView text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        // Only the blanks Python itself ignores may follow.
        QStringView statement = line;
        while (statement.endsWith(QLatin1Char(' ')) || statement.endsWith(QLatin1Char('\t'))
            || statement.endsWith(QLatin1Char('\f')))
            statement.chop(1);
        if (stops || statement != QLatin1String("macroplay.stop()"))
            return false;
        stops = true;
    }
    if (!stops)
        return false;
    qCDebug(lcMacroScript).noquote() << "line" << m_playLineNum << "running: macroplay.stop()";
    StatementScope scope(&m_statementDepth);
    stop();
    return true;
}

void KQMacroController::reportSyntaxError(const QString &rawCode)
{
    // The script's own text is shown, but its control characters (an escape
    // sequence in a broken line) must not reach the terminal.
    QString code;
    for (const QChar c : rawCode) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t')) || c.unicode() == 0x7f)
            code += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            code += c;
    }
    const QString text = QStringLiteral("at line #%1 of %2\n%3").arg(m_playLineNum).arg(m_fileName, code);
    KQtMacroReport::fail({ QStringLiteral("%1 [%2]\n").arg(text, code), QString(),
        QStringLiteral("MACROPLAY: Error 3 (Python cannot compile this code)"), text });
    endPlayback();
}

// The interpreter starts for the first code that needs it; a run that
// cannot have one ends, saying why.
bool KQMacroController::needInterpreter()
{
    QString why;
    if (KQScriptInterpreter::instance()->ensureRunning(&why)) {
        putScriptFolderOnPath(m_fileName);
        return true;
    }
    if (m_state == Playing) {
        const QString text
            = QStringLiteral("macroplay: cannot run line #%1 of %2: %3").arg(m_playLineNum).arg(m_fileName, why);
        KQtMacroReport::fail({ text + QLatin1Char('\n') });
        endPlayback();
    }
    return false;
}

void KQMacroController::playNextStep()
{
    KQtScriptReader::Step step = m_reader->next();
    for (;;) {
        m_playLineNum = step.line;
        switch (step.kind) {
        case KQtScriptReader::Step::Event:
            m_playEventNum = step.number;
            playRecordedEvent(step.type, std::move(step.params));
            return;
        case KQtScriptReader::Step::Unreadable: {
            const QString text = QStringLiteral("macroplay: cannot read line #%1 of %2: %3")
                                     .arg(step.line)
                                     .arg(m_fileName, step.problem);
            KQtMacroReport::fail({ text + QLatin1Char('\n') });
            endPlayback();
            return;
        }
        case KQtScriptReader::Step::End: {
            const QString text = QStringLiteral("macroplay: FILE ERROR / END OF FILE");
            KQtMacroReport::fail({ text + QLatin1Char('\n') });
            endPlayback();
            return;
        }
        case KQtScriptReader::Step::Code:
            break;
        }
        if (stopWithoutInterpreter(step.code) || !needInterpreter())
            return;
        bool incomplete = false;
        PyObject *code = ScriptStatement::compile(
            step.code, m_fileName, step.line, &m_futureFlags, step.beforeEvent ? &incomplete : nullptr);
        if (incomplete) {
            step = m_reader->extend();
            continue;
        }
        if (!code) {
            takeStatementFailure(); // Python's own report: the message, the line, where in it
            reportSyntaxError(lineOf(step.code, m_playLineNum - step.line));
            return;
        }
        runCode(code);
        return;
    }
}

// Code runs in a fiber of its own when it can, so that whatever it waits
// for, it waits for in the event loop that runs; code played from inside a
// fiber (a file dialog its own code opened) runs where it is.
void KQMacroController::runCode(PyObject *code)
{
    if (KQtScriptFiber::current() || !KQtScriptFiber::available()) {
        runCompiled(code);
        return;
    }
    m_fiber = std::make_unique<KQtScriptFiber>([this, code] { runCompiled(code); });
    m_fiber->resume();
}

// An exception the code does not handle ends it, and with it the run, as
// it ends a Python program.
void KQMacroController::runCompiled(PyObject *code)
{
    qCDebug(lcMacroScript).noquote() << "line" << m_playLineNum << "running code";
    PyObject *globals = mainGlobals();
    PyObject *result = nullptr;
    {
        StatementScope scope(&m_statementDepth);
        result = PyEval_EvalCode(code, globals, globals);
    }
    Py_DECREF(code);
    if (result) {
        Py_DECREF(result);
        return;
    }
    if (takeStatementFailure() == Raised)
        endPlayback();
}

// A recorded block calls what macroplay.event is where the script runs:
// without Python when that is the library's own function.
void KQMacroController::playRecordedEvent(const QString &type, QList<macroplayEventParam> params)
{
    // No code has run without an interpreter: macroplay is the library's.
    PyObject *function = KQScriptInterpreter::isRunning() ? eventFunction() : nullptr;
    if (!KQScriptInterpreter::isRunning() || function == m_libraryEventFunction) {
        Py_XDECREF(function);
        macroplayEvent event(type);
        event.addParams(std::move(params));
        playEvent(&event);
        return;
    }
    if (!function)
        function = PyRun_String("macroplay.event", Py_eval_input, mainGlobals(), mainGlobals());
    if (!function) {
        if (takeStatementFailure() == Raised)
            endPlayback();
        return;
    }
    if (callEventFunction(function, type, params) == Raised)
        endPlayback();
}
