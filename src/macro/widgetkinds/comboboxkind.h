// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// Combo boxes: the current text is the value keys are checked by (arrow
// keys choose another entry, an editable box takes typed text); an unnamed
// box is found again by its label (`fieldLabel`).
class ComboBoxKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    void describe(Recording &recording) const override;
    Identity identify(const macroplayEvent &record, QObject *target, const QEvent *event) const override;
    std::optional<QString> editedValue(const QObject *object) const override;
    ReadableAction readableAction(const std::vector<macroplayEvent> &events, size_t first) const override;
};
