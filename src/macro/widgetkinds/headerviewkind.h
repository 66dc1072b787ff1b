// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// Header view viewports: the section clicked, by number and text
// (`headerIndex`, `headerText`).
class HeaderViewKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    void describe(Recording &recording) const override;
    Identity identify(const macroplayEvent &record, QObject *target, const QEvent *event) const override;
    Correction correct(const macroplayEvent &record, const Identity &identity, const QEvent *event) const override;
};
