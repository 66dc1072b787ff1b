// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArrayView>
#include <QString>

// Name tables of recorded scripts. Scripts carry event types, mouse buttons
// and wheel orientations by name; the numbers are the event-type numbers the
// scripts were first recorded with, which Qt has kept for every type it still
// knows.
namespace KQtMacroNames {

// The name of an event type, a mouse button or an orientation spelled by
// Latin-1 text, shared (a permanent text); a null string for other text.
QString sharedName(QByteArrayView latin1);

// The name of a recordable event type, or "UNKNOWN:" and the number.
QString eventTypeName(int type);
// Recordable names and the four non-client mouse names; false for any other.
bool eventTypeFromName(const QString &name, int *type);

// "NoButton", "LeftButton", "RightButton", "MidButton", "XButton1",
// "XButton2"; an empty text for any other value.
QString mouseButtonName(int button);
bool mouseButtonFromName(const QString &name, int *button);

// "Horizontal" and "Vertical"; an empty text for any other value.
QString orientationName(int orientation);
bool orientationFromName(const QString &name, int *orientation);

} // namespace KQtMacroNames
