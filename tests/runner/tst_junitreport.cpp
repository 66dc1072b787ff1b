// SPDX-License-Identifier: BSD-3-Clause
// The JUnit report as CI servers read it: Surefire's order of a test
// case's children, GitLab's one attachment, the attributes annotation tools
// read, class names that cannot collide, and output without platform noise.
#include "junitcheck.h"
#include "junitreport.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds one attempt of suite/open.py with a fixed duration and detail text. Only a non-empty
// report is stored, so the Passed and Error attempts built below carry no reports, and only a
// Failed attempt carries one.
ScriptResult attempt(ScriptResult::Outcome outcome, const QString &report, const QStringList &attachments = {})
{
    ScriptResult result;
    result.script = QStringLiteral("suite/open.py");
    result.outcome = outcome;
    result.seconds = 1.25;
    if (!report.isEmpty())
        result.reports = QStringList { report };
    result.detail = QStringLiteral("exit status 1");
    result.attachments = attachments;
    return result;
}

const QString kTraceback = QStringLiteral("Traceback (most recent call last):\n"
                                          "  File \"/work/suite/open.py\", line 7, in <module>\n"
                                          "AssertionError: no");

// One run of `results`, with an environment: the suite's <properties>
// must come before its test cases.
SuiteResult suiteOf(const QList<ScriptResult> &results)
{
    SuiteResult suite;
    suite.name = QStringLiteral("kqt-run");
    suite.started = QDateTime::currentDateTime();
    suite.seconds = 2;
    suite.results = results;
    suite.environment = { { QStringLiteral("Qt"), QStringLiteral("6.4.2") } };
    return suite;
}

} // namespace

using Attempts = QList<ScriptResult>;
// Registering the list type lets a QTest data column carry a whole sequence of attempts.
Q_DECLARE_METATYPE(Attempts)

class tst_JUnitReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void childrenInSurefireOrder_data();
    void childrenInSurefireOrder();
    void picturesFirst();
    void classNamesKeepFolders();
    void platformNoiseLeftOut();
};

// The rows show the expected order of children. Failure-type elements come before error-type ones.
// Within a type, the final result's element comes before the reruns of that type. system-err is
// always last. For example, in "errored, failed, errored" the earlier failure gives rerunFailure,
// the final error gives error, and the first error gives rerunError, in that order. When the last
// attempt passes, the earlier ones become flakyFailure and flakyError instead.
void tst_JUnitReport::childrenInSurefireOrder_data()
{
    QTest::addColumn<Attempts>("attempts"); // oldest first; the last is the result
    QTest::addColumn<QStringList>("children");

    const ScriptResult failed = attempt(ScriptResult::Failed, kTraceback);
    const ScriptResult error = attempt(ScriptResult::Error, QString());
    const ScriptResult passed = attempt(ScriptResult::Passed, QString());
    QTest::newRow("failed, then errored")
        << Attempts { failed, error } << QStringList { "rerunFailure", "error", "system-err" };
    QTest::newRow("errored, then failed")
        << Attempts { error, failed } << QStringList { "failure", "rerunError", "system-err" };
    QTest::newRow("errored, failed, errored")
        << Attempts { error, failed, error } << QStringList { "rerunFailure", "error", "rerunError", "system-err" };
    QTest::newRow("flaky after an error and a failure")
        << Attempts { error, failed, passed } << QStringList { "flakyFailure", "flakyError", "system-err" };
    QTest::newRow("passed") << Attempts { passed } << QStringList { "system-err" };
}

void tst_JUnitReport::childrenInSurefireOrder()
{
    QFETCH(Attempts, attempts);
    QFETCH(QStringList, children);
    // The last attempt is the result, and the remaining attempts, oldest first, become its
    // earlierAttempts.
    ScriptResult result = attempts.takeLast();
    // A pass with earlier attempts is marked Flaky, and that is what turns the earlier attempts
    // into flaky* elements. A lone pass stays Passed.
    if (result.passed() && !attempts.isEmpty())
        result.outcome = ScriptResult::Flaky;
    for (const ScriptResult &earlier : std::as_const(attempts))
        result.earlierAttempts.push_back(earlier);
    // Non-empty standard error is why every row ends with system-err, including the plain pass.
    result.standardError = QStringLiteral("host output\n");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.xml"));
    QString error;
    QVERIFY(JUnitReport::write(file, suiteOf({ result }), &error));
    const JUnitCheck::Report report = JUnitCheck::read(file);
    QCOMPARE(report.error, QString());
    // Test cases are looked up by script path. A missing key would give an empty TestCase and a
    // failed comparison, not a crash.
    const JUnitCheck::TestCase testCase = report.cases.value(QStringLiteral("suite/open.py"));
    QCOMPARE(testCase.children, children);
    // Where annotation tools point: the script, and the line of the failure.
    QCOMPARE(testCase.file, QStringLiteral("suite/open.py"));
    QCOMPARE(testCase.line, result.problem() && !result.reports.isEmpty() ? 7 : 1);
}

