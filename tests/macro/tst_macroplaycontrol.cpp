// SPDX-License-Identifier: BSD-3-Clause
#include <pybind11/embed.h>
#include <pybind11/stl.h>

#include "eventrecord/macroplayevent.h"
#include "macro/macrocontroller_p.h"
#include "macro/macroplaycontrol.h"
#include "macro/macrosession_p.h"

#include "kqtestmain.h"
#include "scopedenv.h"
#include "scriptinginterpreter.h"
#include "stderrcapture.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace py = pybind11;

// Functions the test scripts call to observe the controller from inside a run.
PYBIND11_EMBEDDED_MODULE(kqttest, m)
{
    // Reports the controller's current play line. Tests read it from inside an event call or a
    // statement to see which script line the player gives it. For a recorded block that is its
    // "#ENDEVENT" line; for a hand-written call it is the call's first line.
    m.def("line", [] { return macroplayControl::getInstance()->getPlayLineNum(); });
    // Reports the controller's current event number. A recorded block whose header reads "EVENT
    // 00000042" is expected to report 42 while its call runs.
    m.def("eventNumber", [] { return macroplayControl::getInstance()->getPlayEventNum(); });
    // Runs a nested event loop during which a macro kick fires.
    m.def("nestedLoop", [] {
        // The script blocks in this local loop until the 50 ms timer below quits it. The kick
        // requested with a zero delay therefore fires inside this nested loop, not the player's
        // own.
        QEventLoop loop;
        theQApp->delayed_macrokick(0);
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    });
    // Used by deferredDeletionWhilePlaying: it hands an object to the application's deferred
    // deletion while a script runs, and returns whether the controller was playing at that moment.
    m.def("deferDeletion", [] {
        auto *object = new QObject;
        // The object flags its own destruction in the script's globals, so the test can see when
        // it is gone without holding a pointer to it.
        QObject::connect(object, &QObject::destroyed, [] { py::module_::import("__main__").attr("deleted") = true; });
        theQApp->deleteLater(object);
        theQApp->deleteDeferredObjects(); // the library's queue must not hold it
        // The test asserts this is true, which proves the deletion was requested during playback
        // and not after it.
        return macroplayControl::getInstance()->isPlaying();
    });
}

// Each slot writes a temporary script, plays it through the singleton controller in the embedded
// interpreter, and then checks one or more of these: globals left in __main__, captured standard
// error, the controller's status, or files. Scripts run in __main__, so bindings persist from one
// test to the next unless a test rebinds them.
class tst_macroplayControl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void oneLineStatementsRunAtOnce();
    void recordedEventRunsAtItsEndEventLine();
    void scriptErrors_data();
    void scriptErrors();
    void endOfFileWithoutStop_data();
    void endOfFileWithoutStop();
    void blocksInsideCodeAreCode();
    void eventCallsWithoutTheirEndEventLine_data();
    void eventCallsWithoutTheirEndEventLine();
    void namesInEventCallsAreReadWhenTheyRun();
    void eventCallsWhatMacroplayEventIs();
    void expressionsInEventCallsRunAsPythonRunsThem_data();
    void expressionsInEventCallsRunAsPythonRunsThem();
    void expressionsKeepTheirColumns();
    void longLineIsReadWhole();
    void latin1ScriptPlays();
    void nestedKickDoesNotStallPlayback();
    void deferredDeletionWhilePlaying();
    void failingAssertMarksTheRunFailed();
    void runEndings_data();
    void runEndings();
    void tracebacksNameTheScriptLines();
    void laterRunsCanBeTraced_data();
    void laterRunsCanBeTraced();
    void verdictFollowsFailuresAfterStop();
    void verdictReplacesItsFileWhole_data();
    void verdictReplacesItsFileWhole();
    void publicSignalsTellTheRun_data();
    void publicSignalsTellTheRun();
    void createEventTakesValuesAsTheyStand();
    void eventWithoutDictionaryRaisesTypeError();
    void regenerationFileHasHeaderAndFooter();
    void refusals();

private:
    QString writeScript(const QByteArray &body, bool withHeader = true);
    // Builds the exact stderr line the player prints when a run ends before macroplay.stop(), for
    // the given line and path.
    QByteArray endedBefore(int line, const QString &path) const;
    // Wraps startPlayback with a watchdog so a script that never ends cannot hang the suite.
    bool play(const QString &path);
    // Looks names up in __main__ because the scripts run there. A missing name raises a Python
    // error into the test.
    py::object mainAttr(const char *name) { return py::module_::import("__main__").attr(name); }
    // Whether the script's `name` equals the Python value `expected`;
    // `*shown` is what it holds.
    bool mainHolds(const char *name, const std::string &expected, std::string *shown);

    // Holds every script, verdict file and helper file; it is removed with the fixture.
    QTemporaryDir m_dir;
    // Never reset, so every script of the whole run gets a fresh name: script1.py, script2.py and
    // so on.
    int m_scriptCount = 0;
    // Created in initTestCase and reset in cleanupTestCase. The one interpreter, and its __main__,
    // serve all test functions.
    std::unique_ptr<ScriptingInterpreter> m_python;
};

// Five lines in all: three comment lines, then two empty ones from the final "\n\n". That is why
// the scripts' expected line numbers start at 6.
static const char kHeader[] = "# --------------------------------------------------------------\n"
                              "# MACROPLAY RECORDED SCRIPT VERSION 1.00\n"
                              "# --------------------------------------------------------------\n"
                              "\n\n";

void tst_macroplayControl::initTestCase()
{
    // Without a ready interpreter, no test can play. The verify fails the whole case and shows the
    // interpreter's own error.
    m_python = std::make_unique<ScriptingInterpreter>();
    QVERIFY2(m_python->isReady(), qPrintable(m_python->error()));
    // Binds kqttest in __main__, so the scripts can call kqttest.line() and the other functions
    // without importing the module themselves.
    py::exec("import kqttest");
}

void tst_macroplayControl::cleanupTestCase()
{
    // Ends Python explicitly at the end of the case rather than whenever the fixture is destroyed.
    m_python.reset();
}

void tst_macroplayControl::init()
{
    // A test that left the controller playing makes the next test fail here, not somewhere later.
    QCOMPARE(macroplayControl::getInstance()->getState(), int(macroplayControl::Idle));
    // Some scripts bind macroplay to a SimpleNamespace or to None. Importing again binds the name
    // back to the real module in __main__.
    py::exec("import macroplay"); // scripts may have rebound it
}

QString tst_macroplayControl::writeScript(const QByteArray &body, bool withHeader)
{
    // The counter is incremented first, so the first script is script1.py.
    const QString path = m_dir.filePath(QStringLiteral("script%1.py").arg(++m_scriptCount));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // With the header, the body is appended after it. The QFile closes when it leaves scope,
    // before the caller plays the file.
    file.write(withHeader ? QByteArray(kHeader) + body : body);
    return path;
}

