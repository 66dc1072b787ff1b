// SPDX-License-Identifier: BSD-3-Clause
// kqt-run's own rules, shown with a stand-in host (hosts/fakehost.sh runs
// each script with python3, so a script decides what its host does): how a
// run is judged from the verdict file, that the runner destroys nothing it
// did not make, hides nothing, leaves no process or folder behind and keeps
// memory flat however much a host prints.
#include "junitcheck.h"
#include "runnerprocess.h"
#include "workroot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using RunnerProcess::Output;
using RunnerProcess::run;
using RunnerProcess::writeFile;

// Built with AddressSanitizer (GCC says so in a macro, clang in a feature).
#if defined(__SANITIZE_ADDRESS__)
#define KQT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Exercises kqt-run's rules against a fake host through the RunnerProcess helpers. Each test
// writes small Python scripts into a temporary folder, and each script's behaviour decides how its
// host ends. Scripts report back through two environment variables: KQT_RESULT_FILE names the
// verdict file the runner reads, and KQT_TEST_PIDS names a folder where scripts record process
// ids. Helpers read /proc to tell whether a recorded process still runs and to find a process's
// children by program name. They poll with QTest::qWait so events keep flowing. The checks cover
// exit codes, console text, the JUnit report read by JUnitCheck, the evidence folders and leftover
// kqt-run-* folders. The KQT_ADDRESS_SANITIZER value only decides whether the memory limit is
// checked.
#define KQT_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KQT_ADDRESS_SANITIZER
#define KQT_ADDRESS_SANITIZER 0
#endif

namespace {

// Python that writes the verdict file the runner names.
QByteArray writingVerdict(const QByteArray &lines)
{
    // The lines are spliced into a single-quoted Python literal, so callers pass "\\n" for Python
    // to turn into a newline, and they must not contain a quote. writingVerdict("passed\\n")
    // writes "passed" followed by a newline.
    return "import os\nopen(os.environ['KQT_RESULT_FILE'], 'w').write('" + lines + "')\n";
}

// Python that records a process id as a file named `name` in $KQT_TEST_PIDS.
QByteArray recordPid(const QByteArray &name, const QByteArray &pidExpression)
{
    // pidExpression is Python that the script evaluates, such as "child.pid" or "os.getpid()". The
    // file receives the id in decimal.
    return "import os\nopen(os.path.join(os.environ['KQT_TEST_PIDS'], '" + name + "'), 'w').write(str(" + pidExpression
        + "))\n";
}

// Alive and not a zombie waiting to be reaped.
bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may itself contain spaces or ')', so the state is read two
    // bytes after the last ')'. In "42 (sleep) S 1 ..." close is 9, and mid(11, 1) gives "S".
    const qsizetype close = line.lastIndexOf(')');
    // A missing /proc entry and a zombie both count as not alive, since neither still runs.
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

bool waitUntilGone(qint64 pid, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (processAlive(pid) && clock.elapsed() < ms)
        QTest::qWait(50);
    // The process is checked once more after the loop, so one that ends right at the deadline
    // still counts as gone.
    return !processAlive(pid);
}

// The processes `parent` started whose program is `name`.
QList<qint64> childrenNamed(qint64 parent, const QByteArray &name)
{
    QList<qint64> children;
    // /proc also holds entries that are not pids. Those either fail to open or do not match the
    // name and parent.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ..."
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        // rest begins at the state field, so rest[0] is the state and rest[1] is the parent's pid.
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        // The name is compared whole. The kernel cuts command names to 15 bytes, so a longer name
        // would never match.
        if (line.mid(open + 1, close - open - 1) == name && rest.size() > 1 && rest.at(1).toLongLong() == parent)
            children.append(entry.toLongLong());
    }
    return children;
}

