#include "macro/widgetkinds/comboboxkind.h"

#include <QComboBox>

const char *ComboBoxKind::name() const
{
    return "combo box";
}

bool ComboBoxKind::claims(const QObject *object) const
{
    return qobject_cast<const QComboBox *>(object);
}

void ComboBoxKind::describe(Recording & /*recording*/) const
{
    // A click opens the pop-up, whose list carries the facts.
}

std::optional<QString> ComboBoxKind::editedValue(const QObject *object) const
{
    return static_cast<const QComboBox *>(object)->currentText();
}
