// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// Push buttons, check boxes, radio buttons and tool buttons: the text is
// their identity (`buttonText`) among siblings of the same class. A
// checkable button's state is the value keys and clicks are checked by. A
// click on a check box outside the part that toggles it is recorded as
// such (`outsideCheckBox`), so that replay does not toggle it either.
class ButtonKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    void describe(Recording &recording) const override;
    Identity identify(const macroplayEvent &record, QObject *target, const QEvent *event) const override;
    Correction correct(const macroplayEvent &record, const Identity &identity, const QEvent *event) const override;
    std::optional<QString> editedValue(const QObject *object) const override;
    bool clickSetsValue(const QObject *object) const override;
    ReadableAction readableAction(const std::vector<macroplayEvent> &events, size_t first) const override;
};
