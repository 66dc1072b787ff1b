#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

#include <optional>

#include "kqt_export.h"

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
// every Python version shares; blanks, line feeds, comments and trailing
// commas where Python allows them. Anything else (raw, byte, formatted or
// triple-quoted literals, other escapes, names, other code) is left to
// Python.
struct KQT_TESTS_EXPORT RecordedEventCall
{
    QString type;
    QList<QPair<QString, QString>> params; // in the order written, as Python's dict literal would see them

    // `statement` is the gathered text, each line followed by a line feed.
    static std::optional<RecordedEventCall> parse(QStringView statement);
};
