// SPDX-License-Identifier: BSD-3-Clause
#include "failurereports.h"
#include "junitreport.h"
#include "scriptsuite.h"

#include <QTemporaryDir>
#include <QTest>

class tst_FailureReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scan_data();
    void scan();
    void condenseAndKind_data();
    void condenseAndKind();
    void stackDumps();
    void decodeOutput();
    void reportFilesInCaptureOrder();
    void testNames_data();
    void testNames();
    void shardsSplitEveryScriptOnce();
};

void tst_FailureReports::scan_data()
{
    QTest::addColumn<QString>("standardError");
    QTest::addColumn<QStringList>("reports");

    // Lines that start no report give an empty list.
    QTest::newRow("nothing but noise") << QStringLiteral("This plugin does not support propagateSizeHints()\nhello\n")
                                       << QStringList();
    // The end-of-file line is a report on its own; the kqt-host line after it is not part of it.
    QTest::newRow("end of file") << QStringLiteral("noise\nmacroplay: FILE ERROR / END OF FILE\nkqt-host: x failed:\n")
                                 << QStringList { QStringLiteral("macroplay: FILE ERROR / END OF FILE") };
    // A script error is its "at line #N of" header plus the statement, up to the line with the
    // bracketed copy; "after" is left out.
    QTest::newRow("script error on one line") << QStringLiteral("at line #3 of a.py\nfoo( [foo(]\nafter\n")
                                              << QStringList { QStringLiteral("at line #3 of a.py\nfoo( [foo(]") };
    // A statement of several lines runs through its bracketed copy, whose closing ']' stands on
    // its own line, and stops before "next line".
    QTest::newRow("script error with a statement of several lines")
        << QStringLiteral("at line #7 of b.py\nif x:\n    y(\n [if x:\n    y(\n]\nnext line\n")
        << QStringList { QStringLiteral("at line #7 of b.py\nif x:\n    y(\n [if x:\n    y(\n]") };
    // The traceback ends at its unindented exception line, so the kqt-host line that follows is
    // left out.
    QTest::newRow("traceback ends at its exception line")
        << QStringLiteral("Traceback (most recent call last):\n  File \"<string>\", line 1, in <module>\n"
                          "AssertionError: total\nkqt-host: failed\n")
        << QStringList { QStringLiteral("Traceback (most recent call last):\n  File \"<string>\", line 1, in <module>\n"
                                        "AssertionError: total") };
    // WARNING lines are not reports. The replay report ends at the blank line, so "later" is not
    // included.
    QTest::newRow("replay failure runs to the blank line, warnings are no failures")
        << QStringLiteral("QT MACRO: WARNING row \"a\" DUPLICATED on [1]t:QTableWidget\n"
                          "QT MACRO: OBJECT NOT FOUND\nLine 4 Event 2 File c.py\n[1]dlg:QDialog\n\nlater\n")
        << QStringList { QStringLiteral("QT MACRO: OBJECT NOT FOUND\nLine 4 Event 2 File c.py\n[1]dlg:QDialog") };
    // CR characters are dropped from reports. A second report's first line ends the first report
    // without any blank line.
    QTest::newRow("two reports, CRLF line ends")
        << QStringLiteral(
               "QT MACRO: RETRIES EXHAUSTED\r\nLine 1 Event 1 File d.py\r\nmacroplay: FILE ERROR / END OF FILE\r\n")
        << QStringList { QStringLiteral("QT MACRO: RETRIES EXHAUSTED\nLine 1 Event 1 File d.py"),
               QStringLiteral("macroplay: FILE ERROR / END OF FILE") };
}

void tst_FailureReports::scan()
{
    QFETCH(QString, standardError);
    QFETCH(QStringList, reports);
    QCOMPARE(FailureReports::scan(standardError), reports);
}

void tst_FailureReports::condenseAndKind_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("kind");

    QTest::newRow("python one-liner") << QStringLiteral("AssertionError: the total should be 42")
                                      << QStringLiteral("AssertionError: the total should be 42")
                                      << QStringLiteral("python exception");
    // A traceback condenses to its last line, the exception.
    QTest::newRow("traceback gives its exception")
        << QStringLiteral(
               "Traceback (most recent call last):\n  File \"x\", line 1\nNameError: name 'y' is not defined")
        << QStringLiteral("NameError: name 'y' is not defined") << QStringLiteral("python exception");
    // Lines are joined with " | " and runs of spaces become one, so "foo(  [" turns into "foo( [".
    QTest::newRow("script error") << QStringLiteral("at line #3 of a.py\nfoo(  [foo(]")
                                  << QStringLiteral("at line #3 of a.py | foo( [foo(]")
                                  << QStringLiteral("script error");
    QTest::newRow("replay") << QStringLiteral("QT MACRO: OBJECT NOT FOUND\nLine 4")
                            << QStringLiteral("QT MACRO: OBJECT NOT FOUND | Line 4")
                            << QStringLiteral("replay failure");
    QTest::newRow("end of file") << QStringLiteral("macroplay: FILE ERROR / END OF FILE")
                                 << QStringLiteral("macroplay: FILE ERROR / END OF FILE")
                                 << QStringLiteral("end of file");
    // 400 characters become the first 297 plus "...", which makes 300 in all.
    QTest::newRow("long text is cut") << QString(400, QLatin1Char('x'))
                                      << QString(297, QLatin1Char('x')) + QStringLiteral("...")
                                      << QStringLiteral("failure");
}

