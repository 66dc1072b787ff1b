// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/tabbarkind.h"
#include "macro/widgetkinds/recordedevents_p.h"

#include "eventrecord/macroplayevent.h"
#include "macro/macroreport_p.h"
#include "macro/widgetkinds/factmatch_p.h"

#include <QEvent>
#include <QTabBar>

using namespace KQtWidgetKindSupport;

// The name this kind goes by; it is also what a trace or report would print for it.
const char *TabBarKind::name() const
{
    return "tab bar";
}

// A null result from qobject_cast converts to false, so every QTabBar and every subclass of it is
// claimed.
bool TabBarKind::claims(const QObject *object) const
{
    return qobject_cast<const QTabBar *>(object);
}

void TabBarKind::describe(Recording &recording) const
{
    // Only a mouse press gets a tabText. A release or any other event on the bar is recorded
    // without one.
    if (recording.event->type() != QEvent::MouseButtonPress)
        return;
    const auto *tabBar = static_cast<const QTabBar *>(recording.receiver);
    // tabAt returns -1 for a point on no tab, such as the empty strip after the last tab. Such a
    // press is then recorded without a tabText.
    const int tab = tabBar->tabAt(mousePosition(recording.event));
    if (tab >= 0)
        recording.record.addParam(QStringLiteral("tabText"), tabBar->tabText(tab));
}

KQWidgetKind::Identity TabBarKind::identify(const macroplayEvent &record, QObject *target, const QEvent *event) const
{
    // Records without a tabText are identified as the base kind does: a non-press event, or a
    // press beside the tabs.
    if (!record.hasParam(QStringLiteral("tabText")))
        return KQWidgetKind::identify(record, target, event);
    auto *tabBar = static_cast<QTabBar *>(target);
    const QString wanted = record.param(QStringLiteral("tabText"));
    // A non-mouse event has no position, so atPosition stays -1 and only the text search below can
    // find the tab.
    const int atPosition = isMouseEvent(event) ? tabBar->tabAt(mousePosition(event)) : -1;
    if (atPosition >= 0 && tabBar->tabText(atPosition) == wanted)
        return confirmed(target, atPosition);
    // The click no longer lands on the recorded text, so every tab is offered with its index, its
    // text and a "tab N" label. decide() also gets the tab under the click and its text, which is
    // empty when there is none.
    FactMatch match("tabText", wanted);
    for (int i = 0; i < tabBar->count(); ++i)
        match.consider(i, tabBar->tabText(i), QStringLiteral("tab %1").arg(i));
    return match.decide(target, atPosition, atPosition >= 0 ? tabBar->tabText(atPosition) : QString());
}

KQWidgetKind::Correction TabBarKind::correct(
    const macroplayEvent & /*record*/, const Identity &identity, const QEvent *event) const
{
    auto *tabBar = qobject_cast<QTabBar *>(identity.target);
    // A target that is not a tab bar, or an identity without a tab index, gets the empty
    // Correction, which asks for no change.
    if (!tabBar || identity.index < 0)
        return {};
    if (KQtMacroReport::tracing(2))
        KQtMacroReport::trace(2, "found [tabText=%s] at tab index %d\n",
            KQtMacroReport::bytes(identity.recorded).constData(), identity.index);
    // The click goes to the tab where it is now, as a user's would.
    const QPoint centre = tabBar->tabRect(identity.index).center();
    // tabAt(centre) is -1 or another index when the tab's centre lies off the visible bar, for
    // example behind the scroll buttons. Moving the click there would hit the wrong tab or
    // nothing.
    if (isMouseEvent(event) && tabBar->tabAt(centre) == identity.index)
        return { Correction::MoveTo, QPointF(centre) };
    // A tab scrolled out of the bar has no place a click could reach.
    tabBar->setCurrentIndex(identity.index);
    // No point is given: the tab was already selected directly, with no click involved.
    return { Correction::Performed, {} };
}

std::optional<QString> TabBarKind::editedValue(const QObject *object) const
{
    const auto *tabBar = static_cast<const QTabBar *>(object);
    // An empty bar has current index -1. It gives no value rather than an empty text.
    if (tabBar->currentIndex() < 0)
        return std::nullopt;
    return tabBar->tabText(tabBar->currentIndex());
}

KQWidgetKind::ReadableAction TabBarKind::readableAction(const std::vector<macroplayEvent> &events, size_t first) const
{
    const macroplayEvent &press = events[first];
    const auto click = KQWidgetKinds::recordedClick(events, first);
    // Only a press recorded with a tabText, and forming a recorded click, becomes a readable
    // action. Anything else returns the empty action, so another kind may take the events.
    if (!press.hasParam(QLatin1String("tabText")) || !click)
        return {};
    if (click->doubleClick || click->dragged || click->button != QLatin1String("LeftButton"))
        return KQtRecordedEvents::keptRaw(click->events, QStringLiteral("a tab is selected by a single left click"));
    // For example, a left single click on tab "Options" becomes a call of select with "Options" as
    // a Python literal. The call covers every event of the click.
    ReadableAction action;
    action.kind = ReadableAction::Call;
    action.events = click->events;
    action.function = QStringLiteral("select");
    action.arguments.append(KQtRecordedEvents::pythonLiteral(press.param(QLatin1String("tabText"))));
    return action;
}
