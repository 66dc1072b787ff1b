// SPDX-License-Identifier: BSD-3-Clause
// kqt-run driving kqt-host over the fixture scripts in scripts/, as CI would.
// (The runner's own rules, with a stand-in host, are in tst_kqtrunrules;
// shards, reruns and suites in tst_kqtrunscale.)
#include "junitcheck.h"
#include "runnerprocess.h"
#include "scriptrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/stat.h>

namespace {

// Long enough for a passing script on a busy machine, short enough for CI.
constexpr int kSuiteTimeout = 8;

using RunnerProcess::finish;
using RunnerProcess::run;
using RunOutput = RunnerProcess::Output;

// Starts a runner without waiting, with tempDir as its temporary folder. The process belongs to
// parent, and finish() collects its output.
QProcess *startRun(const QStringList &arguments, const QString &tempDir, QObject *parent)
{
    return RunnerProcess::start(arguments, tempDir, parent);
}

// The arguments that name the real host. Rows that leave them out check errors reported without a
// host.
QStringList hostArguments()
{
    return RunnerProcess::realHost();
}

// Reduces attachment paths to sorted bare file names, so the comparisons do not depend on where
// the artifacts folder is.
QStringList fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names.append(QFileInfo(path).fileName());
    names.sort();
    return names;
}

// Takes the list by value, so sorting never touches the caller's list.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The seven fixture scripts in sorted order: the keys a full run of scripts/ must report.
// notes.txt is absent because it is no script.
QStringList suiteKeys()
{
    return { QStringLiteral("scripts/eof.py"), QStringLiteral("scripts/fail_assert.py"),
        QStringLiteral("scripts/hang_sleep.py"), QStringLiteral("scripts/hang_stall.py"),
        QStringLiteral("scripts/more/nested_pass.py"), QStringLiteral("scripts/pass.py"),
        QStringLiteral("scripts/private_folders.py") };
}

// The first <Path> of an XML snapshot.
QString snapshotRoot(const QString &path)
{
    // Problems come back as placeholder strings rather than failures, so the QCOMPARE in the
    // caller prints what went wrong.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Path"))
            return xml.readElementText();
    }
    // Reaching the end means either a parse error, reported with its text, or a well-formed file
    // with no Path element.
    return xml.hasError() ? xml.errorString() : QStringLiteral("<no path>");
}

} // namespace

// initTestCase plays the whole fixture suite once, and the tests that only inspect output read
// m_suite and m_report. Tests that need other options start their own runs in their own temporary
// folders.
class tst_KqtRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void suiteReportHasTheJUnitShape();
    void eachScript_data();
    void eachScript();
    void failureEvidenceIsKept();
    void progressAndSummary();
    void passingSuiteExitsZeroAndLeavesNothing();
    void runsAreIsolated();
    void regenerationOnlyWhereKept_data();
    void regenerationOnlyWhereKept();
    void shardsCoverTheSuiteOnceAndMerge();
    void mergeRefusesBrokenInput();
    void earlyExitIsNoPass_data();
    void earlyExitIsNoPass();
    void usageErrors_data();
    void usageErrors();
    void xvfbEvidence();
    void strictFailsPathsThatNeededRules();

private:
    // Holds suite.xml, the artifacts folder and the tmp folder of the shared run, and lives as
    // long as the test object.
    QTemporaryDir m_dir;
    RunOutput m_suite;
    JUnitCheck::Report m_report;
};

// Runs two jobs with the short timeout and keeps JUnit and artifacts. Exit code 1 is expected
// because the suite contains failing and hanging scripts.
void tst_KqtRun::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("tmp"))));
    m_suite = run(hostArguments()
            + QStringList { QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--timeout"),
                QString::number(kSuiteTimeout), QStringLiteral("--junit"), m_dir.filePath(QStringLiteral("suite.xml")),
                QStringLiteral("--artifacts"), m_dir.filePath(QStringLiteral("artifacts")), QStringLiteral("scripts") },
        m_dir.filePath(QStringLiteral("tmp")));
    QVERIFY2(m_suite.exitCode == 1, qPrintable(m_suite.out + m_suite.err));
    m_report = JUnitCheck::read(m_dir.filePath(QStringLiteral("suite.xml")));
}

