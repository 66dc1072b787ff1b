// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QEvent>
#include <QPoint>
#include <QString>
#include <Qt>

#include <functional>
#include <memory>

#include "kqt_export.h"

class QObject;
class QWidget;

// The one way the library gives input to widgets, for replayed events and
// for scripts written by hand alike: queued behind the events already
// posted, delivered through the application's notify() and marked as coming
// from the window system, so the application, its event filters and a
// running recorder take it for a user's. The library knows its own input
// while it is delivered (isOwn()), so the real user's input, and only that,
// can be held back during a replay.
//
// Queuing (rather than sending at once) lets a click that opens a modal
// dialog return to the script before the dialog's own event loop starts.
namespace KQInputDelivery {

// Delivers `event` to `receiver` when its turn in the queue comes (not at
// all if the receiver is gone by then).
KQT_EXPORT void post(QObject *receiver, std::unique_ptr<QEvent> event);
// Runs `deliver` when its turn comes: input built then sees the interface
// as the events before it left it.
KQT_EXPORT void postCall(std::function<void()> deliver);
// Delivers `event` now, as the library's own input.
KQT_EXPORT void deliver(QObject *receiver, QEvent *event);
// Whether input posted by post(), postCall(), postClick() or postKey() still
// waits for its turn.
KQT_EXPORT bool hasQueued();
// Whether `event` is the library's input, being delivered.
KQT_EXPORT bool isOwn(const QEvent *event);
// A key offered to the focus widget's shortcut override and then to the
// application's shortcuts, as a keyboard's key is; true when a shortcut
// took it.
KQT_EXPORT bool sendShortcutOverride(
    QObject *target, int key, Qt::KeyboardModifiers modifiers, const QString &text, bool autoRepeat, int count);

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
