// SPDX-License-Identifier: BSD-3-Clause
#include "runnerprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace RunnerProcess {

// The process belongs to `parent` and is started but not waited for. finish() must read it before
// `parent` deletes it.
QProcess *start(const QStringList &arguments, const QString &tempDir, QObject *parent, const QProcessEnvironment &extra,
    const QString &workDir)
{
    auto *process = new QProcess(parent);
    process->setWorkingDirectory(workDir.isEmpty() ? QStringLiteral(KQT_RUNNER_FIXTURES) : workDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // TMPDIR points kqt-run's temporary files into the test's folder. The `extra` variables are
    // inserted after it, so any of them, TMPDIR included, overrides the system value.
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
    // A short run may have ended while the caller waited for something else.
    if (process->state() != QProcess::NotRunning && !process->waitForFinished(180000)) {
        process->kill();
        process->waitForFinished();
        output.err = QStringLiteral("kqt-run did not finish");
        return output;
    }
    // A crashed run reports -1 instead of its exit code.
    output.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    output.out = QString::fromUtf8(process->readAllStandardOutput());
    output.err = QString::fromUtf8(process->readAllStandardError());
    return output;
}

Output run(
    const QStringList &arguments, const QString &tempDir, const QProcessEnvironment &extra, const QString &workDir)
{
    // This stack object parents the process, so the process is deleted when run() returns, after
    // finish() has read its output.
    QObject owner;
    return finish(start(arguments, tempDir, &owner, extra, workDir));
}

QStringList realHost()
{
    return { QStringLiteral("--host"), QStringLiteral(KQT_HOST) };
}

QStringList fakeHost()
{
    return { QStringLiteral("--host"), QStringLiteral(KQT_RUNNER_FIXTURES "/hosts/fakehost.sh") };
}

bool writeFile(const QString &dir, const QString &name, const QByteArray &content)
{
    const QString path = QDir(dir).filePath(name);
    // mkpath makes every missing folder of the target; for example, "a/b/c.txt" makes dir/a/b.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace RunnerProcess