QByteArray tst_macroplayControl::endedBefore(int line, const QString &path) const
{
    // The path goes through encodeName so it matches the bytes the player writes, not a QString
    // rendering.
    return "macroplay: script ended before macroplay.stop() at line #" + QByteArray::number(line) + " of "
        + QFile::encodeName(path) + "\n";
}

bool tst_macroplayControl::mainHolds(const char *name, const std::string &expected, std::string *shown)
{
    const py::object value = mainAttr(name);
    *shown = py::repr(value).cast<std::string>();
    // The expected text is evaluated as a Python expression in __main__'s namespace and compared
    // with Python's ==. So "[(13, 42)]" matches a list holding that one tuple.
    return value.equal(py::eval(expected, py::module_::import("__main__").attr("__dict__")));
}

// Plays a script to its end; false if a watchdog had to stop it.
bool tst_macroplayControl::play(const QString &path)
{
    // The watchdog is a local timer, so it can only fire if events are processed before
    // startPlayback returns. A return of 1 with the flag still false means the script ended on its
    // own.
    bool watchdogFired = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [&] {
        watchdogFired = true;
        macroplayControl::getInstance()->stop();
    });
    // A 15-second limit. If it runs out, the lambda stops playback and play() returns false.
    watchdog.start(15000);
    // startPlayback returns 1 when a run took place; refusals shows it returns 0 for a script that
    // cannot be opened.
    const int started = macroplayControl::getInstance()->startPlayback(QFile::encodeName(path).constData());
    return started == 1 && !watchdogFired;
}

void tst_macroplayControl::oneLineStatementsRunAtOnce()
{
    // "never = 1" follows macroplay.stop(), so its absence afterwards proves nothing after stop is
    // executed.
    const QString path = writeScript("a = 1\nb = a + 1\nmacroplay.stop()\nnever = 1\n");
    QVERIFY(play(path));
    QCOMPARE(mainAttr("b").cast<int>(), 2);
    QVERIFY(!py::hasattr(py::module_::import("__main__"), "never"));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
}

// A recorded block plays at its "#ENDEVENT" line, as its event; code
// calling the function from elsewhere sees that line.
void tst_macroplayControl::recordedEventRunsAtItsEndEventLine()
{
    // Lines 1-5 are the header.
    const QString path = writeScript(
        "exec(compile('def event(t, d): ran.append((kqttest.line(), kqttest.eventNumber()))', '<probe>', 'exec'))\n"
        "ran = []\n"
        "macroplay = __import__('types').SimpleNamespace(event=event)\n" // 8
        "#------------------- EVENT 00000042 -------------------\n" // 9
        "macroplay.event('QT', {\n"
        "'a'                 :'1'\n"
        "})\n"
        "#ENDEVENT\n" // 13
        "macroplay = __import__('macroplay')\n"
        "macroplay.stop()\n");
    QVERIFY(play(path));
    std::string seen;
    QVERIFY2(mainHolds("ran", "[(13, 42)]", &seen), seen.c_str());
}

void tst_macroplayControl::scriptErrors_data()
{
    // The script text after the header. macroplay.stop() is appended to it later.
    QTest::addColumn<QByteArray>("body");
    // The expected end of stderr before the "ended before" line; %1 stands for the script's path.
    QTest::addColumn<QByteArray>("report");
    // The line named both by the error report and by the "ended before" line.
    QTest::addColumn<int>("line");
    // A global the failing row's script must leave unbound, proving the statements it names never
    // ran.
    QTest::addColumn<QString>("notRun");
    // Python's report of a syntax error comes first; the player's names the
    // line and shows it.
    QTest::newRow("a line that does not compile")
        << QByteArray("x = = 1\nafter = 1\n") << QByteArray("at line #6 of %1\nx = = 1 [x = = 1]\n") << 6 << "after";
    QTest::newRow("on line 3 of the code")
        << QByteArray("first = 1\n\nx = = 1\nafter = 1\n")
        << QByteArray("SyntaxError: invalid syntax\nat line #8 of %1\nx = = 1 [x = = 1]\n") << 8 << "first";
    QTest::newRow("wrong inside the first line's bracket")
        << QByteArray("f(1 2,\n3)\nafter = 1\n") << QByteArray("at line #6 of %1\nf(1 2, [f(1 2,]\n") << 6 << "after";
    QTest::newRow("wrong parameter line in an event")
        << QByteArray("macroplay.event('QT', {\n'a' 'b' : 1 2,\n'c':'d'\n})\n#ENDEVENT\nafter = 1\n")
        << QByteArray("at line #7 of %1\n'a' 'b' : 1 2, ['a' 'b' : 1 2,]\n") << 7 << "after";
    // Further down the file, Python's own words name the real line too.
    QTest::newRow("a string that never ends, after a block")
        << QByteArray("macroplay = __import__('types').SimpleNamespace(event=lambda t, d: None)\n"
                      "#------------------- EVENT 00000001 -------------------\nmacroplay.event('QT', {\n})\n"
                      "#ENDEVENT\nafter = 1\ns = 'open\n")
        << QByteArray("SyntaxError: unterminated string literal (detected at line 12)\nat line #12 of %1\n"
                      "s = 'open [s = 'open]\n")
        << 12 << "after";
    QTest::newRow("a bracket the file never closes")
        << QByteArray("after = 1\nf(1,\n2,\n")
        << QByteArray("SyntaxError: '(' was never closed\nat line #7 of %1\nf(1, [f(1,]\n") << 7 << "after";
    // What code raises ends it, and the run, at the line that raised.
    QTest::newRow("code raises") << QByteArray("boom = (1 / 0,\n)\n#ENDEVENT\nafter = 1\n")
                                 << QByteArray("ZeroDivisionError: division by zero\n") << 6 << "after";
    QTest::newRow("in a block") << QByteArray("if True:\n    y = 1 / 0\nended = 1\nafter = 1\n")
                                << QByteArray("ZeroDivisionError: division by zero\n") << 7 << "ended";
    QTest::newRow("a recorded block with no macroplay to call")
        << QByteArray("macroplay = None\n#------------------- EVENT 00000001 -------------------\n"
                      "macroplay.event('QT', {\n'a'                 :'b'\n})\n#ENDEVENT\nafter = 1\n")
        << QByteArray("AttributeError: 'NoneType' object has no attribute 'event'\n") << 11 << "after";
}

void tst_macroplayControl::scriptErrors()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, report);
    QFETCH(int, line);
    QFETCH(QString, notRun);
    // Under AUTOTEST the run is one nobody watches, as in runEndings where its absence is paired
    // with KQT_MESSAGE_BOXES.
    ScopedEnv autotest("AUTOTEST", "1");
    // Each row fails before the appended stop, so the run cannot reach stop: reachedStop must stay
    // false.
    const QString path = writeScript(body + "macroplay.stop()\n");
    StderrCapture capture;
    QVERIFY(play(path));
    // The placeholder is replaced by the encoded path, matching what the player prints.
    const QByteArray expected = QByteArray(report).replace("%1", QFile::encodeName(path));
    // The error report, then the run's end before macroplay.stop(), at the same line.
    QVERIFY2(capture.text().endsWith(expected + endedBefore(line, path)), capture.text().constData());
    QVERIFY(macroplayControl::getInstance()->runFailed());
    QVERIFY(!macroplayControl::getInstance()->reachedStop());
    // The row's name must not be bound in __main__. Binding it would mean code past the error ran.
    QVERIFY(!py::hasattr(py::module_::import("__main__"), notRun.toUtf8().constData()));
}

