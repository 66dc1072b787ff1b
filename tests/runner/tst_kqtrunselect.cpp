// SPDX-License-Identifier: BSD-3-Clause
// kqt-run's conventions from pytest: choosing scripts by words (-k) and
// markers (-m), the last run's failures (--lf, --ff), stopping early (-x,
// --maxfail), listing without playing (--collect-only), -v and --version;
// with a stand-in host (hosts/fakehost.sh) whose scripts note that they played.
#include "runnerprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using RunnerProcess::Output;
using RunnerProcess::run;
using RunnerProcess::writeFile;

namespace {

// A script that notes its name in $KQT_PLAYED and passes or fails.
QByteArray script(const QByteArray &header, const QByteArray &name, bool passes)
{
    // The header goes first, so its comment lines are the script's opening lines, where marker
    // declarations are read. The played log is opened in append mode, so each script adds its name
    // as a line and the log keeps the play order. Name and header are pasted into single-quoted
    // Python text, so they must hold no quote.
    return header + "import os\nopen(os.environ['KQT_PLAYED'], 'a').write('" + name
        + "\\n')\nopen(os.environ['KQT_RESULT_FILE'], 'w').write('" + (passes ? "passed" : "failed\\nno") + "\\n')\n";
}

bool makeSuite(const QString &dir)
{
    // zoom and table fail, while Dialog_close and open_dialog pass. The chain of && stops at the
    // first write that fails and returns false.
    return writeFile(dir, QStringLiteral("suite/more/test_zoom.py"),
               script("# Zooms.\n# markers: smoke, slow\n", "zoom", false))
        && writeFile(dir, QStringLiteral("suite/test_Dialog_close.py"), script("", "Dialog_close", true))
        && writeFile(dir, QStringLiteral("suite/test_open_dialog.py"),
            script("# SPDX-License-Identifier: BSD-3-Clause\n#markers:smoke\n\n", "open_dialog", true))
        // A marker line below the first statement is no declaration.
        && writeFile(dir, QStringLiteral("suite/test_table.py"),
            script("# markers: slow\nx = 1\n# markers: smoke\n", "table", false));
}

} // namespace

class tst_KqtRunSelect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selection_data();
    void selection();
    void commandLine_data();
    void commandLine();
    void lastFailedThatIsNoRegularFile_data();
    void lastFailedThatIsNoRegularFile();
};

// Each row says whether a full run comes first, gives the extra arguments, and lists the scripts
// played, in order, with the expected exit code.
void tst_KqtRunSelect::selection_data()
{
    QTest::addColumn<bool>("runBefore"); // a full run first, which fails zoom and table
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("played"); // in order
    QTest::addColumn<int>("exitCode");

    // The play order is the sorted path order. "more/test_zoom.py" sorts before "test_…", and
    // "test_Dialog_close" before "test_open_dialog" because "D" sorts before "o".
    const QStringList all { "zoom", "Dialog_close", "open_dialog", "table" };
    QTest::newRow("-k ignores case") << false << QStringList { "-k", "dialog" }
                                     << QStringList { "Dialog_close", "open_dialog" } << 0;
    // "not table and (zoom or open)" keeps zoom and open_dialog. Because zoom fails, the exit code
    // is 1.
    QTest::newRow("-k with not, and, parentheses")
        << false << QStringList { "-k", "not table and (zoom or open)" } << QStringList { "zoom", "open_dialog" } << 1;
    QTest::newRow("-k matches folders") << false << QStringList { "-k", "more" } << QStringList { "zoom" } << 1;
    // table's smoke marker comes after a statement, so only zoom and open_dialog are smoke.
    QTest::newRow("-m marker") << false << QStringList { "-m", "smoke" } << QStringList { "zoom", "open_dialog" } << 1;
    QTest::newRow("-m not") << false << QStringList { "-m", "not slow" }
                            << QStringList { "Dialog_close", "open_dialog" } << 0;
    QTest::newRow("-k and -m") << false << QStringList { "-m", "slow", "-k", "table" } << QStringList { "table" } << 1;
    QTest::newRow("-x stops at the first failure") << false << QStringList { "-x" } << QStringList { "zoom" } << 1;
    // --ff puts the two earlier failures, zoom and table, first. --maxfail 2 then stops once both
    // have failed, so the passing scripts never play.
    QTest::newRow("--maxfail 2 after --ff")
        << true << QStringList { "--ff", "--maxfail", "2" } << QStringList { "zoom", "table" } << 1;
    // With no earlier run there is no record of failures, so --lf plays every script.
    QTest::newRow("--lf without an earlier run plays all") << false << QStringList { "--lf" } << all << 1;
    QTest::newRow("--lf") << true << QStringList { "--lf" } << QStringList { "zoom", "table" } << 1;
    QTest::newRow("--lf with -k") << true << QStringList { "--lf", "-k", "table" } << QStringList { "table" } << 1;
    QTest::newRow("--ff") << true << QStringList { "--ff" }
                          << QStringList { "zoom", "table", "Dialog_close", "open_dialog" } << 1;
    QTest::newRow("--collect-only") << false << QStringList { "--collect-only" } << QStringList {} << 0;
    // A selection that matches nothing exits with 5 and plays nothing.
    QTest::newRow("-k selecting nothing") << false << QStringList { "-k", "nothing" } << QStringList {} << 5;
}