qint64 readPid(const QString &file)
{
    QFile f(file);
    // A missing or unreadable file gives 0, and callers reject that as not a pid.
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

bool waitForFile(const QString &file, int ms = 20000)
{
    QElapsedTimer clock;
    clock.start();
    // The default of 20 seconds allows for the fake host having to start python3 before the script
    // can write anything.
    while (!QFileInfo::exists(file) && clock.elapsed() < ms)
        QTest::qWait(50);
    return QFileInfo::exists(file);
}

QStringList runFolders(const QString &tmp)
{
    // Each run makes a kqt-run-* folder in its temp folder, so an empty list shows the runner
    // removed its own.
    return QDir(tmp).entryList({ QStringLiteral("kqt-run-*") }, QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

class tst_KqtRunRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verdict_data();
    void verdict();
    void evidenceNeverReplacesForeignFiles_data();
    void evidenceNeverReplacesForeignFiles();
    void namesAreEscaped();
    void unwritableTargetsRefusedFirst_data();
    void unwritableTargetsRefusedFirst();
    void skippedFilesAreListed();
    void processGroupIsKilled_data();
    void processGroupIsKilled();
    void runnerKilledTakesItsProcessesAlong();
    void outputIsBounded();
};

void tst_KqtRunRules::verdict_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("problem"); // empty: passed
    QTest::addColumn<QString>("message"); // start of the message

    QTest::newRow("passed, status 0") << writingVerdict("passed\\n") << QString() << QString();
    // A host that exits 0 without writing a verdict counts as an error, not as a pass.
    QTest::newRow("no verdict, status 0") << QByteArray("print('done')\n") << "error"
                                          << "the host ended without a verdict (exit status 0)";
    // Status 127 is reported as a number, just like any other status.
    QTest::newRow("no verdict, did not start (127)") << QByteArray("import os\nos._exit(127)\n") << "error"
                                                     << "the host ended without a verdict (exit status 127)";
    // Death by a signal is reported as a crash instead of an exit status.
    QTest::newRow("no verdict, crashed") << QByteArray("import os, signal\nos.kill(os.getpid(), signal.SIGSEGV)\n")
                                         << "error"
                                         << "the host ended without a verdict (it crashed)";
    QTest::newRow("failed, status 0") << writingVerdict("failed\\n") << "failure"
                                      << "the host's verdict: failed";
    // The lines after "failed" become the message, so the first report line is what this row
    // expects.
    QTest::newRow("failed with reports") << writingVerdict("failed\\nQT MACRO: object not found: [1]okButton\\n")
                                         << "failure"
                                         << "QT MACRO: object not found: [1]okButton";
    // A "passed" verdict does not outweigh a nonzero status or a crash; both turn the case into a
    // failure.
    QTest::newRow("passed, status 1") << writingVerdict("passed\\n") + "raise SystemExit(1)\n"
                                      << "failure"
                                      << "the host's verdict was passed, but exit status 1";
    QTest::newRow("passed, then crashed")
        << writingVerdict("passed\\n") + "import signal\nos.kill(os.getpid(), signal.SIGABRT)\n"
        << "failure"
        << "the host's verdict was passed, but it crashed";
    // Only the exact word is accepted. "pass" is a failure whose message quotes the verdict.
    QTest::newRow("garbage verdict") << writingVerdict("pass\\n") << "failure"
                                     << "the host's verdict: pass";
    // An empty file gives an empty verdict, so two spaces stand between the colon and the status.
    QTest::newRow("empty verdict") << writingVerdict("") << "failure"
                                   << "the host's verdict:  (exit status 0)";
}

void tst_KqtRunRules::verdict()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, problem);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The runner is given the folder, and the case is keyed suite/case.py, its path relative to
    // the working folder.
    QVERIFY(writeFile(dir.path(), QStringLiteral("suite/case.py"), script));
    const QString junit = dir.filePath(QStringLiteral("report.xml"));
    const Output output
        = run(RunnerProcess::fakeHost() + QStringList { QStringLiteral("--junit"), junit, QStringLiteral("suite") },
            dir.path(), {}, dir.path());
    // The runner exits 0 only when the case passed, and 1 when it failed or hit an error.
    QCOMPARE(output.exitCode, problem.isEmpty() ? 0 : 1);
    const JUnitCheck::Report report = JUnitCheck::read(junit);
    QCOMPARE(report.error, QString());
    const JUnitCheck::TestCase testCase = report.cases.value(QStringLiteral("suite/case.py"));
    QCOMPARE(testCase.problems, problem.isEmpty() ? QStringList() : QStringList { problem });
    // The message is matched as a prefix, because the runner may append more text, such as the
    // exit status.
    QVERIFY2(testCase.message.startsWith(message), qPrintable(testCase.message));
}

