/*
 * Implements the bracket follower: addLine pushes each opener onto m_open and pops it at the
 * matching closer, stepping over short strings and stopping at a comment. Anything it cannot
 * follow across lines, such as a long string, a backslash, a stray closer, a CR or a NUL, sets
 * m_lost; only reset clears it, and while it is set both answers are false.
 */
#include "pythonbracketscanner_p.h"

namespace {

// Python ends a comment at a carriage return too, and takes no NUL at all.
template <typename View> bool commentEndsPlainly(View comment)
{
    return !comment.contains('\r') && !comment.contains(char(0));
}

template <typename View> bool blankOrComment(View line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto c = line.at(i);
        if (c == '#')
            return commentEndsPlainly(line.sliced(i));
        if (c != ' ' && c != '\t' && c != '\f')
            return false;
    }
    return true;
}

} // namespace

void PythonBracketScanner::reset()
{
    m_open.clear();
    m_lost = false;
    m_lines = 0;
    m_severalLogicalLines = false;
}

bool PythonBracketScanner::isBlankOrComment(QStringView line)
{
    return blankOrComment(line);
}

bool PythonBracketScanner::isBlankOrComment(QByteArrayView line)
{
    return blankOrComment(line);
}

bool PythonBracketScanner::endsOneLogicalLine() const
{
    return m_lines > 0 && !m_lost && !m_severalLogicalLines && m_open.isEmpty();
}

bool PythonBracketScanner::addLine(QStringView line)
{
    const bool openBefore = !m_open.isEmpty();
    // The previous line ended outside brackets, so a new logical line starts here and the lines
    // can no longer make one statement.
    if (m_lines > 0 && !openBefore)
        m_severalLogicalLines = true;
    ++m_lines;
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size && !m_lost; ++i) {
        const QChar c = line.at(i);
        switch (c.unicode()) {
        case '#':
            // A comment holding a CR or NUL makes the scan give up; otherwise setting i to size
            // skips the rest of the line.
            m_lost = !commentEndsPlainly(line.mid(i));
            i = size; // the rest is a comment
            break;
        case '(':
        case '[':
        case '{':
            m_open.append(char(c.unicode()));
            break;
        case ')':
        case ']':
        case '}': {
            const char opener = c == QLatin1Char(')') ? '(' : c == QLatin1Char(']') ? '[' : '{';
            if (m_open.isEmpty() || m_open.back() != opener)
                m_lost = true;
            else
                m_open.chop(1);
            break;
        }
        case '\'':
        case '"': {
            // A triple-quoted string may span lines: not followed.
            if (i + 2 < size && line.at(i + 1) == c && line.at(i + 2) == c) {
                m_lost = true;
                break;
            }
            // A backslash skips the character after it, so an escaped quote does not end the
            // string; j may then step past size, which counts as unterminated.
            qsizetype j = i + 1;
            while (j < size && line.at(j) != c)
                j += line.at(j) == QLatin1Char('\\') ? 2 : 1;
            if (j >= size)
                m_lost = true; // unterminated, or continued on the next line
            i = j;
            break;
        }
        case '\\': // an explicit line continuation
        case '\r': // a line break to Python
        case 0:
            m_lost = true;
            break;
        default:
            break;
        }
    }
    return !m_lost && (openBefore || !m_open.isEmpty());
}
