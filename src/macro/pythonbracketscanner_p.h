#pragma once

#include <QByteArray>
#include <QStringView>

// Follows the brackets of a Python statement line by line, through plain
// code, short strings and comments. While a bracket is open, Python finds the
// statement incomplete or wrong, never complete; and since it decides
// "wrong" at the offending token, whatever follows, a statement that went
// wrong inside brackets is still wrong when the brackets have closed.
class PythonBracketScanner
{
public:
    void reset();
    // Takes the next line of the statement; true when, before or after it,
    // the statement is certainly inside an open bracket.
    bool addLine(QStringView line);
    // True when the last line closed the statement's outermost bracket and
    // held nothing but blanks or a comment after it.
    bool closedOnLastLine() const { return m_closedOnLastLine; }

    // True for a line of nothing but blanks and maybe a comment, which
    // Python takes as a complete statement that does nothing.
    static bool isBlankOrComment(QStringView line);

private:
    QByteArray m_open; // the open brackets, innermost last
    bool m_lost = false; // met a long string, a line continuation or a stray bracket
    bool m_closedOnLastLine = false;
};
