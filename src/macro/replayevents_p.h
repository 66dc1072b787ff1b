// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QPoint>
#include <QString>

class KQMacroController;
class macroplayEvent;
class QEvent;
class QMouseEvent;
class QObject;

// Helpers shared by the replay steps.
namespace KQtMacroReplay {

// The four mouse events scripts talk about (press, release, double click,
// move).
bool isMouseEvent(int type);

// Event types whose Qt event carries data (timer ids, paint regions, mime
// data, actions, tablet state ...) that a record does not hold; replaying
// them with made-up data could mislead or crash their receivers.
bool isDroppedType(int type);

// An integer parameter: `fallback` when absent; text that is no number reads
// as 0.
int intParam(const macroplayEvent &record, QLatin1String key, int fallback = 0);
// Warns, with the script position of `run`, about each numeric parameter of
// a record that holds no number.
void warnAboutNonNumbers(const macroplayEvent &record, const KQMacroController &run);

// A position in `target`'s coordinates on the screen (unchanged for targets
// that are not widgets).
QPointF globalPosition(const QObject *target, const QPointF &pos);

// A mouse event like `model` (type, button, buttons, modifiers) at `pos` in
// `target`'s coordinates. The caller owns it.
QMouseEvent *mouseEventAt(const QMouseEvent *model, const QPointF &pos, const QObject *target);

// Replaces *event, which must be a mouse event, by one at `pos`.
void moveMouseEvent(QEvent **event, const QPointF &pos, const QObject *target);

} // namespace KQtMacroReplay