void tst_macroplayControl::endOfFileWithoutStop_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("after a complete statement") << QByteArray("reached_end = 1\n");
    QTest::newRow("after a comment") << QByteArray("reached_end = 1\n# the end\n");
}

void tst_macroplayControl::endOfFileWithoutStop()
{
    QFETCH(QByteArray, body);
    ScopedEnv autotest("AUTOTEST", "1");
    const QString path = writeScript(body);
    StderrCapture capture;
    QVERIFY(play(path));
    // The header's five lines plus the body's line feeds give the last line of the file. For
    // "reached_end = 1\n# the end\n" that is 5 + 2 = 7, a comment line.
    const int lines = 5 + int(body.count('\n'));
    // An exact match: nothing else may reach stderr, and the "ended before" line names the file's
    // last line.
    QCOMPARE(capture.text(), "macroplay: FILE ERROR / END OF FILE\n" + endedBefore(lines, path));
    QCOMPARE(mainAttr("reached_end").cast<int>(), 1);
    // The same two messages are kept, in order, as the run's failure reports.
    QCOMPARE(macroplayControl::getInstance()->failureReports(),
        QStringList(
            { QStringLiteral("macroplay: FILE ERROR / END OF FILE\n"), QString::fromUtf8(endedBefore(lines, path)) }));
}

// Only a block that stands as a statement of its own is played as one:
// inside a string or a call's brackets, its lines are Python's.
void tst_macroplayControl::blocksInsideCodeAreCode()
{
    // A template; each copy below replaces N with 1, 2 or 3 so the lambda shows which copies were
    // played.
    const QByteArray block = "#------------------- EVENT 00000001 -------------------\n"
                             "macroplay.event('QT', {\n"
                             "'n'                 :'N'\n"
                             "})\n"
                             "#ENDEVENT\n";
    // Copy 1 sits in a triple-quoted string and copy 2 inside the parentheses of "wrapped = (".
    // Copy 3 stands alone. Inside the brackets, Python reads copy 2's header and "#ENDEVENT" as
    // comments and calls macroplay.event itself.
    const QString path
        = writeScript("seen = []\n"
                      "macroplay = __import__('types').SimpleNamespace(event=lambda t, d: seen.append(d['n']))\n"
                      "text = '''\n"
            + QByteArray(block).replace('N', '1') + "'''\nwrapped = (\n" + QByteArray(block).replace('N', '2') + ")\n"
            + QByteArray(block).replace('N', '3') + "macroplay = __import__('macroplay')\nmacroplay.stop()\n");
    QVERIFY(play(path));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
    std::string seen;
    // '1' is absent because copy 1 was only string text. '2' and '3' were each recorded once, in
    // file order.
    QVERIFY2(mainHolds("seen", "['2', '3']", &seen), seen.c_str());
    // Copy 1's parameter line survives verbatim in the string, so the player did not alter text
    // inside it.
    QVERIFY(mainAttr("text").cast<std::string>().find("'n'                 :'1'") != std::string::npos);
}

// Written by hand, event calls need no "#ENDEVENT" line: each runs once, in
// order, at its own line, and what follows it still runs.
void tst_macroplayControl::eventCallsWithoutTheirEndEventLine_data()
{
    // Each row replaces every line feed of the script, header included, with this ending.
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CRLF") << QByteArray("\r\n");
}

void tst_macroplayControl::eventCallsWithoutTheirEndEventLine()
{
    QFETCH(QByteArray, lineEnd);
    // The trailing numbers mark file lines. The header comes from kHeader here because the whole
    // text, header included, is converted to the row's line ending.
    const QByteArray script = QByteArray(kHeader)
        + "seen = []\n" // 6
          "exec(compile('def event(t, d): seen.append((kqttest.line(), d[\"n\"]))', '<probe>', 'exec'))\n"
          "macroplay = __import__('types').SimpleNamespace(event=event)\n"
          "macroplay.event('QT', {\n" // 9
          "'n'  :'1'\n"
          "})\n"
          "macroplay.event('QT', {'n': '2'})\n" // 12
          "macroplay.event('QT', {\n"
          "'n'  :'3'\n"
          "})  # closed\n"
          "\n" // 16
          "macroplay.event('QT', {\n"
          "'n'  :'4'\n"
          "}) \\\n"
          "    or seen.append((kqttest.line(), 'continued'))\n" // 20
          "after = kqttest.line()\n" // 21
          "macroplay = __import__('macroplay')\n"
          "macroplay.stop()\n";
    // withHeader is false because the header is already part of the converted script.
    QVERIFY(play(writeScript(QByteArray(script).replace("\n", lineEnd), false)));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
    std::string seen;
    QVERIFY2(mainHolds("seen", "[(9, '1'), (12, '2'), (13, '3'), (17, '4'), (20, 'continued')]", &seen), seen.c_str());
    QCOMPARE(mainAttr("after").cast<int>(), 21);
}

// Hand-written events name their paths: each name counts for what it is
// bound to when its statement runs.
void tst_macroplayControl::namesInEventCallsAreReadWhenTheyRun()
{
    // P is bound to 'first', 'second' and then 3, each before an event call. Every call must
    // capture the binding current when its statement runs, including a non-string.
    const QString path = writeScript("seen = []\n"
                                     "macroplay = __import__('types').SimpleNamespace(\n"
                                     "    event=lambda t, d: seen.append((t, d['object'])))\n"
                                     "T = 'QT'\n"
                                     "P = 'first'\n"
                                     "macroplay.event(T, {\n"
                                     "'object'  :P + '/[1]b:QPushButton'\n"
                                     "})\n"
                                     "#ENDEVENT\n"
                                     "P = 'second'\n"
                                     "macroplay.event(T, {'object': P})\n"
                                     "P = 3\n"
                                     "macroplay.event(T, {'object': P})\n"
                                     "macroplay = __import__('macroplay')\n"
                                     "macroplay.stop()\n");
    QVERIFY(play(path));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
    std::string seen;
    QVERIFY2(mainHolds("seen", "[('QT', 'first/[1]b:QPushButton'), ('QT', 'second'), ('QT', 3)]", &seen), seen.c_str());

    // More names than the player keeps at once: each still reads its own binding.
    QByteArray many("seen = []\n"
                    "macroplay = __import__('types').SimpleNamespace(event=lambda t, d: seen.append(d['o']))\n");
    QByteArray expected("[");
    for (int i = 0; i < 300; ++i)
        many += QByteArray("N") + QByteArray::number(i) + " = 'v" + QByteArray::number(i) + "'\n";
    // The indices repeat (0 and 299 twice) so that reusing a name after many others still reads
    // its own binding.
    for (int i : { 0, 299, 150, 0, 299 }) {
        many += "macroplay.event('QT', {'o': N" + QByteArray::number(i) + "})\n";
        // j takes 0, 7, ..., 294, which is 43 values. Each of the 5 passes therefore adds 44
        // calls, 220 in all, like 'v7v299' for j = 7 and i = 299.
        for (int j = 0; j < 300; j += 7)
            many += "macroplay.event('QT', {'o': N" + QByteArray::number(j) + " + N" + QByteArray::number(i) + "})\n";
        expected += "'v" + QByteArray::number(i) + "', ";
        for (int j = 0; j < 300; j += 7)
            expected += "'v" + QByteArray::number(j) + "v" + QByteArray::number(i) + "', ";
    }
    // Removes the final ", " so the text is a valid Python list literal.
    expected.chop(2);
    expected += "]";
    many += "macroplay = __import__('macroplay')\nmacroplay.stop()\n";
    QVERIFY(play(writeScript(many)));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
    QVERIFY2(mainHolds("seen", expected.constData(), &seen), seen.c_str());
}

