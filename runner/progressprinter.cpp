#include "progressprinter.h"

#include "failurereports.h"

#include <QStringList>

#include <unistd.h>

namespace {

QString problemText(const ScriptResult &result)
{
    if (result.outcome == ScriptResult::TimedOut || result.reports.isEmpty())
        return result.detail;
    return FailureReports::condense(result.reports.first(), 200);
}

} // namespace

ProgressPrinter::ProgressPrinter(int total, FILE *out)
    : m_out(out)
    , m_interactive(::isatty(fileno(out)) != 0)
    , m_total(total)
{
    m_clock.start();
}

QString ProgressPrinter::elapsedText() const
{
    const qint64 s = m_clock.elapsed() / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void ProgressPrinter::clearStatusLine()
{
    if (m_interactive)
        std::fputs("\r\033[K", m_out);
}

void ProgressPrinter::scriptStarted(const QString &)
{
    ++m_running;
    redraw();
}

void ProgressPrinter::scriptFinished(const ScriptResult &result)
{
    --m_running;
    ++m_done;
    if (!result.passed())
        ++m_problems;
    const int width = int(QString::number(m_total).size());
    if (!m_interactive || !result.passed()) {
        clearStatusLine();
        QString line = QStringLiteral("[%1/%2] %3 %4 (%5 s)")
                           .arg(m_done, width)
                           .arg(m_total)
                           .arg(ScriptResult::outcomeName(result.outcome), -7)
                           .arg(result.script)
                           .arg(result.seconds, 0, 'f', 1);
        if (!result.passed())
            line += QStringLiteral(": ") + problemText(result);
        std::fprintf(m_out, "%s\n", qPrintable(line));
    }
    redraw();
}

void ProgressPrinter::redraw()
{
    if (!m_interactive)
        return;
    clearStatusLine();
    std::fprintf(m_out, "[%d/%d] %d failed, %d running, %s elapsed", m_done, m_total, m_problems, m_running,
        qPrintable(elapsedText()));
    std::fflush(m_out);
}

void ProgressPrinter::summary(const QList<ScriptResult> &results)
{
    clearStatusLine();
    int scriptWidth = int(QStringLiteral("Script").size());
    for (const ScriptResult &result : results)
        scriptWidth = std::max(scriptWidth, int(result.script.size()));
    int counts[4] = { 0, 0, 0, 0 };
    std::fprintf(m_out, "\n%-8s %9s  %-*s  %s\n", "Result", "Time", scriptWidth, "Script", "Problem");
    for (const ScriptResult &result : results) {
        ++counts[result.outcome];
        QString row = QString::asprintf("%-8s %7.1f s  %-*s  ", qPrintable(ScriptResult::outcomeName(result.outcome)),
            result.seconds, scriptWidth, qPrintable(result.script));
        if (!result.passed())
            row += problemText(result);
        std::fprintf(m_out, "%s\n", qPrintable(row.trimmed()));
    }
    std::fprintf(m_out, "\n%d scripts: %d passed, %d failed, %d timed out, %d errors in %s\n", int(results.size()),
        counts[ScriptResult::Passed], counts[ScriptResult::Failed], counts[ScriptResult::TimedOut],
        counts[ScriptResult::Error], qPrintable(elapsedText()));
    std::fflush(m_out);
}
