// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/spinboxkind.h"

#include "macro/widgetkinds/fieldlabels_p.h"

#include <QAbstractSpinBox>

const char *SpinBoxKind::name() const
{
    return "spin box";
}

bool SpinBoxKind::claims(const QObject *object) const
{
    return qobject_cast<const QAbstractSpinBox *>(object);
}

void SpinBoxKind::describe(Recording &recording) const
{
    // Arrow clicks step the value, which the edit check compares; an
    // unnamed box is named by its label.
    KQtFieldLabels::describe(recording);
}

KQWidgetKind::Identity SpinBoxKind::identify(
    const macroplayEvent &record, QObject *target, const QEvent * /*event*/) const
{
    return KQtFieldLabels::identify(record, target);
}

std::optional<QString> SpinBoxKind::editedValue(const QObject *object) const
{
    return static_cast<const QAbstractSpinBox *>(object)->text();
}