void tst_macroplayControl::expressionsInEventCallsRunAsPythonRunsThem_data()
{
    QTest::addColumn<QByteArray>("body"); // from line 10
    QTest::addColumn<QByteArray>("expectedSeen");
    // f records its argument and the line of the frame that called it, so these pairs show both
    // the order and the line of each evaluation.
    QTest::addColumn<QByteArray>("expectedCalls"); // (argument of f, line f was called from)
    QTest::newRow("call in the type") << QByteArray("macroplay.event(f('QT'), {'a': 'b'})\n")
                                      << QByteArray("[('QT', {'a': 'b'})]") << QByteArray("[('QT', 10)]");
    QTest::newRow("in the order written")
        << QByteArray("macroplay.event(f('T'), {f('k'): f('v'), 'x': f('w')})\n")
        << QByteArray("[('T', {'k': 'v', 'x': 'w'})]") << QByteArray("[('T', 10), ('k', 10), ('v', 10), ('w', 10)]");
    QTest::newRow("at their own lines") << QByteArray("macroplay.event('QT', {\n'a': f('1'),\n'b'  : f('2')\n})\n"
                                                      "#ENDEVENT\n")
                                        << QByteArray("[('QT', {'a': '1', 'b': '2'})]")
                                        << QByteArray("[('1', 11), ('2', 12)]");
    // Python evaluates dictionary entries left to right, so rebind() runs before N is read, and
    // 'b' must get 'new'.
    QTest::newRow("a name after an expression that rebinds it")
        << QByteArray("N = 'old'\ndef rebind():\n    global N\n    N = 'new'\n    return 'x'\n"
                      "macroplay.event('QT', {'a': rebind(), 'b': N})\n")
        << QByteArray("[('QT', {'a': 'x', 'b': 'new'})]") << QByteArray("[]");
    // Brackets and quotes inside string literals and in the trailing comment must not end the call
    // early. r'\\d' in the C++ text is the raw string backslash-d, so the value is "}, {x\d".
    QTest::newRow("brackets and quotes in strings")
        << QByteArray("macroplay.event('QT', {'a': f('}, ' + \"{\" + '''x''' + r'\\d')})  # ) }\n")
        << QByteArray("[('QT', {'a': '}, {x\\\\d'})]") << QByteArray("[('}, {x\\\\d', 10)]");
    QTest::newRow("values that are no strings")
        << QByteArray("macroplay.event('QT', {'n': len('ab'), 'l': [f('x')]})\n")
        << QByteArray("[('QT', {'n': 2, 'l': ['x']})]") << QByteArray("[('x', 10)]");
    QTest::newRow("a comprehension") << QByteArray("macroplay.event('QT', {k: f(k) for k in 'ab'})\n")
                                     << QByteArray("[('QT', {'a': 'a', 'b': 'b'})]")
                                     << QByteArray("[('a', 10), ('b', 10)]");
    QTest::newRow("an operator ending a line") << QByteArray("macroplay.event('QT', {'a': 'x' +\n    f('y')})\n")
                                               << QByteArray("[('QT', {'a': 'xy'})]") << QByteArray("[('y', 11)]");
    QTest::newRow("a dictionary by name") << QByteArray("D = {'a': 'b'}\nmacroplay.event(f('QT'), D)\n")
                                          << QByteArray("[('QT', {'a': 'b'})]") << QByteArray("[('QT', 11)]");
}

// Event calls written by hand compute their strings: each expression is
// evaluated once, in the order and at the line Python would evaluate it,
// however the player reads the statement.
void tst_macroplayControl::expressionsInEventCallsRunAsPythonRunsThem()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expectedSeen);
    QFETCH(QByteArray, expectedCalls);
    // The prelude defines f and replaces macroplay with a recorder, then restores it before stop.
    // The body goes between the two.
    const QString path
        = writeScript("import sys\n" // 6
                      "seen = []; calls = []\n"
                      "def f(x): calls.append((x, sys._getframe(1).f_lineno)); return x\n"
                      "macroplay = __import__('types').SimpleNamespace(event=lambda t, d: seen.append((t, d)))\n"
            + body + "macroplay = __import__('macroplay')\nmacroplay.stop()\n");
    QVERIFY(play(path));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
    std::string shown;
    QVERIFY2(mainHolds("seen", expectedSeen.toStdString(), &shown), shown.c_str());
    QVERIFY2(mainHolds("calls", expectedCalls.toStdString(), &shown), shown.c_str());
}

// An expression in an event call sits at the column Python gives it in its
// line, which Python counts in UTF-8 bytes: after Latin-1 text too.
void tst_macroplayControl::expressionsKeepTheirColumns()
{
    // Three Latin-1 bytes, 0xE9, come before the second call. In UTF-8 each takes two bytes, so
    // the columns Python reports move by one byte per accented letter before them.
    const QByteArray call = "macroplay.event('QT', {'caf\xe9': f('a'), 'b\xe9\xe9'  : f('b')})";
    const QString path = writeScript("import sys\n"
                                     "columns = []\n"
                                     "def f(x):\n"
                                     "    caller = sys._getframe(1)\n"
                                     "    columns.append(list(caller.f_code.co_positions())[caller.f_lasti // 2][2])\n"
                                     "    return x\n"
                                     "macroplay = __import__('types').SimpleNamespace(event=lambda t, d: None)\n"
        + call + "\nexec(\"" + call + "\")\n" // the same text, read by Python alone
        + "macroplay = __import__('macroplay')\nmacroplay.stop()\n");
    QVERIFY(play(path));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
    std::string shown;
    // f('a') follows 31 characters, one of them é, giving byte column 32. f('b') follows 48
    // characters with three é, giving 51. The exec copy must report the same columns.
    QVERIFY2(mainHolds("columns", "[32, 51, 32, 51]", &shown), shown.c_str());
}

