#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

#include <optional>

#include "kqt_export.h"

// A statement exactly as the recorder writes one event, read without the
// interpreter:
//
//   macroplay.event('QT', {
//   'button'            :'LeftButton'
//   ,'delay'            :'7'
//   })
//
// Only that form is taken: one call of macroplay.event with a string and a
// dictionary of strings, every string a plain single-quoted literal with no
// backslash or control character, so each literal means exactly its text.
// Anything else (escapes, other layouts, other code) is left to Python.
struct KQT_TESTS_EXPORT RecordedEventCall
{
    QString type;
    QList<QPair<QString, QString>> params; // in the order written, as Python's dict literal would see them

    // `statement` is the gathered text, each line followed by a line feed.
    static std::optional<RecordedEventCall> parse(QStringView statement);
};