void tst_FailureReports::condenseAndKind()
{
    QFETCH(QString, report);
    QFETCH(QString, message);
    QFETCH(QString, kind);
    QCOMPARE(FailureReports::condense(report), message);
    QCOMPARE(FailureReports::kindOf(report), kind);
}

void tst_FailureReports::stackDumps()
{
    // Each dump runs from a "(most recent call first):" line through its indented frames. The
    // blank line and "killed" end them.
    const QString standardError = QStringLiteral("noise\n"
                                                 "Thread 0x00007f01 (most recent call first):\n"
                                                 "  File \"/usr/lib/python3.11/threading.py\", line 320 in wait\n"
                                                 "\n"
                                                 "Current thread 0x00007efd (most recent call first):\n"
                                                 "  File \"<string>\", line 1 in <module>\n"
                                                 "killed\n");
    QCOMPARE(FailureReports::stackDumps(standardError),
        QStringList({ QStringLiteral("Thread 0x00007f01 (most recent call first):\n"
                                     "  File \"/usr/lib/python3.11/threading.py\", line 320 in wait"),
            QStringLiteral("Current thread 0x00007efd (most recent call first):\n"
                           "  File \"<string>\", line 1 in <module>") }));
}

void tst_FailureReports::decodeOutput()
{
    // The library writes Latin-1, Python writes UTF-8: each line is decoded on its own.
    const QByteArray mixed = "QT MACRO: Tab text 'Gr\xf6\xdf"
                             "e' NOT FOUND\n"
                             "AssertionError: Gr\xc3\xb6\xc3\x9f"
                             "e\n";
    QCOMPARE(FailureReports::decodeOutput(mixed),
        QStringLiteral("QT MACRO: Tab text 'Gr\u00f6\u00dfe' NOT FOUND\nAssertionError: Gr\u00f6\u00dfe\n"));
}

void tst_FailureReports::reportFilesInCaptureOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // "10-" sorts before "2-" as text; captures must come back in the order they happened.
    const QList<QPair<QString, QByteArray>> files { { QStringLiteral("10-failure.txt"), "tenth\n" },
        { QStringLiteral("2-failure.txt"), "second\n" }, { QStringLiteral("3-snapshot.txt"), "not a failure\n" },
        { QStringLiteral("2-window.png"), "png" } };
    for (const auto &[name, content] : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // 3-snapshot.txt and 2-window.png are left out.
    QCOMPARE(FailureReports::readReportFiles(dir.path()),
        QStringList({ QStringLiteral("second"), QStringLiteral("tenth") }));
}

void tst_FailureReports::testNames_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");

    // name is the file name, and className is the folder part as written, slashes kept.
    QTest::newRow("nested") << QStringLiteral("tests/ui/open.py") << QStringLiteral("open.py")
                            << QStringLiteral("tests/ui");
    // Folder names with dots stay apart from nested folders.
    QTest::newRow("dotted folder") << QStringLiteral("a.b/test_x.py") << QStringLiteral("test_x.py")
                                   << QStringLiteral("a.b");
    QTest::newRow("nested like the dotted one")
        << QStringLiteral("a/b/test_x.py") << QStringLiteral("test_x.py") << QStringLiteral("a/b");
    // A script with no folder gets "." as its class name.
    QTest::newRow("current folder") << QStringLiteral("open.py") << QStringLiteral("open.py") << QStringLiteral(".");
    // The "./" step is removed while ".." is kept, giving "../suite".
    QTest::newRow("parent folders") << QStringLiteral("../suite/./a.py") << QStringLiteral("a.py")
                                    << QStringLiteral("../suite");
    // An absolute path keeps its leading slash in the class name.
    QTest::newRow("absolute") << QStringLiteral("/srv/ci/b.py") << QStringLiteral("b.py") << QStringLiteral("/srv/ci");
}

void tst_FailureReports::testNames()
{
    QFETCH(QString, script);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QCOMPARE(JUnitReport::testName(script), name);
    QCOMPARE(JUnitReport::className(script), className);
}

void tst_FailureReports::shardsSplitEveryScriptOnce()
{
    QStringList scripts;
    // Zero-padded names (s00 to s10) make the text sort below match the creation order.
    for (int i = 0; i < 11; ++i)
        scripts.append(QStringLiteral("s%1.py").arg(i, 2, 10, QLatin1Char('0')));
    // The counts cover one shard, uneven splits (11 over 2 and over 3), one script per shard, and
    // more shards than scripts, where 11/12 is 0 so one shard is empty.
    for (int count : { 1, 2, 3, 11, 12 }) {
        QStringList together;
        for (int index = 0; index < count; ++index) {
            const QStringList part = ScriptSuite::shard(scripts, index, count);
            // Each shard holds the quotient or one more; with 3 shards of 11 scripts, that is 3 or
            // 4.
            QVERIFY(part.size() >= scripts.size() / count && part.size() <= scripts.size() / count + 1);
            together += part;
        }
        together.sort();
        // The sorted union equals the full list only if every script lands in exactly one shard.
        QCOMPARE(together, scripts);
    }
}

QTEST_GUILESS_MAIN(tst_FailureReports)
#include "tst_failurereports.moc"
