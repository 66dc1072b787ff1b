// SPDX-License-Identifier: BSD-3-Clause
#include "progressprinter.h"

#include "displaytext.h"
#include "failurereports.h"

#include <QStringList>

#include <algorithm>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// For a flaky result, the text names the number of earlier attempts and the first attempt's
// problem, found by recursing on it. A timeout, or a result with no failure reports, shows its
// detail. Otherwise the first report is condensed to 200 characters; the text is escaped for
// display in every case.
QString problemText(const ScriptResult &result)
{
    if (result.outcome == ScriptResult::Flaky && !result.earlierAttempts.empty())
        return QStringLiteral("passed on rerun %1 after: %2")
            .arg(result.earlierAttempts.size())
            .arg(problemText(result.earlierAttempts.front()));
    if (result.outcome == ScriptResult::TimedOut || result.reports.isEmpty())
        return DisplayText::escaped(result.detail);
    return DisplayText::escaped(FailureReports::condense(result.reports.first(), 200));
}

} // namespace

// Whether the output is a terminal decides everything interactive: the redrawn status line,
// erasing it, and hiding the lines of passing scripts.
ProgressPrinter::ProgressPrinter(int total, FILE *out, bool verbose)
    : m_out(out)
    , m_interactive(::isatty(fileno(out)) != 0)
    , m_total(total)
    , m_verbose(verbose)
{
    m_clock.start();
}

