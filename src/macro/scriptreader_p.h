// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

#include "eventrecord/macroplayevent.h"
#include "kqt_export.h"
#include "macro/recordedblock_p.h"
#include "macro/scriptsource_p.h"

// A script as the player plays it: the recorded event blocks that stand as
// statements of their own, read exactly (RecordedBlock) and played without
// Python, and the code between them, which Python compiles and runs.
// Streamed: nothing of the script is kept but the code being gathered and
// the block being read, so a recording of any length plays in constant
// memory.
//
// Whether a block stands as a statement of its own depends on the code
// before it: it does when that code is complete by itself, which only
// Python can tell (inside a triple-quoted string or an open bracket, the
// same lines are Python's). So code followed by a block comes as a Code
// step marked beforeEvent; if Python finds it incomplete, extend() gives it
// back joined with the block and the code after it.
//
// A block the end of the file cuts off (a recording whose process was
// killed while it wrote) is neither played nor run.
class KQT_TESTS_EXPORT KQtScriptReader
{
public:
    struct Step
    {
        enum Kind {
            Event, // a recorded block: type, params, number, line (its "#ENDEVENT" line)
            Code, // Python's: code (each line followed by LF), line (its first)
            End, // the end of the script, after `line` lines
            Unreadable, // problem, at `line`
        };
        Kind kind = End;
        int line = 0;
        int number = 0;
        QString type;
        QList<macroplayEventParam> params; // in the order written
        QString code;
        bool beforeEvent = false;
        QString problem;
    };

    // False with problem() when the file cannot be read.
    bool open(const QString &fileName);
    QString problem() const { return m_source.problem(); }
    int handle() const { return m_source.handle(); }

    // Gives blank and comment lines as Code steps too, which a player skips
    // and a converter keeps.
    void keepComments() { m_keepComments = true; }

    Step next();
    // The Code step read last, which Python found incomplete, joined with
    // the block after it and the code up to the next block it may stand
    // before.
    Step extend();

private:
    struct Line
    {
        QString text;
        int number = 0;
    };
    bool takeLine(Line *line);
    void appendCode(const Line &line);
    Step gather();
    Step takeCode(bool beforeEvent);

    KQtScriptSource m_source;
    // Lines read ahead while trying a block that was none.
    std::deque<Line> m_ahead;
    // The code being gathered.
    QString m_code;
    int m_codeLine = 0;
    bool m_codeDoesNothing = true; // blank and comment lines only
    bool m_keepComments = false;
    // Code found incomplete is tried again only once it has doubled, so a
    // script that Python cannot read is gathered in linear time.
    qsizetype m_tryAgainAt = 0;
    // The Code step given out last, and the block read after it.
    Step m_lastCode;
    std::optional<Step> m_heldEvent;
    QList<Line> m_heldLines;
    // The line being read and the lines of the block being tried: their
    // room is used again for the lines after them.
    Line m_line;
    std::vector<Line> m_blockLines;
    KQtRecentStrings m_recent;
};
