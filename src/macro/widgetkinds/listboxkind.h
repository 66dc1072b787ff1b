// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// The legacy list box's viewport: `Q3ListBoxRow` aims a click at a row
// given by number (written by hand, never by the recorder).
class ListBoxKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    void describe(Recording &recording) const override;
    Correction correct(const macroplayEvent &record, const Identity &identity, const QEvent *event) const override;
};
