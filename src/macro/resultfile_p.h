#pragma once

#include <QByteArray>
#include <QString>

// The verdict file a run leaves where KQT_RESULT_FILE says. It is written
// only where it cannot harm: never onto anything but a regular file (a
// device, a FIFO, a folder or a link there refuses the run), through a
// temporary file of a random name created exclusively beside it and never
// through a link, and put in place by one rename.
namespace KQtResultFile {

// Why `path` cannot take a verdict, or empty when it can (nothing there, or
// a regular file).
QString problemWith(const QString &path);

// Removes the verdict an earlier run left (a regular file only).
void removeStale(const QString &path);

// Replaces `path` with `bytes` whole, or says why not.
bool replace(const QString &path, const QByteArray &bytes, QString *error);

} // namespace KQtResultFile