void tst_KqtRunRules::evidenceNeverReplacesForeignFiles_data()
{
    QTest::addColumn<QString>("artifacts"); // relative to the working folder
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("foreign"); // a file that was there before and must stay
    QTest::addColumn<QString>("evidence"); // the folder the evidence must go to

    // A script "src.py" next to the user's "src/" folder, evidence kept in ".".
    QTest::newRow("artifacts in the project folder") << "."
                                                     << "src.py"
                                                     << "src/main.cpp"
                                                     << "src.py~2";
    // A folder with the evidence's name that holds a user's file is not kqt-run's. It is left as
    // it is, and the evidence goes to open.py~2.
    QTest::newRow("a folder of the same name, not kqt-run's") << "kept"
                                                              << "ui/open.py"
                                                              << "kept/ui/open.py/notes.txt"
                                                              << "kept/ui/open.py~2";
    QTest::newRow("a file of the same name") << "kept"
                                             << "ui/open.py"
                                             << "kept/ui/open.py"
                                             << "kept/ui/open.py~2";
    // With nothing in the way, the evidence goes to the artifacts folder joined with the script's
    // path.
    QTest::newRow("nothing in the way") << "kept"
                                        << "ui/open.py"
                                        << "other.txt"
                                        << "kept/ui/open.py";
}

void tst_KqtRunRules::evidenceNeverReplacesForeignFiles()
{
    QFETCH(QString, artifacts);
    QFETCH(QString, script);
    QFETCH(QString, foreign);
    QFETCH(QString, evidence);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.path(), foreign, "precious\n"));
    // The script fails and writes to stderr, so the runner keeps evidence for it.
    QVERIFY(writeFile(dir.path(), script, "import sys\nprint('it broke', file=sys.stderr)\nsys.exit(1)\n"));
    const QStringList arguments
        = RunnerProcess::fakeHost() + QStringList { QStringLiteral("--artifacts"), artifacts, script };
    // In the second round the runner must recognise the folder it made in the first round and
    // reuse it. It must not move on to a "~3" folder, and the foreign file must still be
    // untouched.
    for (int round = 0; round < 2; ++round) {
        const Output output = run(arguments, dir.path(), {}, dir.path());
        QCOMPARE(output.exitCode, 1);
        QFile kept(dir.filePath(foreign));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("precious\n"));
        const QDir folder(dir.filePath(evidence));
        // stderr.log in the expected folder shows that the failing script's evidence went there.
        QVERIFY2(folder.exists(QStringLiteral("stderr.log")), qPrintable(output.out));
        // The second round replaces what it wrote in the first, and keeps
        // what someone added to the folder since.
        if (round == 0) {
            QVERIFY(writeFile(folder.path(), QStringLiteral("notes.txt"), "seen\n"));
        } else {
            QFile notes(folder.filePath(QStringLiteral("notes.txt")));
            QVERIFY(notes.open(QIODevice::ReadOnly));
            QCOMPARE(notes.readAll(), QByteArray("seen\n"));
        }
    }
}

