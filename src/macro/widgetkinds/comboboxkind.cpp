// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/comboboxkind.h"

#include "macro/widgetkinds/fieldlabels_p.h"

#include <QComboBox>

const char *ComboBoxKind::name() const
{
    return "combo box";
}

bool ComboBoxKind::claims(const QObject *object) const
{
    return qobject_cast<const QComboBox *>(object);
}

void ComboBoxKind::describe(Recording &recording) const
{
    // The pop-up's list carries the facts of the entry chosen; an unnamed
    // box is named by its label.
    KQtFieldLabels::describe(recording);
}

KQWidgetKind::Identity ComboBoxKind::identify(
    const macroplayEvent &record, QObject *target, const QEvent * /*event*/) const
{
    return KQtFieldLabels::identify(record, target);
}

std::optional<QString> ComboBoxKind::editedValue(const QObject *object) const
{
    return static_cast<const QComboBox *>(object)->currentText();
}
