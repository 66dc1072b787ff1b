// SPDX-License-Identifier: BSD-3-Clause
// Replay corrections from the layout-independent facts of a record: the
// target's widget kind identifies what the facts name and says where the
// event goes, or acts directly.
#include "macroengine_p.h"

#include "eventrecord/macroplayevent.h"
#include "macro/highlevelreplay_p.h"
#include "macro/replayevents_p.h"

#include <QMouseEvent>

namespace KQtMacroReplay {

AppliedFacts identifyTarget(const macroplayEvent &record, QObject *target, const QEvent *event)
{
    AppliedFacts applied;
    applied.identity.target = target;
    applied.sourceTarget = target;
    const KQWidgetKind *kind = KQWidgetKinds::kindFor(target);
    if (!kind)
        return applied;
    applied.identity = kind->identify(record, target, event);
    switch (applied.identity.status) {
    case KQWidgetKind::Identity::NotReady:
        applied.result = AppliedFacts::NotReady;
        break;
    case KQWidgetKind::Identity::Missing:
    case KQWidgetKind::Identity::Ambiguous:
        applied.result = AppliedFacts::Unidentified;
        break;
    default:
        if (!applied.identity.target) // gone while being identified
            applied.result = AppliedFacts::NotReady;
        break;
    }
    return applied;
}

void correctEvent(const macroplayEvent &record, AppliedFacts *applied, QEvent **event)
{
    QObject *identified = applied->identity.target;
    const KQWidgetKind *kind = KQWidgetKinds::kindFor(identified);
    if (!identified || !kind)
        return;
    // The kind that answered for the looked-up target corrects for the one
    // it identified, which is of the same kind.
    const KQWidgetKind::Correction correction = kind->correct(record, applied->identity, *event);
    switch (correction.kind) {
    case KQWidgetKind::Correction::Performed:
        applied->result = AppliedFacts::Performed;
        break;
    case KQWidgetKind::Correction::NotReady:
        applied->result = AppliedFacts::NotReady;
        break;
    case KQWidgetKind::Correction::MoveTo:
        if (isMouseEvent((*event)->type())) {
            moveMouseEvent(event, correction.position, identified);
            applied->result = AppliedFacts::Moved;
        }
        break;
    case KQWidgetKind::Correction::Unchanged:
        // A sibling of the recorded target takes the event at the same
        // place in its own coordinates.
        if (applied->sourceTarget && identified != applied->sourceTarget && isMouseEvent((*event)->type())) {
            moveMouseEvent(event, static_cast<QMouseEvent *>(*event)->position(), identified);
            applied->result = AppliedFacts::Moved;
        }
        break;
    }
}

AppliedFacts applyFacts(const macroplayEvent &record, QObject *target, QEvent **event)
{
    AppliedFacts applied = identifyTarget(record, target, *event);
    if (applied.result == AppliedFacts::Unchanged)
        correctEvent(record, &applied, event);
    return applied;
}

} // namespace KQtMacroReplay

int KQMacroEngine::replayHighLevelEventInformation(macroplayEvent *record, QObject *target, QEvent **event)
{
    if (!record || !target || !event || !*event)
        return 0;
    const KQtMacroReplay::AppliedFacts applied = KQtMacroReplay::applyFacts(*record, target, event);
    // Facts that name no single target are, to this answer, a target that
    // is not ready.
    return applied.result == KQtMacroReplay::AppliedFacts::Unidentified ? 3 : int(applied.result);
}
