// SPDX-License-Identifier: BSD-3-Clause
#include "app/kq8bittext.h"
#include "eventrecord/macroplayevent.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"

#include "kqtestmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>

#include <algorithm>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Returns the file's bytes, or the marker "<unreadable>" when it cannot be opened, so a missing
// file never compares equal to an empty expectation such as a header that was never written.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Only object, eventName, x and y are set, no button or modifiers, so a script written from this
// event holds exactly these four keys, as the golden recording expects.
macroplayEvent press(const QString &object, int x, int y)
{
    macroplayEvent event(QStringLiteral("QT"));
    event.addParam(QStringLiteral("object"), object);
    event.addParam(QStringLiteral("eventName"), QStringLiteral("MouseButtonPress"));
    event.addParam(QStringLiteral("x"), x);
    event.addParam(QStringLiteral("y"), y);
    return event;
}

// The exact bytes a recording file starts with: three comment lines and two blank lines. Tests
// compare the whole file against it right after recording starts or restarts.
const char kHeader[] = "# --------------------------------------------------------------\n"
                       "# MACROPLAY RECORDED SCRIPT VERSION 1.00\n"
                       "# --------------------------------------------------------------\n"
                       "\n\n";

// Filled by collectScreenEcho while it is installed; cleared by the test that uses it before each
// install.
QStringList screenEcho;
// Holds what qInstallMessageHandler returned, so collectScreenEcho can pass on every message it
// does not keep, and the test can put that handler back afterwards.
QtMessageHandler previousHandler = nullptr;
void collectScreenEcho(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category is a C string, so it is compared by content with qstrcmp; only
    // "kqt.macro.script" messages are kept.
    if (qstrcmp(context.category, "kqt.macro.script") == 0)
        screenEcho << message;
    else
        previousHandler(type, context, message);
}

} // namespace

class tst_ScriptFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void goldenRecordingOfThreeEvents();
    void fileIsCompleteAfterEveryEvent();
    void textOutsideAsciiIsEscaped();
    void unopenableFileRefusesRecording();
    void vanishedFolderEndsTheRecording();
    void shortWriteLeavesNoHalfEvent();
    void fileNamesAreThePlatforms_data();
    void fileNamesAreThePlatforms();
    void fileBeingRecordedIsRefused();
    void writeOutsideRecordingIsRefused();
    void screenEchoesToTheTraceChannel();
    void hostDialogAttributeSurvivesRecording_data();
    void hostDialogAttributeSurvivesRecording();

private:
    // Every test shares this one instance, so a recording left running by one test would reach the
    // next; cleanup stops it and init checks for Idle.
    macroplayControl *control() { return macroplayControl::getInstance(); }
    QTemporaryDir m_dir;
};

void tst_ScriptFile::init()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(control()->getState(), int(macroplayControl::Idle));
}

void tst_ScriptFile::cleanup()
{
    if (control()->isRecording())
        control()->stop();
}