void tst_KqtRunRules::namesAreEscaped()
{
    QTemporaryDir dir;
    // The literal is split in two because a hex escape is greedy. "\x07bell" would otherwise be
    // read as a longer escape that swallows the "be".
    const QString bell = QStringLiteral("suite/ring\x07"
                                        "bell.py");
    // ESC [2J is the terminal sequence that clears the screen.
    const QString clear = QStringLiteral("suite/clear\x1b[2J.py");
    // The bell script fails while the other one passes, so the runner exits 1.
    QVERIFY(writeFile(dir.path(), bell, "raise SystemExit(1)\n"));
    QVERIFY(writeFile(dir.path(), clear, writingVerdict("passed\\n")));
    const QString junit = dir.filePath(QStringLiteral("report.xml"));
    const Output output = run(RunnerProcess::fakeHost()
            + QStringList { QStringLiteral("--junit"), junit, QStringLiteral("--artifacts"), QStringLiteral("kept"),
                QStringLiteral("suite") },
        dir.path(), {}, dir.path());
    QCOMPARE(output.exitCode, 1);
    // The console shows the names, but no control character reaches the terminal.
    QVERIFY2(output.out.contains(QLatin1String("suite/ring\\x07bell.py")), qPrintable(output.out));
    QVERIFY(output.out.contains(QLatin1String("suite/clear\\x1b[2J.py")));
    QVERIFY(!output.out.contains(QChar(0x07)) && !output.out.contains(QChar(0x1b)));
    const JUnitCheck::Report report = JUnitCheck::read(junit);
    QCOMPARE(report.error, QString());
    // The report keys use the same escaped spelling as the console.
    QCOMPARE(report.cases.keys(),
        QStringList({ QStringLiteral("suite/clear\\x1b[2J.py"), QStringLiteral("suite/ring\\x07bell.py") }));
    // The evidence keeps the real name on disk.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("kept/") + bell)).isDir());
}

void tst_KqtRunRules::unwritableTargetsRefusedFirst_data()
{
    QTest::addColumn<QStringList>("arguments"); // @ stands for the test's folder
    QTest::addColumn<QString>("error");

    QTest::newRow("junit in a missing folder") << QStringList { "--junit", "@/missing/report.xml" }
                                               << "--junit @/missing/report.xml: the folder @/missing does not exist";
    QTest::newRow("junit is a folder") << QStringList { "--junit", "@" } << "--junit @: is a folder";
    // /proc serves as a place where no file can be created.
    QTest::newRow("junit on a read-only file system")
        << QStringList { "--junit", "/proc/kqt-report.xml" } << "--junit /proc/kqt-report.xml: cannot write there";
    QTest::newRow("html in a missing folder")
        << QStringList { "--html", "@/missing/report.html" } << "--html @/missing/report.html: the folder";
    QTest::newRow("html on a read-only file system")
        << QStringList { "--html", "/proc/kqt-report.html" } << "--html /proc/kqt-report.html: cannot write there";
    // A report path that names an existing script is refused, so the script is never overwritten.
    QTest::newRow("junit names a script of the suite") << QStringList { "--junit",
        "@/suite/case.py" } << "--junit @/suite/case.py: holds something other than a report";
    QTest::newRow("junit names a script outside the suite (kqt-run --junit s/*.py)")
        << QStringList { "--junit", "@/other.py" } << "--junit @/other.py: holds something other than a report";
    QTest::newRow("html names a script of the suite")
        << QStringList { "--html", "@/suite/case.py" } << "--html @/suite/case.py: holds something other than a report";
    // "@/./report" names the same file as "@/report", so the two paths are compared as files, not
    // as strings.
    QTest::newRow("junit and html name one file") << QStringList { "--junit", "@/report", "--html", "@/./report" }
                                                  << "--html @/./report: is the --junit file too";
    // A path that names an existing file cannot become the evidence folder.
    QTest::newRow("artifacts is a file") << QStringList { "--artifacts", "@/suite/case.py" }
                                         << "--artifacts @/suite/case.py: cannot create the folder";
    QTest::newRow("artifacts on a read-only file system")
        << QStringList { "--artifacts", "/proc/sys" } << "--artifacts /proc/sys: cannot write there";
}

