#include "macro/widgetkinds/spinboxkind.h"

#include <QAbstractSpinBox>

const char *SpinBoxKind::name() const
{
    return "spin box";
}

bool SpinBoxKind::claims(const QObject *object) const
{
    return qobject_cast<const QAbstractSpinBox *>(object);
}

void SpinBoxKind::describe(Recording & /*recording*/) const
{
    // Arrow clicks step the value, which the edit check compares.
}

std::optional<QString> SpinBoxKind::editedValue(const QObject *object) const
{
    return static_cast<const QAbstractSpinBox *>(object)->text();
}
