// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "runoptions.h"
#include "scriptresult.h"
#include "scriptrun.h"
#include "workroot.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

class ProgressPrinter;

// Plays a list of scripts, at most --jobs at a time, and collects their
// results in list order. With --rerun-failures a script that did not pass is
// played again (in a fresh run folder) until it passes or the reruns are
// used up; one that passes late is flaky. With --maxfail, no script starts
// once that many did not pass.
class SuiteRunner : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(SuiteRunner)
public:
    SuiteRunner(
        const RunOptions &options, const QStringList &scripts, ProgressPrinter *progress, QObject *parent = nullptr);
    ~SuiteRunner() override;

    // False with *error when the temporary folder cannot be made.
    bool start(QString *error);
    // Stops what runs (each becomes an error) and starts nothing more.
    void abort();

    const QList<ScriptResult> &results() const { return m_results; }
    // With --maxfail: how many scripts were not started once enough had failed.
    int notStarted() const { return m_notStarted; }

Q_SIGNALS:
    void finished();

private:
    struct Pending
    {
        int index;
        int attempt; // 0 for the first play
    };

    // Starts scripts while slots are free; signals the end when nothing is left.
    void advance();
    void launch(const Pending &pending);
    void attemptFinished(const Pending &pending, ScriptResult result);

    RunOptions m_options;
    QStringList m_scripts;
    ProgressPrinter *m_progress;
    WorkRoot m_workRoot;
    ScriptRun::Setup m_setup;
    QSet<QString> m_evidenceFolders;
    QList<ScriptResult> m_results;
    QList<Pending> m_reruns; // played before new scripts
    QList<ScriptRun *> m_running;
    QTimer m_redraw;
    int m_next = 0;
    int m_runFolders = 0;
    int m_notPassed = 0;
    int m_notStarted = 0;
    bool m_stopped = false; // --maxfail reached: no new scripts
    bool m_aborted = false;
    bool m_finished = false;
};
