// SPDX-License-Identifier: BSD-3-Clause
// The runner's parts that need no process: bounded output, escaping,
// shards chosen by CI engines and balanced by durations, evidence folder
// names, the script line of a report, the failures that runs sharing a
// cache keep.
#include "boundedoutput.h"
#include "cishard.h"
#include "displaytext.h"
#include "evidencefolder.h"
#include "failurereports.h"
#include "scriptselection.h"
#include "scriptsuite.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

class tst_RunnerParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boundedOutput_data();
    void boundedOutput();
    void escaped_data();
    void escaped();
    void longNamesShortened_data();
    void longNamesShortened();
    void ciShard_data();
    void ciShard();
    void shardSetsCoverEachScriptOnce_data();
    void shardSetsCoverEachScriptOnce();
    void balancedShardsTakeLongestFirst();
    void evidenceNames_data();
    void evidenceNames();
    void evidenceFolderKeepsWhatOthersPutThere();
    void scriptLine_data();
    void scriptLine();
    void platformNoise_data();
    void platformNoise();
    void selectionExpression_data();
    void selectionExpression();
    void failuresOfRunsSharingACacheMerge();
};

// BoundedOutput(4) is expected to keep the first 4 and the last 4 bytes whole and replace
// everything between with a note giving the count. Up to 8 bytes therefore pass unchanged.
void tst_RunnerParts::boundedOutput_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("fits") << QList<QByteArray> { "abc", "def" } << QByteArray("abcdef");
    QTest::newRow("fits exactly") << QList<QByteArray> { "0123", "4567" } << QByteArray("01234567");
    // Nine bytes keep "0123" and "5678", and 9 - 8 = 1 byte is dropped.
    QTest::newRow("one byte over") << QList<QByteArray> { "0123", "45678" }
                                   << QByteArray("0123\n[kqt-run: 1 bytes dropped here]\n5678");
    // Twenty chunks of "ab" make 40 bytes. The head "abab" and the tail "abab" remain, and 40 - 8
    // = 32 bytes are dropped, so a tail assembled from many appends must still be right.
    QTest::newRow("many small chunks") << QList<QByteArray>(20, "ab")
                                       << QByteArray("abab\n[kqt-run: 32 bytes dropped here]\nabab");
    // One append of 1008 bytes must be split inside the chunk: 1008 - 8 = 1000 bytes dropped.
    QTest::newRow("one big chunk") << QList<QByteArray> { "HEAD" + QByteArray(1000, '.') + "TAIL" }
                                   << QByteArray("HEAD\n[kqt-run: 1000 bytes dropped here]\nTAIL");
}

void tst_RunnerParts::boundedOutput()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QByteArray, expected);
    BoundedOutput output(4);
    for (const QByteArray &chunk : chunks)
        output.append(chunk);
    QCOMPARE(output.bytes(), expected);
}

// The one-line form escapes every control character as \xHH, line breaks and tabs included.
// KeepLayout leaves only newline, tab and carriage return as they are.
void tst_RunnerParts::escaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("oneLine");
    QTest::addColumn<QString>("keepLayout");

    QTest::newRow("plain") << "tests/ui/open.py"
                           << "tests/ui/open.py"
                           << "tests/ui/open.py";
    QTest::newRow("escape sequence") << "a\x1b[2Jb"
                                     << "a\\x1b[2Jb"
                                     << "a\\x1b[2Jb";
    QTest::newRow("line breaks") << "a\nb\tc\r"
                                 << "a\\x0ab\\x09c\\x0d"
                                 << "a\nb\tc\r";
    // The explicit length of 4 keeps the NUL inside the string instead of ending it there.
    QTest::newRow("NUL and DEL") << QString::fromLatin1("a\0b\x7f", 4) << "a\\x00b\\x7f"
                                 << "a\\x00b\\x7f";
    QTest::newRow("C1 control") << QStringLiteral("a\u0085b") << "a\\x85b"
                                << "a\\x85b";
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) << "\\ud800"
                                    << "\\ud800";
    QTest::newRow("pair and accents") << QStringLiteral("caf\u00e9 \U0001F600")
                                      << QStringLiteral("caf\u00e9 \U0001F600")
                                      << QStringLiteral("caf\u00e9 \U0001F600");
}

