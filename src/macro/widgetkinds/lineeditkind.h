// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// Line edits: the cursor position a click led to (`lineEditCursor`), set
// directly on replay; the text as the value edits are checked by (never a
// password's); the editing keys some platforms bind no key to; an unnamed
// line edit is found again by its label (`fieldLabel`).
class LineEditKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    bool describesBeforeDelivery() const override { return true; }
    void describe(Recording &recording) const override;
    Identity identify(const macroplayEvent &record, QObject *target, const QEvent *event) const override;
    Correction correct(const macroplayEvent &record, const Identity &identity, const QEvent *event) const override;
    std::optional<QString> editedValue(const QObject *object) const override;
    bool performEditingKey(QKeySequence::StandardKey key, QObject *target) const override;
    ReadableAction readableAction(const std::vector<macroplayEvent> &events, size_t first) const override;
};
