// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// Spin boxes and date-time edits: the text shown is the value keys are
// checked by; an unnamed box is found again by its label (`fieldLabel`).
class SpinBoxKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    void describe(Recording &recording) const override;
    Identity identify(const macroplayEvent &record, QObject *target, const QEvent *event) const override;
    std::optional<QString> editedValue(const QObject *object) const override;
};