void tst_RunnerParts::escaped()
{
    QFETCH(QString, text);
    QFETCH(QString, oneLine);
    QFETCH(QString, keepLayout);
    QCOMPARE(DisplayText::escaped(text), oneLine);
    QCOMPARE(DisplayText::escaped(text, DisplayText::KeepLayout), keepLayout);
}

// DisplayText::name is expected to leave 160 characters whole. A longer name keeps 80 shown
// characters at the front and 40 at the end, joined by an ellipsis, and is followed by the
// original length.
void tst_RunnerParts::longNamesShortened_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString head(80, QLatin1Char('h'));
    const QString tail(40, QLatin1Char('t'));
    QTest::newRow("fits") << QString(160, QLatin1Char('a')) << QString(160, QLatin1Char('a'));
    // 80 + 200000 + 40 gives the 200120 characters named after the shortened form.
    QTest::newRow("200 KB") << head + QString(200000, QLatin1Char('m')) + tail
                            << head + QChar(0x2026) + tail + QStringLiteral(" [200120 characters]");
    // The cut never splits a character, and escapes count as shown.
    const QString pair = QString::fromUtf8("\xf0\x9f\x98\x80");
    // 79 + 2 + 200 = 281: the pair counts as two units of the QString. It would straddle the 80th
    // position, so the head stops at 79 rather than keep half of it.
    QTest::newRow("a pair at the cut") << QString(79, QLatin1Char('h')) + pair + QString(200, QLatin1Char('m'))
                                       << QString(79, QLatin1Char('h')) + QChar(0x2026) + QString(40, QLatin1Char('m'))
            + QStringLiteral(" [281 characters]");
    // Each ESC is shown as 4 characters, so 80 shown characters hold 20 escapes and 40 hold 10.
    // The count, 100, is of the original text.
    QTest::newRow("escaped first") << QString(100, QLatin1Char('\x1b'))
                                   << QStringLiteral("\\x1b").repeated(20) + QChar(0x2026)
            + QStringLiteral("\\x1b").repeated(10) + QStringLiteral(" [100 characters]");
}

// A name as long as a file system allows is shown on one line of the
// terminal, with its length.
void tst_RunnerParts::longNamesShortened()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(DisplayText::name(text), shown);
}

// Each row gives an environment and the count from --shard auto/N, or 0 if none was given. It
// expects a zero-based index and count, or -1 and a piece of the error.
void tst_RunnerParts::ciShard_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<int>("givenCount");
    QTest::addColumn<int>("index"); // -1: refused
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("engineOrError");

    // GitLab's one-based CI_NODE_INDEX=2 becomes index 1 of 4.
    QTest::newRow("GitLab") << QStringList { "CI_NODE_INDEX=2", "CI_NODE_TOTAL=4" } << 0 << 1 << 4 << "GitLab";
    // With only CI_NODE_TOTAL=1 set, the job counts as the single shard 0 of 1.
    QTest::newRow("GitLab without parallel") << QStringList { "CI_NODE_TOTAL=1" } << 0 << 0 << 1 << "GitLab";
    // GitLab counts from one, so an index of 0 is refused and the error quotes the value.
    QTest::newRow("GitLab index 0") << QStringList { "CI_NODE_INDEX=0", "CI_NODE_TOTAL=4" } << 0 << -1 << 0
                                    << "CI_NODE_INDEX is \"0\"";
    QTest::newRow("GitLab index past total")
        << QStringList { "CI_NODE_INDEX=5", "CI_NODE_TOTAL=4" } << 0 << -1 << 0 << "GitLab asks for shard 5 of 4";
    // A count given as auto/3 must agree with the engine's total. A mismatch is refused rather
    // than overridden.
    QTest::newRow("GitLab total disagrees") << QStringList { "CI_NODE_INDEX=1", "CI_NODE_TOTAL=4" } << 3 << -1 << 0
                                            << "--shard auto/3: GitLab runs 4 shards";
    QTest::newRow("Bazel") << QStringList { "TEST_SHARD_INDEX=0", "TEST_TOTAL_SHARDS=3",
        "TEST_SHARD_STATUS_FILE=/tmp/status" }
                           << 0 << 0 << 3 << "Bazel";
    // When variables of both engines are present, Bazel's win.
    QTest::newRow("Bazel before GitLab") << QStringList { "TEST_SHARD_INDEX=2", "TEST_TOTAL_SHARDS=3",
        "CI_NODE_INDEX=1", "CI_NODE_TOTAL=2" }
                                         << 0 << 2 << 3 << "Bazel";
    QTest::newRow("Bazel garbage") << QStringList { "TEST_SHARD_INDEX=x", "TEST_TOTAL_SHARDS=3" } << 0 << -1 << 0
                                   << "TEST_SHARD_INDEX is \"x\"";
    // Kubernetes gives no total, so the count of 5 from auto/5 is used.
    QTest::newRow("Kubernetes") << QStringList { "JOB_COMPLETION_INDEX=3" } << 5 << 3 << 5 << "Kubernetes";
    QTest::newRow("Kubernetes without total")
        << QStringList { "JOB_COMPLETION_INDEX=0" } << 0 << -1 << 0 << "give it as --shard auto/N";
    // JOB_COMPLETION_INDEX is zero-based, so 5 asks for shard 6, and only 5 exist.
    QTest::newRow("Kubernetes index past total")
        << QStringList { "JOB_COMPLETION_INDEX=5" } << 5 << -1 << 0 << "asks for shard 6 of 5";
    QTest::newRow("no CI engine") << QStringList {} << 0 << -1 << 0 << "no CI shard in the environment";
}

