#include "recordedeventcall_p.h"

namespace {

// Reads the tokens of one event call the way Python's tokenizer would, and
// gives up (the statement then goes to the interpreter) on anything whose
// meaning it does not know for certain.
class CallReader
{
public:
    CallReader(QStringView text, const RecordedEventCall::NameResolver &names)
        : m_text(text)
        , m_names(names)
    {
    }

    // Blanks, line feeds and comments; all of them sit inside the call's
    // brackets, where Python ignores them.
    void skipBlanks()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\f') || c == QLatin1Char('\n')) {
                ++m_pos;
            } else if (c == QLatin1Char('#')) {
                while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char('\n'))
                    ++m_pos;
            } else {
                return;
            }
        }
    }

    bool take(QLatin1String token)
    {
        skipBlanks();
        if (!m_text.mid(m_pos).startsWith(token))
            return false;
        m_pos += token.size();
        return true;
    }

    bool peek(QLatin1Char c)
    {
        skipBlanks();
        return m_pos < m_text.size() && m_text.at(m_pos) == c;
    }

    // One string: operands joined with +, each one literal, several side by
    // side (which Python joins), or a name bound to a str.
    bool takeString(QString *value)
    {
        value->clear();
        if (!takeOperand(value))
            return false;
        while (take(QLatin1String("+"))) {
            if (!takeOperand(value))
                return false;
        }
        return true;
    }

    bool atEnd()
    {
        skipBlanks();
        return m_pos == m_text.size();
    }

