#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

#include "kqt_export.h"
#include "macro/macroplayevent.h"

// An event statement read without the interpreter, as the recorder writes it
//
//   macroplay.event('QT', {
//   'button'            :'LeftButton'
//   ,'delay'            :'7'
//   })
//
// or in any other layout of the same call: one call of macroplay.event with
// a string and a dictionary of strings, each string made of single- or
// double-quoted literals (u prefix allowed) with the escapes whose meaning
// every Python version shares, and of names bound to strings, joined with +;
// blanks, line feeds, comments and trailing commas where Python allows them.
// Anything else (raw, byte, formatted or triple-quoted literals, other
// escapes, names bound to anything but a str, other code) is left to Python.
struct KQT_TESTS_EXPORT RecordedEventCall
{
    // The str a name is bound to where the statement runs, or nullopt (not
    // bound, or bound to anything else) to leave the statement to Python.
    using NameResolver = std::function<std::optional<QString>(const QString &name)>;

    // A string of the call given by other code: an expression Python
    // evaluates when the call runs, in the order written.
    struct Expression
    {
        int slot = 0; // 0 the type; 2k + 1 the key and 2k + 2 the value of params[k]
        QByteArray source; // as written, Latin-1
        int line = 0; // of the statement, counting from 0
        int column = 0; // in UTF-8 bytes, as Python counts
    };

    QString type;
    QList<macroplayEventParam> params; // in the order written, as Python's dict literal would see them
    QList<Expression> expressions; // their strings are empty until evaluated

    // `statement` is the gathered text, each line followed by a line feed.
    // Without `names`, a statement that uses a name is left to Python.
    static std::optional<RecordedEventCall> parse(QStringView statement, const NameResolver &names = {});
    // The same call at the start of Latin-1 text, ending the logical line it
    // starts on; `*length` is then the length of that line through its line
    // feed. Lines may end in CRLF, as reading line by line allows; any other
    // carriage return leaves the statement to Python. What follows the line
    // is not looked at.
    static std::optional<RecordedEventCall> parseLatin1(
        QByteArrayView text, qsizetype *length, const NameResolver &names = {});
    // The same call with any of its strings given by an expression (names
    // included): a call, a subscript, an operator... Left to Python as a
    // whole are calls whose second argument is no dictionary display,
    // unpacking, comprehensions, and expressions that need the dictionary's
    // brackets to be read as one (an operator at the end of a line).
    static std::optional<RecordedEventCall> parseLatin1WithCode(QByteArrayView text, qsizetype *length);
    // An expression's source as compiled: in brackets, so that it may take
    // several lines, with its first line moved to line 2 and its column.
    static QByteArray compilableSource(const Expression &expression);
};
