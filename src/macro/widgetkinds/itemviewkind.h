// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// Item view viewports (lists, trees, tables, combo box pop-ups): the item
// clicked, by its text, its ancestors' texts and its header texts, with its
// rectangle so a click lands at the same place inside the item. The views
// themselves take the keys: the current row's texts are the value keys are
// checked by.
class ItemViewKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    void describe(Recording &recording) const override;
    Identity identify(const macroplayEvent &record, QObject *target, const QEvent *event) const override;
    Correction correct(const macroplayEvent &record, const Identity &identity, const QEvent *event) const override;
    std::optional<QString> editedValue(const QObject *object) const override;
    ReadableAction readableAction(const std::vector<macroplayEvent> &events, size_t first) const override;
    bool hadViewportClass(const QObject *scrollArea, const QObject *container) const override;
    std::optional<int> replayPause(const macroplayEvent &record, int eventType) const override;
};
