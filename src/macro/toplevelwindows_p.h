// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <QVarLengthArray>

class QObject;
class QWidget;

// The parentless windows of the application: QApplication::topLevelWidgets()
// without the windows that have a parent. That call walks every widget of the
// process; this set is kept up to date from the windows' own events instead,
// so asking for the windows of one name costs in proportion to the number of
// windows of that name. Library-internal.
namespace KQT::Lookup {

// Whether `widget` is one of the windows that topLevelWidgets() lists and
// that has no parent: what object paths start from.
bool isParentlessWindow(const QWidget *widget);

// The parentless windows whose object name and class name equal the
// arguments exactly, in no defined order; `except` is left out. Nearly
// always one window or none: the list lives on the stack, since every
// replayed event asks.
using LikeWindows = QVarLengthArray<QWidget *, 4>;
LikeWindows parentlessWindowsLike(const QString &name, const QString &className, const QObject *except = nullptr);

} // namespace KQT::Lookup
