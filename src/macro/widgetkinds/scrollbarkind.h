// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// Scroll bars: the value a click or drag led to (`scrollValue`), set
// directly on replay.
class ScrollBarKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    bool describesBeforeDelivery() const override { return true; }
    void describe(Recording &recording) const override;
    Correction correct(const macroplayEvent &record, const Identity &identity, const QEvent *event) const override;
};
