// SPDX-License-Identifier: BSD-3-Clause
// Reading one user action out of recorded events, for the kinds that turn
// them into calls of a readable script.
#include "macro/widgetkinds/recordedevents_p.h"

#include "eventrecord/macroplayevent.h"
#include "macro/widgetkinds/kqwidgetkind.h"

#include <QStringList>

namespace {

const QLatin1String kEventName("eventName");

bool isNamed(const macroplayEvent &record, QLatin1String name)
{
    return record.param(kEventName) == name;
}

// An empty field, "NoButton" or "0" means no button; any other text counts as held.
bool buttonHeld(const macroplayEvent &record)
{
    const QString buttons = record.param(QLatin1String("buttons"));
    return !buttons.isEmpty() && buttons != QLatin1String("NoButton") && buttons != QLatin1String("0");
}

} // namespace

namespace KQtRecordedEvents {

bool isIncidental(const macroplayEvent &record)
{
    // Only records of type "QT" can be incidental; every other record counts as an action.
    if (record.getType() != QLatin1String("QT"))
        return false;
    static const QLatin1String names[] = {
        QLatin1String("Enter"),
        QLatin1String("Leave"),
        QLatin1String("HoverEnter"),
        QLatin1String("HoverLeave"),
        QLatin1String("HoverMove"),
        QLatin1String("FocusIn"),
        QLatin1String("FocusOut"),
        QLatin1String("FocusAboutToChange"),
        QLatin1String("WindowActivate"),
        QLatin1String("WindowDeactivate"),
        QLatin1String("ActivationChange"),
        QLatin1String("ApplicationActivate"),
        QLatin1String("ApplicationActivated"),
        QLatin1String("ApplicationDeactivate"),
        QLatin1String("ApplicationDeactivated"),
        QLatin1String("ApplicationStateChange"),
        QLatin1String("ShortcutOverride"),
        QLatin1String("KeyRelease"),
    };
    const QString name = record.param(kEventName);
    // Events Qt has no name for are recorded with an "UNKNOWN:" prefix and are all skipped.
    if (name.startsWith(QLatin1String("UNKNOWN:")))
        return true;
    // A move with a button held is part of a drag and is kept; a plain hover move is dropped.
    if (name == QLatin1String("MouseMove"))
        return !buttonHeld(record);
    for (QLatin1String incidental : names) {
        if (name == incidental)
            return true;
    }
    return false;
}

QString pythonLiteral(const QString &text)
{
    return QLatin1Char('\'') + macroplayEvent::escapeValue(text) + QLatin1Char('\'');
}

QString withoutMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An "&" is skipped and the character after it is kept, so "Save &As" gives "Save As" and
        // "&&" gives "&"; a trailing "&" has nothing after it and is kept.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain.append(text.at(i));
    }
    return plain;
}

QString modifierText(int flags)
{
    // The output order follows this table, not the bits: Shift|Ctrl gives "Ctrl+Shift", and zero
    // gives an empty string.
    static const std::pair<int, const char *> names[] = {
        { Qt::ControlModifier, "Ctrl" },
        { Qt::AltModifier, "Alt" },
        { Qt::ShiftModifier, "Shift" },
        { Qt::MetaModifier, "Meta" },
    };
    QStringList parts;
    for (const auto &[flag, name] : names) {
        if (flags & flag)
            parts.append(QLatin1String(name));
    }
    return parts.join(QLatin1Char('+'));
}

KQWidgetKind::ReadableAction clickCall(const KQWidgetKinds::RecordedClick &click, const QString &targetText)
{
    KQWidgetKind::ReadableAction action;
    action.kind = KQWidgetKind::ReadableAction::Call;
    action.events = click.events;
    action.function = click.doubleClick ? QStringLiteral("double_click") : QStringLiteral("click");
    action.targetText = targetText;
    const QString modifiers = modifierText(click.modifiers.toInt());
    QString button = click.button;
    // "LeftButton" becomes "left", "RightButton" becomes "right".
    button.remove(QLatin1String("Button"));
    button = button.toLower();
    // The button is spelled out whenever modifiers follow, so the modifiers always come as the
    // second argument.
    if (button != QLatin1String("left") || !modifiers.isEmpty())
        action.arguments.append(pythonLiteral(button));
    if (!modifiers.isEmpty())
        action.arguments.append(pythonLiteral(modifiers));
    return action;
}