// A recorded event calls whatever macroplay.event is when it runs, with the
// values Python reads from the text, whichever way the statement is taken.
void tst_macroplayControl::eventCallsWhatMacroplayEventIs()
{
    // The recorded blocks pass a repeated key 'a', a backslash path with a tab escape, and a
    // double-quoted key whose value holds "(#".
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
    std::string seen;
    // Python keeps the first position of 'a' with its last value '3'. The path holds a real tab
    // from \t, and "(#" stays inside the string, neither comment nor bracket.
    QVERIFY2(mainHolds("seen",
                 "[('QT', [('a', '3'), ('b', '2')]),\n"
                 "            ('FILEBROWSER', [('path', 'C:\\\\new\\table.pcb'), ('text', 'caf\\u00e9 (#')])]",
                 &seen),
        seen.c_str());
}

void tst_macroplayControl::longLineIsReadWhole()
{
    // A 5000-character line, so the player must read it whole and not cut it.
    const QByteArray text(5000, 'x');
    const QString path = writeScript("long = '" + text + "'\nmacroplay.stop()\n");
    QVERIFY(play(path));
    QCOMPARE(mainAttr("long").cast<std::string>().size(), size_t(5000));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
}

void tst_macroplayControl::latin1ScriptPlays()
{
    // The byte 0xE9 stands raw in the file with no coding line, and must arrive in Python as é.
    const QString path = writeScript("accented = 'caf\xe9'\nmacroplay.stop()\n");
    QVERIFY(play(path));
    QCOMPARE(QString::fromStdString(mainAttr("accented").cast<std::string>()), QStringLiteral("caf\u00e9"));
}

void tst_macroplayControl::nestedKickDoesNotStallPlayback()
{
    // The nested loop inside the script's statement must not prevent the statements after it, and
    // stop, from running.
    const QString path = writeScript("kqttest.nestedLoop()\nafter_nested = 1\nmacroplay.stop()\n");
    QVERIFY(play(path));
    QCOMPARE(mainAttr("after_nested").cast<int>(), 1);
    QVERIFY(macroplayControl::getInstance()->reachedStop());
    QVERIFY(!macroplayControl::getInstance()->runFailed());
}

void tst_macroplayControl::deferredDeletionWhilePlaying()
{
    // deleted starts false in __main__, so the destroyed handler's change from false to true is
    // what is measured.
    const QString path = writeScript("deleted = False\nplaying = kqttest.deferDeletion()\nmacroplay.stop()\n");
    QVERIFY(play(path));
    // The request was made while the controller was playing.
    QVERIFY(mainAttr("playing").cast<bool>());
    // Delivers the posted deferred deletions, which destroys the object and sets "deleted".
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(mainAttr("deleted").cast<bool>());
}

void tst_macroplayControl::failingAssertMarksTheRunFailed()
{
    const QString path = writeScript("assert 1 == 2, 'table shows the wrong value'\nmacroplay.stop()\n");
    // Someone to answer a box: offscreen, the first failure would end the run.
    ScopedEnv boxes("KQT_MESSAGE_BOXES", "1");
    StderrCapture capture;
    QVERIFY(play(path));
    QVERIFY(macroplayControl::getInstance()->runFailed());
    // An exception the script does not handle ends it, as it ends a Python program.
    QVERIFY(!macroplayControl::getInstance()->reachedStop());
    const QStringList reports = macroplayControl::getInstance()->failureReports();
    // The traceback is the first report and the "ended before" line the second.
    QCOMPARE(reports.size(), 2); // and the end before macroplay.stop()
    const QString report = reports.first();
    QVERIFY2(report.startsWith(QStringLiteral("Traceback (most recent call last):\n"
                                              "  File \"%1\", line 6, in <module>\n"
                                              "    assert 1 == 2, 'table shows the wrong value'\n")
                                   .arg(path)),
        qPrintable(report));
    QVERIFY2(report.endsWith(QLatin1String("\nAssertionError: table shows the wrong value\n")), qPrintable(report));
    // Stderr must hold exactly those two reports, in order.
    QCOMPARE(capture.text(), (report + reports.last()).toUtf8());
}

