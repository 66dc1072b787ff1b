#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// Line edits: the cursor position a click led to (`lineEditCursor`), set
// directly on replay.
class LineEditKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    bool describesBeforeDelivery() const override { return true; }
    void describe(Recording &recording) const override;
    Correction correct(const macroplayEvent &record, const Identity &identity, const QEvent *event) const override;
};
