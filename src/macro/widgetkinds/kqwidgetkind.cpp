// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/kqwidgetkind.h"

KQWidgetKind::~KQWidgetKind() = default;

KQWidgetKind::Identity KQWidgetKind::identify(
    const macroplayEvent & /*record*/, QObject *target, const QEvent * /*event*/) const
{
    Identity identity;
    identity.target = target;
    return identity;
}

KQWidgetKind::Correction KQWidgetKind::correct(
    const macroplayEvent & /*record*/, const Identity & /*identity*/, const QEvent * /*event*/) const
{
    return {};
}

std::optional<QString> KQWidgetKind::editedValue(const QObject * /*object*/) const
{
    return QString();
}

bool KQWidgetKind::performEditingKey(QKeySequence::StandardKey /*key*/, QObject * /*target*/) const
{
    return false;
}
