// SPDX-License-Identifier: BSD-3-Clause
#include "scriptrun.h"

#include "childprocess.h"
#include "evidencefolder.h"
#include "failurereports.h"
#include "verdictfile.h"
#include "workroot.h"
#include "xvfbserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <csignal>

namespace {

// The working folder shows the script's folder: the script and what lies
// beside it appear there as links, so the script's __file__ is its real
// path and relative paths read what lies beside it (baselines, data),
// while the files a run writes anew stay in its own folder. Python files
// and regeneration files are left out: modules import through PYTHONPATH,
// and a suite folder of many scripts would otherwise cost every run a link
// per script.
bool showScriptFolder(const QString &script, const QString &work, QString *error)
{
    const QFileInfo info(script);
    const QFileInfoList entries
        = info.absoluteDir().entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (!name.endsWith(QLatin1String(".py")) && !name.endsWith(QLatin1String(".regen"))
            && name != QLatin1String("__pycache__"))
            QFile::link(entry.absoluteFilePath(), QDir(work).filePath(name));
    }
    if (!QFile::link(info.absoluteFilePath(), QDir(work).filePath(info.fileName()))) {
        *error = QStringLiteral("cannot link %1 into the working folder").arg(script);
        return false;
    }
    return true;
}

// The files a run wrote into its working folder (a baseline written from
// its picture, difference pictures), by name.
QStringList writtenFiles(const QString &work, const QString &regen)
{
    QStringList names;
    const QFileInfoList entries = QDir(work).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!entry.isSymLink() && entry.fileName() != regen)
            names.append(entry.fileName());
    }
    return names;
}

QStringList evidenceFiles(const QString &directory)
{
    QStringList names = QDir(directory).entryList(QDir::Files);
    // Capture number first ("10-" after "9-"), then name.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int na = a.left(a.indexOf(QLatin1Char('-'))).toInt();
        const int nb = b.left(b.indexOf(QLatin1Char('-'))).toInt();
        return na != nb ? na < nb : a < b;
    });
    return names;
}

// Swaps a one-line Python report for the full traceback that ends with it.
QStringList withTracebacks(QStringList reports, const QString &standardError)
{
    const QStringList tracebacks = FailureReports::tracebacks(standardError);
    for (const QString &traceback : tracebacks) {
        const QString exception = FailureReports::condense(traceback, INT_MAX);
        auto it = std::find_if(reports.begin(), reports.end(),
            [&exception](const QString &report) { return FailureReports::condense(report, INT_MAX) == exception; });
        if (it != reports.end())
            *it = traceback;
        else if (!reports.contains(traceback))
            reports.append(traceback);
    }
    return reports;
}

} // namespace

ScriptRun::ScriptRun(
    const QString &script, const QString &folder, const QString &evidenceName, const Setup &setup, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_evidenceName(evidenceName)
    , m_scriptName(QFileInfo(script).fileName())
    , m_setup(setup)
{
    m_result.script = script;
    m_timeout.setSingleShot(true);
    m_timeout.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5% early
    connect(&m_timeout, &QTimer::timeout, this, &ScriptRun::onTimeout);
    connect(&m_evidencePoll, &QTimer::timeout, this, &ScriptRun::checkEvidence);
    connect(&m_host, &QProcess::finished, this, &ScriptRun::onHostFinished);
    // Read as it comes, so the pipe never fills and only the bounded part stays.
    connect(&m_host, &QProcess::readyReadStandardOutput, this,
        [this] { m_standardOutput.append(m_host.readAllStandardOutput()); });
    connect(&m_host, &QProcess::readyReadStandardError, this,
        [this] { m_standardError.append(m_host.readAllStandardError()); });
    ChildProcess::tieToRunner(&m_host);
    // Kept: QProcess forgets the id once the host ended, and the group may
    // still hold what the script started.
    connect(&m_host, &QProcess::started, this, [this] { m_hostPid = m_host.processId(); });
    ChildProcess::tieToRunner(&m_grabber);
    connect(&m_host, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(ScriptResult::Error,
                QStringLiteral("cannot start the host %1: %2").arg(m_setup.hostCommand.value(0), m_host.errorString()));
    });
}

