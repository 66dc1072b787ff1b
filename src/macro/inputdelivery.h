// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

#include "kqt_export.h"

class QWidget;

// Input that scripts written by hand synthesise, delivered the way replayed
// events travel: queued behind the events already posted, through the
// application's notify() and marked as coming from the window system, so the
// application, its event filters and a running recorder take it for a user's.
//
// Queuing (rather than sending at once) lets a click that opens a modal
// dialog return to the script before the dialog's own event loop starts.
namespace KQInputDelivery {

// Press and release (a double click adds the double-click press and its
// release) at `pos` in the widget's coordinates.
KQT_EXPORT void postClick(
    QWidget *widget, const QPoint &pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick);

// One key press and release, between the presses and releases of its
// modifier keys (Ctrl, Shift, Alt, Meta), as a keyboard sends them. On
// delivery the press is first offered to the application's shortcuts (as a
// ShortcutOverride), like a key from the keyboard; a shortcut that takes it
// leaves the widget without the press.
KQT_EXPORT void postKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers, const QString &text);

// Delivers everything posted so far (and whatever that posts in turn).
KQT_EXPORT void flush();

} // namespace KQInputDelivery