// Params come out sorted by key, each key quoted and padded to a 20-character field that counts
// the leading comma: "'eventName'" is 11 characters plus 9 spaces, ",'object'" is 9 plus 11.
// Events are numbered in eight digits, values are quoted as strings ('12'), and stop() appends the
// closing macroplay.stop() line.
void tst_ScriptFile::goldenRecordingOfThreeEvents()
{
    const QString path = m_dir.filePath(QStringLiteral("golden.py"));
    // recordEventsToFile and writeEvent return 1 on success and 0 on refusal or failure, as the
    // other tests below rely on.
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 1);
    QVERIFY(control()->isRecording());
    QVERIFY(KeltaQtMacro::getInstance()->isRecording());

    macroplayEvent first = press(QStringLiteral("[1]mainWindow:QMainWindow/[1]okButton:QPushButton"), 12, 9);
    macroplayEvent second(QStringLiteral("QT"));
    second.addParam(QStringLiteral("object"), QStringLiteral("[1]mainWindow:QMainWindow/[1]name:QLineEdit"));
    second.addParam(QStringLiteral("eventName"), QStringLiteral("KeyPress"));
    second.addParam(QStringLiteral("text"), QStringLiteral("it's"));
    macroplayEvent third(QStringLiteral("FILEBROWSER"));
    third.addParam(QStringLiteral("path"), QStringLiteral("C:\\new\\table.pcb"));
    QCOMPARE(control()->writeEvent(&first), 1);
    QCOMPARE(control()->writeEvent(&second), 1);
    QCOMPARE(control()->writeEvent(&third), 1);
    QCOMPARE(control()->stop(), 1);
    QVERIFY(!KeltaQtMacro::getInstance()->isRecording());

    // The quote in "it's" is written as \' and each backslash of the Windows path is doubled, so
    // the file stays valid Python that yields the original text.
    const QByteArray expected = QByteArray(kHeader)
        + "#------------------- EVENT 00000001 -------------------\n"
          "macroplay.event('QT', {\n"
          "'eventName'         :'MouseButtonPress'\n"
          ",'object'           :'[1]mainWindow:QMainWindow/[1]okButton:QPushButton'\n"
          ",'x'                :'12'\n"
          ",'y'                :'9'\n"
          "})\n"
          "#ENDEVENT\n"
          "\n"
          "#------------------- EVENT 00000002 -------------------\n"
          "macroplay.event('QT', {\n"
          "'eventName'         :'KeyPress'\n"
          ",'object'           :'[1]mainWindow:QMainWindow/[1]name:QLineEdit'\n"
          ",'text'             :'it\\'s'\n"
          "})\n"
          "#ENDEVENT\n"
          "\n"
          "#------------------- EVENT 00000003 -------------------\n"
          "macroplay.event('FILEBROWSER', {\n"
          "'path'              :'C:\\\\new\\\\table.pcb'\n"
          "})\n"
          "#ENDEVENT\n"
          "\n"
          "macroplay.stop()\n";
    QCOMPARE(readAll(path), expected);
}

// After each writeEvent the file on disk ends at a whole event block, never part of one, so
// reading it between writes always finds complete events.
void tst_ScriptFile::fileIsCompleteAfterEveryEvent()
{
    const QString path = m_dir.filePath(QStringLiteral("live.py"));
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 1);
    // Before any event the file already holds the full header.
    QCOMPARE(readAll(path), QByteArray(kHeader));
    macroplayEvent event = press(QStringLiteral("[1]:QWidget"), 1, 2);
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(control()->writeEvent(&event), 1);
        const QByteArray onDisk = readAll(path);
        QVERIFY(onDisk.endsWith("})\n#ENDEVENT\n\n"));
        // Event n appears as its eight-digit number, e.g. n = 3 gives "EVENT 00000003".
        QVERIFY(onDisk.contains(QByteArray("EVENT ") + QByteArray::number(n).rightJustified(8, '0')));
    }
    // Playback is refused while recording.
    QCOMPARE(control()->startPlayback(QFile::encodeName(path).constData()), 0);
    QVERIFY(control()->isRecording());
}

void tst_ScriptFile::textOutsideAsciiIsEscaped()
{
    const QString path = m_dir.filePath(QStringLiteral("text.py"));
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 1);
    macroplayEvent event(QStringLiteral("QT"));
    event.addParam(QStringLiteral("text"), QStringLiteral("caf\u00e9 \u65e5") + QChar(1));
    QCOMPARE(control()->writeEvent(&event), 1);
    control()->stop();
    const QByteArray written = readAll(path);
    QVERIFY(written.contains("'text'              :'caf\\xe9 \\u65e5\\x01'\n"));
    // Every byte of the file lies between 1 and 0x7e, so no raw non-ASCII byte reaches it.
    QVERIFY(std::all_of(written.cbegin(), written.cend(), [](char c) { return c > 0 && c < 0x7f; }));
}

