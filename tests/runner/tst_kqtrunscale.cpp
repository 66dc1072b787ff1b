// SPDX-License-Identifier: BSD-3-Clause
// kqt-run as teams run suites: helper modules beside the scripts, shards
// chosen by the CI engine and balanced by durations, flaky scripts found by
// reruns, a suite of every kind of outcome with committed baselines.
#include "junitcheck.h"
#include "runnerprocess.h"
#include "scriptsuite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using RunnerProcess::Output;
using RunnerProcess::run;
using RunnerProcess::writeFile;

namespace {

QByteArray passing()
{
    return "import os\nopen(os.environ['KQT_RESULT_FILE'], 'w').write('passed\\n')\n";
}

// Seven passing scripts in dir/suite, as the fake host plays them.
QStringList makeSuite(const QString &dir)
{
    QStringList scripts;
    for (const char *name : { "a.py", "b.py", "c.py", "d.py", "e.py", "f.py", "more/g.py" }) {
        const QString script = QStringLiteral("suite/") + QLatin1String(name);
        if (writeFile(dir, script, passing()))
            scripts.append(script);
    }
    scripts.sort();
    return scripts;
}

QStringList scriptsOf(const JUnitCheck::Report &report)
{
    QStringList scripts;
    for (const JUnitCheck::TestCase &testCase : report.cases)
        scripts.append(testCase.className + QLatin1Char('/') + testCase.name);
    scripts.sort();
    return scripts;
}

} // namespace

class tst_KqtRunScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void suiteWithSharedHelper();
    void shardFromCiEngine_data();
    void shardFromCiEngine();
    void shardsBalancedByDurations();
    void reruns_data();
    void reruns();
    void mixedSuite();
};

// Runs the helper-module suite in the helpersuite fixture with the real host. With --pattern
// test_*.py, helpers.py is left out as a script, yet the two test scripts can still import it.
void tst_KqtRunScale::suiteWithSharedHelper()
{
    // The suite runner/README shows, played by kqt-host.
    QTemporaryDir dir;
    // The JUnit report goes into the temporary folder, so the fixture folder receives nothing but
    // what the last check looks for.
    const QString junit = dir.filePath(QStringLiteral("report.xml"));
    const Output output = run(RunnerProcess::realHost()
            + QStringList { QStringLiteral("--pattern"), QStringLiteral("test_*.py"), QStringLiteral("--junit"), junit,
                QStringLiteral("helpersuite") },
        dir.path());
    QVERIFY2(output.exitCode == 0, qPrintable(output.out + output.err));
    // The skip note names both the file and the pattern that refused it, so a user can see why a
    // file beside the scripts did not play.
    QVERIFY(output.out.contains(QLatin1String("skipped helpersuite/helpers.py: does not match --pattern test_*.py\n")));
    QVERIFY(output.out.contains(QLatin1String("2 scripts: 2 passed")));
    // An empty error means the report parsed. Checking this first makes a broken report fail here
    // rather than as a confusing key mismatch.
    const JUnitCheck::Report report = JUnitCheck::read(junit);
    QCOMPARE(report.error, QString());
    QCOMPARE(report.cases.keys(),
        QStringList({ QStringLiteral("helpersuite/test_count.py"), QStringLiteral("helpersuite/test_sum.py") }));
    // Importing the helper wrote no byte code beside the suite.
    QVERIFY(!QFileInfo::exists(QStringLiteral(KQT_RUNNER_FIXTURES "/helpersuite/__pycache__")));
}

// One row per CI engine. Each row holds the environment that engine sets, the --shard argument,
// and the zero-based index and count that kqt-run must derive from them.
void tst_KqtRunScale::shardFromCiEngine_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value; @ stands for the test's folder
    QTest::addColumn<QString>("shard");
    QTest::addColumn<int>("index"); // zero-based
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("engine");

    // GitLab counts its nodes from one, so CI_NODE_INDEX=1 must become index 0, and
    // CI_NODE_INDEX=3 of 3 index 2.
    QTest::newRow("GitLab 1/3") << QStringList { "CI_NODE_INDEX=1", "CI_NODE_TOTAL=3" } << "auto" << 0 << 3 << "GitLab";
    QTest::newRow("GitLab 3/3") << QStringList { "CI_NODE_INDEX=3", "CI_NODE_TOTAL=3" } << "auto" << 2 << 3 << "GitLab";
    // Kubernetes gives only an index, and it is already zero-based. The count therefore comes from
    // "auto/2", and JOB_COMPLETION_INDEX=1 is the second of two shards.
    QTest::newRow("Kubernetes 2 of 2") << QStringList { "JOB_COMPLETION_INDEX=1" } << "auto/2" << 1 << 2
                                       << "Kubernetes";
    // Bazel's TEST_SHARD_INDEX is zero-based, so 1 is the second of four. The status file is
    // placed in the test's folder through "@" so its creation can be checked.
    QTest::newRow("Bazel 1 of 4") << QStringList { "TEST_SHARD_INDEX=1", "TEST_TOTAL_SHARDS=4",
        "TEST_SHARD_STATUS_FILE=@/status" }
                                  << "auto" << 1 << 4 << "Bazel";
}