void tst_KqtRunSelect::selection()
{
    QFETCH(bool, runBefore);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, played);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    // Every row starts from a fresh temporary folder, so no cache of failures from an earlier row
    // can reach this one.
    QVERIFY(makeSuite(dir.path()));
    const QString log = dir.filePath(QStringLiteral("played.txt"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("KQT_PLAYED"), log);
    const QStringList common = RunnerProcess::fakeHost() + QStringList { QStringLiteral("--pattern"), "test_*.py" };
    // The full run exits 1 because zoom and table fail, which records them as the last failures.
    // Its played log is then removed, so only the run under test is compared.
    if (runBefore) {
        QCOMPARE(run(common + QStringList { QStringLiteral("suite") }, dir.path(), env, dir.path()).exitCode, 1);
        QFile::remove(log);
    }
    const Output output
        = run(common + arguments + QStringList { QStringLiteral("suite") }, dir.path(), env, dir.path());
    QVERIFY2(output.exitCode == exitCode, qPrintable(output.out + output.err));
    QFile file(log);
    // A missing log means nothing played, which gives an empty list, as the --collect-only and
    // nothing-selected rows expect.
    const QStringList names = file.open(QIODevice::ReadOnly)
        ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        : QStringList();
    QCOMPARE(names, played);
    // --collect-only prints exactly the four paths in play order, with nothing else on standard
    // output.
    if (arguments.contains(QStringLiteral("--collect-only")))
        QCOMPARE(output.out,
            QStringLiteral("suite/more/test_zoom.py\nsuite/test_Dialog_close.py\nsuite/test_open_dialog.py\n"
                           "suite/test_table.py\n"));
    // -x behaves as --maxfail 1. After zoom fails, the other three scripts are reported as not
    // played.
    if (arguments.contains(QStringLiteral("-x")))
        QVERIFY2(output.out.contains(QLatin1String("Stopped after 1 scripts did not pass (--maxfail 1); 3 not played")),
            qPrintable(output.out));
}

// Each row gives arguments, an exit code, and a piece each of standard output and standard error.
// An empty piece checks nothing, because any string contains the empty one.
void tst_KqtRunSelect::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a line of standard output
    QTest::addColumn<QString>("err"); // a line of standard error

    QTest::newRow("--version") << QStringList { "--version" } << 0 << QStringLiteral("kqt-run ") << QString();
    // Without scripts, -v leads to the usage error, exit 2, rather than printing the version.
    QTest::newRow("-v is verbose, not the version")
        << QStringList { "-v" } << 2 << QString() << QStringLiteral("kqt-run: no scripts given");
    QTest::newRow("-v lists passed scripts in the summary")
        << QStringList { "-v", "-k", "Dialog", "suite" } << 0 << QStringLiteral("PASS") << QString();
    QTest::newRow("a malformed -k") << QStringList { "-k", "open and", "suite" } << 2 << QString()
                                    << QStringLiteral("Try 'kqt-run --help'.");
    QTest::newRow("unclosed parenthesis") << QStringList { "-m", "(smoke", "suite" } << 2 << QString()
                                          << QStringLiteral("-m \"(smoke\": a \"(\" is not closed");
    QTest::newRow("--maxfail 0") << QStringList { "--maxfail", "0", "suite" } << 2 << QString()
                                 << QStringLiteral("--maxfail needs a whole number from 1");
    // Standard output is the list alone; notes on the selection go to standard error.
    QTest::newRow("--collect-only of a shard") << QStringList { "--collect-only", "--shard", "2/2", "suite" } << 0
                                               << QStringLiteral("suite/test_Dialog_close.py\nsuite/test_table.py\n")
                                               << QStringLiteral("shard 2/2: 2 of 4 scripts");
    // Running this row needs the empty DISPLAY that commandLine sets.
    QTest::newRow("no display for the screen grabber")
        << QStringList { "--grab-screen", "screen.png" } << 2 << QString()
        << QStringLiteral("kqt-run: --grab-screen needs an X display, and DISPLAY is not set");
    QTest::newRow("unknown option") << QStringList { "--lastfailed", "suite" } << 2 << QString()
                                    << QStringLiteral("Try 'kqt-run --help'.");
}