// A file in a folder that does not exist is refused at the start; neither the control nor the
// macro engine is left recording.
void tst_ScriptFile::unopenableFileRefusesRecording()
{
    const QString path = m_dir.filePath(QStringLiteral("no/such/folder/x.py"));
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 0);
    QCOMPARE(control()->getState(), int(macroplayControl::Idle));
    QVERIFY(!KeltaQtMacro::getInstance()->isRecording());
}

void tst_ScriptFile::vanishedFolderEndsTheRecording()
{
    const QString folder = m_dir.filePath(QStringLiteral("vanishing"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/s.py");
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 1);
    macroplayEvent event = press(QStringLiteral("[1]:QWidget"), 1, 2);
    QCOMPARE(control()->writeEvent(&event), 1);
    QVERIFY(QDir(folder).removeRecursively());
    // Losing event 2 ends the recording, and the failure report names the event that was lost.
    QCOMPARE(control()->writeEvent(&event), 0);
    // Events that follow a lost one would replay into a state never reached.
    QVERIFY(!control()->isRecording());
    QVERIFY(!KeltaQtMacro::getInstance()->isRecording());
    QVERIFY(control()->runFailed());
    QVERIFY2(control()->failureReports().constLast().contains(QStringLiteral("failed at event 2: the file is gone")),
        qPrintable(control()->failureReports().constLast()));
    // Once the folder exists again a further write still returns 0 and creates no file, since
    // recording has already ended.
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(control()->writeEvent(&event), 0);
    QVERIFY(!QFile::exists(path));
}

void tst_ScriptFile::shortWriteLeavesNoHalfEvent()
{
    const QString path = m_dir.filePath(QStringLiteral("limited.py"));
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 1);
    macroplayEvent event = press(QStringLiteral("[1]:QWidget"), 1, 2);
    QCOMPARE(control()->writeEvent(&event), 1);
    const QByteArray before = readAll(path);

    // A file size limit cuts the next event in the middle, as a full disk does.
    rlimit previous = {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousAction = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // The limit lets only 40 bytes past the current end be written, fewer than one event block, so
    // the next block is cut mid-write. SIGXFSZ is ignored so that going past the limit fails the
    // write with EFBIG ("File too large") instead of killing the process.
    limited.rlim_cur = rlim_t(before.size() + 40);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int written = control()->writeEvent(&event);
    // The limit and signal action are restored before any check, since a failing QCOMPARE returns
    // at once and would otherwise leave them set for the later tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousAction);

    QCOMPARE(written, 0);
    // The part of the block that did get written is taken back out: the file returns to its exact
    // earlier bytes.
    QCOMPARE(readAll(path), before);
    QVERIFY(!control()->isRecording());
    QVERIFY(control()->failureReports().constLast().contains(QStringLiteral("failed at event 2: File too large")));
}

void tst_ScriptFile::fileNamesAreThePlatforms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("codec");
    // Script text may be Latin-1 or Shift-JIS; names are UTF-8 either way.
    for (const QByteArray &codec : { QByteArray("ISO-8859-1"), QByteArray("Shift-JIS") }) {
        // For each codec: an accented name, a kanji name, and a relative path of four
        // 250-character folders plus an 83-character file name, 1087 bytes before the temporary
        // folder is prepended.
        QTest::addRow("accent, %s", codec.constData()) << QStringLiteral("enregistr\u00e9.py") << codec;
        QTest::addRow("kanji, %s", codec.constData()) << QStringLiteral("\u65e5\u672c.py") << codec;
        // Longer than the 1023 bytes names were once cut to.
        QTest::addRow("1100 bytes, %s", codec.constData())
            << QString(QStringLiteral("d").repeated(250) + QLatin1Char('/')).repeated(4)
                + QStringLiteral("s").repeated(80) + QStringLiteral(".py")
            << codec;
    }
}