ScriptRun::~ScriptRun()
{
    m_host.disconnect(this);
    ChildProcess::killGroup(m_hostPid);
    ChildProcess::killTagged(m_tag);
    if (m_host.state() != QProcess::NotRunning)
        m_host.waitForFinished(3000);
    if (m_grabber.state() != QProcess::NotRunning) {
        m_grabber.kill();
        m_grabber.waitForFinished(1000);
    }
    if (!m_done)
        m_setup.workRoot->discard(m_folder);
}

QString ScriptRun::path(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

void ScriptRun::start()
{
    QString error;
    if (!prepare(&error)) {
        finish(ScriptResult::Error, error);
        return;
    }
    if (!m_setup.xvfb) {
        launchHost(QString());
        return;
    }
    m_xvfb = new XvfbServer(this);
    connect(m_xvfb, &XvfbServer::ready, this, &ScriptRun::launchHost);
    connect(m_xvfb, &XvfbServer::failed, this, [this](const QString &why) { finish(ScriptResult::Error, why); });
    m_xvfb->start();
}

bool ScriptRun::prepare(QString *error)
{
    for (const char *sub : { "config", "data", "runtime", "work", "evidence" }) {
        if (!QDir().mkpath(path(QLatin1String(sub)))) {
            *error = QStringLiteral("cannot create %1").arg(path(QLatin1String(sub)));
            return false;
        }
    }
    // Qt ignores a runtime folder that others may enter.
    QFile::setPermissions(path(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return showScriptFolder(m_result.script, path(QStringLiteral("work")), error);
}

void ScriptRun::launchHost(const QString &display)
{
    if (m_aborted) {
        finish(ScriptResult::Error, QStringLiteral("interrupted before it started"));
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("AUTOTEST"), QStringLiteral("1"));
    env.insert(QString::fromLatin1(ChildProcess::kTagVariable), QString::fromLatin1(m_tag));
    // The regenerated script is evidence, kept only with --artifacts; its
    // file costs each run a sync to disk.
    if (!m_setup.artifactsDir.isEmpty())
        env.insert(QStringLiteral("qt_macros_regen"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    env.insert(QStringLiteral("KQT_ARTIFACTS_DIR"), path(QStringLiteral("evidence")));
    env.insert(QStringLiteral("KQT_RESULT_FILE"), path(QStringLiteral("verdict")));
    // Helper modules beside the script import; no byte code is written
    // beside the suite. (A private PYTHONPYCACHEPREFIX would do that too,
    // but would compile the standard library afresh for every script.)
    const QString scriptFolder = QFileInfo(m_result.script).absolutePath();
    const QString pythonPath = env.value(QStringLiteral("PYTHONPATH"));
    env.insert(QStringLiteral("PYTHONPATH"),
        pythonPath.isEmpty() ? scriptFolder : scriptFolder + QLatin1Char(':') + pythonPath);
    env.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    if (m_setup.strict)
        env.insert(QStringLiteral("KQT_REPORT_MATCHES"), QStringLiteral("1"));
    if (display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    m_host.setProcessEnvironment(env);
    m_host.setWorkingDirectory(path(QStringLiteral("work")));
    const QStringList arguments
        = m_setup.hostCommand.mid(1) + QStringList { QStringLiteral("--play"), m_scriptName } + m_setup.attachedProgram;
    m_clock.start();
    m_host.start(m_setup.hostCommand.first(), arguments);
    if (m_setup.timeoutSeconds > 0)
        m_timeout.start(m_setup.timeoutSeconds * 1000);
}

int ScriptRun::snapshotCount() const
{
    return QDir(path(QStringLiteral("evidence"))).entryList({ QStringLiteral("*-snapshot.txt") }, QDir::Files).size();
}

void ScriptRun::onTimeout()
{
    if (m_host.state() == QProcess::NotRunning)
        return;
    m_timedOut = true;
    if (m_host.state() == QProcess::Starting) {
        m_host.kill(); // nothing yet to ask for evidence
        return;
    }
    m_snapshotsBefore = snapshotCount();
    ::kill(pid_t(m_host.processId()), SIGUSR1);
    if (m_xvfb && !m_setup.screenGrabber.isEmpty()) {
        // Works even when the host's GUI thread is stuck: the X server still
        // holds what was last drawn.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_xvfb->display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_grabber.setProcessEnvironment(env);
        m_grabber.start(
            m_setup.screenGrabber, { QStringLiteral("--grab-screen"), path(QStringLiteral("evidence/screen.png")) });
    }
    m_graceClock.start();
    m_evidencePoll.start(100);
}

void ScriptRun::checkEvidence()
{
    const bool hostAnswered = snapshotCount() > m_snapshotsBefore;
    const bool grabberDone = m_grabber.state() == QProcess::NotRunning;
    if ((hostAnswered && grabberDone) || m_graceClock.elapsed() >= kEvidenceGraceMs) {
        m_evidencePoll.stop();
        ChildProcess::killGroup(m_hostPid);
    }
}

void ScriptRun::onHostFinished(int exitCode, QProcess::ExitStatus status)
{
    m_timeout.stop();
    m_evidencePoll.stop();
    // Whatever the script started dies with it, also what left its group.
    ChildProcess::killGroup(m_hostPid);
    ChildProcess::killTagged(m_tag);
    m_hostPid = 0;
    if (m_grabber.state() != QProcess::NotRunning && !m_grabber.waitForFinished(kEvidenceGraceMs))
        m_grabber.kill();
    judge(exitCode, status);
}

void ScriptRun::judge(int exitCode, QProcess::ExitStatus status)
{
    m_result.seconds = double(m_clock.elapsed()) / 1000.0;
    m_standardOutput.append(m_host.readAllStandardOutput());
    m_standardError.append(m_host.readAllStandardError());
    m_result.standardOutput = FailureReports::decodeOutput(m_standardOutput.bytes());
    m_result.standardError = FailureReports::decodeOutput(m_standardError.bytes());
    QStringList reports = FailureReports::readReportFiles(path(QStringLiteral("evidence")));
    if (reports.isEmpty())
        reports = VerdictFile::read(path(QStringLiteral("verdict"))).reports;
    if (reports.isEmpty())
        reports = FailureReports::scan(m_result.standardError); // a host without the evidence collector
    m_result.reports = withTracebacks(reports, m_result.standardError);

    if (m_aborted) {
        finish(ScriptResult::Error, QStringLiteral("interrupted"));
    } else if (m_timedOut) {
        const QString answer = snapshotCount() > m_snapshotsBefore
            ? QStringLiteral("the host wrote its evidence")
            : QStringLiteral("the host wrote no evidence (its GUI thread was busy, or it has no evidence collector)");
        const QStringList stacks = FailureReports::stackDumps(m_result.standardError);
        for (const QString &stack : stacks)
            m_result.reports.append(QStringLiteral("Python stack when the run was stopped:\n") + stack);
        finish(ScriptResult::TimedOut,
            QStringLiteral("timed out after %1 s; %2; killed").arg(m_setup.timeoutSeconds).arg(answer));
    } else {
        judgeVerdict(exitCode, status);
    }
}

void ScriptRun::judgeVerdict(int exitCode, QProcess::ExitStatus status)
{
    const QString ending
        = status == QProcess::CrashExit ? QStringLiteral("it crashed") : QStringLiteral("exit status %1").arg(exitCode);
    const VerdictFile verdict = VerdictFile::read(path(QStringLiteral("verdict")));
    if (!verdict.present) {
        finish(ScriptResult::Error, QStringLiteral("the host ended without a verdict (%1)").arg(ending));
    } else if (!verdict.passed) {
        finish(ScriptResult::Failed, QStringLiteral("the host's verdict: %1 (%2)").arg(verdict.firstLine, ending));
    } else if (status == QProcess::CrashExit || exitCode != 0) {
        finish(ScriptResult::Failed, QStringLiteral("the host's verdict was passed, but %1").arg(ending));
    } else if (m_setup.strict && !FailureReports::widenedMatches(m_result.standardError).isEmpty()) {
        const QStringList matches = FailureReports::widenedMatches(m_result.standardError);
        m_result.reports = matches;
        finish(ScriptResult::Failed,
            QStringLiteral("strict: %1 object path(s) needed more than the exact name+class pass").arg(matches.size()));
    } else {
        finish(ScriptResult::Passed, QString());
    }
}

void ScriptRun::abort()
{
    if (m_done)
        return;
    m_aborted = true;
    if (m_host.state() != QProcess::NotRunning)
        ChildProcess::killGroup(m_hostPid); // finishes through onHostFinished
    else if (!m_xvfb || !m_xvfb->display().isEmpty())
        finish(ScriptResult::Error, QStringLiteral("interrupted"));
    // else: launchHost() sees the flag once the display is up
}

void ScriptRun::keepArtifacts()
{
    QString error;
    const QString base = EvidenceFolder::create(m_setup.artifactsDir, m_evidenceName, *m_setup.evidenceFolders, &error);
    if (base.isEmpty()) {
        m_result.detail += QStringLiteral("; ") + error;
        return;
    }
    m_setup.evidenceFolders->insert(base);
    // Where the evidence file `name` goes, or empty (said in the detail).
    auto place = [this, &base](const QString &name) {
        QString refused;
        const QString target = EvidenceFolder::claim(base, name, &refused);
        if (target.isEmpty())
            m_result.detail += QStringLiteral("; ") + refused;
        return target;
    };
    auto keep = [this, &place](const QString &source, const QString &name) {
        const QString target = place(name);
        if (!target.isEmpty() && QFile::copy(source, target))
            m_result.attachments.append(target);
    };
    const QString evidence = path(QStringLiteral("evidence"));
    const QStringList files = evidenceFiles(evidence);
    for (const QString &name : files)
        keep(QDir(evidence).filePath(name), name);
    const QString regenName = m_scriptName + QStringLiteral(".regen");
    const QString regen = path(QStringLiteral("work/") + regenName);
    if (QFileInfo::exists(regen))
        keep(regen, regenName);
    const QString work = path(QStringLiteral("work"));
    const QStringList written = writtenFiles(work, regenName);
    for (const QString &name : written)
        keep(QDir(work).filePath(name), name);
    if (const QString target = m_result.standardError.isEmpty() ? QString() : place(QStringLiteral("stderr.log"));
        !target.isEmpty()) {
        QFile log(target);
        if (log.open(QIODevice::WriteOnly)) {
            log.write(m_result.standardError.toUtf8());
            m_result.attachments.append(log.fileName());
        }
    }
}

void ScriptRun::finish(ScriptResult::Outcome outcome, const QString &detail)
{
    if (m_done)
        return;
    m_done = true;
    m_timeout.stop();
    m_evidencePoll.stop();
    m_result.outcome = outcome;
    m_result.detail = detail;
    if (outcome != ScriptResult::Passed && !m_setup.artifactsDir.isEmpty())
        keepArtifacts();
    if (m_xvfb)
        m_xvfb->deleteLater();
    m_setup.workRoot->discard(m_folder);
    // Always from the event loop, so a run that fails at once does not
    // re-enter the scheduler that is starting it.
    QMetaObject::invokeMethod(this, &ScriptRun::finished, Qt::QueuedConnection);
}
