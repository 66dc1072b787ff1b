// SPDX-License-Identifier: BSD-3-Clause
// How a run of a script ends and what its verdict is.
#include "macrocontroller_p.h"

#include "app/kq8bittext.h"
#include "app/kqapplication.h"
#include "app/kqrunenvironment.h"
#include "eventrecord/macroplayevent.h"
#include "kqtlogging.h"
#include "macro/crashverdict_p.h"
#include "macro/eventnames_p.h"
#include "macro/inputdelivery.h"
#include "macro/macroengine_p.h"
#include "macro/macroreport_p.h"
#include "macro/macrosession_p.h"
#include "macro/scriptfiber_p.h"
#include "macro/scriptreader_p.h"
#include "macro/scriptstatement_p.h"
#include "macro/wholefile_p.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QScopedValueRollback>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

using KQtMacroReport::fail;
using KQtMacroReport::failOnStderr;
using KQtMacroReport::writeStderr;

int KQMacroController::endPlayback()
{
    if (m_state != Playing)
        return 0;
    // Where the script waits, read before its fiber ends.
    const int line = currentScriptLine();
    m_reader.reset();
    m_state = Idle;
    // A run stopped from outside its fiber ends the fiber's code where it
    // waits; from inside, the fiber ends itself.
    if (m_fiber && KQtScriptFiber::current() != m_fiber.get())
        m_fiber.reset();
    // A run stopped during retries must not replay a stale event later.
    clearRetry();
    if (m_regeneration)
        appendFooter(m_regeneration);
    judgeRun(line);
    KQMacroEngine *engine = m_session.engine();
    const int stopped = engine ? engine->stopPlayback() : 0;
    m_endToAnnounce = true;
    QMetaObject::invokeMethod(this, &KQMacroController::announceEnd, Qt::QueuedConnection);
    return stopped;
}

void KQMacroController::announceEnd()
{
    if (std::exchange(m_endToAnnounce, false))
        Q_EMIT playbackEnded();
}

int KQMacroController::currentScriptLine() const
{
    if (m_statementDepth == 0)
        return m_playLineNum;
    // Code that waits in its fiber is where it waits.
    const ScriptStatement::PyRef waiting(
        m_fiber && KQtScriptFiber::current() != m_fiber.get() ? m_fiber->suspendedFrame() : nullptr);
    const int running = ScriptStatement::runningLine(m_fileName, waiting.get());
    return running > 0 ? running : m_playLineNum;
}

void KQMacroController::judgeRun(int line)
{
    if (!m_reachedStop) {
        const QString report = QStringLiteral("macroplay: script ended before macroplay.stop() at line #%1 of %2\n")
                                   .arg(line)
                                   .arg(m_fileName);
        writeStderr(report); // a single line that never waits for an answer
        // After a failure that ended the run, this only completes the verdict:
        // what the interface showed was taken for that failure already.
        if (m_failures.isEmpty())
            noteFailure(report);
        else
            m_failures.append(report);
    }
    writeVerdict();
}

void KQMacroController::writeVerdict()
{
    const QString path = KQRunEnvironment::resultFile();
    if (path.isEmpty())
        return;
    QString text = QLatin1String(runFailed() || !m_reachedStop ? "failed\n" : "passed\n");
    for (const QString &report : m_failures)
        text += report.trimmed().replace(QLatin1Char('\n'), QLatin1String(" | ")) + QLatin1Char('\n');
    QString error;
    KQtCrashVerdict::disarm();
    if (!KQtWholeFile::replace(path, text.toUtf8(), &error)) {
        const QString report = QStringLiteral("macroplay: cannot write the result file %1: %2\n").arg(path, error);
        writeStderr(report);
        // Whoever reads the verdict finds none: the exit status must not say
        // the run passed either.
        if (!m_failures.contains(report))
            m_failures.append(report);
    } else if (text.startsWith(QLatin1String("passed"))) {
        KQtCrashVerdict::arm(path);
    }
    m_verdictWritten = true;
}

bool KQMacroController::endRunAfterAutotestFailure()
{
    if (m_state != Playing || !m_failedUnderAutotest)
        return false;
    endPlayback();
    return true;
}

