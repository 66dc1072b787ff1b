#pragma once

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

} // namespace KQtKeyScheme
