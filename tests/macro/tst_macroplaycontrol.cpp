#include <pybind11/embed.h>
#include <pybind11/stl.h>

#include "macro/macroplaycontrol.h"
#include "macro/macroplayevent.h"

#include "kqtestmain.h"
#include "scopedenv.h"
#include "scriptinginterpreter.h"
#include "stderrcapture.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace py = pybind11;

// Functions the test scripts call to observe the controller from inside a run.
PYBIND11_EMBEDDED_MODULE(kqttest, m)
{
    m.def("line", [] { return macroplayControl::getInstance()->getPlayLineNum(); });
    m.def("eventNumber", [] { return macroplayControl::getInstance()->getPlayEventNum(); });
    // Runs a nested event loop during which a macro kick fires.
    m.def("nestedLoop", [] {
        QEventLoop loop;
        theQApp->delayed_macrokick(0);
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    });
    m.def("deferDeletion", [] {
        auto *object = new QObject;
        QObject::connect(object, &QObject::destroyed, [] { py::module_::import("__main__").attr("deleted") = true; });
        theQApp->deleteLater(object);
        theQApp->deleteDeferredObjects(); // the library's queue must not hold it
        return macroplayControl::getInstance()->isPlaying();
    });
}

class ClassifierProbe : public macroplayControl
{
public:
    using macroplayControl::checkPython;
};

class tst_macroplayControl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void checkPython_data();
    void checkPython();
    void oneLineStatementsRunAtOnce();
    void recordedEventRunsAtItsEndEventLine();
    void scriptErrors_data();
    void scriptErrors();
    void endOfFileWithoutStop_data();
    void endOfFileWithoutStop();
    void statementsEndWherePythonEndsThem();
    void eventCallsWhatMacroplayEventIs();
    void longLineIsReadWhole();
    void latin1ScriptPlays();
    void nestedKickDoesNotStallPlayback();
    void deferredDeletionWhilePlaying();
    void failingAssertMarksTheRunFailed();
    void createEventTakesValuesAsTheyStand();
    void eventWithoutDictionaryRaisesTypeError();
    void regenerationFileHasHeaderAndFooter();
    void refusals();

private:
    QString writeScript(const QByteArray &body, bool withHeader = true);
    bool play(const QString &path);
    py::object mainAttr(const char *name) { return py::module_::import("__main__").attr(name); }

    QTemporaryDir m_dir;
    int m_scriptCount = 0;
    std::unique_ptr<ScriptingInterpreter> m_python;
};

static const char kHeader[] = "# --------------------------------------------------------------\n"
                              "# MACROPLAY RECORDED SCRIPT VERSION 1.00\n"
                              "# --------------------------------------------------------------\n"
                              "\n\n";

void tst_macroplayControl::initTestCase()
{
    m_python = std::make_unique<ScriptingInterpreter>();
    QVERIFY2(m_python->isReady(), qPrintable(m_python->error()));
    py::exec("import kqttest");
}

void tst_macroplayControl::cleanupTestCase()
{
    m_python.reset();
}

void tst_macroplayControl::init()
{
    QCOMPARE(macroplayControl::getInstance()->getState(), int(macroplayControl::Idle));
    py::exec("import macroplay"); // scripts may have rebound it
}

QString tst_macroplayControl::writeScript(const QByteArray &body, bool withHeader)
{
    const QString path = m_dir.filePath(QStringLiteral("script%1.py").arg(++m_scriptCount));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(withHeader ? QByteArray(kHeader) + body : body);
    return path;
}

// Plays a script to its end; false if a watchdog had to stop it.
bool tst_macroplayControl::play(const QString &path)
{
    bool watchdogFired = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [&] {
        watchdogFired = true;
        macroplayControl::getInstance()->stop();
    });
    watchdog.start(15000);
    const int started = macroplayControl::getInstance()->startPlayback(QFile::encodeName(path).constData());
    return started == 1 && !watchdogFired;
}

void tst_macroplayControl::checkPython_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::newRow("assignment") << "x = 1" << 0;
    QTest::newRow("empty line") << "" << 0;
    QTest::newRow("comment") << "# EVENT" << 0;
    QTest::newRow("open block") << "if x:" << 1;
    QTest::newRow("open call") << "macroplay.event('QT', {" << 1;
    QTest::newRow("closed call") << "f(1,\n2\n)" << 0;
    QTest::newRow("syntax error") << "x = = 1" << 3;
}

