// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// Menus and menu bars: the entry clicked, or triggered or opened by a key
// (`menuAction`), and the titles of the menus above it (`menuPath`); replay
// aims a click at that entry's live geometry and highlights it for a key.
class MenuKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    void describe(Recording &recording) const override;
    Identity identify(const macroplayEvent &record, QObject *target, const QEvent *event) const override;
    Correction correct(const macroplayEvent &record, const Identity &identity, const QEvent *event) const override;
    ReadableAction readableAction(const std::vector<macroplayEvent> &events, size_t first) const override;
};
