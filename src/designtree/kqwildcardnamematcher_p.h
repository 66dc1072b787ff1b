// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QRegExp>
#include <QString>

#include "kqt_export.h"

// Decides whether a design object name matches a typed selection pattern.
// The first rule that applies decides:
//  1. the pattern equals the name, ignoring case;
//  2. numeric ranges: R[1-10] matches R1 to R10 (and R05), U[1-3]A matches
//     U2A, A[1-2]B[3-4] matches A2B3. Once a range is recognised the result
//     is final, so wildcard characters elsewhere are not honoured;
//  3. a wildcard (*, ? and [...] character sets), ignoring case, over the
//     whole name.
class KQT_TESTS_EXPORT KQWildcardNameMatcher
{
public:
    explicit KQWildcardNameMatcher(const QString &pattern);

    bool matches(const QString &name) const;

private:
    enum RangeResult { NoRange, RangeMatch, RangeMismatch };
    RangeResult matchRanges(const QString &name) const;

    QString m_pattern;
    QString m_upperPattern;
    bool m_mayHoldRange;
    QRegExp m_wildcard;
};
