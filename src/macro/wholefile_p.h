// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QString>

#include "kqt_export.h"

// Files written whole or not at all where they cannot harm (the verdict
// file, pictures): never onto anything but a regular file (a device, a FIFO,
// a folder or a link there is refused), through a temporary file of a random
// name created exclusively beside it and never through a link, and put in
// place by one rename. A failure says why, as the system said it.
namespace KQtWholeFile {

// Why `path` cannot take a verdict, or empty when it can (nothing there, or
// a regular file).
QString problemWith(const QString &path);

// Removes a file an earlier run left (a regular file only).
void removeStale(const QString &path);

// Replaces `path` with `bytes` whole, or says why not.
KQT_EXPORT bool replace(const QString &path, const QByteArray &bytes, QString *error);

} // namespace KQtWholeFile
