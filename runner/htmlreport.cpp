// SPDX-License-Identifier: BSD-3-Clause
#include "htmlreport.h"

#include "displaytext.h"
#include "failurereports.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace {

const char *const kStyle = R"css(
body { font: 14px/1.4 sans-serif; margin: 1.5em; color: #222; }
table { border-collapse: collapse; width: 100%; }
th, td { border-bottom: 1px solid #ddd; padding: 0.4em; text-align: left; vertical-align: top; }
td.time { text-align: right; white-space: nowrap; }
tr.problem td.verdict { color: #fff; background: #c62828; font-weight: bold; }
tr.flaky td.verdict { background: #f9a825; font-weight: bold; }
tr.passed td.verdict { color: #2e7d32; }
.reason { font-weight: bold; white-space: pre-wrap; }
pre { white-space: pre-wrap; background: #f6f6f6; padding: 0.5em; max-height: 30em; overflow: auto; }
.evidence img { max-width: 240px; max-height: 180px; border: 1px solid #999; margin: 0.2em; }
.evidence a.missing::after { content: " (picture missing)"; color: #c62828; }
)css";

QString html(const QString &text)
{
    return DisplayText::escaped(text, DisplayText::KeepLayout).toHtmlEscaped();
}

// A link from the page's folder to a kept file, each part percent-encoded.
QString link(const QDir &pageFolder, const QString &file)
{
    const QStringList parts = pageFolder.relativeFilePath(QFileInfo(file).absoluteFilePath()).split(QLatin1Char('/'));
    QStringList encoded;
    for (const QString &part : parts)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(part)));
    return encoded.join(QLatin1Char('/')).toHtmlEscaped();
}

int rank(const ScriptResult &result)
{
    return result.problem() ? 0 : result.outcome == ScriptResult::Flaky ? 1 : 2;
}

QString rowClass(const ScriptResult &result)
{
    return result.problem()                     ? QStringLiteral("problem")
        : result.outcome == ScriptResult::Flaky ? QStringLiteral("flaky")
                                                : QStringLiteral("passed");
}

QString reasonOf(const ScriptResult &result)
{
    if (result.outcome == ScriptResult::TimedOut || result.reports.isEmpty())
        return result.detail;
    return FailureReports::condense(result.reports.first(), 1000);
}

QString evidence(const QDir &pageFolder, const QStringList &attachments)
{
    QString pictures;
    QString files;
    for (const QString &attachment : attachments) {
        const QString href = link(pageFolder, attachment);
        const QString name = QFileInfo(attachment).fileName();
        if (attachment.endsWith(QLatin1String(".png"))) {
            pictures += QStringLiteral("<a href=\"%1\"><img src=\"%1\" alt=\"%2\" "
                                       "onerror=\"this.parentNode.classList.add('missing')\"></a>\n")
                            .arg(href, html(name));
        } else {
            files += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n").arg(href, html(name));
        }
    }
    if (pictures.isEmpty() && files.isEmpty())
        return QString();
    return QStringLiteral("<div class=\"evidence\">\n%1<ul>\n%2</ul>\n</div>\n").arg(pictures, files);
}

QString problemCell(const QDir &pageFolder, const ScriptResult &result)
{
    QString cell = QStringLiteral("<p class=\"reason\">%1</p>\n").arg(html(reasonOf(result)));
    const int line = result.reports.isEmpty() ? 0 : HtmlReport::scriptLine(result.reports.first(), result.script);
    if (line > 0)
        cell += QStringLiteral("<p class=\"line\">at line %1 of the script</p>\n").arg(line);
    QStringList details = result.reports;
    if (!result.detail.isEmpty() && result.outcome != ScriptResult::TimedOut)
        details.append(result.detail);
    if (!details.isEmpty())
        cell += QStringLiteral("<details><summary>Full report</summary><pre>%1</pre></details>\n")
                    .arg(html(details.join(QStringLiteral("\n\n"))));
    cell += evidence(pageFolder, result.attachments);
    return cell;
}

QString row(const QDir &pageFolder, const ScriptResult &result)
{
    QString problem;
    if (result.problem()) {
        problem = problemCell(pageFolder, result);
    } else if (result.outcome == ScriptResult::Flaky) {
        problem = QStringLiteral("<p>Passed on rerun %1; earlier attempts:</p>\n").arg(result.earlierAttempts.size());
    }
    for (const ScriptResult &attempt : result.earlierAttempts)
        problem += problemCell(pageFolder, attempt);
    return QStringLiteral("<tr class=\"%1\"><td class=\"verdict\">%2</td><td class=\"time\">%3 s</td>"
                          "<td class=\"script\">%4</td><td>%5</td></tr>\n")
        .arg(rowClass(result), ScriptResult::outcomeName(result.outcome), QString::number(result.seconds, 'f', 1),
            html(result.script), problem);
}

} // namespace

namespace HtmlReport {

int scriptLine(const QString &report, const QString &script)
{
    const QString name = QRegularExpression::escape(QFileInfo(script).fileName());
    const QRegularExpression frame(QStringLiteral("File \"[^\"]*%1\", line (\\d+)").arg(name));
    int line = 0;
    for (QRegularExpressionMatchIterator it = frame.globalMatch(report); it.hasNext();)
        line = it.next().captured(1).toInt(); // the innermost frame in the script
    if (line > 0)
        return line;
    static const QRegularExpression scriptError(QStringLiteral("at line #(\\d+)"));
    return scriptError.match(report).captured(1).toInt();
}

bool write(const QString &fileName, const SuiteResult &suite, QString *error)
{
    const QDir pageFolder = QFileInfo(fileName).absoluteDir();
    QList<ScriptResult> ordered = suite.results;
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const ScriptResult &a, const ScriptResult &b) { return rank(a) < rank(b); });
    int counts[3] = { 0, 0, 0 };
    for (const ScriptResult &result : ordered)
        ++counts[rank(result)];

    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                                  "<title>%1</title>\n<style>%2</style>\n</head>\n<body>\n<h1>%1</h1>\n")
                       .arg(html(suite.name), QString::fromLatin1(kStyle));
    page += QStringLiteral("<p class=\"totals\">%1 scripts: %2 did not pass, %3 flaky, %4 passed, %5 skipped; "
                           "started %6, %7 s</p>\n")
                .arg(ordered.size())
                .arg(counts[0])
                .arg(counts[1])
                .arg(counts[2])
                .arg(suite.skipped.size())
                .arg(suite.started.toString(Qt::ISODate), QString::number(suite.seconds, 'f', 1));
    page += QStringLiteral("<table id=\"results\">\n<thead><tr><th>Result</th><th>Time</th><th>Script</th>"
                           "<th>Problem</th></tr></thead>\n<tbody>\n");
    for (const ScriptResult &result : std::as_const(ordered))
        page += row(pageFolder, result);
    page += QStringLiteral("</tbody>\n</table>\n");
    if (!suite.skipped.isEmpty()) {
        page += QStringLiteral("<h2>Skipped files</h2>\n<ul id=\"skipped\">\n");
        for (const SkippedFile &file : suite.skipped)
            page += QStringLiteral("<li>%1: %2</li>\n").arg(html(file.path), html(file.reason));
        page += QStringLiteral("</ul>\n");
    }
    page += QStringLiteral("</body>\n</html>\n");

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0 || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

} // namespace HtmlReport
