// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

class QEvent;
class QWidget;

// Input fields without an object name are named in a recording by their
// ordinal among like siblings, which a field inserted above changes. What a
// person reads beside the field names it instead (`fieldLabel`): the form
// layout's label for it, a label whose buddy it is, its placeholder text or
// its accessible name. The kinds of line edits, text editors, spin boxes and
// combo boxes share this.
namespace KQtFieldLabels {

// The label that describes `field` (without mnemonic markers); empty when
// it has an object name of its own or nothing describes it.
KQT_EXPORT QString labelOf(const QWidget *field);

// Recording: adds `fieldLabel` to a click or key event into a field.
void describe(KQWidgetKind::Recording &recording);

// Replay: the field among the target's like siblings that carries the
// recorded label; NoFacts when the record carries none.
KQWidgetKind::Identity identify(const macroplayEvent &record, QObject *target);

} // namespace KQtFieldLabels
