#include "evidencefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace EvidenceFolder {

const QString kMarkerName = QStringLiteral(".kqt-run-evidence");

QString relativeName(const QString &script)
{
    QStringList parts;
    const QStringList written = QDir::cleanPath(script).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : written) {
        if (part == QLatin1String("."))
            continue;
        parts.append(part == QLatin1String("..") ? QStringLiteral("_up") : part);
    }
    return parts.join(QLatin1Char('/'));
}

namespace {

bool ours(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(kMarkerName)).isFile();
}

bool makeFresh(const QString &folder)
{
    if (QFileInfo(folder).isDir() && !QDir(folder).removeRecursively())
        return false;
    if (!QDir().mkpath(folder))
        return false;
    QFile marker(QDir(folder).filePath(kMarkerName));
    if (!marker.open(QIODevice::WriteOnly))
        return false;
    marker.write("Evidence kept by kqt-run; the next run replaces this folder.\n");
    return true;
}

} // namespace

QString create(const QString &artifactsDir, const QString &name, const QSet<QString> &taken, QString *error)
{
    const QString base = QDir::cleanPath(artifactsDir + QLatin1Char('/') + name);
    for (int n = 1; n < 100; ++n) {
        const QString folder = n == 1 ? base : base + QStringLiteral("~%1").arg(n);
        const QFileInfo info(folder);
        if (taken.contains(folder) || (info.exists() && !(info.isDir() && !info.isSymLink() && ours(folder))))
            continue; // someone else's file or folder
        if (makeFresh(folder))
            return folder;
        break;
    }
    *error = QStringLiteral("cannot create an evidence folder for %1 in %2").arg(name, artifactsDir);
    return QString();
}

} // namespace EvidenceFolder