QString KQMacroController::badEventProblem(const macroplayEvent &event)
{
    const QString kind = event.getType();
    if (kind != QLatin1String("QT") && kind != QLatin1String("FILEBROWSER") && kind != QLatin1String("UIC")
        && kind != QLatin1String("QTSIG"))
        return QStringLiteral("unknown event kind '%1'").arg(kind);
    if (event.params().isEmpty())
        return QStringLiteral("empty event");
    if (kind != QLatin1String("QT"))
        return QString();
    if (!event.hasParam(QStringLiteral("eventName")))
        return QStringLiteral("missing eventName");
    const QString name = event.param(QStringLiteral("eventName"));
    int type = 0;
    // Types without a name are recorded as "UNKNOWN:<number>" on purpose.
    if (!name.startsWith(QLatin1String("UNKNOWN:")) && !KQtMacroNames::eventTypeFromName(name, &type))
        return QStringLiteral("unknown eventName '%1'").arg(name);
    return QString();
}

void KQMacroController::reportBadEvent(const QString &problem)
{
    if (m_state != Playing) {
        qCWarning(lcMacroScript).noquote() << "bad event:" << problem;
        return;
    }
    const int line = currentScriptLine();
    const QString text = QStringLiteral("at line #%1 of %2\n%3").arg(line).arg(m_fileName, problem);
    fail({ QStringLiteral("MACROPLAY: bad event at line #%1 of %2: %3\n").arg(line).arg(m_fileName, problem), QString(),
        QStringLiteral("MACROPLAY: bad event"), text });
    endPlayback();
}

// A run that could not start has its verdict too, so that a host or a runner
// that only looks at the verdict cannot take it for a pass.
void KQMacroController::reportCannotPlay(const QString &report)
{
    failOnStderr(report);
    writeVerdict();
}

int KQMacroController::processExitStatus(int requested)
{
    if (m_state == Playing) {
        const QString report
            = QStringLiteral("macroplay: the script ended the process with status %1 at line #%2 of %3 "
                             "before macroplay.stop()\n")
                  .arg(requested)
                  .arg(currentScriptLine())
                  .arg(m_fileName);
        failOnStderr(report);
        endPlayback();
    }
    const bool passed = !m_hasPlayed || (m_reachedStop && !runFailed());
    std::fflush(nullptr);
    return requested == 0 && !passed ? 1 : requested;
}

void KQMacroController::programLoopEnded()
{
    if (m_state != Playing)
        return;
    // Code of the run that plays the script from its own fiber (a dialog
    // opened by that code) cannot be gone on with from here.
    if (!KQtScriptFiber::current())
        playOnWithoutLoop();
    if (m_state != Playing)
        return;
    const QString text = QStringLiteral("macroplay: the program ended its event loop at line #%1 of %2 before "
                                        "macroplay.stop()")
                             .arg(currentScriptLine())
                             .arg(m_fileName);
    fail({ text + QLatin1Char('\n') });
    endPlayback();
}

// What the script does once the click on Quit is delivered (checks of what
// the program shows, its stop) needs no event loop: it runs, as long as it
// waits for nothing: no input of its own still queued, no delay, no event
// to play. A script that only ever yields is stopped after a bound.
void KQMacroController::playOnWithoutLoop()
{
    constexpr int kMostTurns = 1000;
    const QScopedValueRollback<bool> withoutLoop(m_withoutLoop, true);
    m_eventNeedsLoop = false;
    for (int turn = 0; m_state == Playing && turn < kMostTurns; ++turn) {
        if (m_eventNeedsLoop || m_retryEvent || KQInputDelivery::hasQueued())
            return;
        if (!m_fiber) {
            playOneStep();
            continue;
        }
        if (m_fiber->wantedDelay() > 0)
            return;
        m_fiber->resume();
        if (m_fiber && m_fiber->finished())
            m_fiber.reset();
        endRunAfterAutotestFailure();
    }
}

void KQMacroController::programQuits()
{
    programLoopEnded();
    // The loop that would have delivered it is over.
    announceEnd();
}

void KQMacroController::noteFailure(const QString &report)
{
    m_failures.append(report);
    Q_EMIT failureNoted(report);
    if (m_state == Playing && KQtMacroReport::unattended()) {
        // Ended by the controller as soon as it has control again.
        m_failedUnderAutotest = true;
    } else if (m_state != Playing && m_verdictWritten) {
        writeVerdict(); // a failure of the statement that stopped the run
    }
}