void tst_macroplayControl::checkPython()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    ClassifierProbe probe;
    QCOMPARE(probe.checkPython(text), status);
}

void tst_macroplayControl::oneLineStatementsRunAtOnce()
{
    const QString path = writeScript("a = 1\nb = a + 1\nmacroplay.stop()\nnever = 1\n");
    QVERIFY(play(path));
    QCOMPARE(mainAttr("b").cast<int>(), 2);
    QVERIFY(!py::hasattr(py::module_::import("__main__"), "never"));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
}

void tst_macroplayControl::recordedEventRunsAtItsEndEventLine()
{
    // Lines 1-5 are the header.
    const QString path = writeScript("#------------------- EVENT 00000042 -------------------\n" // 6
                                     "ran = (kqttest.line(),\n" // 7
                                     "kqttest.eventNumber())\n" // 8
                                     "#ENDEVENT\n" // 9
                                     "macroplay.stop()\n");
    QVERIFY(play(path));
    // The statement was complete at line 8 but was held for its end line.
    const auto ran = mainAttr("ran").cast<std::pair<int, int>>();
    QCOMPARE(ran.first, 9);
    QCOMPARE(ran.second, 42);
}

void tst_macroplayControl::scriptErrors_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("notRun");
    QTest::newRow("error 3: line does not compile")
        << QByteArray("x = = 1\nafter3 = 1\n") << QByteArray("at line #6 of %1\nx = = 1 [x = = 1]\n") << "after3";
    QTest::newRow("error 1: event statement fails")
        << QByteArray("boom = (1 / 0,\n)\n#ENDEVENT\nafter1 = 1\n")
        << QByteArray("at line #8 of %1\nboom = (1 / 0,\n)\n [boom = (1 / 0,\n)\n]\n") << "after1";
    QTest::newRow("error 2: ended statement fails, ending line not run")
        << QByteArray("if True:\n    y = 1 / 0\nended2 = 1\nafter2 = 1\n")
        << QByteArray("at line #8 of %1\nif True:\n    y = 1 / 0\n [if True:\n    y = 1 / 0\n]\n") << "ended2";
    QTest::newRow("error 1: no macroplay to call")
        << QByteArray("macroplay = None\nmacroplay.event('QT', {\n'a'  :'b'\n})\n#ENDEVENT\nafter1 = 1\n")
        << QByteArray("at line #10 of %1\nmacroplay.event('QT', {\n'a'  :'b'\n})\n [macroplay.event('QT', {\n'a'  "
                      ":'b'\n})\n]\n")
        << "after1";
    // Statements that go wrong inside brackets are reported at the line
    // where Python first finds them wrong, with what was gathered before it.
    QTest::newRow("error 3: wrong inside the first line's bracket")
        << QByteArray("f(1 2,\n3)\nafter3 = 1\n") << QByteArray("at line #6 of %1\nf(1 2, [f(1 2,]\n") << "after3";
    QTest::newRow("error 2: wrong parameter line in an event")
        << QByteArray("macroplay.event('QT', {\n'a' 'b' : 1 2,\n'c':'d'\n})\n#ENDEVENT\nafter2 = 1\n")
        << QByteArray("at line #7 of %1\nmacroplay.event('QT', {\n [macroplay.event('QT', {\n]\n") << "after2";
    QTest::newRow("error 2: event found wrong at its closing line")
        << QByteArray("macroplay.event('QT', {\n'a':'b' 'c'\n,'d'\n})\n#ENDEVENT\nafter2 = 1\n")
        << QByteArray("at line #9 of %1\nmacroplay.event('QT', {\n'a':'b' 'c'\n,'d'\n [macroplay.event('QT', "
                      "{\n'a':'b' 'c'\n,'d'\n]\n")
        << "after2";
    QTest::newRow("error 2: wrong after the brackets closed")
        << QByteArray("x = [1,\n2] y\n#ENDEVENT\nafter2 = 1\n")
        << QByteArray("at line #7 of %1\nx = [1,\n [x = [1,\n]\n") << "after2";
}