// How a run ends, and what is left of it: its status, its reports on
// standard error (in this order, %1 the script), the verdict file, and
// whether the statement after the one that failed ran (it overwrites a file).
void tst_macroplayControl::runEndings_data()
{
    // Each row's LATER is replaced by a write of 'overwritten' to a file that starts as
    // 'original'.
    QTest::addColumn<QByteArray>("body"); // LATER stands for the statement that overwrites the file
    QTest::addColumn<bool>("autotest");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<bool>("laterRuns");

    // The line is filled in by arg() before "%1" is appended. In one string, arg(line) would fill
    // both placeholders and lose the path's.
    const auto ended = [](int line) {
        return QStringLiteral("macroplay: script ended before macroplay.stop() at line #%1 of ").arg(line)
            + QStringLiteral("%1\n");
    };
    const QString badEvent = QStringLiteral("MACROPLAY: bad event at line #6 of %1: ");

    QTest::newRow("reaches stop") << QByteArray("x = 1\nLATER\nmacroplay.stop()\n") << true << true << QStringList()
                                  << true;
    QTest::newRow("sys.exit(0)") << QByteArray("import sys; sys.exit(0)\nLATER\nmacroplay.stop()\n") << true << false
                                 << QStringList { "SystemExit: 0\n", ended(6) } << false;
    QTest::newRow("raise SystemExit") << QByteArray("raise SystemExit\nLATER\nmacroplay.stop()\n") << true << false
                                      << QStringList { "SystemExit\n", ended(6) } << false;
    QTest::newRow("exit()") << QByteArray("exit()\nLATER\nmacroplay.stop()\n") << true << false
                            << QStringList { "SystemExit: None\n", ended(6) } << false;
    QTest::newRow("sys.exit(256), no AUTOTEST")
        << QByteArray("import sys\nsys.exit(256)\nLATER\nmacroplay.stop()\n") << false << false
        << QStringList { "SystemExit: 256\n", ended(7) } << false;
    // Stop comes first, then the exit, so the run still passes. LATER is absent, so the file must
    // stay 'original'.
    QTest::newRow("sys.exit(0) after stop")
        << QByteArray("macroplay.stop(); import sys; sys.exit(0)\n") << true << true << QStringList() << false;
    QTest::newRow("end of file") << QByteArray("x = 1\n") << true << false
                                 << QStringList { "macroplay: FILE ERROR / END OF FILE\n", ended(6) } << false;
    // Under AUTOTEST the report includes the traceback's frame line. The next row, without
    // AUTOTEST, checks only the final message.
    QTest::newRow("failed assert under AUTOTEST")
        << QByteArray("assert 1 == 2, 'wrong total'\nLATER\nmacroplay.stop()\n") << true << false
        << QStringList { "  File \"%1\", line 6, in <module>\n", "AssertionError: wrong total\n", ended(6) } << false;
    QTest::newRow("failed assert, no AUTOTEST")
        << QByteArray("assert 1 == 2, 'wrong total'\nLATER\nmacroplay.stop()\n") << false << false
        << QStringList { "AssertionError: wrong total\n", ended(6) } << false;
    QTest::newRow("message with a lone surrogate")
        << QByteArray("raise ValueError('bad \\udcff name')\nLATER\nmacroplay.stop()\n") << true << false
        << QStringList { "ValueError: bad \\udcff name\n", ended(6) } << false;
    // Even with sys.excepthook replaced by a function that prints nothing, the player's report
    // still appears.
    QTest::newRow("excepthook replaced") << QByteArray(
        "import sys; sys.excepthook = lambda *a: None\nraise KeyError('hidden')\nLATER\nmacroplay.stop()\n")
                                         << true << false << QStringList { "KeyError: 'hidden'\n", ended(7) } << false;
    // The misspelt event name fails on the first iteration. The whole one-line for statement ends
    // there: neither LATER nor the 'KeyPress' iteration runs.
    QTest::newRow("failed event ends the statement")
        << QByteArray("for n in ['MouseButonPress', 'KeyPress']: macroplay.event('QT', {'eventName': n}); LATER\n"
                      "macroplay.stop()\n")
        << true << false << QStringList { badEvent + "unknown eventName 'MouseButonPress'\n", ended(6) } << false;
    QTest::newRow("empty event") << QByteArray("macroplay.event('QT', {})\nLATER\nmacroplay.stop()\n") << true << false
                                 << QStringList { badEvent + "empty event\n", ended(6) } << false;
    QTest::newRow("missing eventName") << QByteArray(
        "macroplay.event('QT', {'object': '[1]w:QWidget'})\nLATER\nmacroplay.stop()\n")
                                       << true << false << QStringList { badEvent + "missing eventName\n", ended(6) }
                                       << false;
    QTest::newRow("eventName not a string")
        << QByteArray("macroplay.event('QT', {'eventName': 2})\nLATER\nmacroplay.stop()\n") << true << false
        << QStringList { badEvent + "the value of 'eventName' is not a string\n", ended(6) } << false;
    QTest::newRow("integer x") << QByteArray(
        "macroplay.event('QT', {'eventName': 'MouseButtonPress', 'x': 5})\nLATER\nmacroplay.stop()\n")
                               << true << false
                               << QStringList { badEvent + "the value of 'x' is not a string\n", ended(6) } << false;
    QTest::newRow("expression in an event call on one line raises")
        << QByteArray("macroplay.event('QT', {'eventName': str(1 / 0)})\nLATER\nmacroplay.stop()\n") << true << false
        << QStringList { "ZeroDivisionError: division by zero\n", ended(6) } << false;
    QTest::newRow("expression in a recorded event raises")
        << QByteArray("macroplay.event('QT', {\n'eventName' :str(1 / 0)\n})\n#ENDEVENT\nLATER\nmacroplay.stop()\n")
        << true << false << QStringList { "ZeroDivisionError: division by zero\n", ended(7) } << false;
    QTest::newRow("unknown event kind, recorded form")
        << QByteArray("#------------------- EVENT 00000001 -------------------\n"
                      "macroplay.event('BOGUS', {\n'object'            :'[1]w:QWidget'\n})\n#ENDEVENT\nLATER\n"
                      "macroplay.stop()\n")
        << true << false
        << QStringList { "MACROPLAY: bad event at line #10 of %1: unknown event kind 'BOGUS'\n", ended(10) } << false;
    // An unknown parameter name does not fail the event: the run passes and LATER runs.
    QTest::newRow("unknown parameter allowed")
        << QByteArray("macroplay.event('FILEBROWSER', {'path': '/a.pcb', 'newFact': '1'})\nLATER\nmacroplay.stop()\n")
        << true << true << QStringList() << true;
    // Compound statements at the file's end must run whole, so stop is reached inside them and
    // LATER runs first.
    QTest::newRow("try/finally at the end of the file")
        << QByteArray("try:\n    LATER\nfinally:\n    macroplay.stop()\n") << true << true << QStringList() << true;
    QTest::newRow("if at the end of the file")
        << QByteArray("if True:\n    LATER\n    macroplay.stop()\n") << true << true << QStringList() << true;
    QTest::newRow("while at the end of the file")
        << QByteArray("while True:\n    LATER\n    macroplay.stop()\n    break\n") << true << true << QStringList()
        << true;
    QTest::newRow("failing block at the end of the file")
        << QByteArray("if True:\n    1 / 0\n    LATER\n    macroplay.stop()\n") << true << false
        << QStringList { "ZeroDivisionError: division by zero\n", ended(7) } << false;
}

void tst_macroplayControl::runEndings()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, autotest);
    QFETCH(bool, passed);
    QFETCH(QStringList, reports);
    QFETCH(bool, laterRuns);

    // The victim file is rewritten as 'original' for each row, so its content shows only this
    // row's LATER.
    const QString victim = m_dir.filePath(QStringLiteral("victim.txt"));
    const QString verdict = m_dir.filePath(QStringLiteral("verdict.txt"));
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("original");
    }
    // The old verdict is removed, so the file read below must have been written by this run.
    QFile::remove(verdict);
    // Bound in __main__ so the LATER statement can name the path.
    py::module_::import("__main__").attr("VICTIM") = victim.toStdString();
    const QString path = writeScript(body.replace("LATER", "open(VICTIM, 'w').write('overwritten')"));

    // AUTOTEST is 1 for rows that ask for it, and an empty value otherwise.
    ScopedEnv autotestEnv("AUTOTEST", autotest ? QByteArray("1") : QByteArray());
    // Without AUTOTEST, a run someone watches: offscreen, nobody would.
    ScopedEnv boxesEnv("KQT_MESSAGE_BOXES", autotest ? QByteArray() : QByteArray("1"));
    // The verdict file is named for this run through KQT_RESULT_FILE.
    ScopedEnv resultEnv("KQT_RESULT_FILE", QFile::encodeName(verdict));
    StderrCapture capture;
    QVERIFY(play(path));
    const QString text = QString::fromUtf8(capture.text());
    macroplayControl *control = macroplayControl::getInstance();

    QCOMPARE(!control->runFailed(), passed);
    // Each report is searched for after the start of the previous match, so the rows fix the order
    // while other text may lie between.
    qsizetype from = 0;
    for (const QString &report : reports) {
        const QString expected = QString(report).replace(QLatin1String("%1"), path);
        const qsizetype at = text.indexOf(expected, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing in order: %1\n--- stderr:\n%2").arg(expected, text)));
        from = at + 1;
    }
    QFile overwritten(victim);
    QVERIFY(overwritten.open(QIODevice::ReadOnly));
    QCOMPARE(overwritten.readAll(), laterRuns ? QByteArray("overwritten") : QByteArray("original"));

    QFile result(verdict);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = result.readAll().split('\n');
    QCOMPARE(lines.first(), passed ? QByteArray("passed") : QByteArray("failed"));
    // Each report takes one line after the status line, and the final line feed adds an empty
    // element. For "failed\nR1\nR2\n" that gives 4 = 2 + 2.
    QCOMPARE(lines.size(), control->failureReports().size() + 2); // and the final line feed
    // Only verdict.txt matches, so no other file such as a leftover verdict.txt.part remains
    // beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({ QStringLiteral("verdict*") }, QDir::Files),
        QStringList { QStringLiteral("verdict.txt") });
}

