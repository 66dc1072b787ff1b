// SPDX-License-Identifier: BSD-3-Clause
#include "keltaqteventfilter.h"

#include "macro/macroengine_p.h"

KeltaQtEventFilter::KeltaQtEventFilter(KQMacroEngine *engine)
    : m_engine(engine)
{
}

bool KeltaQtEventFilter::eventFilter(QObject *receiver, QEvent *event)
{
    // The engine may stop recording (and retire this filter) while it handles
    // the event; nothing of this object is used after the call.
    KQMacroEngine *engine = m_engine.data();
    return engine && engine->logQTEvent(receiver, event) != 0;
}
