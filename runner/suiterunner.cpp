// SPDX-License-Identifier: BSD-3-Clause
#include "suiterunner.h"

#include "evidencefolder.h"
#include "progressprinter.h"

#include <QCoreApplication>
#include <QFileInfo>

SuiteRunner::SuiteRunner(
    const RunOptions &options, const QStringList &scripts, ProgressPrinter *progress, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_scripts(scripts)
    , m_progress(progress)
{
    // One slot per script, filled by index as attempts end, so results stay in list order whatever
    // order the scripts finish in.
    m_results.resize(scripts.size());
    connect(&m_redraw, &QTimer::timeout, this, [this] { m_progress->redraw(); });
}

SuiteRunner::~SuiteRunner()
{
    qDeleteAll(m_running); // kills what still runs and removes its folder
}

bool SuiteRunner::start(QString *error)
{
    if (!m_workRoot.create(error))
        return false;
    m_setup.hostCommand = m_options.hostCommand;
    m_setup.attachedProgram = m_options.attachedProgram;
    m_setup.timeoutSeconds = m_options.timeoutSeconds;
    m_setup.xvfb = m_options.xvfb;
    m_setup.strict = m_options.strict;
    m_setup.artifactsDir = m_options.artifactsDir;
    m_setup.screenGrabber = QCoreApplication::applicationFilePath();
    // Every ScriptRun gets pointers to this runner's evidence-folder set and work root, so all
    // runs share them; the destructor deletes any run still alive before those members go.
    m_setup.evidenceFolders = &m_evidenceFolders;
    m_setup.workRoot = &m_workRoot;
    if (m_progress->interactive())
        m_redraw.start(1000);
    // Queued, so nothing starts inside start(); the first batch, and finished() for an empty list,
    // come from the event loop.
    QMetaObject::invokeMethod(this, &SuiteRunner::advance, Qt::QueuedConnection);
    return true;
}

void SuiteRunner::launch(const Pending &pending)
{
    const QString &script = m_scripts.at(pending.index);
    // The counter keeps each attempt's folder unique, also for reruns and same-named scripts in
    // different folders: the third launch of "ui/login.py" gets "3-login".
    const QString folder
        = m_workRoot.filePath(QStringLiteral("%1-%2").arg(++m_runFolders).arg(QFileInfo(script).completeBaseName()));
    QString evidenceName = EvidenceFolder::relativeName(script);
    if (pending.attempt > 0)
        evidenceName += QStringLiteral(".rerun-%1").arg(pending.attempt);
    auto *run = new ScriptRun(script, folder, evidenceName, m_setup, this);
    // The run leaves m_running before advance() so its job slot counts as free; deleteLater keeps
    // it alive while its result is read and its signal returns.
    connect(run, &ScriptRun::finished, this, [this, pending, run] {
        m_running.removeOne(run);
        run->deleteLater();
        attemptFinished(pending, run->result());
        advance();
    });
    m_running.append(run);
    // Only the first attempt is announced, so a rerun is not counted as a new script.
    if (pending.attempt == 0)
        m_progress->scriptStarted(script);
    run->start();
}

void SuiteRunner::attemptFinished(const Pending &pending, ScriptResult result)
{
    ScriptResult &slot = m_results[pending.index];
    // A rerun's result takes the slot and carries every earlier attempt, oldest first, each
    // without its own history; passing on a rerun makes the script flaky.
    if (pending.attempt > 0) {
        result.earlierAttempts = std::move(slot.earlierAttempts);
        ScriptResult previous = slot;
        previous.earlierAttempts.clear();
        result.earlierAttempts.push_back(std::move(previous));
        if (result.passed())
            result.outcome = ScriptResult::Flaky;
    }
    slot = std::move(result);
    const bool interrupted = m_aborted;
    // After an abort no retry is queued; this attempt stands as the final result.
    if (slot.problem() && !interrupted && pending.attempt < m_options.rerunFailures) {
        m_progress->scriptRetried(slot, pending.attempt + 1);
        m_reruns.append({ pending.index, pending.attempt + 1 });
        return;
    }
    m_progress->scriptFinished(slot);
    // Counts scripts whose final attempt did not pass: with maxFail 2 the second one stops new
    // starts, and with 0 the count never matches.
    if (slot.problem() && ++m_notPassed == m_options.maxFail)
        m_stopped = true;
}

void SuiteRunner::advance()
{
    const auto moreToStart = [this] { return !m_stopped && m_next < m_scripts.size(); };
    // Waiting reruns go before new scripts.
    while (!m_aborted && m_running.size() < m_options.jobs && (!m_reruns.isEmpty() || moreToStart())) {
        if (!m_reruns.isEmpty())
            launch(m_reruns.takeFirst());
        else
            launch({ m_next++, 0 });
    }
    if (!m_finished && m_running.isEmpty() && (m_aborted || (!moreToStart() && m_reruns.isEmpty()))) {
        m_finished = true;
        m_redraw.stop();
        // --maxfail: the scripts not started are not part of the run.
        if (m_stopped && !m_aborted) {
            // E.g. 10 scripts stopped with m_next at 4: notStarted is 6 and results shrink to the
            // 4 started.
            m_notStarted = int(m_scripts.size()) - m_next;
            m_results.resize(m_next);
        } else {
            // Scripts never started after an interruption still get a line.
            for (int i = m_next; i < m_scripts.size(); ++i) {
                m_results[i].script = m_scripts.at(i);
                m_results[i].outcome = ScriptResult::Error;
                m_results[i].detail = QStringLiteral("not played: the run was interrupted");
            }
        }
        Q_EMIT finished();
    }
}

void SuiteRunner::abort()
{
    if (m_aborted)
        return;
    m_aborted = true;
    // Scripts waiting for a rerun end with the attempt they had.
    for (const Pending &pending : std::as_const(m_reruns))
        m_progress->scriptFinished(m_results.at(pending.index));
    m_reruns.clear();
    // Iterates a copy, so handlers that remove runs from m_running cannot disturb the loop.
    const QList<ScriptRun *> running = m_running;
    for (ScriptRun *run : running)
        run->abort();
    // With nothing running no finish handler will call advance(), so it is called here to emit
    // finished().
    if (m_running.isEmpty())
        advance();
}
