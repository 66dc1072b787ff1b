// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

// Multi-line text editors (QTextEdit, QPlainTextEdit): their text is the
// value edits are checked by, and the editing keys some platforms bind no
// key to are done the way Qt's text control does them. An unnamed editor
// is found again by its label (`fieldLabel`).
class TextEditKind : public KQWidgetKind
{
public:
    const char *name() const override;
    bool claims(const QObject *object) const override;
    void describe(Recording &recording) const override;
    Identity identify(const macroplayEvent &record, QObject *target, const QEvent *event) const override;
    std::optional<QString> editedValue(const QObject *object) const override;
    bool performEditingKey(QKeySequence::StandardKey key, QObject *target) const override;
};
