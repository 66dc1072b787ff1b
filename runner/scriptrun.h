// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "boundedoutput.h"
#include "childprocess.h"
#include "scriptresult.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTimer>

class WorkRoot;
class XvfbServer;

// One script played by one host process, in a folder of its own.
//
// The folder holds the settings tree (XDG_CONFIG_HOME and friends), the
// working folder, where the script and the files beside it (but other
// Python files) appear as links
// (so __file__ is the script's real path, relative paths read beside it,
// and the ".regen" file and whatever the run writes land in the run's own
// folder), the evidence folder the host writes into (KQT_ARTIFACTS_DIR) and
// the verdict file (KQT_RESULT_FILE). The script's own folder is on
// PYTHONPATH, so modules beside it import.
//
// The host runs in a process group of its own, killed as a whole when the
// host ends, times out or the run is aborted. A run that outlives its
// timeout is asked for evidence with SIGUSR1 first (and, under Xvfb, the
// screen is photographed from outside).
class ScriptRun : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(ScriptRun)
public:
    struct Setup
    {
        QStringList hostCommand;
        QStringList attachedProgram; // follows "--play SCRIPT"
        int timeoutSeconds = 0;
        bool xvfb = false;
        bool strict = false;
        QString artifactsDir; // empty: keep nothing
        QString screenGrabber; // program that saves an X display as PNG (--grab-screen)
        // Evidence folders made so far in this run, shared by all runs.
        QSet<QString> *evidenceFolders = nullptr;
        // Holds the run folders and removes them when the runs are over.
        WorkRoot *workRoot = nullptr;
    };

    // `folder` (below the work root) must not exist yet; it is removed when
    // the run is over.
    // `evidenceName` is the folder below --artifacts for this attempt.
    ScriptRun(const QString &script, const QString &folder, const QString &evidenceName, const Setup &setup,
        QObject *parent = nullptr);
    ~ScriptRun() override;

    void start();
    // Ends the run early (kqt-run itself was interrupted); it finishes as an error.
    void abort();

    const ScriptResult &result() const { return m_result; }

    // How long a hung host gets to write its evidence before it is killed.
    static constexpr int kEvidenceGraceMs = 5000;

Q_SIGNALS:
    void finished();

private:
    bool prepare(QString *error);
    void launchHost(const QString &display);
    void onTimeout();
    void checkEvidence();
    void onHostFinished(int exitCode, QProcess::ExitStatus status);
    void judge(int exitCode, QProcess::ExitStatus status);
    void judgeVerdict(int exitCode, QProcess::ExitStatus status);
    void keepArtifacts();
    void finish(ScriptResult::Outcome outcome, const QString &detail);
    QString path(const QString &name) const;
    int snapshotCount() const;

    QString m_folder;
    QString m_evidenceName;
    QString m_scriptName; // file name inside the working folder
    Setup m_setup;
    ScriptResult m_result;
    QProcess m_host;
    qint64 m_hostPid = 0;
    // In the environment of the host and of everything it starts.
    const QByteArray m_tag = ChildProcess::newTag();
    BoundedOutput m_standardOutput;
    BoundedOutput m_standardError;
    QProcess m_grabber;
    QPointer<XvfbServer> m_xvfb;
    QTimer m_timeout;
    QTimer m_evidencePoll;
    QElapsedTimer m_clock;
    QElapsedTimer m_graceClock;
    int m_snapshotsBefore = 0;
    bool m_timedOut = false;
    bool m_aborted = false;
    bool m_done = false;
};
