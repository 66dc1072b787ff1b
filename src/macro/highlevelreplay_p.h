// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

class macroplayEvent;
class QEvent;
class QObject;

namespace KQtMacroReplay {

// The recorded facts applied to a found target: which live object they
// identify, and the event corrected for it.
struct AppliedFacts
{
    enum Result {
        Unchanged = 0, // post the event as rebuilt
        Moved = 1, // *event was replaced by a mouse event at the corrected position
        Performed = 2, // the action was performed directly; post nothing
        NotReady = 3, // try again later
        Unidentified = 4, // the facts name no single live target
    };
    Result result = Unchanged;
    KQWidgetKind::Identity identity;
    // The object the path found, which identity.target may differ from.
    QPointer<QObject> sourceTarget;
};

// `target` is the object the path found; the event is to be posted to
// identity.target, which differs when the facts widened the match.
AppliedFacts applyFacts(const macroplayEvent &record, QObject *target, QEvent **event);

// The two halves of applyFacts(), for a caller that must know the target
// before anything acts on it: which live object the facts identify (result
// NotReady or Unidentified when none, else Unchanged; nothing is changed),
// then the event corrected for it (which may act on the target).
AppliedFacts identifyTarget(const macroplayEvent &record, QObject *target, const QEvent *event);
void correctEvent(const macroplayEvent &record, AppliedFacts *applied, QEvent **event);

} // namespace KQtMacroReplay
