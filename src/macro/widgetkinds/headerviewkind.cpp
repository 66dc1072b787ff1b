// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/headerviewkind.h"

#include "eventrecord/macroplayevent.h"
#include "macro/replayevents_p.h"
#include "macro/widgetkinds/factmatch_p.h"

#include <QHeaderView>

using namespace KQtWidgetKindSupport;

namespace {

// Null when the viewport's parent is not a header view; claims only lets through objects whose
// parent is one.
QHeaderView *headerOf(const QObject *viewport)
{
    return qobject_cast<QHeaderView *>(viewport->parent());
}

// Reads the model's display text for a logical section; without a model the text is empty.
QString sectionText(const QHeaderView *header, int section)
{
    const QAbstractItemModel *model = header->model();
    return model ? model->headerData(section, header->orientation(), Qt::DisplayRole).toString() : QString();
}

} // namespace

const char *HeaderViewKind::name() const
{
    return "header view";
}

// Only the viewport inside a QHeaderView is claimed, not the header view itself.
bool HeaderViewKind::claims(const QObject *object) const
{
    return isViewportOf<QHeaderView>(object);
}

// Every mouse event, moves included, records both facts. A position outside every section records
// index -1, together with whatever header text the model gives for -1.
void HeaderViewKind::describe(Recording &recording) const
{
    if (!isMouseEvent(recording.event))
        return;
    const QHeaderView *header = headerOf(recording.receiver);
    const int section = header->logicalIndexAt(mousePosition(recording.event));
    recording.record.addParam(QStringLiteral("headerIndex"), section);
    recording.record.addParam(QStringLiteral("headerText"), sectionText(header, section));
}

KQWidgetKind::Identity HeaderViewKind::identify(
    const macroplayEvent &record, QObject *target, const QEvent *event) const
{
    // `target` is a claimed viewport, so `header` is not null here. Events that are not mouse
    // events, and headers without a model, fall back to the base identification.
    QHeaderView *header = headerOf(target);
    if (!isMouseEvent(event) || !header->model())
        return KQWidgetKind::identify(record, target, event);
    const int count = header->count();
    // A recorded section beyond the live count is treated as none. For example, a recorded 7 with
    // 5 sections becomes -1.
    int recordedSection = KQtMacroReplay::intParam(record, QLatin1String("headerIndex"), -1);
    if (recordedSection >= count)
        recordedSection = -1;

    Identity identity;
    // With a recorded text, the recorded section is confirmed only if it still shows that text.
    // Otherwise every section is searched, and a single other section showing the text widens the
    // match.
    if (record.hasParam(QStringLiteral("headerText"))) {
        const QString wanted = record.param(QStringLiteral("headerText"));
        const QString live = recordedSection >= 0 ? sectionText(header, recordedSection) : QString();
        if (recordedSection >= 0 && live == wanted) {
            identity = confirmed(target, recordedSection);
        } else {
            FactMatch match("headerText", wanted);
            for (int i = 0; i < count; ++i)
                match.consider(i, sectionText(header, i), QStringLiteral("section %1").arg(i));
            identity = match.decide(target, recordedSection, live);
        }
        // Set even on the confirmed path, so a hidden-section report below still names the header
        // text.
        identity.fact = QStringLiteral("headerText");
        identity.recorded = wanted;
    } else if (recordedSection >= 0) {
        identity = confirmed(target, recordedSection);
    } else {
        return KQWidgetKind::identify(record, target, event);
    }
    // A hidden section cannot be clicked, so even a found section fails. Its report falls back to
    // the index fact only when no text fact was set, and live reads like "(section 3 hidden)".
    if (identity.identified() && header->isSectionHidden(identity.index)) {
        identity.status = Identity::Missing;
        if (identity.fact.isEmpty()) {
            identity.fact = QStringLiteral("headerIndex");
            identity.recorded = QString::number(recordedSection);
        }
        identity.live = QStringLiteral("(section %1 hidden)").arg(identity.index);
    }
    return identity;
}

// Moves the pointer to the middle of the identified section along the header, and to the middle of
// the header across it. sectionViewportPosition accounts for scrolling. For example, a horizontal
// section at 100 with size 80 in a header 24 high gives (140, 12), using integer halves.
KQWidgetKind::Correction HeaderViewKind::correct(
    const macroplayEvent & /*record*/, const Identity &identity, const QEvent * /*event*/) const
{
    // No target or no section index means the event plays at its recorded position.
    if (!identity.target || identity.index < 0)
        return {};
    const QHeaderView *header = headerOf(identity.target);
    const int along = header->sectionViewportPosition(identity.index) + header->sectionSize(identity.index) / 2;
    const bool horizontal = header->orientation() == Qt::Horizontal;
    return { Correction::MoveTo,
        horizontal ? QPointF(along, header->height() / 2) : QPointF(header->width() / 2, along) };
}