void tst_RunnerParts::ciShard()
{
    QFETCH(QStringList, variables);
    QFETCH(int, givenCount);
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QString, engineOrError);
    QProcessEnvironment env;
    for (const QString &variable : variables)
        env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    CiShard shard;
    QString error;
    const bool ok = CiShard::fromEnvironment(env, givenCount, &shard, &error);
    // Rows with index -1 expect a refusal. The error text must then contain the row's piece, and
    // nothing else is checked.
    QCOMPARE(ok, index >= 0);
    if (!ok) {
        QVERIFY2(error.contains(engineOrError), qPrintable(error));
        return;
    }
    QCOMPARE(shard.index, index);
    QCOMPARE(shard.count, count);
    QCOMPARE(shard.engine, engineOrError);
    // With no TEST_SHARD_STATUS_FILE, value() gives an empty string, so only the Bazel rows expect
    // a status file.
    QCOMPARE(shard.statusFile, env.value(QStringLiteral("TEST_SHARD_STATUS_FILE")));
}

void tst_RunnerParts::shardSetsCoverEachScriptOnce_data()
{
    QTest::addColumn<int>("scripts");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("known"); // scripts with a duration: -1 none (plain split), else the first `known`

    // With 11 scripts, counts of 1, 2, 3, 7 and 12 are each tried with a plain split and with 0, 5
    // or 11 known durations. A count of 12 leaves at least one part empty.
    for (int count : { 1, 2, 3, 7, 12 }) {
        for (int known : { -1, 0, 5, 11 }) {
            QTest::addRow("11 scripts, %d shards, %d durations", count, known) << 11 << count << known;
        }
    }
    // An empty suite must give empty parts, not a failure.
    QTest::newRow("no scripts") << 0 << 3 << 0;
}

void tst_RunnerParts::shardSetsCoverEachScriptOnce()
{
    QFETCH(int, scripts);
    QFETCH(int, count);
    QFETCH(int, known);
    QStringList suite;
    QHash<QString, double> seconds;
    // The fixed seed makes every run of a row draw the same durations.
    QRandomGenerator random(42);
    for (int i = 0; i < scripts; ++i) {
        // Zero-padded names, s00 to s10, make sorted order equal to suite order, which the
        // sortedness check below relies on.
        suite.append(QStringLiteral("s%1.py").arg(i, 2, 10, QLatin1Char('0')));
        if (i < known)
            seconds.insert(suite.last(), random.bounded(1, 100) / 4.0); // ties included
    }
    QStringList together;
    for (int index = 0; index < count; ++index) {
        // With known = 0 the map is empty, yet balancedShard is still used, so a balanced split
        // without any durations is covered.
        const QStringList part = known < 0 ? ScriptSuite::shard(suite, index, count)
                                           : ScriptSuite::balancedShard(suite, seconds, index, count);
        // Deterministic, and in suite order.
        QCOMPARE(known < 0 ? ScriptSuite::shard(suite, index, count)
                           : ScriptSuite::balancedShard(suite, seconds, index, count),
            part);
        // The suite is sorted, so a part equal to its own sorted copy is in suite order, whatever
        // load order placed the scripts.
        QStringList sortedPart = part;
        sortedPart.sort();
        QCOMPARE(part, sortedPart);
        together += part;
    }
    // Sorted and compared with the suite, a script in two parts or in none would show here.
    together.sort();
    QCOMPARE(together, suite);
}

