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

// The class names here must match those that rowClass, kindsList, evidence and row put into the
// page.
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
.evidence img { max-width: 480px; max-height: 360px; border: 1px solid #999; margin: 0.2em; cursor: zoom-in; }
h3.attempt { font-size: 1em; margin: 0.8em 0 0.2em; border-top: 1px dashed #bbb; padding-top: 0.4em; }
ul.kinds { list-style: none; padding: 0; display: flex; gap: 0.5em; }
ul.kinds li { padding: 0.2em 0.6em; border-radius: 0.3em; background: #eee; font-weight: bold; }
ul.kinds li.problem { color: #fff; background: #c62828; }
ul.kinds li.flaky { background: #f9a825; }
ul.kinds li.passed { color: #2e7d32; }
table.environment { width: auto; margin-bottom: 1em; }
table.environment th { font-weight: normal; color: #555; }
#filter { width: 30em; padding: 0.3em; margin: 0.5em 0; }
#viewer { position: fixed; inset: 0; background: rgba(0, 0, 0, 0.8); display: flex; align-items: center;
  justify-content: center; cursor: zoom-out; }
#viewer[hidden] { display: none; }
#viewer img { max-width: 95vw; max-height: 95vh; background: #fff; }
.evidence a.missing::after { content: " (picture missing)"; color: #c62828; }
)css";

// The filter hides the rows that do not hold every word typed into it; the
// page's address can carry a filter too ("index.html#filter=dialog"). A
// click on a picture shows it over the page at the window's size (another
// click or Escape closes it); "#picture=N" opens the N-th picture. Without
// scripts, the pictures are links to the files.
const char *const kPageScript = R"js(
(function () {
  var input = document.getElementById('filter');
  function apply() {
    var words = input.value.toLowerCase().split(/\s+/).filter(Boolean);
    document.querySelectorAll('#results tbody tr').forEach(function (row) {
      var text = row.textContent.toLowerCase();
      row.hidden = !words.every(function (word) { return text.indexOf(word) >= 0; });
    });
  }
  var given = /^#filter=(.*)$/.exec(location.hash);
  if (given) input.value = decodeURIComponent(given[1]);
  input.addEventListener('input', apply);
  apply();

  var viewer = document.getElementById('viewer');
  var pictures = document.querySelectorAll('.evidence a.picture');
  function show(link) {
    viewer.querySelector('img').src = link.getAttribute('href');
    viewer.hidden = false;
  }
  pictures.forEach(function (link) {
    link.addEventListener('click', function (event) {
      event.preventDefault();
      show(link);
    });
  });
  viewer.addEventListener('click', function () { viewer.hidden = true; });
  document.addEventListener('keydown', function (event) {
    if (event.key === 'Escape') viewer.hidden = true;
  });
  var picture = /^#picture=(\d+)$/.exec(location.hash);
  if (picture && pictures[Number(picture[1]) - 1]) show(pictures[Number(picture[1]) - 1]);
})();
)js";

QString html(const QString &text)
{
    // Control characters first become visible escapes (line breaks and tabs stay); then HTML's
    // special characters become entities, so host output shows as text rather than markup.
    return DisplayText::escaped(text, DisplayText::KeepLayout).toHtmlEscaped();
}

// A link from the page's folder to a kept file, each part percent-encoded.
QString link(const QDir &pageFolder, const QString &file)
{
    // Percent-encodes each part of the path relative to the page's folder, so the '/' separators
    // remain: with the page at out/index.html, out/open.py/1 shot.png becomes
    // "open.py/1%20shot.png".
    const QStringList parts = pageFolder.relativeFilePath(QFileInfo(file).absoluteFilePath()).split(QLatin1Char('/'));
    QStringList encoded;
    for (const QString &part : parts)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(part)));
    // The link is also HTML-escaped because it goes into an href attribute.
    return encoded.join(QLatin1Char('/')).toHtmlEscaped();
}

int rank(const ScriptResult &result)
{
    // 0 for a result with a problem, 1 for flaky, 2 for everything else; write uses this both as
    // its sort key and as the index into its counts.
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
    // A timeout's detail is its reason; otherwise the first report is condensed to one line of up
    // to 1000 characters, and a result without reports falls back to its detail.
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
        // Only names ending in lower-case ".png" become pictures; any other file is listed as a
        // plain link.
        if (attachment.endsWith(QLatin1String(".png"))) {
            // The image sits inside a link to its file, so without scripts a click opens the file;
            // onerror adds "missing" to the link, which the style marks "(picture missing)".
            pictures += QStringLiteral("<a class=\"picture\" href=\"%1\"><img src=\"%1\" alt=\"%2\" "
                                       "onerror=\"this.parentNode.classList.add('missing')\"></a>\n")
                            .arg(href, html(name));
        } else {
            files += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n").arg(href, html(name));
        }
    }
    // With no attachments at all, no evidence block is written.
    if (pictures.isEmpty() && files.isEmpty())
        return QString();
    return QStringLiteral("<div class=\"evidence\">\n%1<ul>\n%2</ul>\n</div>\n").arg(pictures, files);
}

// "attempt 1", then "rerun 1", "rerun 2" ... for a script played again.
QString attemptLabel(int attempt)
{
    return attempt == 0 ? QStringLiteral("attempt 1") : QStringLiteral("rerun %1").arg(attempt);
}

QString problemCell(const QDir &pageFolder, const ScriptResult &result)
{
    QString cell = QStringLiteral("<p class=\"reason\">%1</p>\n").arg(html(reasonOf(result)));
    // Only the first report is searched for the script line; 0 leaves the line paragraph out.
    const int line = result.reports.isEmpty() ? 0 : FailureReports::scriptLine(result.reports.first(), result.script);
    if (line > 0)
        cell += QStringLiteral("<p class=\"line\">at line %1 of the script</p>\n").arg(line);
    QStringList details = result.reports;
    // A timeout's detail is already the reason paragraph, so it is not added to the full report
    // again.
    if (!result.detail.isEmpty() && result.outcome != ScriptResult::TimedOut)
        details.append(result.detail);
    if (!details.isEmpty())
        // Open: the lookup's candidates and the traceback are what people look for.
        cell += QStringLiteral("<details open><summary>Full report</summary><pre>%1</pre></details>\n")
                    .arg(html(details.join(QStringLiteral("\n\n"))));
    cell += evidence(pageFolder, result.attachments);
    return cell;
}

QString row(const QDir &pageFolder, const ScriptResult &result)
{
    QString problem;
    // The final attempt's rerun number equals the count of earlier attempts: with two, the final
    // attempt is "rerun 2" and the earlier ones are "attempt 1" and "rerun 1".
    const int reruns = int(result.earlierAttempts.size());
    const auto label
        = [](int attempt) { return QStringLiteral("<h3 class=\"attempt\">%1</h3>\n").arg(attemptLabel(attempt)); };
    if (result.problem()) {
        // The final attempt is shown first, and it gets a heading only when there were reruns, so
        // a single attempt shows no heading.
        problem = (reruns > 0 ? label(reruns) : QString()) + problemCell(pageFolder, result);
    } else if (result.outcome == ScriptResult::Flaky) {
        // A flaky result's final, passing attempt has no cell; the sentence names its rerun number
        // and the failed attempts follow.
        problem = QStringLiteral("<p>Passed on rerun %1; earlier attempts:</p>\n").arg(reruns);
    }
    for (int i = 0; i < reruns; ++i)
        problem += label(i) + problemCell(pageFolder, result.earlierAttempts.at(size_t(i)));
    return QStringLiteral("<tr class=\"%1\"><td class=\"verdict\">%2</td><td class=\"time\">%3 s</td>"
                          "<td class=\"script\">%4</td><td>%5</td></tr>\n")
        .arg(rowClass(result), ScriptResult::outcomeName(result.outcome), QString::number(result.seconds, 'f', 1),
            html(result.script), problem);
}

// The scripts by verdict, with counts, at the top of the page.
QString kindsList(const QList<ScriptResult> &results)
{
    QString list = QStringLiteral("<ul class=\"kinds\">\n");
    // Badges follow this fixed order and count outcomes exactly, so timed-out and error scripts
    // each get their own badge, where the totals line counts them together by rank.
    for (const ScriptResult::Outcome outcome : { ScriptResult::Failed, ScriptResult::TimedOut, ScriptResult::Error,
             ScriptResult::Flaky, ScriptResult::Passed }) {
        const auto count = std::count_if(
            results.begin(), results.end(), [outcome](const ScriptResult &r) { return r.outcome == outcome; });
        if (count == 0)
            continue;
        // A result holding only this outcome, so the badge gets the same colour class that
        // rowClass gives a row with that outcome.
        ScriptResult sample;
        sample.outcome = outcome;
        // Each arg fills the lowest remaining placeholder in turn: class, count, then the verdict
        // name.
        list += QStringLiteral("<li class=\"%1\">%2 %3</li>\n")
                    .arg(rowClass(sample))
                    .arg(count)
                    .arg(ScriptResult::outcomeName(outcome));
    }
    return list + QStringLiteral("</ul>\n");
}

QString environmentTable(const QList<std::pair<QString, QString>> &environment)
{
    // With no environment, no empty table is written.
    if (environment.isEmpty())
        return QString();
    QString table = QStringLiteral("<table class=\"environment\">\n");
    for (const auto &[name, value] : environment)
        table += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(html(name), html(value));
    return table + QStringLiteral("</table>\n");
}

} // namespace

namespace HtmlReport {

bool write(const QString &fileName, const SuiteResult &suite, QString *error)
{
    const QDir pageFolder = QFileInfo(fileName).absoluteDir();
    QList<ScriptResult> ordered = suite.results;
    // A stable sort keeps the suite's order within each rank: problems first, then flaky, then
    // passed.
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const ScriptResult &a, const ScriptResult &b) { return rank(a) < rank(b); });
    int counts[3] = { 0, 0, 0 };
    // counts[0], [1] and [2] hold the rank-0, rank-1 and rank-2 totals that the summary line
    // shows.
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
    page += kindsList(ordered);
    page += environmentTable(suite.environment);
    page += QStringLiteral("<input id=\"filter\" type=\"search\" placeholder=\"Filter by script, verdict or "
                           "report text\" aria-label=\"Filter\">\n");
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
    // Starts hidden; the page script sets its image's src when a picture is clicked or named in
    // "#picture=N".
    page += QStringLiteral("<div id=\"viewer\" hidden><img alt=\"picture at full size\"></div>\n");
    // The script sits at the end of the body because it looks up #filter, #viewer and the pictures
    // as soon as it runs.
    page += QStringLiteral("<script>%1</script>\n</body>\n</html>\n").arg(QString::fromLatin1(kPageScript));

    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier page in
    // place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0 || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

} // namespace HtmlReport
