// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/scrollbarkind.h"

#include "eventrecord/macroplayevent.h"
#include "macro/macroreport_p.h"
#include "macro/replayevents_p.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QPointer>

const char *ScrollBarKind::name() const
{
    return "scroll bar or slider";
}

bool ScrollBarKind::claims(const QObject *object) const
{
    return qobject_cast<const QAbstractSlider *>(object);
}

void ScrollBarKind::describe(Recording &recording) const
{
    const QEvent::Type type = recording.event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove)
        return;
    // The value the click or drag leads to is only known after delivery.
    const QPointer<QAbstractSlider> bar = static_cast<QAbstractSlider *>(recording.receiver);
    recording.deliverNow();
    if (bar)
        recording.record.addParam(QStringLiteral("scrollValue"), bar->value());
}

KQWidgetKind::Correction ScrollBarKind::correct(
    const macroplayEvent &record, const Identity &identity, const QEvent * /*event*/) const
{
    auto *bar = qobject_cast<QAbstractSlider *>(identity.target);
    if (!bar || !record.hasParam(QStringLiteral("scrollValue")))
        return {};
    // Set, not delivered: where a click or drag lands on the bar decides
    // the value by the bar's length and range, which a layout or content
    // change moves, so no position is sure to give the recorded value.
    const int value = KQtMacroReplay::intParam(record, QLatin1String("scrollValue"));
    bar->setValue(value);
    KQtMacroReport::trace(2, "using high level info [scrollvalue=%d] on class/subclass of QAbstractSlider\n", value);
    return { Correction::Performed, {} };
}

std::optional<QString> ScrollBarKind::editedValue(const QObject *object) const
{
    return QString::number(static_cast<const QAbstractSlider *>(object)->value());
}