void tst_RunnerParts::balancedShardsTakeLongestFirst()
{
    const QStringList suite { "a.py", "b.py", "c.py", "d.py", "e.py", "f.py" };
    // b and c have no duration and count as the mean, 6. Longest first (ties
    // by name) onto the least loaded part: f10 -> 0 (10, 0), b6 -> 1 (10, 6),
    // c6 -> 1 (10, 12), e6 -> 0 (16, 12), d5 -> 1 (16, 17), a3 -> 0 (19, 17).
    const QHash<QString, double> seconds { { "a.py", 3 }, { "d.py", 5 }, { "e.py", 6 }, { "f.py", 10 } };
    // Part 0 took f, e and a in the trace above, and it lists them in suite order.
    QCOMPARE(ScriptSuite::balancedShard(suite, seconds, 0, 2), QStringList({ "a.py", "e.py", "f.py" }));
    QCOMPARE(ScriptSuite::balancedShard(suite, seconds, 1, 2), QStringList({ "b.py", "c.py", "d.py" }));
}

void tst_RunnerParts::evidenceNames_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("name");
    // Each row maps a script path to a folder name relative to the evidence root. Dot parts are
    // dropped, ".." becomes "_up", and a leading "/" is removed, so every name stays relative.
    QTest::newRow("relative") << "tests/ui/open.py"
                              << "tests/ui/open.py";
    QTest::newRow("dot parts") << "./tests/./open.py"
                               << "tests/open.py";
    QTest::newRow("parent") << "../other/open.py"
                            << "_up/other/open.py";
    QTest::newRow("absolute") << "/srv/suite/open.py"
                              << "srv/suite/open.py";
}

void tst_RunnerParts::evidenceNames()
{
    QFETCH(QString, script);
    QFETCH(QString, name);
    QCOMPARE(EvidenceFolder::relativeName(script), name);
}

