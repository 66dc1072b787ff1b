// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "kqt_export.h"

// The natural order of design object names, shared by the design view tree
// and the fixed list beside a table.
//
// Names are compared as 8-bit text. A run of decimal digits compares by its
// value, any other byte by its code taken as a signed 8-bit number (so the
// order is case-sensitive: "B2" sorts before "a1"); a number sorts before a
// character, and the end of a name before either. Names that are equal under
// these rules (they differ only in leading zeros) are ordered byte by byte, so
// "R01" sorts before "R1" and only identical names compare equal.
//
// Digit runs of any length compare by value (no 32-bit overflow), so
// "N2147483648" still sorts after "N9".

// Negative, zero or positive as `a` sorts before, equal to or after `b`.
KQT_EXPORT int kqNaturalCompare(QByteArrayView a, QByteArrayView b);
// The same on the 8-bit text (KQ8BitText) of two names.
KQT_EXPORT int kqNaturalCompare(const QString &a, const QString &b);

// The 8-bit text under which a name is ordered.
KQT_EXPORT QByteArray kqNaturalOrderKey(const QString &name);

inline bool kqNaturalLessThan(const QString &a, const QString &b)
{
    return kqNaturalCompare(a, b) < 0;
}
