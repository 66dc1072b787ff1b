// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/comboboxkind.h"
#include "eventrecord/macroplayevent.h"
#include "macro/widgetkinds/recordedevents_p.h"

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

// A click that opens the list, and a click on one of its items, select that
// item; a click whose list is then answered by keys stays a click.
KQWidgetKind::ReadableAction ComboBoxKind::readableAction(const std::vector<macroplayEvent> &events, size_t first) const
{
    const macroplayEvent &press = events[first];
    if (!KQWidgetKinds::recordedClass(press).endsWith(QLatin1String("ComboBox")))
        return {};
    const auto click = KQWidgetKinds::recordedClick(events, first);
    if (!click || click->dragged)
        return {};
    const size_t next = KQtRecordedEvents::nextAction(events, first + size_t(click->events));
    const auto choice = KQWidgetKinds::recordedClick(events, next);
    const macroplayEvent *chosen
        = choice && events[next].param(QLatin1String("object")).contains(QLatin1String(":QComboBoxPrivateContainer/"))
        ? &events[next]
        : nullptr;
    if (!chosen || !chosen->hasParam(QLatin1String("viewText")))
        return KQtRecordedEvents::clickCall(*click);
    ReadableAction action;
    action.kind = ReadableAction::Call;
    action.events = int(next - first) + choice->events;
    action.function = QStringLiteral("select");
    action.arguments.append(KQtRecordedEvents::pythonLiteral(chosen->param(QLatin1String("viewText"))));
    return action;
}
