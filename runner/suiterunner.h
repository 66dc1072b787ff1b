#pragma once

#include "runoptions.h"
#include "scriptresult.h"
#include "scriptrun.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

class ProgressPrinter;

// Plays a list of scripts, at most --jobs at a time, and collects their
// results in list order.
class SuiteRunner : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(SuiteRunner)
public:
    SuiteRunner(
        const RunOptions &options, const QStringList &scripts, ProgressPrinter *progress, QObject *parent = nullptr);
    ~SuiteRunner() override;

    // False with *error when the temporary or artifacts folder cannot be made.
    bool start(QString *error);
    // Stops what runs (each becomes an error) and starts nothing more.
    void abort();

    const QList<ScriptResult> &results() const { return m_results; }

Q_SIGNALS:
    void finished();

private:
    // Starts scripts while slots are free; signals the end when nothing is left.
    void advance();
    QString artifactName(const QString &script);

    RunOptions m_options;
    QStringList m_scripts;
    ProgressPrinter *m_progress;
    std::unique_ptr<QTemporaryDir> m_workRoot;
    ScriptRun::Setup m_setup;
    QList<ScriptResult> m_results;
    QList<ScriptRun *> m_running;
    QSet<QString> m_artifactNames;
    QTimer m_redraw;
    int m_next = 0;
    bool m_aborted = false;
    bool m_finished = false;
};
