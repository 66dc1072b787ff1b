// SPDX-License-Identifier: BSD-3-Clause
#include "displaytext.h"

namespace DisplayText {

QString escaped(const QString &text, Layout layout)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A valid surrogate pair is copied whole; a lone surrogate falls through to the escape
        // below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += c;
            safe += text.at(++i);
            continue;
        }
        const bool layoutChar = u == '\n' || u == '\t' || u == '\r';
        // C0 controls, DEL and C1 controls; with KeepLayout, newline, tab and carriage return pass
        // unchanged.
        const bool control = u < 0x20 || u == 0x7f || (u >= 0x80 && u <= 0x9f);
        if ((control && !(layoutChar && layout == KeepLayout)) || c.isSurrogate() || u == 0xfffe || u == 0xffff)
            safe += u <= 0xff ? QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'))
                              : QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            safe += c;
    }
    return safe;
}

QString name(const QString &text)
{
    constexpr qsizetype kLongest = 160;
    constexpr qsizetype kHead = 80;
    constexpr qsizetype kTail = 40;
    const QString safe = escaped(text);
    // Length is measured after escaping, so escapes count toward the 160.
    if (safe.size() <= kLongest)
        return safe;
    // Cut between characters, never inside a surrogate pair.
    qsizetype head = kHead;
    // If the 80th unit is a high surrogate, the head stops at 79 so the pair is not split.
    if (safe.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = safe.size() - kTail;
    // A tail starting on a low surrogate skips it, since its high half was cut.
    if (safe.at(tail).isLowSurrogate())
        ++tail;
    // Head, an ellipsis, the tail, then the text's length before escaping, e.g. " [500
    // characters]".
    return safe.first(head) + QChar(0x2026) + safe.sliced(tail) + QStringLiteral(" [%1 characters]").arg(text.size());
}

} // namespace DisplayText