void tst_KqtRunSelect::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QVERIFY(makeSuite(dir.path()));
    QProcessEnvironment env;
    env.insert(QStringLiteral("KQT_PLAYED"), dir.filePath(QStringLiteral("played.txt")));
    // No display: kqt-run needs none for any of these.
    env.insert(QStringLiteral("DISPLAY"), QString());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString());
    const Output output = run(RunnerProcess::fakeHost() + arguments, dir.path(), env, dir.path());
    QVERIFY2(output.exitCode == exitCode, qPrintable(output.out + output.err));
    QVERIFY2(output.out.contains(out), qPrintable(output.out));
    QVERIFY2(output.err.contains(err), qPrintable(output.err));
    // For --collect-only the whole of standard output must be the list, so the row's out text is
    // compared exactly.
    if (arguments.contains(QStringLiteral("--collect-only")))
        QCOMPARE(output.out, out);
    // contains() on the argument list matches whole elements. Only the row with "-k" "Dialog"
    // enters this check.
    if (arguments.contains(QStringLiteral("Dialog"))) {
        // The summary table, after the progress lines, names the passed script.
        const QString summary = output.out.mid(output.out.lastIndexOf(QLatin1String("\nResult ")));
        QVERIFY2(
            summary.contains(QLatin1String("PASS")) && summary.contains(QLatin1String("suite/test_Dialog_close.py")),
            qPrintable(output.out));
    }
}

void tst_KqtRunSelect::lastFailedThatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << "fifo"; // reading it waited for a writer forever
    QTest::newRow("a link to someone else's file") << "link"; // writing it replaced that file
    QTest::newRow("a folder") << "folder";
}

// kqt-run reads no failures from the cache's "lastfailed" and writes none
// through it when it is no regular file: --lf plays all, the run ends with
// its verdict and a warning, and whatever the name points to is untouched.
void tst_KqtRunSelect::lastFailedThatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(makeSuite(dir.path()));
    // The runner's cache folder is created here so that its "lastfailed" entry can be replaced by
    // something that is no regular file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".kqt-run-cache")));
    const QString lastFailed = dir.filePath(QStringLiteral(".kqt-run-cache/lastfailed"));
    const QString elsewhere = dir.filePath(QStringLiteral("someone-elses.txt"));
    // This file names only open_dialog. If the runner read it through the link, --lf would play
    // one script instead of the four counted below.
    const QByteArray theirs = "suite/test_open_dialog.py\n";
    QVERIFY(writeFile(dir.path(), QStringLiteral("someone-elses.txt"), theirs));
    // The FIFO is created with mode 0600. If the call fails, the row fails at once.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(lastFailed).constData(), 0600), 0);
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, lastFailed));
    else
        QVERIFY(QDir().mkdir(lastFailed));
    const QString log = dir.filePath(QStringLiteral("played.txt"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("KQT_PLAYED"), log);
    const Output output = run(RunnerProcess::fakeHost()
            + QStringList { QStringLiteral("--pattern"), "test_*.py", QStringLiteral("--lf"), QStringLiteral("suite") },
        dir.path(), env, dir.path());
    // Exit code 1 comes from zoom and table failing. The runner still finishes with its verdict,
    // and the unusable cache entry only adds the warning.
    QVERIFY2(output.exitCode == 1, qPrintable(output.out + output.err));
    QVERIFY2(output.err.contains(
                 QLatin1String("cannot keep the failed scripts in .kqt-run-cache/lastfailed: it is no regular file")),
        qPrintable(output.err));
    QFile played(log);
    QVERIFY(played.open(QIODevice::ReadOnly));
    // Four played scripts show that --lf fell back to the whole suite.
    QCOMPARE(QString::fromUtf8(played.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 4);
    QFile other(elsewhere);
    QVERIFY(other.open(QIODevice::ReadOnly));
    // The linked file still holds its original bytes, so nothing was written through the link.
    QCOMPARE(other.readAll(), theirs);
}

QTEST_GUILESS_MAIN(tst_KqtRunSelect)
#include "tst_kqtrunselect.moc"
