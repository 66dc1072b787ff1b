// SPDX-License-Identifier: BSD-3-Clause
#include "macro/scriptreader_p.h"

#include "macro/recordedblock_p.h"

namespace {

// True for a line that is empty after trimming or starts with '#', e.g. "   # note".
bool doesNothing(QStringView line)
{
    const QStringView code = line.trimmed();
    return code.isEmpty() || code.startsWith(QLatin1Char('#'));
}

} // namespace

// Every piece of gathering state is reset before the source opens, so a reader can be opened again
// on another file.
bool KQtScriptReader::open(const QString &fileName)
{
    m_ahead.clear();
    m_code.clear();
    m_codeDoesNothing = true;
    m_tryAgainAt = 0;
    m_heldEvent.reset();
    m_heldLines.clear();
    return m_source.open(fileName);
}

// Lines put back in m_ahead come out first, carrying the numbers they were read with; only a fresh
// line takes its number from the source.
bool KQtScriptReader::takeLine(Line *line)
{
    if (!m_ahead.empty()) {
        *line = std::move(m_ahead.front());
        m_ahead.pop_front();
        return true;
    }
    if (!m_source.readLine(&line->text))
        return false;
    line->number = m_source.lineNumber();
    return true;
}

void KQtScriptReader::appendCode(const Line &line)
{
    if (m_code.isEmpty())
        m_codeLine = line.number;
    m_code += line.text;
    m_code += QLatin1Char('\n');
    // Stays true only while every appended line is blank or a comment.
    m_codeDoesNothing = m_codeDoesNothing && doesNothing(line.text);
}

KQtScriptReader::Step KQtScriptReader::takeCode(bool beforeEvent)
{
    Step step;
    step.kind = Step::Code;
    step.line = m_codeLine;
    step.code = m_code;
    step.beforeEvent = beforeEvent;
    m_code.resize(0); // keeps its room
    m_codeDoesNothing = true;
    // The copy is what extend() rejoins if Python finds this code incomplete.
    m_lastCode = step;
    return step;
}

KQtScriptReader::Step KQtScriptReader::next()
{
    // A held event is the block read after the Code step just given, which Python accepted as
    // complete.
    if (m_heldEvent) {
        Step event = std::move(*m_heldEvent);
        m_heldEvent.reset();
        m_heldLines.clear();
        m_tryAgainAt = 0; // the code before it stood alone
        return event;
    }
    return gather();
}

KQtScriptReader::Step KQtScriptReader::extend()
{
    m_code = std::move(m_lastCode.code);
    m_codeLine = m_lastCode.line;
    m_codeDoesNothing = false;
    // Incomplete code is offered as code before a block again only once it has doubled: 500
    // characters rejoined here are tried again when the gathered code reaches 1000, and until then
    // each block is swallowed as code.
    m_tryAgainAt = 2 * m_code.size();
    // The held block's lines join as plain text, since inside the incomplete construct they belong
    // to Python.
    for (const Line &line : std::as_const(m_heldLines))
        appendCode(line);
    m_heldEvent.reset();
    m_heldLines.clear();
    return gather();
}

KQtScriptReader::Step KQtScriptReader::gather()
{
    while (takeLine(&m_line)) {
        int number = 0;
        if (!RecordedBlock::isHeader(m_line.text, &number)) {
            appendCode(m_line);
            continue;
        }
        RecordedBlock block(number, &m_recent);
        // The header moves into slot 0 and later lines fill slots 1 onwards, reusing their
        // strings' room from earlier blocks.
        if (m_blockLines.empty())
            m_blockLines.resize(1);
        std::swap(m_blockLines.front(), m_line);
        size_t lineCount = 1;
        RecordedBlock::Progress progress = RecordedBlock::NeedsMore;
        while (progress == RecordedBlock::NeedsMore) {
            if (lineCount == m_blockLines.size())
                m_blockLines.emplace_back();
            Line &next = m_blockLines[lineCount];
            if (!takeLine(&next))
                break;
            ++lineCount;
            progress = block.addLine(next.text);
        }
        // A complete block stands as an event only after code that does nothing or code large
        // enough to be retried; otherwise it falls through and its lines are taken as code below.
        if (progress == RecordedBlock::Complete && (m_codeDoesNothing || m_code.size() >= m_tryAgainAt)) {
            Step event;
            event.kind = Step::Event;
            event.line = m_blockLines[lineCount - 1].number;
            event.number = block.number();
            event.type = block.type();
            event.params = block.takeParams();
            // With only blanks and comments before it (unless comments are kept), that code is
            // dropped and the event given at once.
            if (m_codeDoesNothing && !(m_keepComments && !m_code.isEmpty())) {
                m_code.resize(0); // keeps its room
                m_tryAgainAt = 0;
                return event;
            }
            // Otherwise the code goes first and the event waits: next() then gives it, or extend()
            // folds it into the code.
            m_heldEvent = std::move(event);
            m_heldLines = QList<Line>(m_blockLines.cbegin(), m_blockLines.cbegin() + qsizetype(lineCount));
            return takeCode(!m_codeDoesNothing);
        }
        // A block the end of the file cuts off is a recording cut short
        // (its process killed while writing): it is not played.
        if (progress == RecordedBlock::NeedsMore && m_source.problem().isEmpty())
            break;
        // No block: its first line is code, and the lines after it are read
        // again, since one of them may start a block.
        appendCode(m_blockLines.front());
        // Pushed to the front from the last line back to slot 1, so they come out again in file
        // order; slot 0 was already appended as code.
        for (size_t i = lineCount - 1; i >= 1; --i)
            m_ahead.push_front(m_blockLines[i]);
    }
    // A read problem ends gathering; it is reported at the line after the last one read.
    if (!m_source.problem().isEmpty()) {
        Step unreadable;
        unreadable.kind = Step::Unreadable;
        unreadable.line = m_source.lineNumber() + 1;
        unreadable.problem = m_source.problem();
        return unreadable;
    }
    // Code left at the end of the file is followed by no block, so beforeEvent is false.
    if (!m_codeDoesNothing || (m_keepComments && !m_code.isEmpty()))
        return takeCode(false);
    Step end;
    end.line = m_source.lineNumber();
    return end;
}
