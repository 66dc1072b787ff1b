// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

#include <QString>

class macroplayEvent;

// What a readable script leaves out of a recording: events that follow
// from the actions around them (moves without a button held, entering and
// leaving, focus and activation changes, a key's shortcut override and its
// release, events Qt has no name for).
namespace KQtRecordedEvents {

bool isIncidental(const macroplayEvent &record);
// A Python string literal of `text`, single-quoted, in ASCII.
QString pythonLiteral(const QString &text);
// `text` as a user reads it: a mnemonic's "&" taken out ("&&" is one "&").
QString withoutMnemonic(const QString &text);

// The call for `click` on the recorded receiver: kqt.click or
// kqt.double_click, with its button and modifiers unless a plain left click.
KQWidgetKind::ReadableAction clickCall(const KQWidgetKinds::RecordedClick &click, const QString &targetText = {});
KQWidgetKind::ReadableAction keptRaw(int events, const QString &reason);
// "right click", "Shift+left double click", "left drag", for reasons.
QString describeClick(const KQWidgetKinds::RecordedClick &click);
// The first event from events[from] that is not incidental, or events.size().
size_t nextAction(const std::vector<macroplayEvent> &events, size_t from);
// Recorded modifier flags as a key sequence spells them ("Ctrl+Shift").
QString modifierText(int flags);

} // namespace KQtRecordedEvents
