// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/listboxkind.h"

#include "eventrecord/macroplayevent.h"
#include "listbox/q3listbox.h"
#include "macro/macroreport_p.h"
#include "macro/replayevents_p.h"
#include "macro/widgetkinds/factmatch_p.h"

const char *ListBoxKind::name() const
{
    return "legacy list box";
}

bool ListBoxKind::claims(const QObject *object) const
{
    // Claims any object that inherits QAbstractScrollAreaWidget; correct then leaves the event
    // alone unless that object's parent is a Q3ListBox.
    return object->inherits("QAbstractScrollAreaWidget");
}

void ListBoxKind::describe(Recording & /*recording*/) const { }

KQWidgetKind::Correction ListBoxKind::correct(
    const macroplayEvent &record, const Identity &identity, const QEvent *event) const
{
    QObject *target = identity.target;
    // The event goes to the viewport, so the list box is looked up as the target's parent.
    auto *listBox = target ? qobject_cast<Q3ListBox *>(target->parent()) : nullptr;
    if (!listBox || !record.hasParam(QStringLiteral("Q3ListBoxRow")))
        return {};
    const int row = KQtMacroReplay::intParam(record, QLatin1String("Q3ListBoxRow"));
    KQtMacroReport::trace(2, "trying to use high level info [Q3ListBoxRow=%d] on class/subclass of Q3ListBox\n", row);
    const QRect rect = listBox->itemRect(row);
    // A null row rectangle, or an event that is neither a click nor a move, leaves the recorded
    // position as it is.
    if (rect.isNull() || !KQtWidgetKindSupport::isClickOrMove(event))
        return {};
    // Aims the event at the centre of the numbered row's live rectangle.
    return { Correction::MoveTo, KQtWidgetKindSupport::centreOf(rect) };
}
