// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QKeyCombination>
#include <QList>
#include <QString>

#include <memory>

class macroplayEvent;
class QEvent;
class QKeyEvent;
class QObject;

// Standard key bindings differ between platforms (X11 deletes to the end of
// a line with Ctrl+K, the offscreen platform binds nothing to it and makes
// Ctrl+Y a redo). A recorded key event carries the standard keys it meant
// where it was recorded (`standardKey`), and replay delivers what means the
// same on the live platform.
namespace KQtKeyScheme {

// The standard keys (QKeySequence::StandardKey names, joined by ",") that
// `event` matches on this platform; empty when none.
QString meaningOf(const QKeyEvent *event);

enum class Translation {
    Unchanged, // deliver the event as it is
    Replaced, // *event now holds the live key with the recorded meaning
    Performed, // the recorded meaning has no live key; it was done directly
    Dropped, // the key means nothing recorded here but something live
};

// Only key presses and shortcut overrides that carry `standardKey` change.
Translation translate(const macroplayEvent &record, QObject *target, std::unique_ptr<QEvent> &event);

// For a recorded shortcut override whose own key fires no shortcut here: the
// other live keys of the application's standard keys (Close, Quit ...) it
// meant where it was recorded. An action given QKeySequence::Close listens
// to the platform's first binding only: Ctrl+W on X11, Ctrl+F4 offscreen.
QList<QKeyCombination> liveApplicationKeys(const macroplayEvent &record, const QKeyEvent *event);

} // namespace KQtKeyScheme
