// SPDX-License-Identifier: BSD-3-Clause
// Layout-independent facts of recorded events: what was hit, not only
// where. Each widget kind describes its own events.
#include "macroengine_p.h"

#include "eventrecord/macroplayevent.h"
#include "macro/widgetkinds/kqwidgetkind.h"

int KQMacroEngine::deduceHighLevelEventInformation(macroplayEvent *record, QObject *receiver, QEvent *event)
{
    if (!record || !receiver || !event)
        return 0;
    const KQWidgetKind *kind = KQWidgetKinds::kindFor(receiver);
    if (!kind)
        return 0;
    bool delivered = false;
    KQWidgetKind::Recording recording { *record, receiver, event, [&] {
                                           delivered = true;
                                           guardedSendEvent(receiver, event);
                                       } };
    kind->describe(recording);
    return delivered ? 2 : 1;
}
