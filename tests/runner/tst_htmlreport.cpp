// SPDX-License-Identifier: BSD-3-Clause
// The HTML report of kqt-run, opened in a real headless browser (Debian's
// chromium): it loads without errors, lists every script with failures
// first, shows each failure's reason, attempts and pictures, and its text
// filter hides the rows that do not match.
#include "junitcheck.h"
#include "runnerprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Page
{
    QString dom; // the document as the browser built it
    QString log; // the browser's own messages, console output among them
};

// The document after loading, pictures included (their load ends before
// the load event the dump waits for).
Page openInBrowser(const QString &browser, const QString &url, const QString &profile)
{
    QProcess process;
    process.start(browser,
        { QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
            QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
            QStringLiteral("--disable-sync"), QStringLiteral("--no-first-run"),
            QStringLiteral("--user-data-dir=") + profile, QStringLiteral("--enable-logging=stderr"),
            QStringLiteral("--v=0"), QStringLiteral("--dump-dom"), url });
    Page page;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        page.log = QStringLiteral("the browser did not finish");
        return page;
    }
    page.dom = QString::fromUtf8(process.readAllStandardOutput());
    page.log = QString::fromUtf8(process.readAllStandardError());
    return page;
}

} // namespace

class tst_HtmlReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportInBrowser();
};

void tst_HtmlReport::reportInBrowser()
{
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (browser.isEmpty()) {
        if (qEnvironmentVariable("KQT_REQUIRE_BROWSER") == QLatin1String("1"))
            QFAIL("chromium is not installed, and KQT_REQUIRE_BROWSER=1 asks for the browser check");
        QSKIP("chromium is not installed (Debian package chromium); CI installs it and sets KQT_REQUIRE_BROWSER=1");
    }
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("report/index.html"));
    const QString junit = dir.filePath(QStringLiteral("report/junit.xml"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("report"))));
    const RunnerProcess::Output output = RunnerProcess::run(RunnerProcess::realHost()
            + QStringList { QStringLiteral("--html"), html, QStringLiteral("--junit"), junit,
                QStringLiteral("--artifacts"), dir.filePath(QStringLiteral("evidence")),
                QStringLiteral("--rerun-failures"), QStringLiteral("1"), QStringLiteral("scripts/pass.py"),
                QStringLiteral("scripts/fail_assert.py"), QStringLiteral("scripts/eof.py"),
                QStringLiteral("scripts/more/nested_pass.py") },
        dir.path());
    QVERIFY2(output.exitCode == 1, qPrintable(output.out + output.err));
    const JUnitCheck::Report report = JUnitCheck::read(junit);
    QCOMPARE(report.error, QString());

    QFile source(html);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(source.readAll());
    // Self-contained: nothing from the network, no style or script files.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("(src|href)=\"[a-z]+:"))));
    QVERIFY(!text.contains(QLatin1String("<link")) && !text.contains(QLatin1String("<script src")));

    const Page page = openInBrowser(browser, QStringLiteral("file://") + html, dir.filePath(QStringLiteral("profile")));
    QVERIFY2(page.dom.contains(QLatin1String("</html>")), qPrintable(page.log.right(2000)));
    QVERIFY2(!page.log.contains(QLatin1String(":CONSOLE")), qPrintable(page.log));
    // Every picture loaded: a broken one would have marked its link.
    QVERIFY2(!page.dom.contains(QLatin1String("missing\"")), qPrintable(page.dom));

    // Rows in order: the two failures (in path order), then the passed scripts.
    static const QRegularExpression rowPattern(
        QStringLiteral("<tr class=\"(\\w+)\"><td class=\"verdict\">(\\w+)</td><td class=\"time\">[\\d.]+ s</td>"
                       "<td class=\"script\">([^<]+)</td>"));
    QStringList rows;
    for (auto it = rowPattern.globalMatch(page.dom); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        rows.append(match.captured(1) + QLatin1Char(' ') + match.captured(2) + QLatin1Char(' ') + match.captured(3));
    }
    QCOMPARE(rows,
        QStringList(
            { QStringLiteral("problem FAIL scripts/eof.py"), QStringLiteral("problem FAIL scripts/fail_assert.py"),
                QStringLiteral("passed PASS scripts/more/nested_pass.py"),
                QStringLiteral("passed PASS scripts/pass.py") }));
    // The counts by verdict and the environment at the top.
    QVERIFY2(page.dom.contains(QLatin1String("<li class=\"problem\">2 FAIL</li>"))
            && page.dom.contains(QLatin1String("<li class=\"passed\">2 PASS</li>")),
        qPrintable(page.dom.left(3000)));
    for (const char *name : { "KQt", "Qt", "platform", "display", "host" })
        QVERIFY2(page.dom.contains(QStringLiteral("<tr><th>%1</th><td>").arg(QLatin1String(name))), name);
    // Each failed script shows both attempts, labelled.
    QCOMPARE(page.dom.count(QLatin1String("<h3 class=\"attempt\">attempt 1</h3>")), 2);
    QCOMPARE(page.dom.count(QLatin1String("<h3 class=\"attempt\">rerun 1</h3>")), 2);

    // The filter, given in the address, leaves only the rows that match all its words.
    const Page filtered
        = openInBrowser(browser, QStringLiteral("file://") + html + QStringLiteral("#filter=PASS%20nested"),
            dir.filePath(QStringLiteral("profile")));
    QStringList visible;
    for (auto it = rowPattern.globalMatch(filtered.dom); it.hasNext();)
        visible.append(it.next().captured(3));
    QCOMPARE(visible, QStringList { QStringLiteral("scripts/more/nested_pass.py") });
    static const QRegularExpression hiddenRow(QStringLiteral("<tr class=\"\\w+\" hidden=\"\">"));
    QCOMPARE(filtered.dom.count(hiddenRow), 3);
    QVERIFY(filtered.dom.contains(QLatin1String("<div id=\"viewer\" hidden=\"\">")));

    // "#picture=1" shows the first picture over the page, at full size.
    const Page viewing = openInBrowser(browser, QStringLiteral("file://") + html + QStringLiteral("#picture=1"),
        dir.filePath(QStringLiteral("profile")));
    static const QRegularExpression firstPicture(QStringLiteral("<a class=\"picture\" href=\"([^\"]+)\""));
    const QString first = firstPicture.match(viewing.dom).captured(1);
    QVERIFY2(!first.isEmpty(), qPrintable(viewing.dom.left(3000)));
    QVERIFY2(viewing.dom.contains(
                 QStringLiteral("<div id=\"viewer\"><img alt=\"picture at full size\" src=\"%1\"></div>").arg(first)),
        qPrintable(viewing.dom.right(3000)));

    for (const JUnitCheck::TestCase &testCase : report.cases) {
        if (testCase.problems.isEmpty())
            continue;
        // The reason as the JUnit message gives it, then the pictures.
        QVERIFY2(page.dom.contains(QStringLiteral("<p class=\"reason\">%1").arg(testCase.message.toHtmlEscaped())),
            qPrintable(testCase.message));
        for (const QString &attachment : testCase.attachments()) {
            const QString relative = QDir(dir.filePath(QStringLiteral("report"))).relativeFilePath(attachment);
            const QString element = attachment.endsWith(QLatin1String(".png"))
                ? QStringLiteral("<a class=\"picture\" href=\"%1\"><img src=\"%1\"").arg(relative)
                : QStringLiteral("<a href=\"%1\">").arg(relative);
            QVERIFY2(page.dom.contains(element), qPrintable(element));
        }
    }
}

QTEST_GUILESS_MAIN(tst_HtmlReport)
#include "tst_htmlreport.moc"
