// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// Scroll bars and sliders: the value a click or drag led to (`scrollValue`),
// set directly on replay; the value keys leave is the edit check's.
class ScrollBarKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    bool describesBeforeDelivery() const override { return true; }
    void describe(Recording &recording) const override;
    Correction correct(const macroplayEvent &record, const Identity &identity, const QEvent *event) const override;
    std::optional<QString> editedValue(const QObject *object) const override;
};
