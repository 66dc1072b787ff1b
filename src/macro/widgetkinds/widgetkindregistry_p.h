// SPDX-License-Identifier: BSD-3-Clause
#pragma once

class KQWidgetKind;
class QObject;

namespace KQWidgetKinds {

// The kind that may deliver an event while describing it, for events that
// are not written: the filter sees every event of the application, so this
// asks only the host's kinds and the built-in kinds that deliver.
const KQWidgetKind *deliveringKindFor(const QObject *object);

} // namespace KQWidgetKinds