void tst_KqtRunRules::unwritableTargetsRefusedFirst()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString played = dir.filePath(QStringLiteral("played"));
    // case.py creates "played" if it is ever played, so the absence of that file proves the
    // refusal came before any script ran.
    QVERIFY(writeFile(dir.path(), QStringLiteral("suite/case.py"), "open('" + played.toUtf8() + "', 'w')\n"));
    // other.py is an existing script outside the suite, for the row that points --junit at it.
    QVERIFY(writeFile(dir.path(), QStringLiteral("other.py"), "macroplay.stop()\n"));
    arguments.replaceInStrings(QStringLiteral("@"), dir.path());
    error.replace(QLatin1Char('@'), dir.path());
    const Output output = run(
        RunnerProcess::fakeHost() + arguments + QStringList { QStringLiteral("suite") }, dir.path(), {}, dir.path());
    // Exit status 2 marks refused arguments, apart from 1 for cases that fail.
    QCOMPARE(output.exitCode, 2);
    QVERIFY2(output.err.contains(error), qPrintable(output.err));
    QVERIFY(!QFileInfo::exists(played)); // refused before the first script
}

void tst_KqtRunRules::skippedFilesAreListed()
{
    QTemporaryDir dir;
    const QByteArray pass = writingVerdict("passed\\n");
    QVERIFY(writeFile(dir.path(), QStringLiteral("suite/test_open.py"), pass));
    // helpers.py would fail if it were played, so exit 0 also proves it was skipped.
    QVERIFY(writeFile(dir.path(), QStringLiteral("suite/helpers.py"), "raise SystemExit(1)\n"));
    QVERIFY(writeFile(dir.path(), QStringLiteral("suite/.test_hidden.py"), pass));
    // A hidden folder is skipped as a whole: only suite/.cache is listed, not the files inside it.
    QVERIFY(writeFile(dir.path(), QStringLiteral("suite/.cache/test_inside.py"), pass));
    QVERIFY(writeFile(dir.path(), QStringLiteral("suite/notes.txt"), "not a test"));
    // A name that is not UTF-8 cannot be named through Qt: made with the raw bytes.
    const QByteArray latin1Name = QFile::encodeName(dir.filePath(QStringLiteral("suite/"))) + "test_caf\xe9.py";
    {
        FILE *file = std::fopen(latin1Name.constData(), "w");
        QVERIFY(file);
        std::fclose(file);
    }
    const QString junit = dir.filePath(QStringLiteral("report.xml"));
    const Output output = run(RunnerProcess::fakeHost()
            + QStringList { QStringLiteral("--pattern"), QStringLiteral("test_*.py"), QStringLiteral("--junit"), junit,
                QStringLiteral("suite") },
        dir.path(), {}, dir.path());
    ::unlink(latin1Name.constData()); // QTemporaryDir cannot name it either
    // This is checked after the unlink, so the raw-named file is removed even when the check
    // fails.
    QVERIFY2(output.exitCode == 0, qPrintable(output.out + output.err));
    // The byte that is not valid UTF-8 is shown as U+FFFD on the console.
    const QStringList expected {
        QStringLiteral("skipped suite/.cache: a hidden folder, not searched"),
        QStringLiteral("skipped suite/.test_hidden.py: a hidden file (name it to play it)"),
        QStringLiteral("skipped suite/helpers.py: does not match --pattern test_*.py"),
        QStringLiteral("skipped suite/test_caf\uFFFD.py: its name is not valid UTF-8"),
    };
    // Each expected line must end in a newline, so a longer console line cannot satisfy the check
    // by starting with it.
    for (const QString &line : expected)
        QVERIFY2(
            output.out.contains(line + QLatin1Char('\n')), qPrintable(line + QStringLiteral("\n--\n") + output.out));
    // notes.txt must not be mentioned at all, even though helpers.py, which also misses the
    // pattern, is listed.
    QVERIFY(!output.out.contains(QLatin1String("notes.txt")));
    QVERIFY(output.out.contains(QLatin1String("1 scripts: 1 passed")));
    const JUnitCheck::Report report = JUnitCheck::read(junit);
    QCOMPARE(report.error, QString());
    // Files left out are no test cases: in a sharded suite they would
    // repeat in every shard.
    QCOMPARE(report.cases.keys(), QStringList { QStringLiteral("suite/test_open.py") });
    // The test count includes only scripts that were played.
    QCOMPARE(report.tests, 1);
    QVERIFY(report.cases.value(QStringLiteral("suite/test_open.py")).problems.isEmpty());
}