void tst_KqtRun::suiteReportHasTheJUnitShape()
{
    QCOMPARE(m_report.error, QString());
    QCOMPARE(m_report.cases.keys(), sorted(suiteKeys())); // notes.txt is no script
    // Seven scripts and four failures: fail_assert, eof and both hangs. Timeouts count as failures
    // of type "timeout", not as errors.
    QCOMPARE(m_report.tests, 7);
    QCOMPARE(m_report.failures, 4);
    QCOMPARE(m_report.errors, 0);
}

// Every row checks one script of the shared run against its expected type, message start and
// attachment names.
void tst_KqtRun::eachScript_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("type"); // empty: passed
    QTest::addColumn<QString>("message"); // start of the message
    QTest::addColumn<QStringList>("attachments");

    // The host window's picture and XML snapshot, numbered as the first evidence of the run.
    const QStringList window { QStringLiteral("1-kqtHostWindow.png"), QStringLiteral("1-kqtHostWindow.xml") };
    QTest::newRow("pass") << "scripts/pass.py" << QString() << QString() << QStringList();
    QTest::newRow("nested pass") << "scripts/more/nested_pass.py" << QString() << QString() << QStringList();
    QTest::newRow("private folders") << "scripts/private_folders.py" << QString() << QString() << QStringList();
    QTest::newRow("assertion") << "scripts/fail_assert.py"
                               << "python exception"
                               << "AssertionError: the total should be 42"
                               << sorted(
                                      window + QStringList { "1-failure.txt", "fail_assert.py.regen", "stderr.log" });
    QTest::newRow("end of file") << "scripts/eof.py"
                                 << "end of file"
                                 << "macroplay: FILE ERROR / END OF FILE"
                                 << sorted(window + QStringList { "1-failure.txt", "eof.py.regen", "stderr.log" });
    // A stalled script still has a running event loop, so the host writes 1-snapshot.txt instead
    // of 1-failure.txt.
    QTest::newRow("stalled with the event loop running")
        << "scripts/hang_stall.py"
        << "timeout" << QStringLiteral("timed out after %1 s; the host wrote its evidence; killed").arg(kSuiteTimeout)
        << sorted(window + QStringList { "1-snapshot.txt", "hang_stall.py.regen", "stderr.log" });
    // With the GUI thread blocked the host writes no window evidence, so only the regeneration
    // file and standard error are left.
    QTest::newRow("GUI thread blocked")
        << "scripts/hang_sleep.py"
        << "timeout" << QStringLiteral("timed out after %1 s; the host wrote no evidence").arg(kSuiteTimeout)
        << QStringList { "hang_sleep.py.regen", "stderr.log" };
}

void tst_KqtRun::eachScript()
{
    QFETCH(QString, key);
    QFETCH(QString, type);
    QFETCH(QString, message);
    QFETCH(QStringList, attachments);

    QVERIFY(m_report.cases.contains(key));
    const JUnitCheck::TestCase testCase = m_report.cases.value(key);
    QVERIFY(testCase.time >= 0);
    if (type.isEmpty()) {
        QCOMPARE(testCase.problems, QStringList());
    } else {
        QCOMPARE(testCase.problems, QStringList { QStringLiteral("failure") });
        QCOMPARE(testCase.type, type);
        QVERIFY2(testCase.message.startsWith(message), qPrintable(testCase.message));
    }
    // Expected lists are sorted because fileNames sorts too.
    QCOMPARE(fileNames(testCase.attachments()), attachments);
    // Every attachment must exist and be non-empty, since a missing file has size 0.
    for (const QString &path : testCase.attachments())
        QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));

    if (type == QLatin1String("timeout")) {
        // Killed at its timeout, after at most the grace for evidence: not after 600 s of sleep.
        QVERIFY2(testCase.time >= kSuiteTimeout, qPrintable(QString::number(testCase.time)));
        // The upper bound is the timeout, plus the evidence grace in whole seconds (integer
        // division of the milliseconds), plus 10 s of slack for a loaded machine.
        QVERIFY2(testCase.time < kSuiteTimeout + ScriptRun::kEvidenceGraceMs / 1000 + 10,
            qPrintable(QString::number(testCase.time)));
    }
}

