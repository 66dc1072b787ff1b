// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>

#include "eventrecord/macroplayevent.h"
#include "kqt_export.h"

// The short strings of the blocks read before, by their text: blocks in a
// row hold mostly the same keys and many of the same values, which are then
// shared rather than made again. A fixed number of slots keeps its memory
// bounded whatever a recording holds.
class KQT_TESTS_EXPORT KQtRecentStrings
{
public:
    // A string equal to `text`: an earlier one where one is kept.
    QString take(QStringView text);

private:
    static constexpr size_t kSlots = 128;
    static constexpr qsizetype kLongest = 128; // longer texts are made each time
    std::array<QString, kSlots> m_slots;
};

// A recorded event block, read exactly as the recorder writes it:
//
//   #------------------- EVENT 00000007 -------------------
//   macroplay.event('QT', {
//   'button'            :'LeftButton'
//   ,'delay'            :'7'
//   })
//   #ENDEVENT
//
// every string single-quoted, with the recorder's escapes (\\ \' \n \r \t
// and \x, \u, \U with lower-case digits) and the recorder's padding before
// each colon. Such a block means what Python reads in it, and is played
// without Python. Lines are given one at a time; at the first deviation
// the lines are no block, and Python reads them.
class KQT_TESTS_EXPORT RecordedBlock
{
public:
    enum Progress { NeedsMore, Complete, NotABlock };

    // Whether `line` is a block's first line; then `*number` is its event's.
    static bool isHeader(QStringView line, int *number);

    // `recent`, when given, shares the strings that blocks repeat.
    explicit RecordedBlock(int number, KQtRecentStrings *recent = nullptr)
        : m_number(number)
        , m_recent(recent)
    {
    }
    // The next line after the header.
    Progress addLine(QStringView line);

    int number() const { return m_number; }
    // Once Complete: the event's type and its parameters in the order
    // written (added to an event, a key written twice keeps its last value,
    // as in Python's dictionary).
    const QString &type() const { return m_type; }
    QList<macroplayEventParam> takeParams() { return std::move(m_params); }

private:
    enum Stage { Call, Parameters, EndEvent, Done };
    bool readCall(QStringView line);
    bool readParameter(QStringView line);

    int m_number = 0;
    Stage m_stage = Call;
    QString m_type;
    QList<macroplayEventParam> m_params;
    KQtRecentStrings *m_recent = nullptr;
};
