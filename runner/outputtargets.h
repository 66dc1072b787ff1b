// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

// Report files and folders are tried before the first script plays, so a
// typo in --junit costs seconds, not a whole suite.
namespace OutputTargets {

// A file kqt-run will write at the end (--junit, --html): its folder must
// exist and take new files, and the file itself must not be a folder.
bool checkFile(const QString &fileName, const QString &option, QString *error);

// A file a report replaces must be empty or a report already (XML or HTML):
// a name given by mistake (a shell pattern of scripts that expanded into
// --junit's argument) would lose a script. Python never starts with '<'.
bool checkReplaceable(const QString &fileName, const QString &option, QString *error);

// Two reports must not be written to one file, the second over the first.
bool checkDistinct(const QString &fileName, const QString &option, const QString &otherFile, const QString &otherOption,
    QString *error);

// A folder kqt-run writes into (--artifacts): created when missing, and it
// must take new files.
bool checkFolder(const QString &folder, const QString &option, QString *error);

} // namespace OutputTargets
