// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Starting kqt-run from the runner tests, and the hosts they give it.
namespace RunnerProcess {

struct Output
{
    int exitCode = -1; // -1: crashed or did not finish
    QString out;
    QString err;
};

// kqt-run with `arguments`, TMPDIR set to `tempDir` and the fixture folder
// (tests/runner) as working folder unless `workDir` is given.
QProcess *start(const QStringList &arguments, const QString &tempDir, QObject *parent,
    const QProcessEnvironment &extra = QProcessEnvironment(), const QString &workDir = QString());
Output finish(QProcess *process);
Output run(const QStringList &arguments, const QString &tempDir,
    const QProcessEnvironment &extra = QProcessEnvironment(), const QString &workDir = QString());

// --host with kqt-host of this build.
QStringList realHost();

// --host with hosts/fakehost.sh, which runs each script with python3.
QStringList fakeHost();

// Writes `content` into dir/name (folders made as needed); false on failure.
bool writeFile(const QString &dir, const QString &name, const QByteArray &content);

} // namespace RunnerProcess
