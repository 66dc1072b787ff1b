// SPDX-License-Identifier: BSD-3-Clause
#include "evidencefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace EvidenceFolder {

// The marker's name in every evidence folder; makeFresh never deletes a file of this name, even
// when a marker lists it.
const QString kMarkerName = QStringLiteral(".kqt-run-evidence");

QString relativeName(const QString &script)
{
    QStringList parts;
    // cleanPath first folds "a/./b" and "a/x/../b" to "a/b", so only leading ".." parts remain to
    // be renamed, and SkipEmptyParts drops the empty part before a leading "/". Example:
    // "../tests/open.py" gives "_up/tests/open.py", and "/srv/t.py" gives "srv/t.py".
    const QStringList written = QDir::cleanPath(script).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : written) {
        if (part == QLatin1String("."))
            continue;
        parts.append(part == QLatin1String("..") ? QStringLiteral("_up") : part);
    }
    return parts.join(QLatin1Char('/'));
}

namespace {

// The first line of every marker; writtenBefore drops the first line as this text, so the claimed
// names start on the second line.
const QByteArray kMarkerText("Evidence kept by kqt-run; the next run replaces the files listed below, and keeps "
                             "any other.\n");

QString markerPath(const QString &folder)
{
    return QDir(folder).filePath(kMarkerName);
}

// A marker that is a link is nobody's: writing through it would write
// wherever it points.
bool ours(const QString &folder)
{
    const QFileInfo marker(markerPath(folder));
    // isFile follows links, so the isSymLink test is what turns away a link to a regular file.
    return marker.isFile() && !marker.isSymLink();
}

// The files an earlier run wrote, as its marker lists them.
QStringList writtenBefore(const QString &folder)
{
    QFile marker(markerPath(folder));
    if (!marker.open(QIODevice::ReadOnly))
        return {};
    QStringList names = QString::fromUtf8(marker.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!names.isEmpty())
        names.removeFirst(); // the explanation
    return names;
}

// Removes what an earlier run of ours wrote; what anyone else put there stays.
bool makeFresh(const QString &folder)
{
    if (QFileInfo(folder).isDir()) {
        for (const QString &name : writtenBefore(folder)) {
            const QFileInfo file(QDir(folder).filePath(name));
            // Only plain files directly in the folder are removed. A listed name holding "/", the
            // marker itself, folders and links stay in place, whatever the marker says.
            if (!name.contains(QLatin1Char('/')) && name != kMarkerName && file.isFile() && !file.isSymLink())
                QFile::remove(file.filePath());
        }
    } else if (!QDir().mkpath(folder)) {
        return false;
    }
    // Made anew, never written through whatever stands at its name.
    QFile::remove(markerPath(folder));
    QFile marker(markerPath(folder));
    // NewOnly fails if anything appeared at the marker's path after the remove, so the marker
    // written here is always a file this call created.
    if (!marker.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    return marker.write(kMarkerText) == kMarkerText.size();
}

} // namespace

QString create(const QString &artifactsDir, const QString &name, const QSet<QString> &taken, QString *error)
{
    const QString base = QDir::cleanPath(artifactsDir + QLatin1Char('/') + name);
    // Tries base, then base~2 up to base~99, passing over names taken in this run and anything
    // that is not a real folder holding our marker; a makeFresh failure on the first usable name
    // ends the search with the error.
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

QString claim(const QString &folder, const QString &name, QString *error)
{
    const QString path = QDir(folder).filePath(name);
    // exists() follows links and is false for a link that points nowhere, so the isSymLink test is
    // needed to refuse that case too.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        *error = QStringLiteral("%1 holds a %2 that kqt-run did not write; it is kept, and this run's is not")
                     .arg(folder, name);
        return QString();
    }
    QFile marker(markerPath(folder));
    // Appending keeps the names noted before, one per line, which is the form writtenBefore reads
    // back on the next run; the name is noted before this run's file is written.
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Append)
        || marker.write((name + QLatin1Char('\n')).toUtf8()) < 0) {
        *error = QStringLiteral("cannot note %1 in %2").arg(name, markerPath(folder));
        return QString();
    }
    return path;
}

} // namespace EvidenceFolder