void tst_macroplayControl::scriptErrors()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, report);
    QFETCH(QString, notRun);
    ScopedEnv autotest("AUTOTEST", "1");
    const QString path = writeScript(body + "macroplay.stop()\n");
    StderrCapture capture;
    QVERIFY(play(path));
    const QByteArray expected = QString::fromUtf8(report).arg(path).toUtf8();
    QVERIFY2(capture.text().endsWith(expected), capture.text().constData());
    QVERIFY(macroplayControl::getInstance()->runFailed());
    QVERIFY(!py::hasattr(py::module_::import("__main__"), notRun.toUtf8().constData()));
}

void tst_macroplayControl::endOfFileWithoutStop_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("after a complete statement") << QByteArray("reached_end = 1\n");
    QTest::newRow("inside an open bracket") << QByteArray("reached_end = 1\nf(1,\n2,\n");
}

void tst_macroplayControl::endOfFileWithoutStop()
{
    QFETCH(QByteArray, body);
    ScopedEnv autotest("AUTOTEST", "1");
    const QString path = writeScript(body);
    StderrCapture capture;
    QVERIFY(play(path));
    QCOMPARE(capture.text(), QByteArray("macroplay: FILE ERROR / END OF FILE\n"));
    QCOMPARE(mainAttr("reached_end").cast<int>(), 1);
    QCOMPARE(macroplayControl::getInstance()->failureReports(),
        QStringList { QStringLiteral("macroplay: FILE ERROR / END OF FILE\n") });
}

// Two logical lines gathered as one statement are still run one by one,
// each when Python finds it ended.
void tst_macroplayControl::statementsEndWherePythonEndsThem()
{
    const QString path = writeScript("ran = []\n" // 6
                                     "macroplay = __import__('types').SimpleNamespace(\n"
                                     "    event=lambda t, d: ran.append(kqttest.line()))\n"
                                     "macroplay.event('QT', {\n" // 9
                                     "})\n" // 10
                                     "(ran.append(kqttest.line()),\n" // 11
                                     "0)\n" // 12
                                     "#ENDEVENT\n" // 13
                                     "macroplay = __import__('macroplay')\n"
                                     "macroplay.stop()\n");
    QVERIFY(play(path));
    QCOMPARE(mainAttr("ran").cast<std::vector<int>>(), (std::vector<int> { 11, 13 }));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
}

// A recorded event calls whatever macroplay.event is when it runs, with the
// values Python reads from the text, whichever way the statement is taken.
void tst_macroplayControl::eventCallsWhatMacroplayEventIs()
{
    const QString path = writeScript("seen = []\n"
                                     "macroplay = __import__('types').SimpleNamespace(\n"
                                     "    event=lambda t, d: seen.append((t, list(d.items()))))\n"
                                     "macroplay.event('QT', {\n"
                                     "'a'   :'1'\n"
                                     ",'b'  :'2'\n"
                                     ",'a'  :'3'\n"
                                     "})\n"
                                     "#ENDEVENT\n"
                                     "macroplay.event('FILEBROWSER', {\n"
                                     "'path'  :'C:\\\\new\\table.pcb'\n"
                                     ",\"text\" :'caf\xe9 (#'\n"
                                     "})\n"
                                     "#ENDEVENT\n"
                                     "macroplay = __import__('macroplay')\n"
                                     "macroplay.stop()\n");
    QVERIFY(play(path));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
    py::exec("expected = [('QT', [('a', '3'), ('b', '2')]),\n"
             "            ('FILEBROWSER', [('path', 'C:\\\\new\\table.pcb'), ('text', 'caf\\u00e9 (#')])]\n");
    QVERIFY2(mainAttr("seen").equal(mainAttr("expected")), py::repr(mainAttr("seen")).cast<std::string>().c_str());
}

void tst_macroplayControl::longLineIsReadWhole()
{
    const QByteArray text(5000, 'x');
    const QString path = writeScript("long = '" + text + "'\nmacroplay.stop()\n");
    QVERIFY(play(path));
    QCOMPARE(mainAttr("long").cast<std::string>().size(), size_t(5000));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
}

