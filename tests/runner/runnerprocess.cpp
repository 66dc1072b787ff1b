#include "runnerprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace RunnerProcess {

QProcess *start(const QStringList &arguments, const QString &tempDir, QObject *parent, const QProcessEnvironment &extra,
    const QString &workDir)
{
    auto *process = new QProcess(parent);
    process->setWorkingDirectory(workDir.isEmpty() ? QStringLiteral(KQT_RUNNER_FIXTURES) : workDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tempDir);
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(KQT_RUN), arguments);
    return process;
}

Output finish(QProcess *process)
{
    Output output;
    if (!process->waitForFinished(180000)) {
        process->kill();
        process->waitForFinished();
        output.err = QStringLiteral("kqt-run did not finish");
        return output;
    }
    output.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    output.out = QString::fromUtf8(process->readAllStandardOutput());
    output.err = QString::fromUtf8(process->readAllStandardError());
    return output;
}

Output run(
    const QStringList &arguments, const QString &tempDir, const QProcessEnvironment &extra, const QString &workDir)
{
    QObject owner;
    return finish(start(arguments, tempDir, &owner, extra, workDir));
}

bool hostWritesVerdict()
{
    static const bool writes = [] {
        QTemporaryDir dir;
        const QString verdict = dir.filePath(QStringLiteral("verdict"));
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("AUTOTEST"), QStringLiteral("1"));
        env.insert(QStringLiteral("KQT_RESULT_FILE"), verdict);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        host.setProcessEnvironment(env);
        host.setWorkingDirectory(dir.path());
        host.start(QStringLiteral(KQT_HOST),
            { QStringLiteral("--play"), QStringLiteral(KQT_RUNNER_FIXTURES "/scripts/pass.py") });
        host.waitForFinished(60000);
        return QFileInfo::exists(verdict);
    }();
    return writes;
}

QStringList realHost()
{
    if (hostWritesVerdict())
        return { QStringLiteral("--host"), QStringLiteral(KQT_HOST) };
    return { QStringLiteral("--host"),
        QStringLiteral("\"" KQT_RUNNER_FIXTURES "/hosts/verdict_adapter.sh\" \"" KQT_HOST "\"") };
}

QStringList fakeHost()
{
    return { QStringLiteral("--host"), QStringLiteral(KQT_RUNNER_FIXTURES "/hosts/fakehost.sh") };
}

bool writeFile(const QString &dir, const QString &name, const QByteArray &content)
{
    const QString path = QDir(dir).filePath(name);
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace RunnerProcess