// Minutes and zero-padded seconds: 125000 ms gives s = 125, shown as "2:05".
QString ProgressPrinter::elapsedText() const
{
    const qint64 s = m_clock.elapsed() / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void ProgressPrinter::clearStatusLine()
{
    // Carriage return, then the ANSI erase-to-end-of-line sequence, which wipes the status line in
    // place.
    if (m_interactive)
        std::fputs("\r\033[K", m_out);
}

void ProgressPrinter::printLine(const QString &line)
{
    // A permanent line first erases the status line, so the two never mix. The callers then redraw
    // the status line under it.
    clearStatusLine();
    std::fprintf(m_out, "%s\n", line.toUtf8().constData());
}

// Takes its own stream, so it can be used before any printer exists; main uses it to list skipped
// files at the start.
void ProgressPrinter::printSkipped(FILE *out, const QList<SkippedFile> &files)
{
    for (const SkippedFile &file : files) {
        const QString line = QStringLiteral("skipped %1: %2").arg(DisplayText::name(file.path), file.reason);
        std::fprintf(out, "%s\n", line.toUtf8().constData());
    }
}

void ProgressPrinter::scriptStarted(const QString &script)
{
    m_running.append(script);
    redraw();
}

void ProgressPrinter::scriptRetried(const ScriptResult &result, int rerun)
{
    printLine(QStringLiteral("[rerun %1] %2 %3: %4")
                  .arg(rerun)
                  .arg(ScriptResult::outcomeName(result.outcome))
                  .arg(DisplayText::name(result.script), problemText(result)));
    redraw();
}

void ProgressPrinter::scriptFinished(const ScriptResult &result)
{
    // Drops the script from the running list shown on the status line; removeOne removes only its
    // first occurrence.
    m_running.removeOne(result.script);
    ++m_done;
    if (!result.passed())
        ++m_problems;
    // The counter is padded to the width of the total: with 120 scripts the width is 3, giving "[
    // 7/120]".
    const int width = int(QString::number(m_total).size());
    // Interactive runs show only failures, or every script with verbose; otherwise the status line
    // alone reports progress. Non-interactive output gets one line per script.
    if (!m_interactive || m_verbose || !result.passed()) {
        QString line = QStringLiteral("[%1/%2] %3 %4 (%5 s)")
                           .arg(m_done, width)
                           .arg(m_total)
                           .arg(ScriptResult::outcomeName(result.outcome), -7)
                           .arg(DisplayText::name(result.script))
                           .arg(result.seconds, 0, 'f', 1);
        if (!result.passed())
            line += QStringLiteral(": ") + problemText(result);
        printLine(line);
    }
    redraw();
}

void ProgressPrinter::redraw()
{
    // The status line is written without a newline, so the next clearStatusLine can overwrite it.
    if (!m_interactive)
        return;
    clearStatusLine();
    QString line
        = QStringLiteral("[%1/%2] %3 failed, %4 elapsed").arg(m_done).arg(m_total).arg(m_problems).arg(elapsedText());
    if (!m_running.isEmpty()) {
        QStringList names;
        for (const QString &script : std::as_const(m_running))
            names.append(DisplayText::name(script));
        line += QStringLiteral("; running: ") + names.join(QStringLiteral(", "));
    }
    // One line only: the terminal would wrap a longer one, and the next
    // redraw would clear only its last part.
    const int columns = terminalColumns();
    // A line as wide as the terminal is cut too. With 80 columns, a 95-character line becomes 78
    // characters plus an ellipsis, 79 in all. The max keeps at least one character on a very
    // narrow terminal.
    if (line.size() >= columns)
        line = line.left(std::max(columns - 2, 1)) + QChar(0x2026);
    std::fputs(line.toUtf8().constData(), m_out);
    std::fflush(m_out);
}

int ProgressPrinter::terminalColumns() const
{
    winsize size {};
    // Asks the terminal for its width and falls back to 80 when the ioctl fails or reports zero
    // columns.
    if (::ioctl(fileno(m_out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

void ProgressPrinter::summary(const QList<ScriptResult> &results)
{
    clearStatusLine();
    // The Script column is at least as wide as its header, and widens only for names that get a
    // row.
    int scriptWidth = int(QStringLiteral("Script").size());
    QStringList names;
    for (const ScriptResult &result : results) {
        names.append(DisplayText::name(result.script));
        if (m_verbose || !result.passed())
            scriptWidth = std::max(scriptWidth, int(names.last().size()));
    }
    // Indexed by each result's outcome value; every result is counted, whether or not it gets a
    // row.
    int counts[5] = { 0, 0, 0, 0, 0 };
    const bool anyRow
        = m_verbose || std::any_of(results.begin(), results.end(), [](const ScriptResult &r) { return !r.passed(); });
    // The table header is printed only when at least one row will follow.
    if (anyRow)
        std::fprintf(m_out, "\n%-8s %9s  %-*s  %s\n", "Result", "Time", scriptWidth, "Script", "Problem");
    for (int i = 0; i < results.size(); ++i) {
        const ScriptResult &result = results.at(i);
        ++counts[result.outcome];
        if (result.passed() && !m_verbose)
            continue;
        QString row = QStringLiteral("%1 %2 s  %3  ")
                          .arg(ScriptResult::outcomeName(result.outcome), -8)
                          .arg(result.seconds, 7, 'f', 1)
                          .arg(names.at(i), -scriptWidth);
        if (!result.passed())
            row += problemText(result);
        // trimmed() removes the padding left at the end of a row that has no problem text.
        std::fprintf(m_out, "%s\n", row.trimmed().toUtf8().constData());
    }
    QString totals = QStringLiteral("%1 scripts: %2 passed, %3 failed, %4 timed out, %5 errors")
                         .arg(results.size())
                         .arg(counts[ScriptResult::Passed])
                         .arg(counts[ScriptResult::Failed])
                         .arg(counts[ScriptResult::TimedOut])
                         .arg(counts[ScriptResult::Error]);
    // Flaky results are mentioned only when there are any.
    if (counts[ScriptResult::Flaky] > 0)
        totals += QStringLiteral(", %1 flaky").arg(counts[ScriptResult::Flaky]);
    std::fprintf(m_out, "\n%s in %s\n", qPrintable(totals), qPrintable(elapsedText()));
    std::fflush(m_out);
}