void tst_macroplayControl::latin1ScriptPlays()
{
    const QString path = writeScript("accented = 'caf\xe9'\nmacroplay.stop()\n");
    QVERIFY(play(path));
    QCOMPARE(QString::fromStdString(mainAttr("accented").cast<std::string>()), QStringLiteral("caf\u00e9"));
}

void tst_macroplayControl::nestedKickDoesNotStallPlayback()
{
    const QString path = writeScript("kqttest.nestedLoop()\nafter_nested = 1\nmacroplay.stop()\n");
    QVERIFY(play(path));
    QCOMPARE(mainAttr("after_nested").cast<int>(), 1);
    QVERIFY(!theQApp->isMacroKickPending());
}

void tst_macroplayControl::deferredDeletionWhilePlaying()
{
    const QString path = writeScript("deleted = False\nplaying = kqttest.deferDeletion()\nmacroplay.stop()\n");
    QVERIFY(play(path));
    QVERIFY(mainAttr("playing").cast<bool>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(mainAttr("deleted").cast<bool>());
}

void tst_macroplayControl::failingAssertMarksTheRunFailed()
{
    const QString path = writeScript("assert 1 == 2, 'table shows the wrong value'\nmacroplay.stop()\n");
    StderrCapture capture; // Python's own traceback
    QVERIFY(play(path));
    QVERIFY(macroplayControl::getInstance()->runFailed());
    QCOMPARE(macroplayControl::getInstance()->failureReports(),
        QStringList { QStringLiteral("AssertionError: table shows the wrong value") });
}

void tst_macroplayControl::createEventTakesValuesAsTheyStand()
{
    py::dict params;
    params["path"] = "C:\\new\\table.pcb";
    params["text"] = "line\\nstill one line";
    params["accent"] = "caf\u00e9";
    std::unique_ptr<macroplayEvent> event(macroplayControl::getInstance()->createEvent("FILEBROWSER", params.ptr()));
    QVERIFY(event);
    QCOMPARE(event->getType(), QStringLiteral("FILEBROWSER"));
    QCOMPARE(event->param(QStringLiteral("path")), QStringLiteral("C:\\new\\table.pcb"));
    QCOMPARE(event->param(QStringLiteral("text")), QStringLiteral("line\\nstill one line"));
    QCOMPARE(event->param(QStringLiteral("accent")), QStringLiteral("caf\u00e9"));

    py::list notADict;
    QVERIFY(!macroplayControl::getInstance()->createEvent("QT", notADict.ptr()));
    QVERIFY(!macroplayControl::getInstance()->createEvent("QT", nullptr));
}

void tst_macroplayControl::eventWithoutDictionaryRaisesTypeError()
{
    const QString path = writeScript("try:\n"
                                     "    macroplay.event('QT', 5)\n"
                                     "except TypeError as e:\n"
                                     "    message = str(e)\n"
                                     "\n"
                                     "macroplay.stop()\n");
    QVERIFY(play(path));
    QVERIFY(QString::fromStdString(mainAttr("message").cast<std::string>()).contains(QLatin1String("must be a dict")));
}

void tst_macroplayControl::regenerationFileHasHeaderAndFooter()
{
    const QString path = writeScript("macroplay.stop()\n");
    {
        ScopedEnv regen("qt_macros_regen", "1");
        QVERIFY(play(path));
        QVERIFY(macroplayControl::getInstance()->regenerating());
    }
    QFile regen(path + QStringLiteral(".regen"));
    QVERIFY(regen.open(QIODevice::ReadOnly));
    QCOMPARE(regen.readAll(), QByteArray(kHeader) + "macroplay.stop()\n");

    // The flag belongs to its run.
    QVERIFY(play(writeScript("macroplay.stop()\n")));
    QVERIFY(!macroplayControl::getInstance()->regenerating());
}

void tst_macroplayControl::refusals()
{
    QCOMPARE(macroplayControl::getInstance()->startPlayback(
                 QFile::encodeName(m_dir.filePath(QStringLiteral("missing.py"))).constData()),
        0);
    QCOMPARE(macroplayControl::getInstance()->getState(), int(macroplayControl::Idle));
    QCOMPARE(macroplayControl::getInstance()->suspend(100), 1); // idle: nothing requested
}

KQT_TEST_MAIN(tst_macroplayControl)
#include "tst_macroplaycontrol.moc"