// How a run in processGroupIsKilled ends: the runner's timeout, a SIGINT sent to the runner, or
// the script writing a passing verdict.
enum class RunEnd { Timeout, Interrupt, Passes };
// The declaration lets RunEnd serve as a column of test data.
Q_DECLARE_METATYPE(RunEnd)

void tst_KqtRunRules::processGroupIsKilled_data()
{
    QTest::addColumn<RunEnd>("end");
    QTest::addColumn<QByteArray>("spawn"); // Python that starts a child and records its pid as "child"
    // The plain child stays in the host's process group.
    const QByteArray plain
        = "import subprocess\nchild = subprocess.Popen(['sleep', '300'])\n" + recordPid("child", "child.pid");
    // start_new_session gives the child a session and process group of its own, so signalling only
    // the host's group would miss it.
    const QByteArray ownSession
        = "import subprocess\nchild = subprocess.Popen(['sleep', '300'], start_new_session=True)\n"
        + recordPid("child", "child.pid");
    // A daemon's way out: a session of its own, and an orphan in it.
    const QByteArray doubleFork = "import os, time\npid = os.fork()\nif pid == 0:\n    os.setsid()\n"
                                  "    if os.fork() == 0:\n"
        + recordPid("child", "os.getpid()").replace("\n", "\n        ").prepend("        ")
        + "time.sleep(300)\n    os._exit(0)\nos.waitpid(pid, 0)\n";
    QTest::newRow("timeout") << RunEnd::Timeout << plain;
    QTest::newRow("interrupt") << RunEnd::Interrupt << plain;
    QTest::newRow("timeout, own session") << RunEnd::Timeout << ownSession;
    QTest::newRow("passes, own session") << RunEnd::Passes << ownSession;
    // In doubleFork the recordPid lines are reindented by eight spaces so they sit inside the
    // inner if. The first child calls os._exit(0), which orphans the grandchild in its own session
    // while it sleeps.
    QTest::newRow("passes, double fork") << RunEnd::Passes << doubleFork;
}

// Whatever a script starts ends with its run, also a process that left the
// host's process group.
void tst_KqtRunRules::processGroupIsKilled()
{
    QFETCH(RunEnd, end);
    QFETCH(QByteArray, spawn);
    const bool interrupt = end == RunEnd::Interrupt;
    QTemporaryDir dir;
    const QString pids = dir.filePath(QStringLiteral("pids"));
    QVERIFY(QDir().mkpath(pids));
    // The script starts a child of its own (as a script that runs a tool
    // would), then hangs, or passes.
    QVERIFY(writeFile(dir.path(), QStringLiteral("suite/spawn.py"),
        spawn + (end == RunEnd::Passes ? writingVerdict("passed\\n") : QByteArray("import time\ntime.sleep(300)\n"))));
    QProcessEnvironment env;
    env.insert(QStringLiteral("KQT_TEST_PIDS"), pids);
    QObject owner;
    // Interrupt rows pass --timeout 0 and rely on SIGINT to end the run; the other rows allow 5
    // seconds.
    QProcess *runner = RunnerProcess::start(RunnerProcess::fakeHost()
            + QStringList { QStringLiteral("--timeout"), interrupt ? QStringLiteral("0") : QStringLiteral("5"),
                QStringLiteral("suite") },
        dir.path(), &owner, env, dir.path());
    // Waiting for the pid file makes sure the child exists before the interrupt is sent and before
    // anything is checked.
    QVERIFY(waitForFile(QDir(pids).filePath(QStringLiteral("child"))));
    const qint64 child = readPid(QDir(pids).filePath(QStringLiteral("child")));
    QVERIFY(child > 0);
    if (interrupt)
        ::kill(pid_t(runner->processId()), SIGINT);
    const Output output = RunnerProcess::finish(runner);
    // The expected status is 130 for an interrupt (128 plus SIGINT's 2), 0 for a pass and 1 for a
    // timeout.
    QCOMPARE(output.exitCode, interrupt ? 130 : end == RunEnd::Passes ? 0 : 1);
    // Even a run that passes must not leave the script's child running.
    QVERIFY2(waitUntilGone(child), "the script's child outlived its run");
    QCOMPARE(runFolders(dir.path()), QStringList());
}

