// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArrayView>
#include <QLatin1String>
#include <QList>

// Every parameter a recorded event can carry, declared once: the recorder,
// the player, regeneration and the documentation read this table.
namespace KQtEventParameters {

enum class Unit { ObjectPath, Name, Text, Integer, Pixels, Milliseconds, Flags, Presence, Unused };

struct Parameter
{
    const char *key;
    Unit unit;
    // Regeneration drops it and lets the widget's kind describe the event
    // afresh: a fact about what was hit, valid only for the old layout.
    bool regenerated;
    const char *meaning;
};

const QList<Parameter> &all();
// Keys whose value must read as an integer.
const QList<QLatin1String> &numericKeys();
bool isNumericKey(QStringView key);
// The key spelled by Latin-1 text, shared; a null string for other text.
QString knownKey(QByteArrayView latin1);
// Keys regeneration drops before describing an event afresh.
const QList<QLatin1String> &regeneratedKeys();

} // namespace KQtEventParameters
