// SPDX-License-Identifier: BSD-3-Clause
// Selection patterns of the design tree: numeric ranges (R[1-10],
// A[1-2]B[3-4]) and wildcards (*, ?, [...]) matched against object names.
//
// Input: an even first byte gives free text, the pattern and the name
// separated by the first line feed; an odd one builds a range pattern and a
// name from the bytes (letters, bounds in either order, a number with leading
// zeros, letters). Checks: a name equal to the pattern in any case matches;
// a built name matches its built pattern exactly when its number lies within
// the bounds.
#include "fuzzapp.h"

#include "designtree/kqwildcardnamematcher_p.h"

namespace {

// Reads bytes off the input, zeros once it is used up.
struct Bytes
{
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0; }
    unsigned number() { return next() | (next() << 8); }
    QString letters(bool lower)
    {
        QString out;
        for (unsigned n = next() % 4; n > 0; --n)
            out += QChar(char((lower ? 'a' : 'A') + next() % 26));
        return out;
    }
};

void checkBuiltRange(Bytes bytes)
{
    const bool lowerName = bytes.next() & 1;
    const QString before = bytes.letters(false);
    const QString after = bytes.letters(false);
    const unsigned low = bytes.number();
    const unsigned high = bytes.number();
    const unsigned number = bytes.number();
    const QString zeros(int(bytes.next() % 3), QLatin1Char('0'));
    const QString pattern = before + QStringLiteral("[%1-%2]").arg(low).arg(high) + after;
    QString name = before + zeros + QString::number(number) + after;
    if (lowerName)
        name = name.toLower();
    const bool inside = number >= qMin(low, high) && number <= qMax(low, high);
    if (KQWildcardNameMatcher(pattern).matches(name) != inside)
        KQtFuzz::fail(inside ? "a name inside the range does not match" : "a name outside the range matches",
            pattern + QStringLiteral(" / ") + name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] & 1) {
        checkBuiltRange(Bytes { data + 1, size - 1 });
        return 0;
    }
    const QString text = KQtFuzz::latin1(data + 1, size - 1);
    const qsizetype split = text.indexOf(QLatin1Char('\n'));
    const QString pattern = split < 0 ? text : text.left(split);
    const QString name = split < 0 ? QString() : text.mid(split + 1);
    const KQWildcardNameMatcher matcher(pattern);
    matcher.matches(name);
    // Case changes that keep the text equal ignoring case (not so for "ß",
    // whose upper case is "SS").
    for (const QString &same : { pattern, pattern.toLower(), pattern.toUpper() }) {
        if (same.compare(pattern, Qt::CaseInsensitive) == 0 && !matcher.matches(same))
            KQtFuzz::fail("a name equal to the pattern does not match", pattern + QStringLiteral(" / ") + same);
    }
    return 0;
}
