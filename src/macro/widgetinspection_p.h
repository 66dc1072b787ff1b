// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "app/kq8bittext.h"
#include "macro/keltaqtmacro.h"

#include <QObject>
#include <QString>
#include <QVariant>

class QWidget;

// Small helpers shared by the text dumps, the property records and the XML
// dump.
namespace KQInspection {

// The live object an 8-bit object path names now, or null.
inline QObject *findObject(const char *path)
{
    if (!path)
        return nullptr;
    QObject *object = nullptr;
    if (!KeltaQtMacro::convertStringToQTObject(KQ8BitText::toUnicode(path), &object))
        return nullptr;
    return object;
}

inline QString trueFalse(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The object as a window whose widgets the dialog dumps list: a dialog or a
// main window; null for anything else.
QWidget *dialogOrMainWindow(QObject *object);

// "&File" reads "File"; "&&" stays one ampersand.
QString withoutMnemonic(const QString &text);

// The text a user sees on the object: a button's, label's, action's or
// menu's text, a line edit's content, a group box's title, a window's title.
QString visibleText(const QObject *object);

// The value a check usually reads: text of text widgets, checked state of
// checkable buttons and actions, current text of combo boxes and tab widgets,
// number of spin boxes and sliders, current row of item views. Invalid when
// the object has none.
QVariant naturalValue(const QObject *object);

// The value of a widget that no text property shows, as text: a combo box's
// current text, a spin box's text, a slider's value, a text edit's text.
// Empty for other objects.
QString valueText(const QObject *object);

} // namespace KQInspection
