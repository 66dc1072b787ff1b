#include "macroplayevent.h"

#include "app/kq8bittext.h"

#include <QStringList>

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

QString macroplayEvent::formatEvent() const
{
    // Keys in sorted order: a script recorded twice, or regenerated, diffs
    // cleanly against the original.
    QStringList keys = m_params.keys();
    keys.sort();
    // The type and the keys are escaped like values: a hand-written key must
    // not become code in a regenerated script.
    QString text = QLatin1Char('\'') + escapeValue(m_type) + QLatin1String("', {");
    for (int i = 0; i < keys.size(); ++i) {
        QString item = QLatin1String(i > 0 ? ",'" : "'") + escapeValue(keys.at(i)) + QLatin1Char('\'');
        if (item.size() < 20)
            item += QString(20 - item.size(), QLatin1Char(' '));
        text += QLatin1Char('\n') + item + QLatin1String(":'") + escapeValue(m_params.value(keys.at(i)))
            + QLatin1Char('\'');
    }
    text += QLatin1String("\n}");
    return text;
}

QByteArray macroplayEvent::formatEvent8Bit() const
{
    return KQ8BitText::fromUnicode(formatEvent());
}
