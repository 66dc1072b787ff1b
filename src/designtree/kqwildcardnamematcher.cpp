// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqwildcardnamematcher_p.h"

namespace {

bool isDigit(QChar ch)
{
    // Only ASCII digits count. Digits from other scripts do not start or extend a number.
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// Reads a run of decimal digits at `*pos`; false when there is none. Values
// saturate instead of overflowing.
bool readNumber(const QString &text, qsizetype *pos, qint64 *value)
{
    const qsizetype start = *pos;
    qint64 number = 0;
    while (*pos < text.size() && isDigit(text.at(*pos))) {
        // The cap of 10^15 keeps number * 10 + 9 far below the qint64 maximum. A longer run of
        // digits stays at the cap and still moves the position to the end of the run.
        number = qMin<qint64>(number * 10 + (text.at(*pos).unicode() - '0'), Q_INT64_C(1000000000000000));
        ++*pos;
    }
    *value = number;
    // A run with no digits leaves *pos unchanged and sets *value to 0.
    return *pos > start;
}

} // namespace

// The upper-cased pattern and the QRegExp are built once here and reused for every name. A range
// check is tried only when the pattern holds both "[" and "]".
KQWildcardNameMatcher::KQWildcardNameMatcher(const QString &pattern)
    : m_pattern(pattern)
    , m_upperPattern(pattern.toUpper())
    , m_mayHoldRange(pattern.contains(QLatin1Char('[')) && pattern.contains(QLatin1Char(']')))
    , m_wildcard(pattern, Qt::CaseInsensitive, QRegExp::Wildcard)
{
}

bool KQWildcardNameMatcher::matches(const QString &name) const
{
    // An exact match, ignoring case, wins even when the pattern would fail as a range or a
    // wildcard.
    if (name.compare(m_pattern, Qt::CaseInsensitive) == 0)
        return true;
    switch (matchRanges(name)) {
    case RangeMatch:
        return true;
    case RangeMismatch:
        return false;
    case NoRange:
        break;
    }
    return m_wildcard.exactMatch(name);
}

// Literals are compared upper-cased up to each "[", then a number range is read from the pattern
// and a number from the name. The flag recognised decides which result a failure gives: NoRange
// before any range has been read, so the wildcard rule applies, and RangeMismatch after. Example:
// for "R[1-10]" against "r05", R matches, the range 1 to 10 is read, "05" reads as 5, both ends
// are reached, and the result is RangeMatch.
KQWildcardNameMatcher::RangeResult KQWildcardNameMatcher::matchRanges(const QString &name) const
{
    if (!m_mayHoldRange || name.isEmpty())
        return NoRange;
    const QString &pattern = m_upperPattern;
    const QString text = name.toUpper();
    const QLatin1Char open('[');
    const QLatin1Char close(']');
    bool recognised = false;
    const auto fail = [&recognised] { return recognised ? RangeMismatch : NoRange; };

    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        while (i < pattern.size() && j < text.size() && pattern.at(i) == text.at(j) && pattern.at(i) != open) {
            ++i;
            ++j;
        }
        if (i == pattern.size())
            return j == text.size() ? RangeMatch : fail();
        if (j == text.size() || pattern.at(i) != open)
            return fail();

        // A range: [low] or [low-high], bounds in either order.
        qsizetype p = i + 1;
        qint64 low = 0;
        // A set with no digits, such as "U[AB]", gives NoRange before any range is recognised, so
        // the wildcard treats it as a character set.
        if (!readNumber(pattern, &p, &low))
            return fail();
        qint64 high = low;
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('-')) {
            ++p;
            if (!readNumber(pattern, &p, &high))
                return fail();
        }
        if (low > high)
            qSwap(low, high);
        recognised = true;
        i = p;

        // The name may carry its own brackets, so "R[5]" also matches "R[1-10]".
        if (text.at(j) == open)
            ++j;
        qint64 number = 0;
        if (!readNumber(text, &j, &number) || number < low || number > high)
            return RangeMismatch;
        if (i < pattern.size() && pattern.at(i) == close)
            ++i;
        if (j < text.size() && text.at(j) == close)
            ++j;
        // Once either side is used up, the match holds only if both ended together. So "U[1-3]"
        // fails against "U2A".
        if (i == pattern.size() || j == text.size())
            return i == pattern.size() && j == text.size() ? RangeMatch : RangeMismatch;
    }
}