private:
    bool takeOperand(QString *value)
    {
        if (!startsLiteral())
            return takeName(value);
        while (startsLiteral()) {
            if (!takeLiteral(value))
                return false;
        }
        return true;
    }

    // An ASCII identifier that is not a keyword; whatever follows it (a dot,
    // a call, a subscript) leaves the statement to Python.
    bool takeName(QString *value)
    {
        if (!m_names)
            return false;
        skipBlanks();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isNameCharacter(m_text.at(m_pos), m_pos == start))
            ++m_pos;
        const QString name = m_text.mid(start, m_pos - start).toString();
        if (name.isEmpty() || isKeyword(name))
            return false;
        const std::optional<QString> bound = m_names(name);
        if (!bound)
            return false;
        value->append(*bound);
        return true;
    }

    static bool isNameCharacter(QChar c, bool first)
    {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || (!first && u >= '0' && u <= '9');
    }

    static bool isKeyword(const QString &name)
    {
        static const char *const keywords[]
            = { "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class", "continue", "def",
                  "del", "elif", "else", "except", "finally", "for", "from", "global", "if", "import", "in", "is",
                  "lambda", "nonlocal", "not", "or", "pass", "raise", "return", "try", "while", "with", "yield" };
        for (const char *keyword : keywords) {
            if (name == QLatin1String(keyword))
                return true;
        }
        return false;
    }

    bool startsLiteral()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            return false;
        QChar c = m_text.at(m_pos);
        if ((c == QLatin1Char('u') || c == QLatin1Char('U')) && m_pos + 1 < m_text.size())
            c = m_text.at(m_pos + 1);
        return c == QLatin1Char('\'') || c == QLatin1Char('"');
    }

    // A single- or double-quoted literal, u-prefixed or not, appended to
    // `value`. Raw, byte and formatted literals, triple quotes and escapes
    // whose meaning depends on the Python version are not taken.
    bool takeLiteral(QString *value)
    {
        if (!startsLiteral())
            return false;
        if (m_text.at(m_pos) != QLatin1Char('\'') && m_text.at(m_pos) != QLatin1Char('"'))
            ++m_pos; // the u prefix
        const QChar quote = m_text.at(m_pos++);
        if (m_pos + 1 < m_text.size() && m_text.at(m_pos) == quote && m_text.at(m_pos + 1) == quote)
            return false; // triple quotes
        qsizetype plain = m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == quote) {
                value->append(m_text.mid(plain, m_pos - plain));
                ++m_pos;
                return true;
            }
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f)
                return false;
            if (c == QLatin1Char('\\')) {
                value->append(m_text.mid(plain, m_pos - plain));
                if (!takeEscape(value))
                    return false;
                plain = m_pos;
                continue;
            }
            ++m_pos;
        }
        return false;
    }

    // The escape at m_pos, whose meaning Python gives it in every version
    // this library supports.
    bool takeEscape(QString *value)
    {
        if (++m_pos >= m_text.size())
            return false;
        const char c = m_text.at(m_pos).toLatin1();
        ++m_pos;
        switch (c) {
        case '\\':
        case '\'':
        case '"':
            value->append(QLatin1Char(c));
            return true;
        case 'a':
            value->append(QLatin1Char('\a'));
            return true;
        case 'b':
            value->append(QLatin1Char('\b'));
            return true;
        case 'f':
            value->append(QLatin1Char('\f'));
            return true;
        case 'n':
            value->append(QLatin1Char('\n'));
            return true;
        case 'r':
            value->append(QLatin1Char('\r'));
            return true;
        case 't':
            value->append(QLatin1Char('\t'));
            return true;
        case 'v':
            value->append(QLatin1Char('\v'));
            return true;
        case 'x':
            return takeCodePoint(2, 16, value);
        case 'u':
            return takeCodePoint(4, 16, value);
        case 'U':
            return takeCodePoint(8, 16, value);
        default:
            if (c >= '0' && c <= '7') {
                --m_pos;
                return takeCodePoint(3, 8, value, 1);
            }
            return false; // unknown escapes warn in Python, and \N{...} names characters
        }
    }

    // `digits` digits in `base` (at least `least` of them) naming one
    // character other than a lone surrogate, which no QString round trip
    // keeps.
    bool takeCodePoint(int digits, int base, QString *value, int least = -1)
    {
        if (least < 0)
            least = digits;
        uint code = 0;
        int taken = 0;
        while (taken < digits && m_pos < m_text.size()) {
            const int digit = digitValue(m_text.at(m_pos));
            if (digit < 0 || digit >= base)
                break;
            code = code * uint(base) + uint(digit);
            ++taken;
            ++m_pos;
        }
        if (taken < least || code > 0x10ffff || (base == 8 && code > 0377) || (code >= 0xd800 && code <= 0xdfff))
            return false;
        const char32_t character = code;
        value->append(QString::fromUcs4(&character, 1));
        return true;
    }

    static int digitValue(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    }

    QStringView m_text;
    const RecordedEventCall::NameResolver &m_names;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<RecordedEventCall> RecordedEventCall::parse(QStringView statement, const NameResolver &names)
{
    if (!statement.endsWith(QLatin1Char('\n')))
        return std::nullopt;
    // Nothing may come before the call: Python would take it as an indent.
    if (!statement.startsWith(QLatin1String("macroplay.event(")))
        return std::nullopt;
    // Python ends a line at a carriage return, even inside a comment, and
    // takes no NUL anywhere in source text.
    if (statement.contains(QLatin1Char('\r')) || statement.contains(QChar(0)))
        return std::nullopt;

    RecordedEventCall call;
    CallReader reader(statement, names);
    if (!reader.take(QLatin1String("macroplay.event(")) || !reader.takeString(&call.type)
        || !reader.take(QLatin1String(",")) || !reader.take(QLatin1String("{")))
        return std::nullopt;
    while (!reader.peek(QLatin1Char('}'))) {
        QString key;
        QString value;
        if (!reader.takeString(&key) || !reader.take(QLatin1String(":")) || !reader.takeString(&value))
            return std::nullopt;
        call.params.append({ key, value });
        if (!reader.take(QLatin1String(",")) && !reader.peek(QLatin1Char('}')))
            return std::nullopt;
    }
    reader.take(QLatin1String("}"));
    reader.take(QLatin1String(","));
    if (!reader.take(QLatin1String(")")) || !reader.atEnd())
        return std::nullopt;
    return call;
}