// Reads the shared run's report and artifacts folder. It depends on initTestCase having passed
// --artifacts.
void tst_KqtRun::failureEvidenceIsKept()
{
    const JUnitCheck::TestCase assertion = m_report.cases.value(QStringLiteral("scripts/fail_assert.py"));
    // The whole traceback is in the failure and in the attached standard error.
    QVERIFY2(
        assertion.body.startsWith(QLatin1String("Traceback (most recent call last):")), qPrintable(assertion.body));
    QVERIFY(assertion.body.contains(QLatin1String("AssertionError: the total should be 42")));
    QVERIFY(assertion.systemErr.contains(QLatin1String("AssertionError: the total should be 42")));

    // Kept as DIR/<script path>/, the layout of the suite.
    const QString folder = m_dir.filePath(QStringLiteral("artifacts/scripts/fail_assert.py"));
    const QImage picture(QDir(folder).filePath(QStringLiteral("1-kqtHostWindow.png")));
    QVERIFY(!picture.isNull());
    // A real capture of the window, larger than a placeholder image in both directions.
    QVERIFY(picture.width() > 100 && picture.height() > 100);
    // The snapshot's first Path is the host window's object path.
    QCOMPARE(snapshotRoot(QDir(folder).filePath(QStringLiteral("1-kqtHostWindow.xml"))),
        QStringLiteral("[1]kqtHostWindow:HostWindow"));
    // The regeneration file is the one the run wrote next to its copy of the script.
    QFile regen(QDir(folder).filePath(QStringLiteral("fail_assert.py.regen")));
    QVERIFY(regen.open(QIODevice::ReadOnly));
    QVERIFY(regen.readAll().contains("MACROPLAY RECORDED SCRIPT"));

    // A script that held the GUI thread leaves its Python stack instead.
    const JUnitCheck::TestCase sleeping = m_report.cases.value(QStringLiteral("scripts/hang_sleep.py"));
    QVERIFY2(sleeping.body.contains(QLatin1String("Python stack when the run was stopped:\nCurrent thread 0x")),
        qPrintable(sleeping.body));
    // Passing scripts leave no evidence folder.
    QCOMPARE(
        sorted(QDir(m_dir.filePath(QStringLiteral("artifacts/scripts"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot)),
        QStringList({ QStringLiteral("eof.py"), QStringLiteral("fail_assert.py"), QStringLiteral("hang_sleep.py"),
            QStringLiteral("hang_stall.py") }));
}

// The shared run's stdout is a pipe, so progress is plain lines and never carriage-return redraws.
void tst_KqtRun::progressAndSummary()
{
    // Not a terminal: one line per script as it ends, then the table.
    QVERIFY2(m_suite.out.contains(QLatin1String("] FAIL    scripts/fail_assert.py (")), qPrintable(m_suite.out));
    QVERIFY(m_suite.out.contains(QLatin1String("] PASS    scripts/pass.py (")));
    QCOMPARE(
        m_suite.out.count(QRegularExpression(QStringLiteral("^\\[\\d/7\\] "), QRegularExpression::MultilineOption)), 7);
    QVERIFY(m_suite.out.contains(
        QRegularExpression(QStringLiteral("\nTIMEOUT +\\d+\\.\\d s  scripts/hang_sleep\\.py +timed out"))));
    // The summary separates failed from timed out: 3 + 2 + 2 = 7. The JUnit report counts all four
    // as failures.
    QVERIFY(m_suite.out.contains(QLatin1String("7 scripts: 3 passed, 2 failed, 2 timed out, 0 errors in ")));
    QVERIFY(!m_suite.out.contains(QLatin1Char('\r')));
}

// Passes a file, a folder that expands to nested_pass.py, and the same file again as
// ./scripts/pass.py.
void tst_KqtRun::passingSuiteExitsZeroAndLeavesNothing()
{
    QTemporaryDir dir;
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    const RunOutput output = run(hostArguments()
            + QStringList { QStringLiteral("--junit"), dir.filePath(QStringLiteral("pass.xml")),
                QStringLiteral("--artifacts"), dir.filePath(QStringLiteral("artifacts")),
                QStringLiteral("scripts/pass.py"), QStringLiteral("scripts/more"),
                QStringLiteral("./scripts/pass.py") },
        tmp);
    QVERIFY2(output.exitCode == 0, qPrintable(output.out + output.err));
    const JUnitCheck::Report report = JUnitCheck::read(dir.filePath(QStringLiteral("pass.xml")));
    QCOMPARE(report.error, QString());
    // The same script named twice plays once.
    QCOMPARE(report.cases.keys(),
        QStringList({ QStringLiteral("scripts/more/nested_pass.py"), QStringLiteral("scripts/pass.py") }));
    // The script's printed output appears verbatim in system-out.
    QCOMPARE(report.cases.value(QStringLiteral("scripts/pass.py")).systemOut, QStringLiteral("total 45\n"));
    // With every script passing, the artifacts folder must stay empty.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("artifacts"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList());
    // Run folders (and the lock of the run) are removed.
    QCOMPARE(QDir(tmp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// The two copies live in separate folders a/ and b/ but have the same file name. They run with two
// jobs, so they can overlap.
void tst_KqtRun::runsAreIsolated()
{
    // Two copies of one script at once: each fails if it meets the other's
    // file in its working folder or finds its settings elsewhere.
    QTemporaryDir dir;
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    QStringList scripts;
    for (const QString &copy : { QStringLiteral("a"), QStringLiteral("b") }) {
        QVERIFY(QDir().mkpath(dir.filePath(copy)));
        scripts.append(dir.filePath(copy + QStringLiteral("/private.py")));
        // KQT_RUNNER_FIXTURES is the fixture folder given at build time. The copies are made fresh
        // so that stray files would show up.
        QVERIFY(QFile::copy(QStringLiteral(KQT_RUNNER_FIXTURES "/scripts/private_folders.py"), scripts.last()));
    }
    const RunOutput output
        = run(hostArguments() + QStringList { QStringLiteral("--jobs"), QStringLiteral("2") } + scripts, tmp);
    QVERIFY2(output.exitCode == 0, qPrintable(output.out + output.err));
    QVERIFY(output.out.contains(QLatin1String("2 scripts: 2 passed")));
    // Nothing is written beside the original scripts.
    QCOMPARE(
        QDir(dir.filePath(QStringLiteral("a"))).entryList(QDir::Files), QStringList { QStringLiteral("private.py") });
}

// Each row pairs the option with what show_regen.py prints as the qt_macros_regen value.
void tst_KqtRun::regenerationOnlyWhereKept_data()
{
    QTest::addColumn<bool>("artifacts");
    QTest::addColumn<QString>("output");
    // The regenerated script is evidence: without --artifacts nothing would
    // keep it, and writing it costs every run a sync to disk.
    QTest::newRow("--artifacts") << true << "qt_macros_regen=1\n";
    QTest::newRow("no --artifacts") << false << "qt_macros_regen=None\n";
}

void tst_KqtRun::regenerationOnlyWhereKept()
{
    QFETCH(bool, artifacts);
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString junit = dir.filePath(QStringLiteral("regen.xml"));
    QStringList arguments = hostArguments() + QStringList { QStringLiteral("--junit"), junit };
    if (artifacts)
        arguments += QStringList { QStringLiteral("--artifacts"), dir.filePath(QStringLiteral("evidence")) };
    // The temporary dir doubles as the run's temporary folder. The script path is relative, so it
    // is resolved against the runner's working folder.
    const RunOutput result = run(arguments + QStringList { QStringLiteral("regen/show_regen.py") }, dir.path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.out + result.err));
    const JUnitCheck::Report report = JUnitCheck::read(junit);
    QCOMPARE(report.error, QString());
    QCOMPARE(report.cases.value(QStringLiteral("regen/show_regen.py")).systemOut, output);
}

// Both shards start at once and share one tmp folder. owner parents the processes, so they are
// deleted when the test returns.
void tst_KqtRun::shardsCoverTheSuiteOnceAndMerge()
{
    QTemporaryDir dir;
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    QObject owner;
    QList<QProcess *> shards;
    for (int i = 1; i <= 2; ++i) {
        shards.append(startRun(hostArguments()
                + QStringList { QStringLiteral("--shard"), QStringLiteral("%1/2").arg(i), QStringLiteral("--timeout"),
                    QString::number(kSuiteTimeout), QStringLiteral("--junit"),
                    dir.filePath(QStringLiteral("shard%1.xml").arg(i)), QStringLiteral("scripts") },
            tmp, &owner));
    }
    QStringList together;
    // Shard i gets every second script of the sorted suite: positions 0, 2, 4 and 6 go to shard 1,
    // and positions 1, 3 and 5 go to shard 2.
    const QList<QStringList> expected { { QStringLiteral("scripts/eof.py"), QStringLiteral("scripts/hang_sleep.py"),
                                            QStringLiteral("scripts/more/nested_pass.py"),
                                            QStringLiteral("scripts/private_folders.py") },
        { QStringLiteral("scripts/fail_assert.py"), QStringLiteral("scripts/hang_stall.py"),
            QStringLiteral("scripts/pass.py") } };
    for (int i = 0; i < 2; ++i) {
        const RunOutput output = finish(shards.at(i));
        // Each shard holds at least one failing script, so both exit with 1.
        QVERIFY2(output.exitCode == 1, qPrintable(output.out + output.err));
        QVERIFY(output.out.startsWith(
            QStringLiteral("shard %1/2: %2 of 7 scripts\n").arg(i + 1).arg(expected.at(i).size())));
        const JUnitCheck::Report report = JUnitCheck::read(dir.filePath(QStringLiteral("shard%1.xml").arg(i + 1)));
        QCOMPARE(report.error, QString());
        // Every second script of the sorted suite: the same on any machine.
        QCOMPARE(report.cases.keys(), expected.at(i));
        together += report.cases.keys();
    }
    // Together the shards cover the whole suite with no script missing and none played twice.
    QCOMPARE(sorted(together), sorted(suiteKeys()));

    // Merging needs no host, only the output path followed by the inputs.
    const RunOutput merged
        = run({ QStringLiteral("--merge"), dir.filePath(QStringLiteral("all.xml")),
                  dir.filePath(QStringLiteral("shard1.xml")), dir.filePath(QStringLiteral("shard2.xml")) },
            tmp);
    QVERIFY2(merged.exitCode == 0, qPrintable(merged.err));
    const JUnitCheck::Report all = JUnitCheck::read(dir.filePath(QStringLiteral("all.xml")));
    QCOMPARE(all.error, QString());
    QCOMPARE(all.cases.keys(), sorted(suiteKeys()));
    QCOMPARE(all.tests, 7);
    // The merged counts equal the full run's counts: seven tests and four failures.
    QCOMPARE(all.failures, 4);
    // Test case contents survive the merge.
    const JUnitCheck::TestCase assertion = all.cases.value(QStringLiteral("scripts/fail_assert.py"));
    QCOMPARE(assertion.message, QStringLiteral("AssertionError: the total should be 42"));
    QVERIFY(assertion.systemErr.contains(QLatin1String("Traceback (most recent call last):\n")));
}

// A bare <testsuite> merges. A truncated file, a non-JUnit file and a missing file each make the
// merge fail with exit 2, name the file on stderr and leave no output.
void tst_KqtRun::mergeRefusesBrokenInput()
{
    QTemporaryDir dir;
    auto write = [&dir](const QString &name, const QByteArray &content) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // Other tools write a bare <testsuite>: it merges like a wrapped one.
    write(QStringLiteral("bare.xml"),
        "<?xml version=\"1.0\"?>\n"
        "<testsuite name=\"other\" tests=\"2\" failures=\"0\" errors=\"1\" skipped=\"0\" time=\"1.5\">"
        "<testcase name=\"x\" classname=\"other\" time=\"0.5\"/>"
        "<testcase name=\"y\" classname=\"other\" time=\"1.0\"><error message=\"boom\" type=\"crash\"/>"
        "</testcase>"
        "</testsuite>\n");
    write(QStringLiteral("cut.xml"), "<testsuites><testsuite name=\"a\" tests=\"1\"");
    write(QStringLiteral("other.xml"), "<html><body/></html>");

    const QString out = dir.filePath(QStringLiteral("out.xml"));
    RunOutput output = run({ QStringLiteral("--merge"), out, dir.filePath(QStringLiteral("bare.xml")) }, dir.path());
    QCOMPARE(output.exitCode, 0);
    const JUnitCheck::Report report = JUnitCheck::read(out);
    QCOMPARE(report.error, QString());
    // Merged keys join classname and name with "/", giving other/x and other/y.
    QCOMPARE(report.cases.keys(), QStringList({ QStringLiteral("other/x"), QStringLiteral("other/y") }));
    QCOMPARE(report.errors, 1);

    for (const QString &broken :
        { QStringLiteral("cut.xml"), QStringLiteral("other.xml"), QStringLiteral("missing.xml") }) {
        // The output is removed before each attempt, so a file left by the previous run cannot
        // hide one written by a failed merge.
        QFile::remove(out);
        output = run({ QStringLiteral("--merge"), out, dir.filePath(QStringLiteral("bare.xml")), dir.filePath(broken) },
            dir.path());
        QCOMPARE(output.exitCode, 2);
        QVERIFY2(output.err.contains(broken), qPrintable(output.err));
        QVERIFY(!QFile::exists(out)); // no half-merged report
    }
}

// Every early exit is expected to give a failure, never a pass.
void tst_KqtRun::earlyExitIsNoPass_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("problem");

    // The host's verdict file says failed: a host that writes none would
    // make these errors.
    QTest::newRow("sys.exit(0)") << "earlyexit/sys_exit.py"
                                 << "failure";
    QTest::newRow("raise SystemExit") << "earlyexit/raise_systemexit.py"
                                      << "failure";
    QTest::newRow("exit()") << "earlyexit/builtin_exit.py"
                            << "failure";
    // os._exit() ends the run before the process, so its verdict is written too.
    QTest::newRow("os._exit(0)") << "earlyexit/os_exit.py"
                                 << "failure";
}

void tst_KqtRun::earlyExitIsNoPass()
{
    QFETCH(QString, script);
    QFETCH(QString, problem);
    // Exit status 0 alone cannot tell these from a pass; the verdict file can.
    QTemporaryDir dir;
    const QString junit = dir.filePath(QStringLiteral("exit.xml"));
    const RunOutput output
        = run(hostArguments() + QStringList { QStringLiteral("--junit"), junit, script }, dir.path());
    // One failing case makes the runner exit with 1.
    QCOMPARE(output.exitCode, 1);
    const JUnitCheck::Report report = JUnitCheck::read(junit);
    QCOMPARE(report.error, QString());
    QCOMPARE(report.cases.size(), 1);
    const JUnitCheck::TestCase testCase = report.cases.first();
    QCOMPARE(testCase.problems, QStringList { problem });
    if (problem == QLatin1String("error"))
        QVERIFY2(testCase.message.startsWith(QLatin1String("the host ended without a verdict")),
            qPrintable(testCase.message));
}

// Every row must exit with 2 and print its expected text on stderr. "@empty" and "@fifo" are
// placeholders that usageErrors replaces with real paths.
void tst_KqtRun::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    const QStringList host = hostArguments();
    QTest::newRow("nothing to play") << host << "kqt-run: no scripts given";
    QTest::newRow("no jobs") << host + QStringList { "--jobs", "0", "scripts" } << "--jobs needs a whole number";
    QTest::newRow("negative timeout") << host + QStringList { "--timeout", "-1", "scripts" }
                                      << "--timeout needs whole seconds";
    QTest::newRow("shard beyond count") << host + QStringList { "--shard", "3/2", "scripts" } << "--shard needs I/N";
    QTest::newRow("shard zero") << host + QStringList { "--shard", "0/2", "scripts" } << "--shard needs I/N";
    QTest::newRow("shard text") << host + QStringList { "--shard", "half", "scripts" } << "--shard needs I/N";
    QTest::newRow("missing script") << host + QStringList { "scripts/pass.py", "scripts/nothere.py" }
                                    << "no such script or folder: scripts/nothere.py";
    // "@empty" becomes the fresh temporary dir, which holds no scripts.
    QTest::newRow("folder without scripts") << host + QStringList { "@empty" } << "no scripts matching *.py in";
    // A mistake in one option is named even when no host is given.
    QTest::newRow("jobs as a word, no host")
        << QStringList { "--jobs", "two", "scripts" } << "--jobs needs a whole number from 1 to 256, not \"two\"";
    QTest::newRow("shard beyond count, no host") << QStringList { "--shard", "3/2", "scripts" } << "--shard needs I/N";
    QTest::newRow("pattern with a folder")
        << host + QStringList { "--pattern", "ui/*.py", "scripts" } << "--pattern matches file names";
    QTest::newRow("pattern that is no wildcard")
        << host + QStringList { "--pattern", "[", "scripts" } << "--pattern [ is no wildcard pattern";
    QTest::newRow("report onto a FIFO") << host + QStringList { "--junit", "@fifo", "scripts" }
                                        << "is not a regular file (a FIFO";
    QTest::newRow("durations without shards")
        << host + QStringList { "--durations", "old.xml", "scripts" } << "--durations balances shards";
    QTest::newRow("reruns as a word") << host + QStringList { "--rerun-failures", "many", "scripts" }
                                      << "--rerun-failures needs a whole number";
    QTest::newRow("unknown host") << QStringList { "--host", "/nonexistent/host --x", "scripts" }
                                  << "host program not found: /nonexistent/host";
    QTest::newRow("empty host") << QStringList { "--host", "", "scripts" } << "--host needs a program";
    QTest::newRow("merge without inputs") << QStringList { "--merge", "out.xml" } << "--merge needs the JUnit files";
    QTest::newRow("unknown option") << host + QStringList { "--strictly", "scripts" } << "Unknown option 'strictly'";
}

void tst_KqtRun::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QTemporaryDir dir;
    // Replacing "@empty" with the fresh temporary dir gives a folder that exists but holds no .py
    // files.
    arguments.replaceInStrings(QStringLiteral("@empty"), dir.path());
    if (arguments.contains(QStringLiteral("@fifo"))) {
        const QString fifo = dir.filePath(QStringLiteral("report.fifo"));
        // A real FIFO with owner read and write permission is needed, so that the check on regular
        // files is what rejects it.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        arguments.replaceInStrings(QStringLiteral("@fifo"), fifo);
    }
    const RunOutput output = run(arguments, dir.path());
    QCOMPARE(output.exitCode, 2);
    QVERIFY2(output.err.contains(error), qPrintable(output.err));
}

// Plays a pass, a failure and a stall under Xvfb. It is skipped when no Xvfb binary is on PATH.
void tst_KqtRun::xvfbEvidence()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed");
    QTemporaryDir dir;
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    const RunOutput output = run(hostArguments()
            + QStringList { QStringLiteral("--xvfb"), QStringLiteral("--jobs"), QStringLiteral("2"),
                QStringLiteral("--timeout"), QString::number(kSuiteTimeout), QStringLiteral("--artifacts"),
                dir.filePath(QStringLiteral("artifacts")), QStringLiteral("scripts/pass.py"),
                QStringLiteral("scripts/fail_assert.py"), QStringLiteral("scripts/hang_stall.py") },
        tmp);
    QCOMPARE(output.exitCode, 1);
    QVERIFY2(output.out.contains(QLatin1String("3 scripts: 1 passed, 1 failed, 1 timed out, 0 errors")),
        qPrintable(output.out));
    const QDir artifacts(dir.filePath(QStringLiteral("artifacts")));
    QVERIFY(!QImage(artifacts.filePath(QStringLiteral("scripts/fail_assert.py/1-kqtHostWindow.png"))).isNull());
    // The screen as the X server shows it, taken from outside the host.
    const QImage screen(artifacts.filePath(QStringLiteral("scripts/hang_stall.py/screen.png")));
    // The screen capture must have this exact size, taken from the X server.
    QCOMPARE(screen.size(), QSize(1280, 1024));
    QVERIFY(QFile::exists(artifacts.filePath(QStringLiteral("scripts/hang_stall.py/1-snapshot.txt"))));
}