QString describeClick(const KQWidgetKinds::RecordedClick &click)
{
    QString button = click.button;
    button.remove(QLatin1String("Button"));
    const QString modifiers = modifierText(click.modifiers.toInt());
    // A double click is named before a drag, so a dragged double click reads "double click"; Shift
    // with the right button dragged gives "Shift+right drag".
    return (modifiers.isEmpty() ? QString() : modifiers + QLatin1Char('+')) + button.toLower()
        + (click.doubleClick    ? QLatin1String(" double click")
                : click.dragged ? QLatin1String(" drag")
                                : QLatin1String(" click"));
}

KQWidgetKind::ReadableAction keptRaw(int events, const QString &reason)
{
    KQWidgetKind::ReadableAction action;
    action.kind = KQWidgetKind::ReadableAction::KeepRaw;
    action.events = events;
    action.reason = reason;
    return action;
}

size_t nextAction(const std::vector<macroplayEvent> &events, size_t from)
{
    // Returns events.size() when `from` is already past the end or every event left is incidental.
    while (from < events.size() && isIncidental(events[from]))
        ++from;
    return from;
}

} // namespace KQtRecordedEvents

namespace KQWidgetKinds {

QString pythonLiteral(const QString &text)
{
    return KQtRecordedEvents::pythonLiteral(text);
}

QString recordedClass(const macroplayEvent &record)
{
    // "[n]name:Class", where a class may hold "::" (KQT::SelectStringDlg).
    const QString path = record.param(QLatin1String("object"));
    // With no "/" lastIndexOf gives -1, so the search starts at 0; the first ":" after the "]" of
    // the last segment splits the name from the class.
    const qsizetype last = path.lastIndexOf(QLatin1Char('/')) + 1;
    // In "[0]main:MainWindow/[2]ok:QPushButton" this finds the colon after "ok", so the class is
    // "QPushButton"; a class holding "::" stays whole because only the first colon is taken.
    const qsizetype colon = path.indexOf(QLatin1Char(':'), path.indexOf(QLatin1Char(']'), last) + 1);
    return colon < 0 ? QString() : path.mid(colon + 1);
}

std::optional<RecordedClick> recordedClick(const std::vector<macroplayEvent> &events, size_t first)
{
    // A click must start at a press; anything else is not a click.
    if (first >= events.size() || !isNamed(events[first], QLatin1String("MouseButtonPress")))
        return std::nullopt;
    RecordedClick click;
    click.button = events[first].param(QLatin1String("button"));
    click.modifiers = events[first].param(QLatin1String("modifiers"));
    // Press, release; for a double click then the double-click event (Qt
    // sends it in place of the second press) and the second release.
    static const QLatin1String wanted[] = { QLatin1String("MouseButtonRelease"), QLatin1String("MouseButtonDblClick"),
        QLatin1String("MouseButtonRelease") };
    // `step` counts how many entries of `wanted` have been matched; `endOfClick` holds the index
    // of the first or second release.
    size_t step = 0;
    size_t i = first + 1;
    size_t endOfClick = 0;
    for (; i < events.size() && step < std::size(wanted); ++i) {
        const macroplayEvent &record = events[i];
        // Only events for the press's own button advance the click.
        if (isNamed(record, wanted[step]) && record.param(QLatin1String("button")) == click.button) {
            ++step;
            if (step == 1 || step == 3)
                endOfClick = i;
            continue;
        }
        // A move with a button held marks the click as a drag without ending it.
        if (isNamed(record, QLatin1String("MouseMove")) && buttonHeld(record)) {
            click.dragged = true;
            continue;
        }
        // A right press opens a context menu before its release.
        if (step == 0 && isNamed(record, QLatin1String("ContextMenu")))
            continue;
        // Any other action ends the scan; the click is then whatever was matched so far.
        if (!KQtRecordedEvents::isIncidental(record))
            break;
    }
    // No release means no click, and a double-click event without its second release is rejected
    // whole; a lone release makes a single click.
    if (step == 0 || step == 2)
        return std::nullopt;
    click.doubleClick = step == 3;
    // Counts from the press to the last release inclusive, so incidental events after it stay out:
    // press at 10, a held move at 11 and release at 12 give 3.
    click.events = int(endOfClick - first + 1);
    return click;
}

} // namespace KQWidgetKinds