void tst_KqtRunScale::shardFromCiEngine()
{
    // Each row writes its own seven-script suite in a fresh temporary folder, so rows cannot see
    // each other's reports or status files.
    QFETCH(QStringList, variables);
    QFETCH(QString, shard);
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QString, engine);
    QTemporaryDir dir;
    const QStringList suite = makeSuite(dir.path());
    // makeSuite lists only the scripts it managed to write. This guards the later count of 7 in
    // the expected first line.
    QCOMPARE(suite.size(), 7);
    QProcessEnvironment env;
    // The loop takes each variable by value, so replacing "@" changes a copy and leaves the row's
    // data alone.
    for (QString variable : variables) {
        variable.replace(QLatin1Char('@'), dir.path());
        // The split is at the first "=": the name is everything before it and the value everything
        // after. A value that itself holds "=" therefore survives whole.
        env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    }
    const QString junit = dir.filePath(QStringLiteral("report.xml"));
    const Output output = run(RunnerProcess::fakeHost()
            + QStringList { QStringLiteral("--shard"), shard, QStringLiteral("--junit"), junit,
                QStringLiteral("suite") },
        dir.path(), env, dir.path());
    QVERIFY2(output.exitCode == 0, qPrintable(output.out + output.err));
    // The expected part comes from ScriptSuite::shard with the same suite order. The runner's
    // choice of scripts must match that plain split.
    const QStringList expected = ScriptSuite::shard(suite, index, count);
    // The first line of output prints the shard one-based. For the GitLab 3/3 row, index 2 is
    // printed as "shard 3/3 from GitLab: N of 7 scripts", with N the size of the expected part.
    QVERIFY2(output.out.startsWith(QStringLiteral("shard %1/%2 from %3: %4 of 7 scripts\n")
                                       .arg(index + 1)
                                       .arg(count)
                                       .arg(engine)
                                       .arg(expected.size())),
        qPrintable(output.out));
    // scriptsOf sorts its result, so the comparison does not depend on the order of the cases in
    // the report.
    QCOMPARE(scriptsOf(JUnitCheck::read(junit)), expected);
    // Bazel learns that the runner honoured the split.
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("status"))), engine == QLatin1String("Bazel"));
}

void tst_KqtRunScale::shardsBalancedByDurations()
{
    QTemporaryDir dir;
    const QStringList suite = makeSuite(dir.path());
    // An earlier report: f and g are long, the rest short.
    QVERIFY(writeFile(dir.path(), QStringLiteral("old.xml"),
        "<testsuites><testsuite name=\"kqt-run\" tests=\"7\" failures=\"0\" errors=\"0\">"
        "<testcase name=\"a.py\" classname=\"suite\" time=\"1\"/><testcase name=\"b.py\" classname=\"suite\" "
        "time=\"1\"/>"
        "<testcase name=\"c.py\" classname=\"suite\" time=\"1\"/><testcase name=\"d.py\" classname=\"suite\" "
        "time=\"1\"/>"
        "<testcase name=\"e.py\" classname=\"suite\" time=\"2\"/><testcase name=\"f.py\" classname=\"suite\" "
        "time=\"9\"/>"
        "<testcase name=\"g.py\" classname=\"suite/more\" time=\"8\"/></testsuite></testsuites>"));
    // Longest first onto the lighter part (the first on a tie): f9 -> 1 (9, 0),
    // g8 -> 2 (9, 8), e2 -> 2 (9, 10), a1 -> 1 (10, 10), b1 -> 1 (11, 10),
    // c1 -> 2 (11, 11), d1 -> 1 (12, 11). Plain halves would be a,c,e,g / b,d,f.
    const QList<QStringList> expected { { QStringLiteral("suite/a.py"), QStringLiteral("suite/b.py"),
                                            QStringLiteral("suite/d.py"), QStringLiteral("suite/f.py") },
        { QStringLiteral("suite/c.py"), QStringLiteral("suite/e.py"), QStringLiteral("suite/more/g.py") } };
    // Collects the scripts of both parts, so the end of the test can prove that the parts together
    // are the suite.
    QStringList together;
    // Parts are numbered from one on the command line, hence the access with part - 1 into
    // expected.
    for (int part = 1; part <= 2; ++part) {
        const QString junit = dir.filePath(QStringLiteral("shard%1.xml").arg(part));
        const Output output = run(RunnerProcess::fakeHost()
                + QStringList { QStringLiteral("--shard"), QStringLiteral("%1/2").arg(part),
                    QStringLiteral("--durations"), dir.filePath(QStringLiteral("old.xml")), QStringLiteral("--junit"),
                    junit, QStringLiteral("suite") },
            dir.path(), {}, dir.path());
        QVERIFY2(output.exitCode == 0, qPrintable(output.out + output.err));
        // The first line of output must say the split was balanced by durations. A plain split
        // would give the halves named in the comment above and fail the comparison below.
        QVERIFY2(output.out.startsWith(QStringLiteral("shard %1/2, balanced by durations: ").arg(part)),
            qPrintable(output.out));
        const QStringList scripts = scriptsOf(JUnitCheck::read(junit));
        QCOMPARE(scripts, expected.at(part - 1));
        together += scripts;
    }
    // Sorted and compared with the sorted suite, a script played twice or not at all would change
    // the list. Every script is therefore in exactly one part.
    together.sort();
    QCOMPARE(together, suite);
}