// The lenient run must pass, and the same script must fail under --strict.
void tst_KqtRun::strictFailsPathsThatNeededRules()
{
    QTemporaryDir dir;
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    const QString script = QStringLiteral("strict/old_tab_path.py");
    const RunOutput lenient = run(hostArguments() + QStringList { script }, tmp);
    QVERIFY2(lenient.exitCode == 0, qPrintable(lenient.out + lenient.err));

    const QString junit = dir.filePath(QStringLiteral("strict.xml"));
    const RunOutput strict = run(
        hostArguments() + QStringList { QStringLiteral("--strict"), QStringLiteral("--junit"), junit, script }, tmp);
    QCOMPARE(strict.exitCode, 1);
    const JUnitCheck::Report report = JUnitCheck::read(junit);
    QCOMPARE(report.error, QString());
    const auto testCase = report.cases.value(QStringLiteral("strict/old_tab_path.py"));
    // The message must name the rule and the full object path, down to the tab bar, that needed
    // the rule to match.
    QVERIFY2(testCase.message.startsWith(QLatin1String("QT MACRO MATCH: special cases pass (#002a) for "
                                                       "[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/"
                                                       "[1]mainTabs:QTabWidget/[1]:QTabBar")),
        qPrintable(testCase.message));
}

QTEST_GUILESS_MAIN(tst_KqtRun)
#include "tst_kqtrun.moc"
