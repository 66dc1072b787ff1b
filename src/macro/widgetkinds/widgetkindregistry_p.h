// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <optional>

class KQWidgetKind;
class QObject;
class macroplayEvent;

namespace KQWidgetKinds {

// The kind that may deliver an event while describing it, for events that
// are not written: the filter sees every event of the application, so this
// asks only the host's kinds and the built-in kinds that deliver.
const KQWidgetKind *deliveringKindFor(const QObject *object);

// True when a kind takes an older recording's QAbstractScrollAreaViewport
// below `scrollArea` for its viewport (KQWidgetKind::hadViewportClass).
bool hadViewportClass(const QObject *scrollArea, const QObject *container);
// The first kind's pause before replaying `record`, host kinds first
// (KQWidgetKind::replayPause).
std::optional<int> replayPause(const macroplayEvent &record, int eventType);

} // namespace KQWidgetKinds
