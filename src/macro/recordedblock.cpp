// SPDX-License-Identifier: BSD-3-Clause
#include "macro/recordedblock_p.h"

#include <algorithm>
#include <limits>

namespace {

const QLatin1String kHeadStart("#------------------- EVENT ");
const QLatin1String kHeadEnd(" -------------------");
const QLatin1String kCallStart("macroplay.event(");
const QLatin1String kCallEnd(", {");
const QLatin1String kParamsEnd("})");
const QLatin1String kEndEvent("#ENDEVENT");
// The recorder pads each parameter's key to this width before its colon.
constexpr qsizetype kKeyWidth = 20;

int lowerHexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// The escapes the recorder writes: a character's, or the number of hex
// digits of a code point's.
struct Escape
{
    char16_t written;
    char16_t meant;
    int digits;
};
constexpr Escape kEscapes[] = { { u'\\', u'\\', 0 }, { u'\'', u'\'', 0 }, { u'n', u'\n', 0 }, { u'r', u'\r', 0 },
    { u't', u'\t', 0 }, { u'x', 0, 2 }, { u'u', 0, 4 }, { u'U', 0, 8 } };

// The escape after a backslash at `at`; false for one the recorder does not
// write, or a character Python would refuse (beyond Unicode) or that a str
// can hold but a string of this library cannot (a lone surrogate).
bool readEscape(QStringView line, qsizetype *at, QString *out)
{
    if (*at + 1 >= line.size())
        return false;
    const char16_t written = line[*at + 1].unicode();
    const auto escape = std::find_if(
        std::begin(kEscapes), std::end(kEscapes), [written](const Escape &e) { return e.written == written; });
    if (escape == std::end(kEscapes))
        return false;
    const int digits = escape->digits;
    if (digits == 0) {
        out->append(QChar(escape->meant));
        *at += 2;
        return true;
    }
    if (*at + 2 + digits > line.size())
        return false;
    char32_t code = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = lowerHexDigit(line[*at + 2 + i].unicode());
        if (digit < 0)
            return false;
        code = code * 16 + char32_t(digit);
    }
    if (code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return false;
    // Not QString::fromUcs4(), which drops a U+FEFF it takes for a byte order mark.
    if (QChar::requiresSurrogates(code)) {
        out->append(QChar(QChar::highSurrogate(code)));
        out->append(QChar(QChar::lowSurrogate(code)));
    } else {
        out->append(QChar(char16_t(code)));
    }
    *at += 2 + digits;
    return true;
}

// The string literal whose opening quote is at `*at`; `*at` then follows its
// closing quote.
// `same`, when given, is a string the literal likely equals (the one at its
// place in the block before): then it is shared rather than made again.
bool readLiteral(QStringView line, qsizetype *at, QString *out, const QString *same = nullptr)
{
    if (*at >= line.size() || line[*at] != QLatin1Char('\''))
        return false;
    const qsizetype first = *at + 1;
    // Most literals hold no escape: up to the next quote, taken whole.
    const qsizetype quote = line.indexOf(QLatin1Char('\''), first);
    if (quote < 0)
        return false;
    const QStringView text = line.sliced(first, quote - first);
    const bool special = std::any_of(text.cbegin(), text.cend(),
        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\'); });
    if (!special) {
        *out = same && *same == text ? *same : text.toString();
        *at = quote + 1;
        return true;
    }
    qsizetype i = first;
    out->clear();
    out->reserve(line.size() - first);
    qsizetype plain = first; // start of the characters taken as they stand
    while (i < line.size()) {
        const char16_t c = line[i].unicode();
        if (c == u'\'' || c == u'\\') {
            out->append(line.sliced(plain, i - plain));
            if (c == u'\'') {
                *at = i + 1;
                return true;
            }
            if (!readEscape(line, &i, out))
                return false;
            plain = i;
            continue;
        }
        // Control characters are always escaped by the recorder.
        if (c < 0x20 || c == 0x7f)
            return false;
        ++i;
    }
    return false; // unterminated
}

} // namespace

bool RecordedBlock::isHeader(QStringView line, int *number)
{
    // The two ends may overlap in a short line ("# ---- EVENT ----").
    if (line.size() < kHeadStart.size() + kHeadEnd.size() || !line.startsWith(kHeadStart) || !line.endsWith(kHeadEnd))
        return false;
    const QStringView digits = line.sliced(kHeadStart.size(), line.size() - kHeadStart.size() - kHeadEnd.size());
    // Zero-padded to eight digits; a longer number has no padding.
    if (digits.size() < 8 || (digits.size() > 8 && digits.front() == QLatin1Char('0')))
        return false;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return false;
    }
    *number = int(value);
    return true;
}

RecordedBlock::Progress RecordedBlock::addLine(QStringView line)
{
    bool ok = false;
    switch (m_stage) {
    case Call:
        ok = readCall(line);
        m_stage = Parameters;
        break;
    case Parameters:
        if (line == kParamsEnd) {
            ok = true;
            m_stage = EndEvent;
        } else {
            ok = readParameter(line);
        }
        break;
    case EndEvent:
        ok = line == kEndEvent;
        m_stage = Done;
        return ok ? Complete : NotABlock;
    case Done:
        break;
    }
    return ok ? NeedsMore : NotABlock;
}

bool RecordedBlock::readCall(QStringView line)
{
    if (!line.startsWith(kCallStart))
        return false;
    qsizetype at = kCallStart.size();
    return readLiteral(line, &at, &m_type) && line.sliced(at) == kCallEnd;
}

bool RecordedBlock::readParameter(QStringView line)
{
    // Blocks in a row mostly have the same keys, and many of the same values.
    const qsizetype index = m_params.size();
    const macroplayEventParam *before = index < m_previous.size() ? &m_previous.at(index) : nullptr;
    // The first parameter starts with its key, every later one with a comma.
    qsizetype at = m_params.isEmpty() ? 0 : 1;
    if (at == 1 && !line.startsWith(QLatin1Char(',')))
        return false;
    QString key;
    if (!readLiteral(line, &at, &key, before ? &before->key : nullptr))
        return false;
    const qsizetype padded = qMax(at, kKeyWidth);
    if (line.size() <= padded || line[padded] != QLatin1Char(':'))
        return false;
    for (qsizetype i = at; i < padded; ++i) {
        if (line[i] != QLatin1Char(' '))
            return false;
    }
    at = padded + 1;
    QString value;
    if (!readLiteral(line, &at, &value, before ? &before->value : nullptr) || at != line.size())
        return false;
    m_params.append({ std::move(key), std::move(value) });
    return true;
}
