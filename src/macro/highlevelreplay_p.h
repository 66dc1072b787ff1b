#pragma once

class macroplayEvent;
class QAbstractItemView;
class QByteArray;
class QEvent;
class QObject;
class QString;

namespace KQtMacroReplay {

// The item-view case of the high-level replay: clicks on headers, list,
// tree and table items are moved to where the recorded section or item is
// now. Same results as KeltaQtMacro::replayHighLevelEventInformation().
int replayItemViewInformation(const macroplayEvent &record, QObject *target, QAbstractItemView *view, QEvent **event);

// "name:Class" of an object, as the replay reports write it.
QByteArray nameAndClass(const QObject *object);

} // namespace KQtMacroReplay
