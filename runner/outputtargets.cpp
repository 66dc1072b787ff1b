// SPDX-License-Identifier: BSD-3-Clause
#include "outputtargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// Creating a file is the only check that tells for sure (read-only mounts,
// access lists, a full quota of inodes).
bool takesNewFiles(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kqt-run-probe-XXXXXX")));
    return probe.open();
}

// One name for a file however a path spells it: links resolved where the
// file exists.
QString identity(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

namespace OutputTargets {

bool checkFile(const QString &fileName, const QString &option, QString *error)
{
    const QFileInfo info(fileName);
    const QString folder = info.absolutePath();
    if (info.isDir()) {
        *error = QStringLiteral("%1 %2: is a folder").arg(option, fileName);
        return false;
    }
    // Writing to a FIFO would wait for a reader that never comes.
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("%1 %2: is not a regular file (a FIFO, a device or a socket)").arg(option, fileName);
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        *error = QStringLiteral("%1 %2: the folder %3 does not exist").arg(option, fileName, folder);
        return false;
    }
    if ((info.exists() && !info.isWritable()) || !takesNewFiles(folder)) {
        *error = QStringLiteral("%1 %2: cannot write there").arg(option, fileName);
        return false;
    }
    return true;
}

bool checkReplaceable(const QString &fileName, const QString &option, QString *error)
{
    QFile existing(fileName);
    if (!existing.exists() || !existing.open(QIODevice::ReadOnly))
        return true;
    const QByteArray start = existing.read(4096).trimmed();
    if (start.isEmpty() || start.startsWith('<'))
        return true;
    *error = QStringLiteral("%1 %2: holds something other than a report (kqt-run replaces only XML and HTML)")
                 .arg(option, fileName);
    return false;
}

bool checkDistinct(const QString &fileName, const QString &option, const QString &otherFile, const QString &otherOption,
    QString *error)
{
    if (otherFile.isEmpty() || identity(fileName) != identity(otherFile))
        return true;
    *error = QStringLiteral("%1 %2: is the %3 file too").arg(option, fileName, otherOption);
    return false;
}

bool checkFolder(const QString &folder, const QString &option, QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("%1 %2: cannot create the folder").arg(option, folder);
        return false;
    }
    if (!takesNewFiles(folder)) {
        *error = QStringLiteral("%1 %2: cannot write there").arg(option, folder);
        return false;
    }
    return true;
}

} // namespace OutputTargets
