// SPDX-License-Identifier: BSD-3-Clause
// A recording killed with SIGKILL in the middle of a session: every event
// block completed before the kill plays, and the run then ends with the
// end-of-file report, since the footer was never written. A block cut short
// (which a kill cannot do: each block reaches the file in one write) is not
// played.
//
// The recorder is this test program started again as a child process
// ("--record-child FILE"): it records the standard session on the engine
// fixture and then clicks the fixture's button until it is killed, so the
// kill lands while events are being written.
#include "enginefixture.h"
#include "kqtestmain.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"
#include "scopedenv.h"
#include "scriptinginterpreter.h"
#include "stderrcapture.h"

#include <pybind11/embed.h>

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const QByteArray sessionDone("SESSION DONE");
const QString endOfFile = QStringLiteral("macroplay: FILE ERROR / END OF FILE\n");
const char endedBefore[] = "macroplay: script ended before macroplay.stop() at line #";
const QByteArray blockStart("#------------------- EVENT ");

// The event blocks of a script file written up to and including their
// "#ENDEVENT" line; a block cut short by the kill is not among them.
QList<QByteArray> completeBlocks(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> blocks;
    const QByteArray text = file.readAll();
    qsizetype at = text.indexOf(blockStart);
    while (at >= 0) {
        const qsizetype next = text.indexOf(blockStart, at + 1);
        const QByteArray block = text.mid(at, next < 0 ? -1 : next - at);
        if (block.contains("\n#ENDEVENT\n"))
            blocks.append(block);
        at = next;
    }
    return blocks;
}

int completeReleasesOn(const QList<QByteArray> &blocks, const QByteArray &objectEnd)
{
    int count = 0;
    for (const QByteArray &block : blocks) {
        if (block.contains("'MouseButtonRelease'") && block.contains(objectEnd + "'"))
            ++count;
    }
    return count;
}

// The child: records the session, then clicks until it is killed.
int recordUntilKilled(const QString &fileName)
{
    EngineFixture fixture;
    fixture.show();
    if (!QTest::qWaitForWindowExposed(&fixture))
        return 2;
    if (!macroplayControl::getInstance()->recordEventsToFile(QFile::encodeName(fileName).constData()))
        return 3;
    performStandardSession(fixture);
    std::printf("%s\n", sessionDone.constData());
    std::fflush(stdout);
    // The parent looks at the file of the finished session, then lets the
    // clicking start.
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 4;
    for (;;) {
        QTest::mouseClick(fixture.button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
}

} // namespace

class tst_RecordKill : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyCompleteEventPlays_data();
    void everyCompleteEventPlays();
    void blockCutShortDoesNotPlay_data();
    void blockCutShortDoesNotPlay();

private:
    // Plays `file`; the one failure report of the run must start with `report`.
    void playToTheEnd(const QString &file, const QString &report = endOfFile);

    std::unique_ptr<ScriptingInterpreter> m_python;
};

void tst_RecordKill::initTestCase()
{
    m_python = std::make_unique<ScriptingInterpreter>();
    QVERIFY2(m_python->isReady(), qPrintable(m_python->error()));
}

void tst_RecordKill::cleanupTestCase()
{
    m_python.reset();
}

void tst_RecordKill::everyCompleteEventPlays_data()
{
    // The later the kill, the more clicks after the session; each kill
    // lands at a moment of its own within the writing.
    QTest::addColumn<int>("clicksAfterTheSession");
    QTest::newRow("right after the session") << 1;
    QTest::newRow("a few clicks later") << 7;
    QTest::newRow("many clicks later") << 40;
}

void tst_RecordKill::everyCompleteEventPlays()
{
    QFETCH(int, clicksAfterTheSession);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("killed.py"));
    QProcess recorder;
    recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    recorder.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--record-child"), file });
    QVERIFY(recorder.waitForStarted());
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += recorder.readAllStandardOutput()).contains(sessionDone), 30000);
    const int sessionReleases = completeReleasesOn(completeBlocks(file), "okButton:QPushButton");
    QCOMPARE(sessionReleases, 1);
    recorder.write("go\n");
    QTRY_VERIFY_WITH_TIMEOUT(
        completeReleasesOn(completeBlocks(file), "okButton:QPushButton") >= 1 + clicksAfterTheSession, 30000);
    recorder.kill(); // SIGKILL
    QVERIFY(recorder.waitForFinished());
    QCOMPARE(recorder.exitStatus(), QProcess::CrashExit);

    QFile script(file);
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QByteArray written = script.readAll();
    QVERIFY2(!written.contains("macroplay.stop()"), "the killed recording has no footer");
    const QList<QByteArray> blocks = completeBlocks(file);
    qInfo("killed after %d complete event blocks; %s", int(blocks.size()),
        written.endsWith("#ENDEVENT\n\n") ? "the last block is complete" : "the last block was cut short");
    const int expectedClicks = completeReleasesOn(blocks, "okButton:QPushButton");

    EngineFixture fixture;
    fixture.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture));
    playToTheEnd(file);
    QCOMPARE(fixture.buttonClicks, expectedClicks);
    QStringList mismatches = standardSessionMismatches(fixture);
    mismatches.removeIf([](const QString &line) { return line.startsWith(QLatin1String("button clicks")); });
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join('\n')));
}

