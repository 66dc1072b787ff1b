// SPDX-License-Identifier: BSD-3-Clause
#include "macro/recordedblock_p.h"

#include <algorithm>
#include <cstring>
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
// Room for the parameters of most recorded events.
constexpr qsizetype kUsualParamCount = 12;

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

bool isPlain(char16_t c)
{
    return c != u'\\' && c >= 0x20 && c != 0x7f;
}

// The string literal whose opening quote is at `*at`; `*at` then follows its
// closing quote.
bool readLiteral(QStringView line, qsizetype *at, QString *out, KQtRecentStrings *recent)
{
    const qsizetype size = line.size();
    const char16_t *chars = line.utf16();
    if (*at >= size || chars[*at] != u'\'')
        return false;
    const qsizetype first = *at + 1;
    // Most literals hold no escape: up to the next quote, taken whole.
    qsizetype i = first;
    while (i < size && chars[i] != u'\'' && isPlain(chars[i]))
        ++i;
    if (i < size && chars[i] == u'\'') {
        const QStringView text = line.sliced(first, i - first);
        *out = recent ? recent->take(text) : text.toString();
        *at = i + 1;
        return true;
    }
    out->clear();
    out->reserve(size - first);
    qsizetype plain = first; // start of the characters taken as they stand
    while (i < size) {
        const char16_t c = chars[i];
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

QString KQtRecentStrings::take(QStringView text)
{
    // An empty literal gives an empty string, never a slot's null one.
    if (text.isEmpty() || text.size() > kLongest)
        return text.toString();
    // Four characters a step: the texts are short, and a general string
    // hash costs more than the copy it saves.
    const qsizetype size = text.size();
    const char16_t *chars = text.utf16();
    quint64 hash = quint64(size);
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        quint64 word;
        std::memcpy(&word, chars + i, sizeof word);
        hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
    }
    for (; i < size; ++i)
        hash = (hash ^ chars[i]) * 0x9e3779b97f4a7c15ull;
    const auto holds = [text](const QString &kept) {
        return kept.size() == text.size()
            && std::memcmp(kept.constData(), text.data(), size_t(text.size()) * sizeof(QChar)) == 0;
    };
    // Two slots a text may live in, from the product's top bits, the well
    // mixed ones: a string that another one pushes out of its first slot is
    // still found in its second.
    QString &first = m_slots[(hash >> 57) % kSlots];
    if (holds(first))
        return first;
    QString &second = m_slots[(hash >> 50) % kSlots];
    if (holds(second))
        return second;
    QString &kept = first.isNull() || !second.isNull() ? first : second;
    kept = text.toString();
    return kept;
}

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
    return readLiteral(line, &at, &m_type, m_recent) && line.sliced(at) == kCallEnd;
}

bool RecordedBlock::readParameter(QStringView line)
{
    // The first parameter starts with its key, every later one with a comma.
    qsizetype at = m_params.isEmpty() ? 0 : 1;
    if (at == 1 && !line.startsWith(QLatin1Char(',')))
        return false;
    if (m_params.isEmpty())
        m_params.reserve(kUsualParamCount);
    QString key;
    if (!readLiteral(line, &at, &key, m_recent))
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
    if (!readLiteral(line, &at, &value, m_recent) || at != line.size())
        return false;
    m_params.append({ std::move(key), std::move(value) });
    return true;
}
