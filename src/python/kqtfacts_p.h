// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

#include "macro/widgetinspection_p.h"

// What the kqt module reads off live objects: their visible text, their
// natural value, whether a user could act on them, and every object in the
// order recorded paths number them.
namespace KQtFacts {

// The text and value facts come from the inspection helpers.
using KQInspection::naturalValue;
using KQInspection::visibleText;
using KQInspection::withoutMnemonic;

bool isVisible(const QObject *object);
bool isEnabled(const QObject *object);

// The top-level window the object belongs to (an action: its parent's), or null.
QObject *windowOf(const QObject *object);

// Every widget and action below the parentless top-level widgets, pre-order.
QList<QObject *> allObjects();

// Runs the event loop for `ms` milliseconds: timers fire, posted events and
// deferred deletions are handled. In the script's fiber, the fiber waits for
// the event loop that runs instead (std::runtime_error once the run ended).
void runEventLoop(int ms);

// Runs `work` (which delivers events). A modal dialog that opens inside it
// runs its loop above the script, which then cannot go on to answer it;
// when one is still open after `trapMs`, it is rejected so the script's
// stack unwinds, and the answer names it. Empty when nothing was trapped.
QString runUntrapped(const std::function<void()> &work, int trapMs);

} // namespace KQtFacts
