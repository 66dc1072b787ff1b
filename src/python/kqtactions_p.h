// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <QVariant>
#include <Qt>

class QObject;
class QWidget;

// The kqt actions as sequences of real input (KQInputDelivery). Each takes a
// target that the caller has found visible and enabled, delivers its input
// and answers an empty text, or says why it could not act.
namespace KQtActions {

// "Ctrl+Shift" and the like; an unknown name sets *error.
Qt::KeyboardModifiers parseModifiers(const QString &text, QString *error);
// "left", "right", "middle"; anything else sets *error.
Qt::MouseButton parseButton(const QString &text, QString *error);

QString click(QObject *target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick);
QString typeText(QObject *target, const QString &text);
QString key(QObject *target, const QString &sequence);
// Combo box item, list or tree item ("Parent/Child"), tab, or an item view
// row by the text of its first column.
QString select(QObject *target, const QString &text);
QString check(QObject *target, bool checked);
// "File/Quit" in the menu bar of `window` (null: the active window, else the
// first visible window whose menu bar has the first entry).
QString activateMenu(const QString &path, QObject *window);
// Row: a number or the text of the first column or the vertical header;
// column: a number or the horizontal header text.
QString setCell(QObject *table, const QVariant &row, const QVariant &column, const QString &text);

} // namespace KQtActions