// Functions a script defines show their lines too, and the run ends at the
// innermost line of the script that raised.
void tst_macroplayControl::tracebacksNameTheScriptLines()
{
    const QString path = writeScript("def total():\n" // 6
                                     "    return 1 / 0\n" // 7
                                     "\n"
                                     "macroplay.event('QT', {\n" // 9
                                     "'eventName' :'x' + str(total())\n"
                                     "})\n"
                                     "#ENDEVENT\n"
                                     "macroplay.stop()\n");
    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture capture;
    QVERIFY(play(path));
    const QByteArray file = QFile::encodeName(path);
    const QByteArray text = capture.text();
    QVERIFY2(text.contains("  File \"" + file + "\", line 10, in <module>\n    'eventName' :'x' + str(total())\n"),
        text.constData());
    QVERIFY2(text.contains("  File \"" + file + "\", line 7, in total\n    return 1 / 0\n"), text.constData());
    QVERIFY2(text.endsWith("ZeroDivisionError: division by zero\n" + endedBefore(7, path)), text.constData());
}

void tst_macroplayControl::laterRunsCanBeTraced_data()
{
    QTest::addColumn<QByteArray>("installer");
    QTest::newRow("trace function") << QByteArray("sys.settrace");
    QTest::newRow("profile function") << QByteArray("sys.setprofile");
}

// A run that its own macroplay.stop() ends leaves nothing pending in the
// interpreter: Python code traced or profiled after it, in the next script,
// calls its functions.
void tst_macroplayControl::laterRunsCanBeTraced()
{
    // Either sys.settrace or sys.setprofile, spliced into the second script as the function that
    // installs the hook.
    QFETCH(QByteArray, installer);
    // A first run ended by its own stop, before the traced run.
    QVERIFY(play(writeScript("macroplay.stop()\n")));
    const QByteArray functions = "import sys\n"
                                 "calls = []\n"
                                 "def seen(frame, event, arg):\n"
                                 "    calls.append(frame.f_code.co_name)\n"
                                 "def twice(n):\n"
                                 "    return 2 * n\n";
    const QString path = writeScript(
        functions + installer + "(seen)\ndoubled = twice(21)\n" + installer + "(None)\nmacroplay.stop()\n");
    QVERIFY(play(path));
    QVERIFY(!macroplayControl::getInstance()->runFailed());
    QCOMPARE(mainAttr("doubled").cast<int>(), 42);
    // The hook was called for twice, so the earlier run left nothing that keeps it from running.
    QVERIFY(py::list(mainAttr("calls")).contains(py::str("twice")));
}

// A failure noted after the script stopped the run is in the verdict too.
void tst_macroplayControl::verdictFollowsFailuresAfterStop()
{
    const QString verdict = m_dir.filePath(QStringLiteral("after.txt"));
    ScopedEnv resultEnv("KQT_RESULT_FILE", QFile::encodeName(verdict));
    // The finally clause raises after stop has run.
    const QString path = writeScript("try:\n    macroplay.stop()\nfinally:\n    raise RuntimeError('late')\n");
    StderrCapture capture;
    QVERIFY(play(path));
    // The run reached stop, yet the verdict below must read failed.
    QVERIFY(macroplayControl::getInstance()->reachedStop());
    QFile result(verdict);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QByteArray text = result.readAll();
    // A multi-line traceback is written on a single verdict line, with its lines joined by " | ".
    QVERIFY2(text.startsWith("failed\nTraceback (most recent call last): | "), text.constData());
    QVERIFY2(text.endsWith(" | RuntimeError: late\n"), text.constData());
}

// What stands at the verdict path before the run: a file from an earlier run, a folder, a FIFO, a
// symbolic link to a regular file, a device node, or a path whose parent folder is missing.
enum class VerdictPath { EarlierVerdict, Folder, Fifo, LinkToAFile, Device, MissingFolder };
Q_DECLARE_METATYPE(VerdictPath)

void tst_macroplayControl::verdictReplacesItsFileWhole_data()
{
    QTest::addColumn<VerdictPath>("kind");
    QTest::addColumn<QString>("name");
    // The text expected after the path in the player's refusal message.
    QTest::addColumn<QByteArray>("refusal"); // empty: the run plays

    QTest::newRow("an earlier verdict") << VerdictPath::EarlierVerdict << "verdict-old.txt" << QByteArray();
    QTest::newRow("a folder in the way") << VerdictPath::Folder << "verdict-folder" << QByteArray("is a folder");
    QTest::newRow("a FIFO") << VerdictPath::Fifo << "verdict-fifo" << QByteArray("is a FIFO");
    QTest::newRow("a planted link") << VerdictPath::LinkToAFile << "verdict-link" << QByteArray("is a symbolic link");
    QTest::newRow("a device") << VerdictPath::Device << "verdict-device" << QByteArray("is a device");
    // The parent folder is missing: the run plays, but the verdict cannot be written.
    QTest::newRow("no such folder") << VerdictPath::MissingFolder << "missing/verdict.txt" << QByteArray();
}

