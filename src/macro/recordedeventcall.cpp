#include "recordedeventcall_p.h"

#include "macro/eventnames_p.h"
#include "macro/macroplayevent.h"
#include "macro/widgetkinds/eventparameters_p.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The characters of a statement: UTF-16 text, or Latin-1 bytes, where every
// byte is the character of the same number.
char16_t characterAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

char16_t characterAt(QByteArrayView text, qsizetype i)
{
    return static_cast<unsigned char>(text[i]);
}

// Whether a literal may hold the character as it stands: no escape, and no
// control character other than a tab.
bool isPlainInLiteral(char16_t c)
{
    return c != '\\' && (c >= 0x20 || c == '\t') && c != 0x7f;
}

// Where the literal whose text starts at `from` ends (its closing quote),
// or -1 when an escape, a control character or the end comes first.
qsizetype plainLiteralEnd(QStringView text, qsizetype from, char16_t quote)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == quote)
            return i;
        if (!isPlainInLiteral(c))
            return -1;
    }
    return -1;
}

// Latin-1 text is read eight bytes at a time where a byte loop would branch
// on every character: literals are checked and blanks skipped by the word.
namespace Words {

constexpr quint64 kOnes = 0x0101010101010101ULL;
constexpr quint64 kHighs = 0x8080808080808080ULL;

quint64 load(const char *at)
{
    quint64 word;
    std::memcpy(&word, at, sizeof word);
    return qFromLittleEndian(word); // the first byte is the lowest
}

// The high bit of each byte of `word` below `limit` (at most 0x80). Bytes
// above the lowest one found may be marked wrongly, the lowest never is.
quint64 bytesBelow(quint64 word, unsigned char limit)
{
    return (word - kOnes * limit) & ~word & kHighs;
}

quint64 bytesEqual(quint64 word, unsigned char byte)
{
    return bytesBelow(word ^ (kOnes * byte), 1);
}

// The index of the byte that holds the lowest bit set in `bits`.
int firstMarked(quint64 bits)
{
    return qCountTrailingZeroBits(bits) / 8;
}

} // namespace Words

qsizetype plainLiteralEnd(QByteArrayView text, qsizetype from, char16_t quote)
{
    // A word is searched at once for the quote and for what a plain literal
    // does not hold (a control character, a backslash, DEL); the byte loop
    // decides at the first such byte (a tab is plain) and reads the rest.
    const char *data = text.data();
    qsizetype at = from;
    for (; text.size() - at >= 8; at += 8) {
        const quint64 word = Words::load(data + at);
        const quint64 marks = Words::bytesEqual(word, static_cast<unsigned char>(quote)) | Words::bytesBelow(word, 0x20)
            | Words::bytesEqual(word, '\\') | Words::bytesEqual(word, 0x7f);
        if (marks) {
            at += Words::firstMarked(marks);
            break;
        }
    }
    for (; at < text.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(data[at]);
        if (c == quote)
            return at;
        if (!isPlainInLiteral(c))
            return -1;
    }
    return -1;
}

// Past the spaces at `from`.
qsizetype pastSpaces(QStringView text, qsizetype from)
{
    while (from < text.size() && text[from] == QLatin1Char(' '))
        ++from;
    return from;
}

qsizetype pastSpaces(QByteArrayView text, qsizetype from)
{
    for (; text.size() - from >= 8; from += 8) {
        if (const quint64 other = Words::load(text.data() + from) ^ (Words::kOnes * ' '))
            return from + Words::firstMarked(other);
    }
    while (from < text.size() && text[from] == ' ')
        ++from;
    return from;
}

void appendText(QString *value, QStringView text)
{
    value->append(text);
}

void appendText(QString *value, QByteArrayView text)
{
    value->append(QLatin1String(text.data(), text.size()));
}

// How many bytes a text takes in UTF-8, where Python counts the columns of a
// line: for the script's own Latin-1 bytes, without making them.
qsizetype utf8Size(QByteArrayView latin1)
{
    return latin1.size() + std::count_if(latin1.cbegin(), latin1.cend(), [](char c) { return uchar(c) >= 0x80; });
}

qsizetype utf8Size(QStringView text)
{
    return text.toUtf8().size();
}