// The expected attachments list puts pictures first. The last attempt's .png files come in their
// given order, then the earlier attempt's .png. Then come the last attempt's other files in order,
// then the earlier attempt's other files.
void tst_JUnitReport::picturesFirst()
{
    // The earlier attempt failed with evidence too; GitLab shows the first
    // attachment only, and that must be a picture of the last attempt.
    ScriptResult result = attempt(ScriptResult::Failed, kTraceback,
        { "art/suite/open.py/1-failure.txt", "art/suite/open.py/1-kqtHostWindow.png",
            "art/suite/open.py/1-kqtHostWindow.xml", "art/suite/open.py/open.py.regen",
            "art/suite/open.py/2-QDialog.png", "art/suite/open.py/stderr.log" });
    result.earlierAttempts.push_back(attempt(ScriptResult::Failed, kTraceback,
        { "art/suite/open.py.rerun-0/1-failure.txt", "art/suite/open.py.rerun-0/1-kqtHostWindow.png" }));
    // In system-out the script's own output comes first, ended by a newline, and the attachment
    // markers follow it.
    result.standardOutput = QStringLiteral("printed by the script");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.xml"));
    QString error;
    QVERIFY(JUnitReport::write(file, suiteOf({ result }), &error));
    const JUnitCheck::Report report = JUnitCheck::read(file);
    QCOMPARE(report.error, QString());
    const JUnitCheck::TestCase testCase = report.cases.value(QStringLiteral("suite/open.py"));
    QCOMPARE(testCase.gitLabAttachment(), QStringLiteral("art/suite/open.py/1-kqtHostWindow.png"));
    QCOMPARE(testCase.attachments(),
        QStringList({ "art/suite/open.py/1-kqtHostWindow.png", "art/suite/open.py/2-QDialog.png",
            "art/suite/open.py.rerun-0/1-kqtHostWindow.png", "art/suite/open.py/1-failure.txt",
            "art/suite/open.py/1-kqtHostWindow.xml", "art/suite/open.py/open.py.regen", "art/suite/open.py/stderr.log",
            "art/suite/open.py.rerun-0/1-failure.txt" }));
    // Only the start is checked, so the exact form of the markers after "[[ATTACHMENT|" stays
    // free.
    QVERIFY(testCase.systemOut.startsWith(QLatin1String("printed by the script\n[[ATTACHMENT|")));
}

// The two paths differ only in "." against "/". Two distinct keys, each with its own outcome, show
// that their class names did not merge.
void tst_JUnitReport::classNamesKeepFolders()
{
    // A passing and a failing script of the same name in "a.b" and "a/b":
    // two test cases, neither hiding the other.
    QList<ScriptResult> results { attempt(ScriptResult::Passed, QString()), attempt(ScriptResult::Failed, kTraceback) };
    results[0].script = QStringLiteral("gui/a.b/test_x.py");
    results[1].script = QStringLiteral("gui/a/b/test_x.py");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.xml"));
    QString error;
    QVERIFY(JUnitReport::write(file, suiteOf(results), &error));
    const JUnitCheck::Report report = JUnitCheck::read(file);
    QCOMPARE(report.error, QString());
    // The keys come back sorted, so the "a.b" folder sorts before "a/b" here.
    QCOMPARE(report.cases.keys(), QStringList({ "gui/a.b/test_x.py", "gui/a/b/test_x.py" }));
    QVERIFY(report.cases.value(QStringLiteral("gui/a.b/test_x.py")).problems.isEmpty());
    QCOMPARE(report.cases.value(QStringLiteral("gui/a/b/test_x.py")).problems, QStringList { "failure" });
}

// The propagateSizeHints line is dropped from standard error. The exact comparison shows that
// nothing but the traceback is left, not even that line's newline.
void tst_JUnitReport::platformNoiseLeftOut()
{
    ScriptResult result = attempt(ScriptResult::Failed, kTraceback);
    result.standardError = QStringLiteral("This plugin does not support propagateSizeHints()\n") + kTraceback;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.xml"));
    QString error;
    QVERIFY(JUnitReport::write(file, suiteOf({ result }), &error));
    const JUnitCheck::Report report = JUnitCheck::read(file);
    QCOMPARE(report.cases.value(QStringLiteral("suite/open.py")).systemErr, kTraceback);
}

QTEST_GUILESS_MAIN(tst_JUnitReport)
#include "tst_junitreport.moc"
