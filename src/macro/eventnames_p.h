#pragma once

#include <QString>

// Name tables of recorded scripts. Scripts carry event types, mouse buttons
// and wheel orientations by name; the numbers are the event-type numbers the
// scripts were first recorded with, which Qt has kept for every type it still
// knows.
namespace KQtMacroNames {

// The name of a recordable event type, or "UNKNOWN:" and the number.
QString eventTypeName(int type);
// Recordable names and the four non-client mouse names; false for any other.
bool eventTypeFromName(const QString &name, int *type);
// Number of names in the replay table (the recordable ones and the four
// non-client mouse names).

// "NoButton", "LeftButton", "RightButton", "MidButton", "XButton1",
// "XButton2"; an empty text for any other value.
QString mouseButtonName(int button);
bool mouseButtonFromName(const QString &name, int *button);

// "Horizontal" and "Vertical"; an empty text for any other value.
QString orientationName(int orientation);
bool orientationFromName(const QString &name, int *orientation);

} // namespace KQtMacroNames
