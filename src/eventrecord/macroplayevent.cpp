// SPDX-License-Identifier: BSD-3-Clause
#include "macroplayevent.h"

#include "app/kq8bittext.h"
#include "text/permanenttexts_p.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>

macroplayEvent::macroplayEvent(const QString &type)
    : m_type(type)
{
}

macroplayEvent::macroplayEvent(const macroplayEvent *other)
    : m_type(other ? other->m_type : QString())
    , m_params(other ? other->m_params : Params())
{
}

namespace {

// The order of QString's operator<, UTF-16 code unit by code unit, which a
// Latin-1 key keeps. Inline: keys mostly differ in their first character.
template <typename Key> int compareKeys(const QString &a, const Key &b)
{
    const qsizetype common = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int x = a.at(i).unicode();
        const int y = b.at(i).unicode();
        if (x != y)
            return x - y;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

template <typename Key>
QList<macroplayEvent::Param>::const_iterator macroplayEvent::Params::lowerBound(const Key &key) const
{
    return std::lower_bound(m_list.cbegin(), m_list.cend(), key,
        [](const Param &param, const Key &k) { return compareKeys(param.key, k) < 0; });
}

// A plain scan: among a dozen keys, comparing lengths rejects nearly all
// of them at once, where a binary search compares text at every step.
template <typename Key> const macroplayEvent::Param *macroplayEvent::Params::find(const Key &key) const
{
    for (const Param &param : m_list) {
        if (param.key.size() == key.size() && compareKeys(param.key, key) == 0)
            return &param;
    }
    return nullptr;
}

template <typename Key> void macroplayEvent::Params::remove(const Key &key)
{
    if (const Param *found = find(key))
        m_list.removeAt(found - m_list.constData());
}

bool macroplayEvent::hasParam(const QString &key) const
{
    return m_params.find(key) != nullptr;
}

bool macroplayEvent::hasParam(QLatin1String key) const
{
    return m_params.find(key) != nullptr;
}

QString macroplayEvent::param(const QString &key) const
{
    const Param *found = m_params.find(key);
    return found ? found->value : QString();
}

QString macroplayEvent::param(QLatin1String key) const
{
    const Param *found = m_params.find(key);
    return found ? found->value : QString();
}

const QString *macroplayEvent::paramValue(QLatin1String key) const
{
    const Param *found = m_params.find(key);
    return found ? &found->value : nullptr;
}

void macroplayEvent::removeParam(const QString &key)
{
    m_params.remove(key);
}

void macroplayEvent::removeParam(QLatin1String key)
{
    m_params.remove(key);
}

int macroplayEvent::addParam(const QString &key, const QString &value)
{
    QList<Param> &list = m_params.m_list;
    // Recorded events get a dozen parameters, in no particular order;
    // scripts list them in key order, which appends.
    if (list.isEmpty())
        list.reserve(16);
    if (list.isEmpty() || compareKeys(list.constLast().key, key) < 0) {
        list.append(Param { key, value });
    } else {
        const qsizetype at = m_params.lowerBound(key) - list.cbegin();
        if (compareKeys(list.at(at).key, key) == 0)
            list[at].value = value;
        else
            list.insert(at, Param { key, value });
    }
    if (!m_8bitCache.isEmpty())
        m_8bitCache.remove(key);
    return 1;
}

void macroplayEvent::addParams(QList<Param> params)
{
    const auto notBefore = [](const Param &a, const Param &b) { return compareKeys(a.key, b.key) >= 0; };
    if (m_params.m_list.isEmpty() && std::adjacent_find(params.cbegin(), params.cend(), notBefore) == params.cend()) {
        m_params.m_list = std::move(params);
        m_8bitCache.clear();
        return;
    }
    for (const Param &param : std::as_const(params))
        addParam(param.key, param.value);
}

int macroplayEvent::addParam(const QString &key, int value)
{
    return addParam(key, numberText(value));
}

QString macroplayEvent::numberText(int value)
{
    const PermanentTexts &small = smallNumberTexts();
    if (value >= 0 && value < small.size())
        return small.at(value);
    char digits[16];
    const char *end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return QString::fromLatin1(digits, end - digits);
}

int macroplayEvent::getParam(const QString &key, int *value) const
{
    const Param *found = m_params.find(key);
    if (!found)
        return 0;
    if (value)
        *value = found->value.toInt();
    return 1;
}

int macroplayEvent::getParam(const QString &key, const char **value) const
{
    const Param *found = m_params.find(key);
    if (!found)
        return 0;
    if (value) {
        QByteArray &bytes = m_8bitCache[key];
        bytes = KQ8BitText::fromUnicode(found->value);
        *value = bytes.constData();
    }
    return 1;
}

QString macroplayEvent::escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t unit = value.at(i).unicode();
        switch (unit) {
        case u'\\':
            out += QLatin1String("\\\\");
            continue;
        case u'\n':
            out += QLatin1String("\\n");
            continue;
        case u'\r':
            out += QLatin1String("\\r");
            continue;
        case u'\t':
            out += QLatin1String("\\t");
            continue;
        case u'\'':
            out += QLatin1String("\\'");
            continue;
        default:
            break;
        }
        if (unit >= 0x20 && unit < 0x7f) {
            out += QChar(unit);
        } else if (unit < 0x100) {
            out += QStringLiteral("\\x%1").arg(unit, 2, 16, QLatin1Char('0'));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(unit, value.at(i + 1).unicode());
            out += QStringLiteral("\\U%1").arg(uint(code), 8, 16, QLatin1Char('0'));
            ++i;
        } else {
            out += QStringLiteral("\\u%1").arg(unit, 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

namespace {

// Writes the text as Unicode, every string escaped by escapeValue().
class UnicodeSink
{
public:
    explicit UnicodeSink(qsizetype sizeHint) { m_text.reserve(sizeHint); }
    void literal(const char *text) { m_text += QLatin1String(text); }
    bool escaped(const QString &text)
    {
        m_text += macroplayEvent::escapeValue(text);
        return true;
    }
    void pad(qsizetype count) { m_text.resize(m_text.size() + count, QLatin1Char(' ')); }
    qsizetype size() const { return m_text.size(); }
    QString take() { return std::move(m_text); }

private:
    QString m_text;
};

// Writes the text as bytes when every string is printable ASCII, which most
// events are made of entirely: escaping is then a backslash before a
// backslash or an apostrophe. The room is made once, at the end of `out`.
class AsciiSink
{
public:
    AsciiSink(QByteArray &out, qsizetype room)
        : m_out(out)
        , m_start(out.size())
    {
        m_out.resize(m_start + room);
        m_next = m_out.data() + m_start;
    }
    void literal(const char *text)
    {
        while (*text)
            *m_next++ = *text++;
    }
    // False, with the text partly written, at a character outside
    // printable ASCII.
    bool escaped(const QString &text)
    {
        for (const QChar ch : text) {
            const char16_t unit = ch.unicode();
            if (unit < 0x20 || unit > 0x7e)
                return false;
            if (unit == u'\\' || unit == u'\'')
                *m_next++ = '\\';
            *m_next++ = char(unit);
        }
        return true;
    }
    void pad(qsizetype count)
    {
        for (; count > 0; --count)
            *m_next++ = ' ';
    }
    qsizetype size() const { return m_next - m_out.constData(); }
    // Keeps what was written, or nothing of it.
    void finish(bool keep) { m_out.truncate(keep ? size() : m_start); }

private:
    QByteArray &m_out;
    const qsizetype m_start;
    char *m_next;
};

// The text `'type', {...}` into `sink`; false when the sink refused a string.
template <typename Sink> bool format(Sink &sink, const QString &type, const macroplayEvent::Params &params)
{
    // The type and the keys are escaped like values: a hand-written key must
    // not become code in a regenerated script.
    sink.literal("'");
    if (!sink.escaped(type))
        return false;
    sink.literal("', {");
    bool first = true;
    for (const macroplayEvent::Param &param : params) {
        sink.literal(first ? "\n'" : "\n,'");
        const qsizetype itemStart = sink.size() - (first ? 1 : 2);
        first = false;
        if (!sink.escaped(param.key))
            return false;
        sink.literal("'");
        const qsizetype itemSize = sink.size() - itemStart;
        if (itemSize < 20)
            sink.pad(20 - itemSize);
        sink.literal(":'");
        if (!sink.escaped(param.value))
            return false;
        sink.literal("'");
    }
    sink.literal("\n}");
    return true;
}

} // namespace

QString macroplayEvent::formatEvent() const
{
    UnicodeSink sink(32 + 48 * m_params.size());
    format(sink, m_type, m_params);
    return sink.take();
}

QByteArray macroplayEvent::formatEventAscii() const
{
    QByteArray out;
    appendFormattedAscii(out);
    return out;
}

void macroplayEvent::appendFormattedAscii(QByteArray &out) const
{
    // Each character takes at most two bytes; a parameter's layout at most
    // 24 more.
    qsizetype room = 16 + 2 * m_type.size();
    for (const Param &param : m_params)
        room += 24 + 2 * (param.key.size() + param.value.size());
    AsciiSink sink(out, room);
    const bool ascii = format(sink, m_type, m_params);
    sink.finish(ascii);
    if (!ascii)
        out += formatEvent().toLatin1(); // escaped to ASCII
}
