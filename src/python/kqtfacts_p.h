#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// What the kqt module reads off live objects: their visible text, their
// natural value, whether a user could act on them, and every object in the
// order recorded paths number them.
namespace KQtFacts {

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

bool isVisible(const QObject *object);
bool isEnabled(const QObject *object);

// The top-level window the object belongs to (an action: its parent's), or null.
QObject *windowOf(const QObject *object);

// Every widget and action below the parentless top-level widgets, pre-order.
QList<QObject *> allObjects();

// Runs the event loop for `ms` milliseconds: timers fire, posted events and
// deferred deletions are handled.
void runEventLoop(int ms);

} // namespace KQtFacts