// The verdict replaces a regular file that stood there, or says why it
// cannot; a path where it would harm something (a device, a FIFO, a folder,
// a link to another file) refuses the run and is left as it was. No partial
// file is left beside it.
void tst_macroplayControl::verdictReplacesItsFileWhole()
{
    QFETCH(VerdictPath, kind);
    QFETCH(QString, name);
    QFETCH(QByteArray, refusal);
    const QString verdict = m_dir.filePath(name);
    const QByteArray verdictName = QFile::encodeName(verdict);
    const QString victim = m_dir.filePath(QStringLiteral("victim.txt"));
    // The folder where a stray partial file would appear. For the missing-folder row it does not
    // exist, and the check at the end is skipped.
    QDir folder(QFileInfo(verdict).absolutePath());
    switch (kind) {
    case VerdictPath::EarlierVerdict: {
        QFile old(verdict);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Longer than the new verdict, so a write over it that kept its tail would show up.
        old.write("passed\nleft by an earlier run, longer than the new verdict\n");
        break;
    }
    case VerdictPath::Folder:
        // mkpath makes a directory at the verdict path itself.
        QVERIFY(QDir().mkpath(verdict));
        break;
    case VerdictPath::Fifo:
        QCOMPARE(::mkfifo(verdictName.constData(), 0600), 0);
        break;
    case VerdictPath::LinkToAFile: {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
        file.close();
        // The link points to a regular file holding 'precious', which must survive the refusal.
        QVERIFY(QFile::link(victim, verdict));
        break;
    }
    case VerdictPath::Device:
        // A copy of /dev/null's node: only root may make one.
        if (::mknod(verdictName.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        break;
    case VerdictPath::MissingFolder:
        break;
    }
    ScopedEnv resultEnv("KQT_RESULT_FILE", verdictName);
    const QString path = writeScript("macroplay.stop()\n");
    StderrCapture capture;
    // A refused run makes startPlayback return something other than 1, so play() is false exactly
    // for the refusing rows.
    QCOMPARE(play(path), refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QVERIFY2(capture.text().contains("macroplay: KQT_RESULT_FILE " + verdictName + " " + refusal),
            capture.text().constData());
        QVERIFY(macroplayControl::getInstance()->runFailed());
        // lstat looks at the path itself, so a symbolic link is seen as a link and not as its
        // target.
        struct stat status
        {
        };
        QCOMPARE(::lstat(verdictName.constData(), &status), 0);
        // Each type bit must be set only for its own kind, which shows the refused path still
        // holds what was put there.
        QCOMPARE(S_ISDIR(status.st_mode), kind == VerdictPath::Folder);
        QCOMPARE(S_ISFIFO(status.st_mode), kind == VerdictPath::Fifo);
        QCOMPARE(S_ISLNK(status.st_mode), kind == VerdictPath::LinkToAFile);
        QCOMPARE(S_ISCHR(status.st_mode), kind == VerdictPath::Device);
        if (kind == VerdictPath::LinkToAFile) {
            QFile file(victim);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("precious"));
        }
    } else if (kind == VerdictPath::EarlierVerdict) {
        QFile result(verdict);
        QVERIFY(result.open(QIODevice::ReadOnly));
        // Only "passed\n" remains, so the earlier, longer file was replaced whole and not written
        // over in place.
        QCOMPARE(result.readAll(), QByteArray("passed\n"));
    } else {
        QVERIFY2(capture.text().contains("macroplay: cannot write the result file " + verdictName),
            capture.text().constData());
    }
    if (folder.exists()) {
        // Hidden files are included, so a dot-named temporary would be found too.
        const QStringList parts = folder.entryList({ QStringLiteral("*.part") }, QDir::Files | QDir::Hidden);
        QVERIFY2(parts.isEmpty(), qPrintable(parts.join(QLatin1Char(' '))));
    }
}

void tst_macroplayControl::publicSignalsTellTheRun_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("noted");
    // A passing run notes no failures.
    QTest::newRow("passed") << QByteArray("macroplay.stop()\n") << QStringList();
    QTest::newRow("end of file before stop")
        << QByteArray("a = 1\n") << QStringList({ QStringLiteral("macroplay: FILE ERROR / END OF FILE\n") });
    // A failure noted from Python code through _noteException reaches failureNoted with the given
    // text.
    QTest::newRow("failure noted by the script")
        << QByteArray("macroplay._noteException('it broke')\nmacroplay.stop()\n")
        << QStringList({ QStringLiteral("it broke") });
}

// Hosts learn of failures and of the run's end from the public object's
// signals, whatever part of the engine notes them.
void tst_macroplayControl::publicSignalsTellTheRun()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, noted);
    ScopedEnv autotest("AUTOTEST", "1");
    const QString path = writeScript(body);
    macroplayControl *control = macroplayControl::getInstance();
    // The spies are attached before play, so nothing emitted during the run is missed.
    QSignalSpy failures(control, &macroplayControl::failureNoted);
    QSignalSpy ended(control, &macroplayControl::playbackEnded);
    StderrCapture capture;
    QVERIFY(play(path));
    // The end signal may arrive after play returns. QTRY_COMPARE processes events until exactly
    // one has been seen.
    QTRY_COMPARE(ended.count(), 1);
    QStringList reports;
    // The first argument of each failureNoted emission is the report's text.
    for (const QList<QVariant> &arguments : failures)
        reports.append(arguments.at(0).toString());
    QCOMPARE(reports, noted);
}

void tst_macroplayControl::createEventTakesValuesAsTheyStand()
{
    py::dict params;
    // One level of backslashes remains at run time: C:\new\table.pcb. It must come back unchanged,
    // with no escapes decoded.
    params["path"] = "C:\\new\\table.pcb";
    // A literal backslash followed by n, which must not turn into a line break.
    params["text"] = "line\\nstill one line";
    params["accent"] = "caf\u00e9";
    // The controller is reached through the session's process, and createEvent is called without
    // any playback.
    KQMacroController &control = KQMacroSession::process().controller();
    // createEvent returns a new event that this test owns, so unique_ptr deletes it.
    std::unique_ptr<macroplayEvent> event(control.createEvent("FILEBROWSER", params.ptr()));
    QVERIFY(event);
    QCOMPARE(event->getType(), QStringLiteral("FILEBROWSER"));
    QCOMPARE(event->param(QStringLiteral("path")), QStringLiteral("C:\\new\\table.pcb"));
    QCOMPARE(event->param(QStringLiteral("text")), QStringLiteral("line\\nstill one line"));
    QCOMPARE(event->param(QStringLiteral("accent")), QStringLiteral("caf\u00e9"));

    py::list notADict;
    // A list instead of a dict, and a null object, each give a null event.
    QVERIFY(!control.createEvent("QT", notADict.ptr()));
    QVERIFY(!control.createEvent("QT", nullptr));
}

void tst_macroplayControl::eventWithoutDictionaryRaisesTypeError()
{
    // The TypeError is caught by the script, so the run goes on to stop. message keeps its text.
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
        // The variable is set only within this block, so the second run below runs without it.
        ScopedEnv regen("qt_macros_regen", "1");
        QVERIFY(play(path));
        QVERIFY(macroplayControl::getInstance()->regenerating());
    }
    QFile regen(path + QStringLiteral(".regen"));
    QVERIFY(regen.open(QIODevice::ReadOnly));
    // The .regen file beside the script holds the header, then the played statement.
    QCOMPARE(regen.readAll(), QByteArray(kHeader) + "macroplay.stop()\n");

    // The flag belongs to its run.
    QVERIFY(play(writeScript("macroplay.stop()\n")));
    QVERIFY(!macroplayControl::getInstance()->regenerating());
}

void tst_macroplayControl::refusals()
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.py"));
    StderrCapture capture;
    // A path in the temporary folder that was never written. startPlayback refuses it with 0.
    QCOMPARE(macroplayControl::getInstance()->startPlayback(QFile::encodeName(missing).constData()), 0);
    QCOMPARE(macroplayControl::getInstance()->getState(), int(macroplayControl::Idle));
    // A host that only asks runFailed() cannot take it for a pass.
    QVERIFY(macroplayControl::getInstance()->runFailed());
    // The message starts with the path and is followed by the reason for the failure.
    QVERIFY2(capture.text().startsWith("macroplay: cannot open script " + QFile::encodeName(missing) + ": "),
        capture.text().constData());
    // Idle, suspend(100) returns 1 at once.
    QCOMPARE(macroplayControl::getInstance()->suspend(100), 1); // idle: nothing requested
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output must be included after it.
KQT_TEST_MAIN(tst_macroplayControl)
#include "tst_macroplaycontrol.moc"
