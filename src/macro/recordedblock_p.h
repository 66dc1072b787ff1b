// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "eventrecord/macroplayevent.h"
#include "kqt_export.h"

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

    // `previous`: the parameters of the block read before, whose strings
    // this one shares where it holds the same.
    explicit RecordedBlock(int number, QList<macroplayEventParam> previous = {})
        : m_number(number)
        , m_previous(std::move(previous))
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
    QList<macroplayEventParam> m_previous;
};
