// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "kqt_export.h"
#include "macro/keltaqtmacro.h"

class KQMacroController;
class macroplayEvent;

// Replay delivers input only where a user's input could go: not into a
// window that a modal dialog or an open pop-up blocks, not to a hidden or a
// disabled widget. Such an event waits like a target that is not there yet
// and, when it never becomes reachable, fails with a report that names what
// stood in the way.
namespace KQtDeliveryGate {

enum class Verdict {
    Deliverable,
    Blocked, // a modal dialog or a pop-up takes the input
    Hidden,
    Disabled,
    // A key press for a widget that had the focus where it was recorded and
    // does not have it here: a keyboard gives the key to the focus widget
    // (another tab order, another default button).
    Unfocused,
};

struct Decision
{
    Verdict verdict = Verdict::Deliverable;
    // The blocking dialog or pop-up, the widget that is hidden, the one
    // that is disabled (the target itself or an ancestor), or the one that
    // has the focus.
    QPointer<QWidget> obstacle;
    // For Unfocused: the widget the key was for.
    QPointer<QWidget> target;
};

// Mouse, keyboard, wheel, context-menu and window-close events: what a user
// gives. Every other event is delivered as recorded.
KQT_EXPORT bool isUserInput(int eventType);

// Starts following which windows Qt blocks; the engine calls it as it
// starts, before any window can be blocked.
KQT_EXPORT void watchModality();

// Whether input of this type could reach `target` now. Targets that are not
// widgets, and events that are not user input, are always deliverable; keys
// are held back only by a modal window or a pop-up.
KQT_EXPORT Decision decide(const QObject *target, int eventType);

// Whether a key for `widget` reaches it through the keyboard focus: no
// pop-up takes the keys, and its window's focus widget is the widget or part
// of it (a child, a parent it passes keys to, a focus proxy either way). The
// recorder notes it of a key press ("hadFocus").
KQT_EXPORT bool hasKeyboardFocus(const QWidget *widget);

// The newest open pop-up or, without one, the newest visible modal window;
// null when input may go anywhere.
KQT_EXPORT QWidget *newestModalWindow();

// What a user sees of a dialog or pop-up, one fact per line, for reports:
// its object path, "TITLE ...", "TEXT ..." (labels, a message box's text),
// "BUTTONS a, b", "ITEMS ..." (menu entries, list rows). No empty lines.
KQT_EXPORT QStringList describeWindow(QWidget *window);

// The replay side, called once for each event whose target was found: no
// value when the event may be delivered; PLAY_RETRY while retries are left;
// otherwise the failure is reported and the result is PLAY_FATAL. A key
// press recorded with "hadFocus" is held back, besides, while another widget
// has the focus of the target's window.
KQT_EXPORT std::optional<play_result_t> holdBack(
    const macroplayEvent &record, QObject *target, int eventType, retry_allowed_t retry);

// The end of a script run: in an automated run (AUTOTEST) that has not failed
// yet, a modal dialog or pop-up still open fails `run` with a report that
// names it. True when it did.
KQT_EXPORT bool reportWindowOpenAtStop(const KQMacroController &run);

} // namespace KQtDeliveryGate