void tst_ScriptFile::fileNamesAreThePlatforms()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, codec);
    const QString path = m_dir.filePath(name);
    // Creates the folders the long row's path needs; recording does not create them itself, as the
    // missing-folder test shows.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // The codec is set only around the call and reset before the check, so a failed start cannot
    // leave it in place; the name reaches the call through QFile::encodeName whatever the codec.
    KQ8BitText::setCodec(QTextCodec::codecForName(codec));
    const int started = control()->recordEventsToFile(QFile::encodeName(path).constData());
    KQ8BitText::setCodec(nullptr);
    QCOMPARE(started, 1);
    QCOMPARE(control()->stop(), 1);
    QVERIFY(readAll(path).endsWith("macroplay.stop()\n"));
}

void tst_ScriptFile::fileBeingRecordedIsRefused()
{
    const QString path = m_dir.filePath(QStringLiteral("taken.py"));
    const QByteArray precious("# another recording's events\n");
    QFile other(path);
    QVERIFY(other.open(QIODevice::WriteOnly));
    QCOMPARE(other.write(precious), qint64(precious.size()));
    QVERIFY(other.flush());
    // An exclusive non-blocking flock held through another descriptor stands in for a second
    // recorder holding the file.
    QCOMPARE(flock(other.handle(), LOCK_EX | LOCK_NB), 0);

    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 0);
    QCOMPARE(control()->getState(), int(macroplayControl::Idle));
    // The refused start leaves the other holder's content untouched rather than truncating the
    // file.
    QCOMPARE(readAll(path), precious);

    other.close(); // releases the lock
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 1);
    // Once the lock is gone the same file is taken and truncated down to the header.
    QCOMPARE(readAll(path), QByteArray(kHeader));
}

void tst_ScriptFile::writeOutsideRecordingIsRefused()
{
    macroplayEvent event = press(QStringLiteral("[1]:QWidget"), 1, 2);
    // With no recording running, both writeEvent and stop return 0.
    QCOMPARE(control()->writeEvent(&event), 0);
    QCOMPARE(control()->stop(), 0);
}

void tst_ScriptFile::screenEchoesToTheTraceChannel()
{
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    screenEcho.clear();
    previousHandler = qInstallMessageHandler(collectScreenEcho);
    // "SCREEN" is still a file name, created in the working directory, which is switched to the
    // temporary folder so the file lands there.
    QCOMPARE(control()->recordEventsToFile("SCREEN"), 1);
    macroplayEvent event = press(QStringLiteral("[1]:QWidget"), 1, 2);
    QCOMPARE(control()->writeEvent(&event), 1);
    control()->stop();
    qInstallMessageHandler(previousHandler);
    QDir::setCurrent(previous);

    // Each event is echoed as three messages, banner, event body and end marker; the header and
    // the final stop line are not echoed.
    QCOMPARE(screenEcho.size(), 3);
    QCOMPARE(screenEcho.at(0), QStringLiteral("#------------------- EVENT 00000001 -------------------\n"));
    QVERIFY(screenEcho.at(1).startsWith(QLatin1String("macroplay.event('QT', {")));
    QCOMPARE(screenEcho.at(2), QStringLiteral("#ENDEVENT\n\n"));
    QVERIFY(readAll(m_dir.filePath(QStringLiteral("SCREEN"))).contains("EVENT 00000001"));
}

void tst_ScriptFile::hostDialogAttributeSurvivesRecording_data()
{
    QTest::addColumn<bool>("hostValue");
    QTest::newRow("host uses native dialogs") << false;
    QTest::newRow("host set Qt's own dialogs") << true;
}

void tst_ScriptFile::hostDialogAttributeSurvivesRecording()
{
    QFETCH(bool, hostValue);
    // The host's own setting is saved first and put back last, so rows do not leak into each
    // other.
    const bool saved = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, hostValue);
    const QString path = m_dir.filePath(QStringLiteral("attribute.py"));
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 1);
    // Recorded dialogs are Qt's own, whatever the host chose.
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    QCOMPARE(control()->stop(), 1);
    // Stopping restores whatever value the host had before recording started, true or false.
    QCOMPARE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs), hostValue);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, saved);
}

KQT_TEST_MAIN(tst_ScriptFile)
#include "tst_scriptfile.moc"