void tst_KqtRunRules::runnerKilledTakesItsProcessesAlong()
{
    // Xvfb is covered only when it is installed; otherwise the run starts without --xvfb, and no
    // server is expected.
    const bool xvfb = !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
    QTemporaryDir dir;
    const QString pids = dir.filePath(QStringLiteral("pids"));
    QVERIFY(QDir().mkpath(pids));
    // The script also starts a child that leaves the host's process group.
    QVERIFY(writeFile(dir.path(), QStringLiteral("suite/hang.py"),
        "import subprocess, time\nchild = subprocess.Popen(['sleep', '300'], start_new_session=True)\n"
            + recordPid("child", "child.pid") + recordPid("host", "os.getpid()") + "time.sleep(300)\n"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("KQT_TEST_PIDS"), pids);
    QObject owner;
    QStringList arguments = RunnerProcess::fakeHost() + QStringList { QStringLiteral("suite") };
    if (xvfb)
        arguments.prepend(QStringLiteral("--xvfb"));
    QProcess *runner = RunnerProcess::start(arguments, dir.path(), &owner, env, dir.path());
    // Waiting for the "host" file means both pids are recorded before the runner is killed.
    QVERIFY(waitForFile(QDir(pids).filePath(QStringLiteral("host"))));
    const qint64 host = readPid(QDir(pids).filePath(QStringLiteral("host")));
    // The display server must be a direct child of the runner.
    const QList<qint64> servers = childrenNamed(runner->processId(), "Xvfb");
    QCOMPARE(servers.size(), xvfb ? 1 : 0);
    // While the run lives, exactly one run folder exists.
    QCOMPARE(runFolders(dir.path()).size(), 1);

    ::kill(pid_t(runner->processId()), SIGKILL);
    // SIGKILL leaves the runner no chance to run any code, yet the host, the child and Xvfb must
    // all end.
    runner->waitForFinished();
    QVERIFY2(waitUntilGone(host), "the host outlived kqt-run");
    QVERIFY2(
        waitUntilGone(readPid(QDir(pids).filePath(QStringLiteral("child")))), "the script's child outlived kqt-run");
    for (qint64 server : servers)
        QVERIFY2(waitUntilGone(server), "Xvfb outlived kqt-run");

    // The folder the killed run left is removed by the next one...
    QCOMPARE(runFolders(dir.path()).size(), 1);
    // A second run in the same folder must remove the folder the killed run left behind.
    QVERIFY(writeFile(dir.path(), QStringLiteral("other/pass.py"), writingVerdict("passed\\n")));
    const Output next
        = run(RunnerProcess::fakeHost() + QStringList { QStringLiteral("other") }, dir.path(), {}, dir.path());
    QCOMPARE(next.exitCode, 0);
    QCOMPARE(runFolders(dir.path()), QStringList());
    // ... but never the folder of a run that still lives.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    // WorkRoot makes a run folder under TMPDIR, which is set just above to the test's folder, just
    // as a live run would. removeStale must then report 0 and leave that folder, because the
    // process that owns it, this test, still lives.
    WorkRoot live;
    QString error;
    QVERIFY2(live.create(&error), qPrintable(error));
    QCOMPARE(WorkRoot::removeStale(dir.path()), 0);
    QCOMPARE(runFolders(dir.path()).size(), 1);
}

void tst_KqtRunRules::outputIsBounded()
{
    QTemporaryDir dir;
    // 64 MB on each stream, between a first and a last line.
    QVERIFY(writeFile(dir.path(), QStringLiteral("suite/loud.py"),
        "import sys\nfor stream in (sys.stdout, sys.stderr):\n    stream.write('FIRST LINE\\n')\n"
        "    for _ in range(64):\n        stream.write(('x' * 1023 + '\\n') * 1024)\n"
        "    stream.write('LAST LINE\\n')\n    stream.flush()\nraise SystemExit(1)\n"));
    // The script writes 64 × 1024 lines of 1024 bytes, which is 64 MiB on each stream, and then
    // fails.
    const QString junit = dir.filePath(QStringLiteral("report.xml"));
    // Python reports the largest resident size among the processes it waited for.
    QProcess measure;
    // The measuring script runs kqt-run with its stdout sent to /dev/null and prints the exit
    // status followed by the children's peak resident size.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), dir.path());
    measure.setProcessEnvironment(env);
    measure.setWorkingDirectory(dir.path());
    measure.start(QStringLiteral("python3"),
        QStringList { QStringLiteral("-c"),
            QStringLiteral("import resource, subprocess, sys\n"
                           "status = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL).returncode\n"
                           "print(status, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"),
            QStringLiteral(KQT_RUN) }
            + RunnerProcess::fakeHost()
            + QStringList { QStringLiteral("--junit"), junit, QStringLiteral("--artifacts"), QStringLiteral("kept"),
                QStringLiteral("suite") });
    QVERIFY(measure.waitForFinished(120000));
    // The output reads "<status> <KiB>", so splitting on the space must give exactly two figures.
    const QStringList figures = QString::fromLatin1(measure.readAllStandardOutput()).split(QLatin1Char(' '));
    QCOMPARE(figures.size(), 2);
    // The status must be 1, because the loud script fails.
    QCOMPARE(figures.at(0), QStringLiteral("1"));
    // The limit is 48 × 1024 KiB, which is 48 MiB, below the 64 MiB that holding either stream
    // whole would take.
    const qint64 maxResidentKiB = figures.at(1).trimmed().toLongLong();
    // Holding either stream whole would take 64 MB at least. AddressSanitizer
    // keeps freed memory resident (its quarantine), so there the size says
    // nothing about what the runner holds.
#if !KQT_ADDRESS_SANITIZER
    QVERIFY2(maxResidentKiB < 48 * 1024, qPrintable(figures.at(1)));
#else
    Q_UNUSED(maxResidentKiB)
#endif

    QVERIFY(QFileInfo(junit).size() < 1024 * 1024);
    // The report must stay under 1 MiB while still parsing.
    const JUnitCheck::Report report = JUnitCheck::read(junit);
    QCOMPARE(report.error, QString());
    const JUnitCheck::TestCase testCase = report.cases.value(QStringLiteral("suite/loud.py"));
    // Both streams must keep their first and last lines, with a marker that counts the bytes
    // dropped in between.
    for (const QString &text : { testCase.systemOut, testCase.systemErr }) {
        QVERIFY(text.startsWith(QLatin1String("FIRST LINE\n")));
        QVERIFY(text.contains(QLatin1String("LAST LINE\n")));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\[kqt-run: \\d+ bytes dropped here\\]"))),
            qPrintable(text.left(200)));
    }
    // The stderr log kept as evidence is bounded too.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("kept/suite/loud.py/stderr.log"))).size() < 1024 * 1024);
}

QTEST_GUILESS_MAIN(tst_KqtRunRules)
#include "tst_kqtrunrules.moc"