// A later run replaces the files kqt-run wrote in a kept evidence folder,
// and nothing else: notes put there stay, a file of the same name as the
// evidence is kept rather than overwritten, and a folder without the marker
// is never used.
void tst_RunnerParts::evidenceFolderKeepsWhatOthersPutThere()
{
    QTemporaryDir dir;
    // Succeeds only if the file opens and every byte is written. A short write counts as a
    // failure.
    const auto write = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // Returns "(missing)" for a file that cannot be read, so a lost file shows up as a mismatch of
    // contents instead of an empty string.
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    QString error;
    // A new folder is the evidence root joined with the script's relative name.
    const QString folder = EvidenceFolder::create(dir.path(), QStringLiteral("ui/open.py"), {}, &error);
    QCOMPARE(folder, dir.filePath(QStringLiteral("ui/open.py")));
    // Files obtained through claim() count as kqt-run's own. The next create() may therefore
    // remove them.
    for (const QString &name : { QStringLiteral("1-failure.png"), QStringLiteral("stderr.log") })
        QVERIFY(write(EvidenceFolder::claim(folder, name, &error), "first run"));
    QVERIFY(write(QDir(folder).filePath(QStringLiteral("notes.txt")), "looked at it"));

    // Creating the folder again returns the same path. It removes the two claimed files and keeps
    // notes.txt, which was written without claim().
    QCOMPARE(EvidenceFolder::create(dir.path(), QStringLiteral("ui/open.py"), {}, &error), folder);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList { QStringLiteral("notes.txt") });
    QCOMPARE(read(QDir(folder).filePath(QStringLiteral("notes.txt"))), QByteArray("looked at it"));

    // Someone's file where this run's evidence would go.
    QVERIFY(write(QDir(folder).filePath(QStringLiteral("stderr.log")), "mine"));
    // A name that already exists and was not claimed is refused: the path is empty, the error says
    // it did not write, and the file is left as it was.
    QVERIFY(EvidenceFolder::claim(folder, QStringLiteral("stderr.log"), &error).isEmpty());
    QVERIFY2(error.contains(QLatin1String("did not write")), qPrintable(error));
    QCOMPARE(read(QDir(folder).filePath(QStringLiteral("stderr.log"))), QByteArray("mine"));
    // The next create() treats that file as someone else's and keeps it.
    QCOMPARE(EvidenceFolder::create(dir.path(), QStringLiteral("ui/open.py"), {}, &error), folder);
    QCOMPARE(read(QDir(folder).filePath(QStringLiteral("stderr.log"))), QByteArray("mine"));

    // A marker that is a link to someone's file: the folder is not ours,
    // and the file is not written through it.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("ui/linked.py"))));
    QVERIFY(write(dir.filePath(QStringLiteral("victim.txt")), "untouched"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("victim.txt")),
        dir.filePath(QStringLiteral("ui/linked.py/") + EvidenceFolder::kMarkerName)));
    // A marker that is a link does not make the folder ours. create() takes the next name with
    // "~2" instead.
    QCOMPARE(EvidenceFolder::create(dir.path(), QStringLiteral("ui/linked.py"), {}, &error),
        dir.filePath(QStringLiteral("ui/linked.py~2")));
    QCOMPARE(read(dir.filePath(QStringLiteral("victim.txt"))), QByteArray("untouched"));

    // A folder kqt-run did not make.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("ui/other.py"))));
    // A folder with no marker is never reused either, so the evidence goes to "other.py~2".
    QCOMPARE(EvidenceFolder::create(dir.path(), QStringLiteral("ui/other.py"), {}, &error),
        dir.filePath(QStringLiteral("ui/other.py~2")));
}

// Each row gives a failure report and the line in suite/open.py it points to, or 0 when none is
// found.
void tst_RunnerParts::scriptLine_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("line");
    QTest::newRow("traceback") << "Traceback (most recent call last):\n"
                                  "  File \"open.py\", line 4, in <module>\n    check()\n"
                                  "  File \"open.py\", line 9, in check\n    assert False\n"
                                  "  File \"/usr/lib/python3.11/x.py\", line 80, in y\nAssertionError"
                               << 9;
    QTest::newRow("script error") << "at line #12 of open.py\nclick()\nclick() [click()]" << 12;
    // Only helpers.py appears, so there is no line of the script to report.
    QTest::newRow("other file only") << "  File \"helpers.py\", line 3, in h\nValueError" << 0;
    QTest::newRow("replay failure") << "QT MACRO: object not found" << 0;
}

void tst_RunnerParts::scriptLine()
{
    QFETCH(QString, report);
    QFETCH(int, line);
    QCOMPARE(FailureReports::scriptLine(report, QStringLiteral("suite/open.py")), line);
}

// Lines that consist of one of the platform's notes are dropped, and the result ends with a
// newline. The test keeps "…grabbing the keyboard" while dropping the raise() and setParent()
// lines, so only some of these notes count as noise.
void tst_RunnerParts::platformNoise_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first line") << "This plugin does not support propagateSizeHints()\nTraceback\n"
                                << "Traceback\n";
    QTest::newRow("several, last without newline")
        << "a\nThis plugin does not support raise()\nb\nThis plugin does not support grabbing the keyboard"
           "\nThis plugin does not support setParent()"
        << "a\nb\nThis plugin does not support grabbing the keyboard\n";
    // The note preceded by other text on its line is kept, because only whole lines are dropped.
    QTest::newRow("inside a line stays") << "print: This plugin does not support raise()\n"
                                         << "print: This plugin does not support raise()\n";
    QTest::newRow("nothing else") << "QT MACRO: object not found\n"
                                  << "QT MACRO: object not found\n";
}

void tst_RunnerParts::platformNoise()
{
    QFETCH(QString, output);
    QFETCH(QString, shown);
    QCOMPARE(FailureReports::withoutPlatformNoise(output), shown);
}

