// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/lineeditkind.h"
#include "macro/widgetkinds/recordedevents_p.h"

#include "eventrecord/macroplayevent.h"
#include "macro/macroreport_p.h"
#include "macro/replayevents_p.h"
#include "macro/widgetkinds/fieldlabels_p.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>

#include <cstdlib>
#include <limits>

const char *LineEditKind::name() const
{
    return "line edit";
}

bool LineEditKind::claims(const QObject *object) const
{
    return qobject_cast<const QLineEdit *>(object);
}

void LineEditKind::describe(Recording &recording) const
{
    KQtFieldLabels::describe(recording);
    const QEvent::Type type = recording.event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return;
    // The cursor position a click leads to is only known after delivery.
    const QPointer<QLineEdit> edit = static_cast<QLineEdit *>(recording.receiver);
    recording.deliverNow();
    if (edit)
        recording.record.addParam(QStringLiteral("lineEditCursor"), edit->cursorPosition());
}

KQWidgetKind::Identity LineEditKind::identify(
    const macroplayEvent &record, QObject *target, const QEvent * /*event*/) const
{
    return KQtFieldLabels::identify(record, target);
}

namespace {

// A point on the text's middle line where a click puts the cursor at
// `cursor`, or the nearest such point when no x reaches it (text scrolled
// out of view).
QPoint pointForCursor(QLineEdit *edit, int cursor)
{
    const QRect area = edit->rect();
    const int y = area.center().y();
    QPoint nearest(area.left(), y);
    int nearestDistance = std::numeric_limits<int>::max();
    for (int x = area.left(); x <= area.right(); ++x) {
        const int distance = std::abs(edit->cursorPositionAt(QPoint(x, y)) - cursor);
        if (distance < nearestDistance) {
            nearest.setX(x);
            nearestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return nearest;
}

} // namespace

KQWidgetKind::Correction LineEditKind::correct(
    const macroplayEvent &record, const Identity &identity, const QEvent *event) const
{
    auto *edit = qobject_cast<QLineEdit *>(identity.target);
    if (!edit || !record.hasParam(QStringLiteral("lineEditCursor")) || !event
        || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease
            && event->type() != QEvent::MouseButtonDblClick))
        return {};
    // The click itself is delivered, aimed where the recorded cursor lands
    // now: focus, focus-out validation of the field left, completers and
    // selection then follow as they do for a user's click.
    const int cursor = KQtMacroReplay::intParam(record, QLatin1String("lineEditCursor"));
    KQtMacroReport::trace(2, "using high level info [lineEditCursor=%d] for class/subclass of QLineEdit\n", cursor);
    return { Correction::MoveTo, QPointF(pointForCursor(edit, cursor)) };
}

std::optional<QString> LineEditKind::editedValue(const QObject *object) const
{
    const auto *edit = static_cast<const QLineEdit *>(object);
    // What a password field holds stays out of the script.
    if (edit->echoMode() != QLineEdit::Normal)
        return std::nullopt;
    return edit->text();
}

bool LineEditKind::performEditingKey(QKeySequence::StandardKey key, QObject *target) const
{
    // As Qt's line edit does them, cut to the clipboard included.
    auto *edit = static_cast<QLineEdit *>(target);
    switch (key) {
    case QKeySequence::DeleteEndOfLine:
        if (!edit->isReadOnly()) {
            edit->end(true);
            edit->cut();
        }
        return true;
    case QKeySequence::DeleteCompleteLine:
        if (!edit->isReadOnly()) {
            edit->selectAll();
            edit->cut();
        }
        return true;
    case QKeySequence::Deselect:
        edit->deselect();
        return true;
    default:
        return false;
    }
}

KQWidgetKind::ReadableAction LineEditKind::readableAction(const std::vector<macroplayEvent> &events, size_t first) const
{
    if (!events[first].hasParam(QLatin1String("lineEditCursor"))
        && KQWidgetKinds::recordedClass(events[first]) != QLatin1String("QLineEdit"))
        return {};
    const auto click = KQWidgetKinds::recordedClick(events, first);
    if (!click)
        return {};
    if (click->dragged)
        return KQtRecordedEvents::keptRaw(
            click->events, QStringLiteral("a drag selects text, which kqt has no call for"));
    return KQtRecordedEvents::clickCall(*click);
}
