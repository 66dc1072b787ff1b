#include "macroplayevent.h"

#include "app/kq8bittext.h"

#include <QStringList>
#include <QTextCodec>
#include <QVarLengthArray>

#include <algorithm>

macroplayEvent::macroplayEvent(const QString &type)
    : m_type(type)
{
}

macroplayEvent::macroplayEvent(const macroplayEvent *other)
    : m_type(other ? other->m_type : QString())
    , m_params(other ? other->m_params : QHash<QString, QString>())
{
}

int macroplayEvent::addParam(const QString &key, const QString &value)
{
    m_params.insert(key, value);
    m_8bitCache.remove(key);
    return 1;
}

int macroplayEvent::addParam(const QString &key, int value)
{
    return addParam(key, QString::number(value));
}

int macroplayEvent::getParam(const QString &key, int *value) const
{
    const auto it = m_params.constFind(key);
    if (it == m_params.constEnd())
        return 0;
    if (value)
        *value = it.value().toInt();
    return 1;
}

int macroplayEvent::getParam(const QString &key, const char **value) const
{
    const auto it = m_params.constFind(key);
    if (it == m_params.constEnd())
        return 0;
    if (value) {
        QByteArray &bytes = m_8bitCache[key];
        bytes = KQ8BitText::fromUnicode(it.value());
        *value = bytes.constData();
    }
    return 1;
}

QString macroplayEvent::escapeValue(const QString &value)
{
    // A value the codec gives back whole, as most do, needs no test of each
    // character; the codecs in use encode character by character.
    const bool comesBackWhole = KQ8BitText::canEncode(value);
    const auto comesBack = [comesBackWhole](QStringView text) { return comesBackWhole || KQ8BitText::canEncode(text); };
    QString out;
    out.reserve(value.size() + 8);
    for (int i = 0; i < value.size(); ++i) {
        const QChar ch = value.at(i);
        switch (ch.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            continue;
        case '\n':
            out += QLatin1String("\\n");
            continue;
        case '\r':
            out += QLatin1String("\\r");
            continue;
        case '\t':
            out += QLatin1String("\\t");
            continue;
        case '\'':
            out += QLatin1String("\\'");
            continue;
        default:
            break;
        }
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) {
            out += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
        } else if (ch.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(ch, value.at(i + 1));
            const QStringView pair = QStringView(value).mid(i, 2);
            if (comesBack(pair))
                out += pair;
            else
                out += QStringLiteral("\\U%1").arg(uint(code), 8, 16, QLatin1Char('0'));
            ++i;
        } else if (ch.isSurrogate() || !comesBack(QStringView(&ch, 1))) {
            out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += ch;
        }
    }
    return out;
}

namespace {

struct Param
{
    const QString *key;
    const QString *value;
};

// The parameters in the order of their keys: a script recorded twice, or
// regenerated, diffs cleanly against the original.
QVarLengthArray<Param, 32> sortedParams(const QHash<QString, QString> &params)
{
    QVarLengthArray<Param, 32> sorted;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        sorted.append({ &it.key(), &it.value() });
    std::sort(sorted.begin(), sorted.end(), [](const Param &a, const Param &b) {
        // Keys mostly differ in their first character.
        const QString &x = *a.key;
        const QString &y = *b.key;
        if (!x.isEmpty() && !y.isEmpty() && x.front() != y.front())
            return x.front() < y.front();
        return x < y;
    });
    return sorted;
}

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
// backslash or an apostrophe, and the codec has nothing to do (see
// codecKeepsAscii()). The room is reserved once.
class AsciiSink
{
public:
    explicit AsciiSink(qsizetype room)
        : m_bytes(room, Qt::Uninitialized)
        , m_next(m_bytes.data())
    {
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
    qsizetype size() const { return m_next - m_bytes.constData(); }
    QByteArray take()
    {
        m_bytes.truncate(size());
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    char *m_next;
};

// The text `'type', {...}` into `sink`; false when the sink refused a string.
template <typename Sink> bool format(Sink &sink, const QString &type, const QHash<QString, QString> &params)
{
    // The type and the keys are escaped like values: a hand-written key must
    // not become code in a regenerated script.
    sink.literal("'");
    if (!sink.escaped(type))
        return false;
    sink.literal("', {");
    bool first = true;
    for (const Param &param : sortedParams(params)) {
        sink.literal(first ? "\n'" : "\n,'");
        const qsizetype itemStart = sink.size() - (first ? 1 : 2);
        first = false;
        if (!sink.escaped(*param.key))
            return false;
        sink.literal("'");
        const qsizetype itemSize = sink.size() - itemStart;
        if (itemSize < 20)
            sink.pad(20 - itemSize);
        sink.literal(":'");
        if (!sink.escaped(*param.value))
            return false;
        sink.literal("'");
    }
    sink.literal("\n}");
    return true;
}

// Whether the 8-bit codec writes printable ASCII as the same bytes and reads
// them back unchanged; then ASCII text needs neither the codec nor a test of
// what comes back. Asked once per codec.
bool codecKeepsAscii()
{
    static const QTextCodec *known = nullptr;
    static bool keeps = false;
    QTextCodec *codec = KQ8BitText::codec();
    if (codec != known) {
        QByteArray ascii;
        for (char c = 0x20; c < 0x7f; ++c)
            ascii += c;
        const QString text = QString::fromLatin1(ascii);
        keeps = codec->fromUnicode(text) == ascii && codec->toUnicode(ascii) == text;
        known = codec;
    }
    return keeps;
}

} // namespace

QString macroplayEvent::formatEvent() const
{
    UnicodeSink sink(32 + 48 * m_params.size());
    format(sink, m_type, m_params);
    return sink.take();
}

QByteArray macroplayEvent::formatEvent8Bit() const
{
    if (codecKeepsAscii()) {
        // Each character takes at most two bytes; a parameter's layout at
        // most 24 more.
        qsizetype room = 16 + 2 * m_type.size();
        for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
            room += 24 + 2 * (it.key().size() + it.value().size());
        AsciiSink sink(room);
        if (format(sink, m_type, m_params))
            return sink.take();
    }
    return KQ8BitText::fromUnicode(formatEvent());
}