// Reads the tokens of one event call the way Python's tokenizer would, and
// gives up (the statement then goes to the interpreter) on anything whose
// meaning it does not know for certain.
template <typename View> class CallReader
{
public:
    CallReader(View text, const RecordedEventCall::NameResolver &names,
        QList<RecordedEventCall::Expression> *expressions = nullptr)
        : m_text(text)
        , m_names(names)
        , m_expressions(expressions)
    {
    }

    // One string of the call, ended by one of `ends`: read from literals
    // and names, or, where expressions are taken, kept as an expression.
    bool takeSlot(int slot, QString *value, const char *ends)
    {
        skipBlanks();
        const qsizetype start = m_pos;
        if (takeString(value) && peekAny(ends))
            return true;
        if (!m_expressions)
            return false;
        m_pos = start;
        value->clear();
        return takeExpression(slot, ends);
    }

    // A pair as the recorder writes it, 'key'   :'value', each string one
    // plain literal and the value followed by a comma or a brace, maybe on
    // the next line: read in one pass, to what takeSlot, take(":") and
    // takeSlot read there. False, having read nothing, for any other text.
    bool takeRecordedPair(QString *key, QString *value)
    {
        const qsizetype keyEnd = plainLiteralEndAt(m_pos);
        if (keyEnd < 0)
            return false;
        const qsizetype colon = pastSpaces(m_text, keyEnd + 1);
        if (colon == m_text.size() || at(colon) != ':')
            return false;
        const qsizetype valueEnd = plainLiteralEndAt(colon + 1);
        if (valueEnd < 0)
            return false;
        qsizetype next = valueEnd + 1;
        if (next + 1 < m_text.size() && at(next) == '\r' && at(next + 1) == '\n')
            next += 2;
        else if (next < m_text.size() && at(next) == '\n')
            ++next;
        if (next == m_text.size() || (at(next) != ',' && at(next) != '}'))
            return false;
        *key = makeText(m_text.sliced(m_pos + 1, keyEnd - m_pos - 1));
        *value = makeText(m_text.sliced(colon + 2, valueEnd - colon - 2));
        m_pos = valueEnd + 1;
        return true;
    }

    qsizetype position() const { return m_pos; }

    // Blanks, line feeds and comments; all of them sit inside the call's
    // brackets, where Python ignores them.
    void skipBlanks()
    {
        while (m_pos < m_text.size()) {
            const char16_t c = at(m_pos);
            if (c > ' ' && c != '#')
                return; // most calls start at a token: one test instead of six
            if (c == ' ') {
                m_pos = pastSpaces(m_text, m_pos); // the recorder pads keys to a column
            } else if (c == '\t' || c == '\f' || c == '\n' || c == '\r') {
                ++m_pos; // a carriage return is one of a CRLF line end (readLine refuses others)
            } else if (c == '#') {
                while (m_pos < m_text.size() && at(m_pos) != '\n')
                    ++m_pos;
            } else {
                return;
            }
        }
    }

    // The end of the logical line after the call: blanks, maybe a comment,
    // and the line feed.
    bool takeLineEnd()
    {
        while (m_pos < m_text.size() && (at(m_pos) == ' ' || at(m_pos) == '\t' || at(m_pos) == '\f'))
            ++m_pos;
        if (m_pos < m_text.size() && at(m_pos) == '#') {
            while (m_pos < m_text.size() && at(m_pos) != '\n')
                ++m_pos;
        }
        if (m_pos + 1 < m_text.size() && at(m_pos) == '\r' && at(m_pos + 1) == '\n')
            ++m_pos; // a CRLF line end
        if (m_pos == m_text.size() || at(m_pos) != '\n')
            return false;
        ++m_pos;
        return true;
    }

    bool take(const char *token)
    {
        skipBlanks();
        const qsizetype length = qsizetype(std::strlen(token));
        if (m_text.size() - m_pos < length)
            return false;
        for (qsizetype i = 0; i < length; ++i) {
            if (at(m_pos + i) != char16_t(token[i]))
                return false;
        }
        m_pos += length;
        return true;
    }

    bool peek(char c)
    {
        skipBlanks();
        return m_pos < m_text.size() && at(m_pos) == char16_t(c);
    }

    bool peekAny(const char *chars)
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            return false;
        for (const char *c = chars; *c; ++c) {
            if (at(m_pos) == char16_t(*c))
                return !(*c == ':' && m_pos + 1 < m_text.size() && at(m_pos + 1) == '=');
        }
        return false;
    }

    // One string: operands joined with +, each one literal, several side by
    // side (which Python joins), or a name bound to a str.
    bool takeString(QString *value)
    {
        if (takePlainString(value))
            return true;
        value->clear();
        if (!takeOperand(value))
            return false;
        while (take("+")) {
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
    char16_t at(qsizetype i) const { return characterAt(m_text, i); }

    // The closing quote of a literal without prefix or escapes at `start`,
    // empty or not, or -1.
    qsizetype plainLiteralEndAt(qsizetype start) const
    {
        if (start >= m_text.size() || (at(start) != '\'' && at(start) != '"'))
            return -1;
        return plainLiteralEnd(m_text, start + 1, at(start));
    }

    // The common case read at once: one quoted literal without escapes,
    // neither joined to another nor added to anything.
    bool takePlainString(QString *value)
    {
        skipBlanks();
        const qsizetype start = m_pos;
        if (start >= m_text.size() || (at(start) != '\'' && at(start) != '"'))
            return false;
        const qsizetype end = plainLiteralEnd(m_text, start + 1, at(start));
        if (end <= start + 1)
            return false; // an escape, unterminated, or empty: perhaps the start of triple quotes
        m_pos = end + 1;
        if (startsLiteral() || peek('+')) {
            m_pos = start;
            return false;
        }
        *value = makeText(m_text.sliced(start + 1, end - start - 1));
        return true;
    }

    // Keys, small numbers and the names of event types and buttons, which
    // every event repeats, are shared texts.
    static QString makeText(QByteArrayView text)
    {
        if (!text.isEmpty() && text.size() <= 4 && (text.front() != '0' || text.size() == 1)) {
            int number = 0;
            bool digits = true;
            for (char c : text) {
                digits = digits && c >= '0' && c <= '9';
                number = number * 10 + (c - '0');
            }
            if (digits)
                return macroplayEvent::numberText(number);
        }
        if (QString key = KQtEventParameters::knownKey(text); !key.isNull())
            return key;
        if (QString name = KQtMacroNames::sharedName(text); !name.isNull())
            return name;
        return QString::fromLatin1(text);
    }

    static QString makeText(QStringView text) { return text.toString(); }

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
        while (m_pos < m_text.size() && isNameCharacter(at(m_pos), m_pos == start))
            ++m_pos;
        if (m_pos == start || followedByCallOrAccess())
            return false; // no name, or one whose value is not the operand
        QString name;
        appendText(&name, m_text.sliced(start, m_pos - start));
        if (isKeyword(name))
            return false;
        const std::optional<QString> bound = m_names(name);
        if (!bound)
            return false;
        value->append(*bound);
        return true;
    }

    // Whether a bracket or a dot comes next, after blanks: a call, a
    // subscript or an attribute, which only Python evaluates. Looking the
    // name up first would cost a dictionary lookup for nothing.
    bool followedByCallOrAccess()
    {
        const qsizetype end = m_pos;
        skipBlanks();
        const bool follows = m_pos < m_text.size() && isOneOf(at(m_pos), "([.");
        m_pos = end;
        return follows;
    }

    static bool isNameCharacter(char16_t u, bool first)
    {
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || (!first && u >= '0' && u <= '9');
    }

    static bool isKeyword(const QString &name)
    {
        // Lengths made at compile time: a name is read only against the
        // keywords of its own length.
        static constexpr QLatin1String keywords[]
            = { QLatin1String("False"), QLatin1String("None"), QLatin1String("True"), QLatin1String("and"),
                  QLatin1String("as"), QLatin1String("assert"), QLatin1String("async"), QLatin1String("await"),
                  QLatin1String("break"), QLatin1String("class"), QLatin1String("continue"), QLatin1String("def"),
                  QLatin1String("del"), QLatin1String("elif"), QLatin1String("else"), QLatin1String("except"),
                  QLatin1String("finally"), QLatin1String("for"), QLatin1String("from"), QLatin1String("global"),
                  QLatin1String("if"), QLatin1String("import"), QLatin1String("in"), QLatin1String("is"),
                  QLatin1String("lambda"), QLatin1String("nonlocal"), QLatin1String("not"), QLatin1String("or"),
                  QLatin1String("pass"), QLatin1String("raise"), QLatin1String("return"), QLatin1String("try"),
                  QLatin1String("while"), QLatin1String("with"), QLatin1String("yield") };
        return std::any_of(
            std::begin(keywords), std::end(keywords), [&name](QLatin1String keyword) { return name == keyword; });
    }

    bool startsLiteral()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            return false;
        char16_t c = at(m_pos);
        if ((c == 'u' || c == 'U') && m_pos + 1 < m_text.size())
            c = at(m_pos + 1);
        return c == '\'' || c == '"';
    }

    // A single- or double-quoted literal, u-prefixed or not, appended to
    // `value`. Raw, byte and formatted literals, triple quotes and escapes
    // whose meaning depends on the Python version are not taken.
    bool takeLiteral(QString *value)
    {
        if (!startsLiteral())
            return false;
        if (at(m_pos) != '\'' && at(m_pos) != '"')
            ++m_pos; // the u prefix
        const char16_t quote = at(m_pos++);
        if (m_pos + 1 < m_text.size() && at(m_pos) == quote && at(m_pos + 1) == quote)
            return false; // triple quotes
        qsizetype plain = m_pos;
        while (m_pos < m_text.size()) {
            const char16_t c = at(m_pos);
            if (c == quote) {
                appendText(value, m_text.sliced(plain, m_pos - plain));
                ++m_pos;
                return true;
            }
            if ((c < 0x20 && c != '\t') || c == 0x7f)
                return false;
            if (c == '\\') {
                appendText(value, m_text.sliced(plain, m_pos - plain));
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
        const char16_t c = at(m_pos);
        ++m_pos;
        switch (c) {
        case '\\':
        case '\'':
        case '"':
            value->append(QChar(c));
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
            const int digit = digitValue(at(m_pos));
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

    static int digitValue(char16_t u)
    {
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    }

    // Python code up to one of `ends` outside brackets, strings and
    // comments. Given up on: nothing but blanks, a comprehension's "for",
    // an unbracketed ":=" or comma that does not end it, a bracket closed
    // that was not opened here, or a string left open.
    bool takeExpression(int slot, const char *ends)
    {
        const qsizetype start = m_pos;
        int depth = 0;
        bool code = false;
        while (m_pos < m_text.size()) {
            const char16_t c = at(m_pos);
            if (depth == 0 && c == ':' && m_pos + 1 < m_text.size() && at(m_pos + 1) == '=')
                return false; // Python takes ":=" only in brackets here
            if (depth == 0 && isOneOf(c, ends))
                break;
            if (c == '#') {
                while (m_pos < m_text.size() && at(m_pos) != '\n')
                    ++m_pos;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\f' || c == '\n' || c == '\r') {
                ++m_pos;
                continue;
            }
            if (c == '\\') {
                // Outside a string a backslash only ever joins two lines.
                if (m_pos + 1 == m_text.size() || at(m_pos + 1) != '\n')
                    return false;
                m_pos += 2;
                continue;
            }
            code = true;
            if (depth == 0 && c == ',')
                return false; // a tuple in brackets, but no string of the call
            if (startsAnyString()) {
                if (!skipAnyString())
                    return false;
            } else if (isNameCharacter(c, true)) {
                const qsizetype name = m_pos;
                while (m_pos < m_text.size() && isNameCharacter(at(m_pos), false))
                    ++m_pos;
                if (depth == 0 && (isWord(name, "for") || isWord(name, "async")))
                    return false;
            } else if (c == '(' || c == '[' || c == '{') {
                ++depth;
                ++m_pos;
            } else if (c == ')' || c == ']' || c == '}') {
                if (--depth < 0)
                    return false;
                ++m_pos;
            } else {
                ++m_pos;
            }
        }
        if (!code || m_pos == m_text.size())
            return false;
        RecordedEventCall::Expression expression;
        expression.slot = slot;
        expression.source = sourceOf(m_text.sliced(start, m_pos - start));
        qsizetype lineStart = start;
        while (lineStart > 0 && at(lineStart - 1) != '\n')
            --lineStart;
        for (qsizetype i = 0; i < lineStart; ++i)
            expression.line += at(i) == '\n' ? 1 : 0;
        expression.column = int(utf8Size(m_text.sliced(lineStart, start - lineStart)));
        m_expressions->append(expression);
        return true;
    }

    // Whether `c` is one of the ASCII characters `chars`.
    static bool isOneOf(char16_t c, const char *chars) { return c != 0 && c < 0x80 && std::strchr(chars, int(c)); }

    bool isWord(qsizetype start, const char *word) const
    {
        const qsizetype length = qsizetype(std::strlen(word));
        if (m_pos - start != length)
            return false;
        for (qsizetype i = 0; i < length; ++i) {
            if (at(start + i) != char16_t(word[i]))
                return false;
        }
        return true;
    }

    // A literal of any kind: up to two prefix letters and a quote.
    bool startsAnyString() const
    {
        qsizetype i = m_pos;
        while (i < m_text.size() && i - m_pos < 2 && isOneOf(at(i), "rRbBuUfF"))
            ++i;
        return i < m_text.size() && (at(i) == '\'' || at(i) == '"');
    }

    // Past the literal at m_pos, whatever its kind: only where it ends
    // matters here. False when it does not end.
    bool skipAnyString()
    {
        while (at(m_pos) != '\'' && at(m_pos) != '"')
            ++m_pos;
        const char16_t quote = at(m_pos);
        const bool triple = m_pos + 2 < m_text.size() && at(m_pos + 1) == quote && at(m_pos + 2) == quote;
        m_pos += triple ? 3 : 1;
        while (m_pos < m_text.size()) {
            const char16_t c = at(m_pos);
            if (c == '\\') {
                m_pos += 2;
                continue;
            }
            if (c == '\n' && !triple)
                return false;
            if (c == quote
                && (!triple || (m_pos + 2 < m_text.size() && at(m_pos + 1) == quote && at(m_pos + 2) == quote))) {
                m_pos += triple ? 3 : 1;
                return true;
            }
            ++m_pos;
        }
        return false;
    }

    static QByteArray sourceOf(QByteArrayView text) { return text.toByteArray(); }
    static QByteArray sourceOf(QStringView text) { return text.toLatin1(); }

    View m_text;
    const RecordedEventCall::NameResolver &m_names;
    QList<RecordedEventCall::Expression> *m_expressions;
    qsizetype m_pos = 0;
};

const char kCallStart[] = "macroplay.event(";

// The call from its opening bracket to its closing one.
template <typename View> std::optional<RecordedEventCall> readCall(CallReader<View> &reader)
{
    RecordedEventCall call;
    call.params.reserve(16); // a recorded event has a dozen
    if (!reader.take(kCallStart) || !reader.takeSlot(0, &call.type, ",") || !reader.take(",") || !reader.take("{"))
        return std::nullopt;
    while (!reader.peek('}')) {
        QString key;
        QString value;
        const int slot = int(call.params.size()) * 2 + 1;
        if (!reader.takeRecordedPair(&key, &value)
            && (!reader.takeSlot(slot, &key, ":") || !reader.take(":") || !reader.takeSlot(slot + 1, &value, ",}")))
            return std::nullopt;
        call.params.append({ std::move(key), std::move(value) });
        if (!reader.take(",") && !reader.peek('}'))
            return std::nullopt;
    }
    reader.take("}");
    reader.take(",");
    if (!reader.take(")"))
        return std::nullopt;
    return call;
}

template <typename View>
std::optional<RecordedEventCall> readLine(CallReader<View> &reader, QByteArrayView text, qsizetype *length)
{
    auto call = readCall(reader);
    if (!call || !reader.takeLineEnd())
        return std::nullopt;
    // Reading the script line by line drops the carriage return of a CRLF
    // line end, where Python would end a line at any other one (in a
    // comment too); Python takes no NUL anywhere in source text.
    const QByteArrayView statement = text.first(reader.position());
    for (qsizetype at = statement.indexOf('\r'); at >= 0; at = statement.indexOf('\r', at + 1)) {
        if (at + 1 == statement.size() || statement.at(at + 1) != '\n')
            return std::nullopt;
    }
    if (statement.contains('\0'))
        return std::nullopt;
    *length = reader.position();
    return call;
}

} // namespace

std::optional<RecordedEventCall> RecordedEventCall::parse(QStringView statement, const NameResolver &names)
{
    if (!statement.endsWith(QLatin1Char('\n')))
        return std::nullopt;
    // Nothing may come before the call: Python would take it as an indent.
    if (!statement.startsWith(QLatin1String(kCallStart)))
        return std::nullopt;
    // Python ends a line at a carriage return, even inside a comment, and
    // takes no NUL anywhere in source text.
    if (statement.contains(QLatin1Char('\r')) || statement.contains(QChar(0)))
        return std::nullopt;

    CallReader<QStringView> reader(statement, names);
    auto call = readCall(reader);
    if (!call || !reader.atEnd())
        return std::nullopt;
    return call;
}

std::optional<RecordedEventCall> RecordedEventCall::parseLatin1(
    QByteArrayView text, qsizetype *length, const NameResolver &names)
{
    if (!text.startsWith(kCallStart))
        return std::nullopt;
    CallReader<QByteArrayView> reader(text, names);
    return readLine(reader, text, length);
}

std::optional<RecordedEventCall> RecordedEventCall::parseLatin1WithCode(QByteArrayView text, qsizetype *length)
{
    if (!text.startsWith(kCallStart))
        return std::nullopt;
    QList<Expression> expressions;
    const NameResolver noNames; // names are expressions too, evaluated in order
    CallReader<QByteArrayView> reader(text, noNames, &expressions);
    auto call = readLine(reader, text, length);
    if (call)
        call->expressions = std::move(expressions);
    return call;
}

QByteArray RecordedEventCall::compilableSource(const Expression &expression)
{
    return "(\n" + QByteArray(expression.column, ' ') + QString::fromLatin1(expression.source).toUtf8() + "\n)";
}