// A block is written with one write at the close of the file, so a kill
// leaves whole blocks; a full disk or a power cut need not. Such a file is
// made here by cutting the last block, a click's release, short.
void tst_RecordKill::blockCutShortDoesNotPlay_data()
{
    QTest::addColumn<QByteArray>("cutAfter"); // the last block up to the end of this text
    QTest::addColumn<int>("expectedClicks");
    // How the run ends: at the end of the file, or, when the cut leaves a
    // line that no statement can continue, with the script error report of
    // the unfinished event ("at line #...", Error 2), which is not played.
    QTest::addColumn<QString>("report");
    const QString error2 = QStringLiteral("at line #");
    QTest::newRow("after the block's first line") << QByteArray("-------------------\n") << 1 << endOfFile;
    QTest::newRow("inside the parameters") << QByteArray("'eventName'        :'MouseBut") << 1 << error2;
    QTest::newRow("before #ENDEVENT") << QByteArray("})\n") << 1 << endOfFile;
    QTest::newRow("whole block, no footer") << QByteArray("#ENDEVENT\n\n") << 2 << endOfFile;
}

void tst_RecordKill::blockCutShortDoesNotPlay()
{
    QFETCH(QByteArray, cutAfter);
    QFETCH(int, expectedClicks);
    QFETCH(QString, report);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cut.py"));
    {
        EngineFixture fixture;
        fixture.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture));
        QVERIFY(recordToFile(file, [&fixture] {
            performStandardSession(fixture);
            QTest::mouseClick(fixture.button, Qt::LeftButton);
        }));
    }
    QFile script(file);
    QVERIFY(script.open(QIODevice::ReadWrite));
    const QByteArray written = script.readAll();
    const qsizetype last = written.lastIndexOf(blockStart);
    QVERIFY(last > 0);
    QVERIFY(written.mid(last).contains("'MouseButtonRelease'") && written.mid(last).contains("okButton:QPushButton'"));
    const qsizetype cut = written.indexOf(cutAfter, last);
    QVERIFY(cut > 0);
    QVERIFY(script.resize(cut + cutAfter.size()));
    script.close();

    EngineFixture fixture;
    fixture.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture));
    playToTheEnd(file, report);
    QCOMPARE(fixture.buttonClicks, expectedClicks);
    QStringList mismatches = standardSessionMismatches(fixture);
    mismatches.removeIf([](const QString &line) { return line.startsWith(QLatin1String("button clicks")); });
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join('\n')));
}

void tst_RecordKill::playToTheEnd(const QString &file, const QString &report)
{
    {
        ScopedEnv autotest("AUTOTEST", "1");
        StderrCapture capture;
        QVERIFY(macroplayControl::getInstance()->startPlayback(QFile::encodeName(file).constData()));
        if (report == endOfFile)
            QVERIFY2(capture.text().startsWith(report.toLatin1() + endedBefore), capture.text().constData());
    }
    // Python's own SyntaxError, noted as a failure too, may come before the
    // script error report; the run's end before macroplay.stop() comes last.
    QStringList failures = macroplayControl::getInstance()->failureReports();
    QVERIFY(!failures.isEmpty() && failures.takeLast().startsWith(QLatin1String(endedBefore)));
    failures.removeIf([](const QString &line) { return line.contains(QLatin1String("SyntaxError: ")); });
    QVERIFY2(failures.size() == 1, qPrintable(failures.join(QStringLiteral("\n----\n"))));
    QVERIFY2(failures.first().startsWith(report), qPrintable(failures.first()));
}

int main(int argc, char *argv[])
{
    KQApplication app(argc, argv, "english", "KQtTest", 1, 0);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype child = arguments.indexOf(QStringLiteral("--record-child"));
    if (child >= 0 && child + 1 < arguments.size())
        return recordUntilKilled(arguments.at(child + 1));
    tst_RecordKill test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recordkill.moc"