// Each row sets how many attempts of flaky.py fail before one passes, and the --rerun-failures
// count. It also gives the expected exit code, the final case's problem elements and the elements
// recorded for earlier attempts, in order.
void tst_KqtRunScale::reruns_data()
{
    QTest::addColumn<int>("failuresFirst"); // attempts that fail before one passes
    QTest::addColumn<int>("reruns");
    QTest::addColumn<bool>("flakyFails");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QStringList>("earlier"); // elements of the earlier attempts

    // With no failing attempt, nothing is rerun, so the case has neither problems nor earlier
    // attempts.
    QTest::newRow("passes at once") << 0 << 2 << false << 0 << QStringList() << QStringList();
    QTest::newRow("flaky, tolerated") << 1 << 2 << false << 0 << QStringList() << QStringList { "flakyFailure" };
    QTest::newRow("flaky after two") << 2 << 2 << false << 0 << QStringList()
                                     << QStringList { "flakyFailure", "flakyFailure" };
    // --flaky-fails with one rerun: the second attempt passes and the case shows no problem, yet
    // the run still exits 1.
    QTest::newRow("flaky fails the suite") << 1 << 1 << true << 1 << QStringList() << QStringList { "flakyFailure" };
    // Five failing attempts but only two reruns: all three attempts fail. The last one is reported
    // as "failure" and the two before it as "rerunFailure".
    QTest::newRow("fails every time") << 5 << 2 << false << 1 << QStringList { "failure" }
                                      << QStringList { "rerunFailure", "rerunFailure" };
    // Without reruns the first failure is final, and no earlier attempt is recorded.
    QTest::newRow("no reruns") << 1 << 0 << false << 1 << QStringList { "failure" } << QStringList();
}

