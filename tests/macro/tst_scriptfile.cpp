#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"
#include "macro/macroplayevent.h"

#include "kqtestmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

macroplayEvent press(const QString &object, int x, int y)
{
    macroplayEvent event(QStringLiteral("QT"));
    event.addParam(QStringLiteral("object"), object);
    event.addParam(QStringLiteral("eventName"), QStringLiteral("MouseButtonPress"));
    event.addParam(QStringLiteral("x"), x);
    event.addParam(QStringLiteral("y"), y);
    return event;
}

const char kHeader[] = "# --------------------------------------------------------------\n"
                       "# MACROPLAY RECORDED SCRIPT VERSION 1.00\n"
                       "# --------------------------------------------------------------\n"
                       "\n\n";

QStringList screenEcho;
QtMessageHandler previousHandler = nullptr;
void collectScreenEcho(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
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
    void eightBitAndUnencodableText();
    void unopenableFileRefusesRecording();
    void failedWriteDoesNotAdvanceTheCounter();
    void writeOutsideRecordingIsRefused();
    void screenEchoesToTheTraceChannel();
    void hostDialogAttributeSurvivesRecording_data();
    void hostDialogAttributeSurvivesRecording();

private:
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

void tst_ScriptFile::goldenRecordingOfThreeEvents()
{
    const QString path = m_dir.filePath(QStringLiteral("golden.py"));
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

void tst_ScriptFile::fileIsCompleteAfterEveryEvent()
{
    const QString path = m_dir.filePath(QStringLiteral("live.py"));
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 1);
    QCOMPARE(readAll(path), QByteArray(kHeader));
    macroplayEvent event = press(QStringLiteral("[1]:QWidget"), 1, 2);
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(control()->writeEvent(&event), 1);
        const QByteArray onDisk = readAll(path);
        QVERIFY(onDisk.endsWith("})\n#ENDEVENT\n\n"));
        QVERIFY(onDisk.contains(QByteArray("EVENT ") + QByteArray::number(n).rightJustified(8, '0')));
    }
    // Playback is refused while recording.
    QCOMPARE(control()->startPlayback(QFile::encodeName(path).constData()), 0);
    QVERIFY(control()->isRecording());
}

void tst_ScriptFile::eightBitAndUnencodableText()
{
    const QString path = m_dir.filePath(QStringLiteral("text.py"));
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 1);
    macroplayEvent event(QStringLiteral("QT"));
    event.addParam(QStringLiteral("text"), QStringLiteral("caf\u00e9 \u65e5") + QChar(1));
    QCOMPARE(control()->writeEvent(&event), 1);
    control()->stop();
    QVERIFY(readAll(path).contains("'text'              :'caf\xe9 \\u65e5\\x01'\n"));
}

void tst_ScriptFile::unopenableFileRefusesRecording()
{
    const QString path = m_dir.filePath(QStringLiteral("no/such/folder/x.py"));
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 0);
    QCOMPARE(control()->getState(), int(macroplayControl::Idle));
    QVERIFY(!KeltaQtMacro::getInstance()->isRecording());
}

void tst_ScriptFile::failedWriteDoesNotAdvanceTheCounter()
{
    const QString folder = m_dir.filePath(QStringLiteral("vanishing"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/s.py");
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 1);
    macroplayEvent event = press(QStringLiteral("[1]:QWidget"), 1, 2);
    QCOMPARE(control()->writeEvent(&event), 1);
    QVERIFY(QDir(folder).removeRecursively());
    QCOMPARE(control()->writeEvent(&event), 0);
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(control()->writeEvent(&event), 1);
    QVERIFY(readAll(path).startsWith("#------------------- EVENT 00000002 "));
}

void tst_ScriptFile::writeOutsideRecordingIsRefused()
{
    macroplayEvent event = press(QStringLiteral("[1]:QWidget"), 1, 2);
    QCOMPARE(control()->writeEvent(&event), 0);
    QCOMPARE(control()->stop(), 0);
}

void tst_ScriptFile::screenEchoesToTheTraceChannel()
{
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    screenEcho.clear();
    previousHandler = qInstallMessageHandler(collectScreenEcho);
    QCOMPARE(control()->recordEventsToFile("SCREEN"), 1);
    macroplayEvent event = press(QStringLiteral("[1]:QWidget"), 1, 2);
    QCOMPARE(control()->writeEvent(&event), 1);
    control()->stop();
    qInstallMessageHandler(previousHandler);
    QDir::setCurrent(previous);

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
    const bool saved = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, hostValue);
    const QString path = m_dir.filePath(QStringLiteral("attribute.py"));
    QCOMPARE(control()->recordEventsToFile(QFile::encodeName(path).constData()), 1);
    // Recorded dialogs are Qt's own, whatever the host chose.
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    QCOMPARE(control()->stop(), 1);
    QCOMPARE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs), hostValue);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, saved);
}

KQT_TEST_MAIN(tst_ScriptFile)
#include "tst_scriptfile.moc"
