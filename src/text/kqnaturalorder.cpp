// SPDX-License-Identifier: BSD-3-Clause
#include "text/kqnaturalorder.h"

#include "app/kq8bittext.h"

#include <cstring>

namespace {

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Compares the digit runs [a, aEnd) and [b, bEnd) by value.
int compareNumbers(const char *a, const char *aEnd, const char *b, const char *bEnd)
{
    while (a < aEnd && *a == '0')
        ++a;
    while (b < bEnd && *b == '0')
        ++b;
    if (aEnd - a != bEnd - b)
        return aEnd - a < bEnd - b ? -1 : 1;
    return sign(std::memcmp(a, b, size_t(aEnd - a)));
}

// True when every character is ASCII; its 8-bit text is then the same under
// every codec the library uses (Latin-1, Shift-JIS).
bool isAscii(const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

int kqNaturalCompare(QByteArrayView a, QByteArrayView b)
{
    const char *pa = a.data();
    const char *pb = b.data();
    const char *const endA = pa + a.size();
    const char *const endB = pb + b.size();
    while (pa < endA && pb < endB) {
        const bool digitA = isDigit(*pa);
        const bool digitB = isDigit(*pb);
        if (digitA && digitB) {
            const char *runA = pa;
            const char *runB = pb;
            while (pa < endA && isDigit(*pa))
                ++pa;
            while (pb < endB && isDigit(*pb))
                ++pb;
            if (const int order = compareNumbers(runA, pa, runB, pb))
                return order;
            continue;
        }
        if (digitA != digitB)
            return digitA ? -1 : 1;
        const auto ca = static_cast<signed char>(*pa);
        const auto cb = static_cast<signed char>(*pb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++pa;
        ++pb;
    }
    if (pa < endA || pb < endB)
        return pa < endA ? 1 : -1;

    // Equal token by token: only leading zeros differ. Decide byte by byte.
    const qsizetype common = qMin(a.size(), b.size());
    if (common > 0) {
        if (const int order = sign(std::memcmp(a.data(), b.data(), size_t(common))))
            return order;
    }
    return sign(int(a.size() > b.size()) - int(a.size() < b.size()));
}

QByteArray kqNaturalOrderKey(const QString &name)
{
    return isAscii(name) ? name.toLatin1() : KQ8BitText::fromUnicode(name);
}

int kqNaturalCompare(const QString &a, const QString &b)
{
    return kqNaturalCompare(QByteArrayView(kqNaturalOrderKey(a)), QByteArrayView(kqNaturalOrderKey(b)));
}