void tst_KqtRunScale::reruns()
{
    QFETCH(int, failuresFirst);
    QFETCH(int, reruns);
    QFETCH(bool, flakyFails);
    QFETCH(int, exitCode);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, earlier);
    // The attempt counter lives outside the suite folder, in the temporary folder, so each row
    // starts from no file, which counts as 0.
    QTemporaryDir dir;
    // Counts its attempts in a file beside the suite; fails the first ones.
    const QString counter = dir.filePath(QStringLiteral("attempts"));
    // The script reads n from the counter file and writes n + 1, then fails while n <
    // failuresFirst. With failuresFirst 2, attempts 1 and 2 fail and attempt 3 runs the passing
    // tail. The counter path is pasted into a single-quoted Python string.
    QVERIFY(writeFile(dir.path(), QStringLiteral("suite/flaky.py"),
        "import os, sys\ncounter = '" + counter.toUtf8()
            + "'\n"
              "n = int(open(counter).read()) if os.path.exists(counter) else 0\nopen(counter, 'w').write(str(n + 1))\n"
              "if n < "
            + QByteArray::number(failuresFirst)
            + ":\n    print('attempt', n + 1, 'broke', file=sys.stderr)\n"
              "    open(os.environ['KQT_RESULT_FILE'], 'w').write('failed\\n')\n    raise SystemExit(1)\n"
            + passing()));
    const QString junit = dir.filePath(QStringLiteral("report.xml"));
    // --artifacts kept sends each attempt's evidence under "kept" in the working folder, where the
    // checks at the end look for stderr.log.
    QStringList arguments = RunnerProcess::fakeHost()
        + QStringList { QStringLiteral("--rerun-failures"), QString::number(reruns), QStringLiteral("--junit"), junit,
              QStringLiteral("--artifacts"), QStringLiteral("kept"), QStringLiteral("suite") };
    // The option is appended after the suite folder. Options that come after the positional
    // arguments must therefore still be taken as options.
    if (flakyFails)
        arguments.append(QStringLiteral("--flaky-fails"));
    const Output output = run(arguments, dir.path(), {}, dir.path());
    QCOMPARE(output.exitCode, exitCode);
    QFile attempts(counter);
    QVERIFY(attempts.open(QIODevice::ReadOnly));
    // Attempts stop at the first pass or when the reruns run out: min(failuresFirst, reruns) + 1.
    // For "fails every time", min(5, 2) + 1 gives 3; for "no reruns", min(1, 0) + 1 gives 1.
    QCOMPARE(attempts.readAll().toInt(), std::min(failuresFirst, reruns) + 1);

    const JUnitCheck::Report report = JUnitCheck::read(junit);
    QCOMPARE(report.error, QString());
    const JUnitCheck::TestCase testCase = report.cases.value(QStringLiteral("suite/flaky.py"));
    QCOMPARE(testCase.problems, problems);
    QStringList elements;
    // Every earlier attempt carries the host's verdict in its stack trace, so the reason an
    // attempt was rerun stays readable in the report.
    for (const JUnitCheck::EarlierAttempt &attempt : testCase.earlierAttempts) {
        elements.append(attempt.element);
        QVERIFY2(attempt.stackTrace.contains(QLatin1String("the host's verdict: failed (exit status 1)")),
            qPrintable(attempt.stackTrace));
    }
    QCOMPARE(elements, earlier);
    // A script counts as flaky when its final attempt has no problem but earlier attempts failed.
    // Only the two tolerated rows and "flaky fails the suite" meet that.
    const bool flaky = problems.isEmpty() && !earlier.isEmpty();
    QCOMPARE(output.out.contains(QLatin1String(", 1 flaky in ")), flaky);
    QCOMPARE(output.out.contains(QLatin1String("FLAKY   suite/flaky.py")), flaky);
    // The evidence of each failed attempt is kept apart.
    if (!earlier.isEmpty())
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("kept/suite/flaky.py/stderr.log"))));
    // A second failed attempt's evidence goes to a folder with the suffix ".rerun-1", so it does
    // not overwrite the first attempt's evidence in kept/suite/flaky.py.
    if (earlier.size() > 1)
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("kept/suite/flaky.py.rerun-1/stderr.log"))));
}

