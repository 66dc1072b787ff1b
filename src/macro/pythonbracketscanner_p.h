#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include "kqt_export.h"

// Follows the brackets of a Python statement line by line, through plain
// code, short strings and comments. While a bracket is open, Python finds the
// statement incomplete or wrong, never complete; and since it decides
// "wrong" at the offending token, whatever follows, a statement that went
// wrong inside brackets is still wrong when the brackets have closed.
class KQT_TESTS_EXPORT PythonBracketScanner
{
public:
    void reset();
    // Takes the next line of the statement; true when, before or after it,
    // the statement is certainly inside an open bracket.
    bool addLine(QStringView line);
    // True when the lines so far make one logical line of Python: every line
    // but the last ended inside a bracket, and the last closed them all.
    bool endsOneLogicalLine() const;

    // True for a line of nothing but blanks and maybe a comment, which
    // Python takes as a complete statement that does nothing.
    static bool isBlankOrComment(QStringView line);
    // The same for a line of 8-bit text in an encoding where blanks, "#",
    // CR and NUL are never part of another character (Latin-1, Shift-JIS).
    static bool isBlankOrComment(QByteArrayView line);

private:
    QByteArray m_open; // the open brackets, innermost last
    bool m_lost = false; // met a long string, a line break within the line, a stray bracket...
    int m_lines = 0;
    bool m_severalLogicalLines = false; // a line before the last ended outside brackets
};
