// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "scriptresult.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The scripts of one run of kqt-run, in the order every machine agrees on.
//
// Paths are kept as the user wrote them (folders expanded below them), so a
// suite named by relative paths sorts and splits the same way in any checkout.
namespace ScriptSuite {

extern const QString kDefaultPattern; // "*.py"

struct Collected
{
    QStringList scripts;
    QStringList missing; // inputs that do not exist
    QList<SkippedFile> skipped;
};

// Expands folders to the files below them whose names match `pattern` (a
// file named directly always plays), drops files named twice, and sorts by
// path. Below a folder, files that look like tests but are left out are
// listed with the rule: hidden files and folders (a leading dot), *.py files
// that do not match the pattern, names that are not valid UTF-8, broken links.
Collected collect(const QStringList &inputs, const QString &pattern);

// Part `index` (zero-based) of `count`: the scripts whose position in the
// sorted list leaves that remainder. Every script is in exactly one part.
QStringList shard(const QStringList &scripts, int index, int count);

// Part `index` of `count` balanced by earlier durations (seconds by script):
// longest first, each onto the part with the least total so far (the lowest
// index on a tie); scripts without a duration count as the mean of the known
// ones. The same inputs give the same parts on every machine; each part
// keeps the sorted order.
QStringList balancedShard(const QStringList &scripts, const QHash<QString, double> &seconds, int index, int count);

} // namespace ScriptSuite