// Each row gives an expression, the words that hold, and "true", "false" or the exact parse error.
void tst_RunnerParts::selectionExpression_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("words"); // the words that hold
    QTest::addColumn<QString>("result"); // "true", "false" or the error

    QTest::newRow("word") << "smoke" << QStringList { "smoke" } << "true";
    QTest::newRow("missing word") << "smoke" << QStringList { "slow" } << "false";
    // "and" binds closer, so this reads as a or (b and c), and a alone makes it true.
    QTest::newRow("and binds closer than or") << "a or b and c" << QStringList { "a" } << "true";
    QTest::newRow("and binds closer than or, 2") << "a and b or c" << QStringList { "c" } << "true";
    // With the parentheses, (a or b) holds but c does not, so the expression is false.
    QTest::newRow("parentheses") << "(a or b) and c" << QStringList { "a" } << "false";
    // This reads as (not a) and b: a is absent and b holds, so the result is true.
    QTest::newRow("not binds closest") << "not a and b" << QStringList { "b" } << "true";
    QTest::newRow("not not") << "not not a" << QStringList { "a" } << "true";
    QTest::newRow("nested parentheses") << "((a))" << QStringList { "a" } << "true";
    QTest::newRow("empty") << "  " << QStringList {} << "the expression is empty";
    QTest::newRow("dangling and") << "a and" << QStringList {} << "it ends where a word is expected";
    QTest::newRow("leading or") << "or a" << QStringList {} << "\"or\" where a word is expected";
    QTest::newRow("unclosed") << "(a" << QStringList {} << "a \"(\" is not closed";
    QTest::newRow("stray close") << "a)" << QStringList {} << "unexpected \")\"";
    QTest::newRow("two words") << "a b" << QStringList {} << "unexpected \"b\"";
}

void tst_RunnerParts::selectionExpression()
{
    QFETCH(QString, expression);
    QFETCH(QStringList, words);
    QFETCH(QString, result);
    QString error;
    const auto parsed = ScriptSelection::Expression::parse(expression, &error);
    // When parsing fails, the error text must equal the row's result exactly.
    if (!parsed) {
        QCOMPARE(error, result);
        return;
    }
    // matches() asks the callback about each word. Here a word holds only if the row lists it.
    QCOMPARE(parsed->matches([&words](const QString &word) { return words.contains(word); }) ? QStringLiteral("true")
                                                                                             : QStringLiteral("false"),
        result);
}

// The macro needs only the class declaration, so the slot defined below still runs.
QTEST_GUILESS_MAIN(tst_RunnerParts)
// Two runs sharing a cache folder (shards of one suite) finish at once:
// the second merges its failures into what the first kept, not into what
// it read before the first wrote.
void tst_RunnerParts::failuresOfRunsSharingACacheMerge()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cache = dir.filePath(QStringLiteral("cache"));
    QVERIFY(QDir().mkpath(cache));
    // The first run, in the middle of its merge.
    QLockFile firstRun(QDir(cache).filePath(QStringLiteral("lastfailed.lock")));
    // A timeout of 0 takes the lock at once or fails, so the test never waits on a lock left over
    // from elsewhere.
    QVERIFY(firstRun.tryLock(0));

    bool remembered = false;
    QString error;
    // The second run records b.py from a thread. It must wait on the lock held above before it
    // reads lastfailed.
    std::thread secondRun([&] {
        remembered
            = ScriptSelection::rememberFailed(cache, { QStringLiteral("b.py") }, { QStringLiteral("b.py") }, &error);
    });
    // The wait gives the second run time to reach the lock before the first run's result is
    // written.
    QTest::qWait(300);
    // The first run's merge result is written while the lock is still held, so the second run has
    // not yet seen it.
    QFile kept(QDir(cache).filePath(QStringLiteral("lastfailed")));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("a.py\n");
    kept.close();
    firstRun.unlock();
    // join() comes before the checks, because the thread writes remembered and error.
    secondRun.join();

    QVERIFY2(remembered, qPrintable(error));
    // Both names are kept. Had the second run merged into what it read before the first wrote,
    // a.py would be missing.
    QCOMPARE(ScriptSelection::lastFailed(cache), QStringList({ QStringLiteral("a.py"), QStringLiteral("b.py") }));
}

#include "tst_runnerparts.moc"
