#pragma once

#include <QString>
#include <QStringList>

// The scripts of one run of kqt-run, in the order every machine agrees on.
//
// Paths are kept as the user wrote them (folders expanded below them), so a
// suite named by relative paths sorts and splits the same way in any checkout.
namespace ScriptSuite {

// Expands folders to every *.py below them, drops files named twice, and
// sorts by path. Inputs that do not exist are listed in *missing.
QStringList collect(const QStringList &inputs, QStringList *missing);

// Part `index` (zero-based) of `count`: the scripts whose position in the
// sorted list leaves that remainder. Every script is in exactly one part.
QStringList shard(const QStringList &scripts, int index, int count);

} // namespace ScriptSuite
