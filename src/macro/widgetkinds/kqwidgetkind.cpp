// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/kqwidgetkind.h"

#include "eventrecord/macroplayevent.h"

// Defaults for kinds that override only the pure virtual members: identify keeps the looked-up
// target, and the other members add no correction, value check, editing key, readable action, item
// position, viewport alias or pause.
KQWidgetKind::~KQWidgetKind() = default;

// The status stays NoFacts, which identified() accepts, so replay uses the looked-up target
// without checking anything.
KQWidgetKind::Identity KQWidgetKind::identify(
    const macroplayEvent & /*record*/, QObject *target, const QEvent * /*event*/) const
{
    Identity identity;
    identity.target = target;
    return identity;
}

// A default Correction is Unchanged, so the rebuilt event is delivered as it is.
KQWidgetKind::Correction KQWidgetKind::correct(
    const macroplayEvent & /*record*/, const Identity & /*identity*/, const QEvent * /*event*/) const
{
    return {};
}

std::optional<QString> KQWidgetKind::editedValue(const QObject * /*object*/) const
{
    return QString();
}

bool KQWidgetKind::clickSetsValue(const QObject * /*object*/) const
{
    return false;
}

bool KQWidgetKind::performEditingKey(QKeySequence::StandardKey /*key*/, QObject * /*target*/) const
{
    return false;
}

// A default ReadableAction is NoAction covering zero events, so these events are left to other
// kinds.
KQWidgetKind::ReadableAction KQWidgetKind::readableAction(
    const std::vector<macroplayEvent> & /*events*/, size_t /*first*/) const
{
    return {};
}

std::optional<QPoint> KQWidgetKind::itemPosition(const QObject * /*target*/, const QString & /*text*/) const
{
    return std::nullopt;
}

bool KQWidgetKind::hadViewportClass(const QObject * /*scrollArea*/, const QObject * /*container*/) const
{
    return false;
}

std::optional<int> KQWidgetKind::replayPause(const macroplayEvent & /*record*/, int /*eventType*/) const
{
    return std::nullopt;
}