void tst_KqtRunScale::mixedSuite()
{
    // adoption/gui: passing, failing, flaky, erroring and hanging scripts, a
    // helper module, two scripts of one name in "a.b" and "a/b", a committed
    // baseline and one that is missing, played by kqt-host.
    QTemporaryDir dir;
    // The report, the evidence and the cache all go into the temporary folder. The assertion on
    // zoom-new.png below can thus show that the fixture folder itself is not written to.
    const QString junit = dir.filePath(QStringLiteral("report.xml"));
    const QString artifacts = dir.filePath(QStringLiteral("artifacts"));
    QProcessEnvironment env;
    // The fixture scripts get the temporary folder through KQT_ADOPTION_STATE, so whatever they
    // keep there is removed with the test.
    env.insert(QStringLiteral("KQT_ADOPTION_STATE"), dir.path());
    const QString suite = QStringLiteral(KQT_RUNNER_FIXTURES "/adoption");
    // --timeout 5 makes test_hang.py time out. --rerun-failures 1 gives each failing script one
    // more attempt, which is why failing cases in the table list a rerun element after the first.
    const Output output = run(RunnerProcess::realHost()
            + QStringList { "--pattern", "test_*.py", "--timeout", "5", "--rerun-failures", "1", "--junit", junit,
                "--artifacts", artifacts, "--cache-dir", dir.filePath(QStringLiteral("cache")), "gui" },
        dir.path(), env, suite);
    // Exit code 1, because several scripts fail, time out or error.
    QCOMPARE(output.exitCode, 1);
    const JUnitCheck::Report report = JUnitCheck::read(junit);
    QCOMPARE(report.error, QString());

    // One row per script expected in the report, with the problem elements in the order they
    // appear in the case.
    struct Expected
    {
        const char *script;
        QStringList problems; // the test case's children, system-out and -err left out
    };
    // Three scripts pass outright and test_flaky.py passes on its rerun. The two test_same.py
    // scripts, in "a.b" and in "a/b", are distinct cases with different outcomes, so their paths
    // must not collide.
    const QList<Expected> table {
        { "gui/test_pass.py", {} },
        { "gui/test_baseline.py", {} },
        { "gui/a.b/test_same.py", {} },
        { "gui/test_flaky.py", { "flakyFailure" } },
        { "gui/test_fail.py", { "failure", "rerunFailure" } },
        { "gui/test_new_baseline.py", { "failure", "rerunFailure" } },
        { "gui/a/b/test_same.py", { "failure", "rerunFailure" } },
        { "gui/test_hang.py", { "failure", "rerunFailure" } },
        { "gui/test_error.py", { "error", "rerunError" } },
    };
    // Nine cases for the nine test_*.py scripts. A helper module caught by the pattern or
    // collected as a script would make this count differ.
    QCOMPARE(report.cases.size(), table.size()); // helpers.py is no test case
    for (const Expected &expected : table) {
        const QString script = QLatin1String(expected.script);
        QVERIFY2(report.cases.contains(script), expected.script);
        const JUnitCheck::TestCase testCase = report.cases.value(script);
        // The children minus system-out and system-err, so the comparison sees only the outcome
        // elements, in order.
        QStringList problems = testCase.children;
        problems.removeAll(QStringLiteral("system-out"));
        problems.removeAll(QStringLiteral("system-err"));
        QVERIFY2(problems == expected.problems,
            qPrintable(script + QStringLiteral(": ") + problems.join(QLatin1Char(' ')) + QStringLiteral("\n")
                + testCase.body));
        // The case's file attribute is the script path as given, here relative to the folder the
        // suite is run from.
        QCOMPARE(testCase.file, script);
        // Qt's platform noise stays in the evidence, not in the report.
        QVERIFY2(!testCase.systemErr.contains(QLatin1String("This plugin does not support")), expected.script);
    }
    // A hang is reported as a failure element whose type is "timeout". That separates it in the
    // summary count from test_fail.py, which has the same elements.
    QCOMPARE(report.cases.value(QStringLiteral("gui/test_hang.py")).type, QStringLiteral("timeout"));
    // GitLab shows the first attachment: a picture of the failing windows.
    const JUnitCheck::TestCase failed = report.cases.value(QStringLiteral("gui/test_fail.py"));
    // The first attachment of a failing case must be a PNG, since that is the attachment GitLab
    // shows.
    QVERIFY2(failed.gitLabAttachment().endsWith(QLatin1String(".png")), qPrintable(failed.systemOut));
    // The reported line, 6, is the line of the failing check in test_fail.py.
    QCOMPARE(failed.line, 6); // the kqt.verify line
    // The baseline written in place of the missing one is kept with the
    // evidence, and nothing was written beside the suite.
    const QStringList newBaseline = report.cases.value(QStringLiteral("gui/test_new_baseline.py")).attachments();
    // The baseline written for the missing one is among the case's attachments, under the name
    // zoom-new.png.
    QVERIFY2(std::any_of(newBaseline.begin(), newBaseline.end(),
                 [](const QString &file) { return file.endsWith(QLatin1String("/zoom-new.png")); }),
        qPrintable(newBaseline.join(QLatin1Char('\n'))));
    QVERIFY(!QFileInfo::exists(suite + QStringLiteral("/gui/zoom-new.png")));
    // The summary names what did not pass, not the scripts that passed.
    const QString summary = output.out.mid(output.out.lastIndexOf(QLatin1String("\nResult ")));
    QVERIFY2(summary.contains(QLatin1String("gui/test_fail.py")), qPrintable(output.out));
    QVERIFY2(!summary.contains(QLatin1String("gui/test_pass.py")), qPrintable(summary));
    // The counts add up to the table: 3 passed (test_pass, test_baseline, a.b/test_same), 3 failed
    // (test_fail, test_new_baseline, a/b/test_same), 1 timed out, 1 errors and 1 flaky, 9 in all.
    QVERIFY2(summary.contains(QLatin1String("9 scripts: 3 passed, 3 failed, 1 timed out, 1 errors, 1 flaky")),
        qPrintable(summary));
}

QTEST_GUILESS_MAIN(tst_KqtRunScale)
#include "tst_kqtrunscale.moc"
