// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QSet>
#include <QString>

// Where the evidence of one script is kept: DIR/<script path>/ (a script
// "tests/ui/open.py" keeps it in DIR/tests/ui/open.py/). Each folder carries
// a marker file listing the files kqt-run wrote there. A later run uses a
// folder only when it finds its own marker there (otherwise it picks the
// next free name, "open.py~2"), and removes only the files listed: notes
// someone added to the folder stay. kqt-run never deletes or overwrites what
// it did not write.
namespace EvidenceFolder {

extern const QString kMarkerName;

// The script path as a relative path below DIR: absolute paths lose their
// leading "/", "." parts go and ".." parts become "_up".
QString relativeName(const QString &script);

// Creates the folder for `name` below `artifactsDir` (made empty), passing
// over folders in `taken` (made earlier in this run); empty with *error when
// that fails.
QString create(const QString &artifactsDir, const QString &name, const QSet<QString> &taken, QString *error);

// The path where the file `name` of this run's evidence is to be written in
// `folder`, noted in its marker; empty with *error when a file of that name
// that kqt-run did not write is there.
QString claim(const QString &folder, const QString &name, QString *error);

} // namespace EvidenceFolder
