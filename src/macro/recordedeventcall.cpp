#include "recordedeventcall_p.h"

namespace {

class LineReader
{
public:
    explicit LineReader(QStringView line)
        : m_line(line)
    {
    }

    void skipBlanks()
    {
        while (m_pos < m_line.size() && (m_line.at(m_pos) == QLatin1Char(' ') || m_line.at(m_pos) == QLatin1Char('\t')))
            ++m_pos;
    }

    bool take(QLatin1String text)
    {
        skipBlanks();
        if (!m_line.mid(m_pos).startsWith(text))
            return false;
        m_pos += text.size();
        return true;
    }

    // A single-quoted literal whose value is its text.
    bool takeLiteral(QString *value)
    {
        skipBlanks();
        if (m_pos >= m_line.size() || m_line.at(m_pos) != QLatin1Char('\''))
            return false;
        const qsizetype start = ++m_pos;
        while (m_pos < m_line.size()) {
            const QChar c = m_line.at(m_pos);
            if (c == QLatin1Char('\'')) {
                *value = m_line.mid(start, m_pos - start).toString();
                ++m_pos;
                return true;
            }
            if (c == QLatin1Char('\\') || (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f)
                return false;
            ++m_pos;
        }
        return false;
    }

    bool atEnd()
    {
        skipBlanks();
        return m_pos == m_line.size();
    }

private:
    QStringView m_line;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<RecordedEventCall> RecordedEventCall::parse(QStringView statement)
{
    if (!statement.endsWith(QLatin1Char('\n')))
        return std::nullopt;
    const auto lines = statement.chopped(1).split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return std::nullopt;

    RecordedEventCall call;
    // Nothing may come before the call: Python would take it as an indent.
    if (!lines.first().startsWith(QLatin1String("macroplay.event(")))
        return std::nullopt;
    LineReader opening(lines.first());
    if (!opening.take(QLatin1String("macroplay.event(")) || !opening.takeLiteral(&call.type)
        || !opening.take(QLatin1String(",")) || !opening.take(QLatin1String("{")) || !opening.atEnd())
        return std::nullopt;
    LineReader closing(lines.last());
    if (!closing.take(QLatin1String("})")) || !closing.atEnd())
        return std::nullopt;

    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        LineReader reader(lines.at(i));
        QString key;
        QString value;
        if ((i > 1 && !reader.take(QLatin1String(","))) || !reader.takeLiteral(&key) || !reader.take(QLatin1String(":"))
            || !reader.takeLiteral(&value) || !reader.atEnd())
            return std::nullopt;
        call.params.append({ key, value });
    }
    return call;
}
