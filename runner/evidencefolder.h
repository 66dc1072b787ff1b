#pragma once

#include <QSet>
#include <QString>

// Where the evidence of one script is kept: DIR/<script path>/ (a script
// "tests/ui/open.py" keeps it in DIR/tests/ui/open.py/). Each folder carries
// a marker file; kqt-run replaces a folder only when it finds its own marker
// there, and otherwise picks the next free name ("open.py~2"), so it never
// deletes what it did not write.
namespace EvidenceFolder {

extern const QString kMarkerName;

// The script path as a relative path below DIR: absolute paths lose their
// leading "/", "." parts go and ".." parts become "_up".
QString relativeName(const QString &script);

// Creates the folder for `name` below `artifactsDir` (made empty), passing
// over folders in `taken` (made earlier in this run); empty with *error when
// that fails.
QString create(const QString &artifactsDir, const QString &name, const QSet<QString> &taken, QString *error);

} // namespace EvidenceFolder
