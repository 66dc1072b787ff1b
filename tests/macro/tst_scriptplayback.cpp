// SPDX-License-Identifier: BSD-3-Clause
// Recorded scripts played the way hosts play them: through the controller and
// the embedded Python interpreter, onto a fresh window.
#include "enginefixture.h"
#include "kqtestmain.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"
#include "scopedenv.h"
#include "scriptinginterpreter.h"
#include "stderrcapture.h"

#include <pybind11/embed.h>

#include <QFile>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <sys/resource.h>

namespace {

using Params = QHash<QString, QString>;

macroplayEvent makeEvent(const QString &type, const Params &params)
{
    macroplayEvent event(type);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        event.addParam(it.key(), it.value());
    return event;
}

// Every path below extends this window path, so an object under the window that the fixture lacks
// still shares its first part with a real path.
const QString windowPath = QStringLiteral("[1]fixtureWindow:EngineFixture");
// The button's path is the window's path plus one child part; the tests press and release it
// through this path.
const QString buttonPath = windowPath + QStringLiteral("/[1]okButton:QPushButton");

// The number of the line holding `text` for the `occurrence`-th time (from 1).
int lineNumberOf(const QString &fileName, const QByteArray &text, int occurrence = 1)
{
    // Returns -1 when the file cannot be opened or holds fewer than `occurrence` matching lines.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        // Lines are counted from 1 and compared after trimming. The count drops only on a match,
        // so for the lines "a", "#ENDEVENT", "b", "#ENDEVENT" with occurrence 2 the result is 4.
        if (file.readLine().trimmed() == text && --occurrence == 0)
            return number;
    }
    return -1;
}

// Counts the events of one type that reach an object, apart from those the
// window system sends.
class TypeCounter : public QObject
{
public:
    // Installs itself as a filter on `target` without owning it; counting stops when this object
    // is destroyed.
    TypeCounter(QObject *target, QEvent::Type type)
        : m_type(type)
    {
        target->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Spontaneous events are skipped, so only events the application itself sends or posts are
        // counted, such as those the player delivers.
        if (event->type() == m_type && !event->spontaneous())
            ++count;
        // Returning false lets every event reach the target unchanged; the filter only watches.
        return false;
    }

private:
    QEvent::Type m_type;
};

// User and system processor time the whole process has used so far.
double processCpuSeconds()
{
    // Zero-initialised, so the fields read as zero if getrusage leaves them unset.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Whole seconds plus microseconds: 2 s and 250000 µs give 2.25.
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

// The Python interpreter lives for the whole test case, while the temporary directory and the
// fixture window are made anew for each test.
class tst_ScriptPlayback : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void sessionThroughTheController_data();
    void sessionThroughTheController();
    void regeneratedScriptPlaysOnTheNewLayout();
    void notFoundEndsTheRunWithItsPosition();
    void windowActivationWaitsForTheWindow();
    void dialogPlaybackWaitsForItsDialog();
    void dialogPlaybackStopsPollingWithTheRun();
    void dialogPlaybackWaitsWithoutSpinning();
    void hostApplicationSettingsSurviveARun_data();
    void hostApplicationSettingsSurviveARun();
    void stepBoxShowsEachEvent();

private:
    bool play(const QString &fileName);
    void freshFixture(EngineFixture::Layout layout);

    std::unique_ptr<EngineFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptingInterpreter> m_python;
};

void tst_ScriptPlayback::initTestCase()
{
    // One interpreter serves every test; if it is not ready, the case stops with the interpreter's
    // own error text.
    m_python = std::make_unique<ScriptingInterpreter>();
    QVERIFY2(m_python->isReady(), qPrintable(m_python->error()));
}

void tst_ScriptPlayback::cleanupTestCase()
{
    m_python.reset();
}

void tst_ScriptPlayback::init()
{
    // A new directory per test keeps one test's scripts from being read by another, and every test
    // starts on the original layout.
    m_dir = std::make_unique<QTemporaryDir>();
    freshFixture(EngineFixture::Original);
}

void tst_ScriptPlayback::cleanup()
{
    // Playback is stopped before the window goes, so a run or a dialog wait left by a failed test
    // cannot act on a destroyed fixture.
    macroplayControl::getInstance()->stop();
    m_fixture.reset();
    // Any top-level widget still alive here, such as a window a test created and leaked, fails the
    // test.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_ScriptPlayback::freshFixture(EngineFixture::Layout layout)
{
    // Assigning destroys the previous fixture window, so playback only ever sees the new one.
    m_fixture = std::make_unique<EngineFixture>(layout);
    m_fixture->show();
    // The window must be exposed before playback starts, so that recorded events can reach it.
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture.get()));
}

bool tst_ScriptPlayback::play(const QString &fileName)
{
    // The name is converted with QFile::encodeName, and only a return of 1 counts as success. The
    // tests check results right after this returns, so they rely on startPlayback running the
    // whole script before it returns.
    return macroplayControl::getInstance()->startPlayback(QFile::encodeName(fileName).constData()) == 1;
}

void tst_ScriptPlayback::sessionThroughTheController_data()
{
    // Each row replays the same recording, once onto an identical window and once onto the changed
    // layout.
    QTest::addColumn<EngineFixture::Layout>("layout");
    QTest::newRow("same layout") << EngineFixture::Original;
    QTest::newRow("changed layout") << EngineFixture::Changed;
}

void tst_ScriptPlayback::sessionThroughTheController()
{
    QFETCH(EngineFixture::Layout, layout);
    const QString file = m_dir->filePath(QStringLiteral("session.py"));
    // The session is recorded on the original window from init(), then replaced by a fresh window
    // of the row's layout, so playback starts from untouched state.
    QVERIFY(recordToFile(file, [this] { performStandardSession(*m_fixture); }));
    freshFixture(layout);

    ScopedEnv autotest("AUTOTEST", "1");
    // Everything the run writes to stderr is captured; the final check requires it to be empty.
    StderrCapture stderrCapture;
    QVERIFY(play(file));
    // Both the controller and the macro engine must report the run as over.
    QVERIFY(!macroplayControl::getInstance()->isPlaying());
    QVERIFY(!KeltaQtMacro::getInstance()->isPlaying());
    // On failure the controller's reports are printed, one per line.
    QVERIFY2(!macroplayControl::getInstance()->runFailed(),
        qPrintable(macroplayControl::getInstance()->failureReports().join('\n')));
    QVERIFY2(
        standardSessionMismatches(*m_fixture).isEmpty(), qPrintable(standardSessionMismatches(*m_fixture).join('\n')));
    QCOMPARE(stderrCapture.text(), QByteArray());
}

void tst_ScriptPlayback::regeneratedScriptPlaysOnTheNewLayout()
{
    const QString file = m_dir->filePath(QStringLiteral("session.py"));
    QVERIFY(recordToFile(file, [this] { performStandardSession(*m_fixture); }));
    // A signal event is not regenerated; a file-dialog answer is.
    QList<macroplayEvent> events = readRecordedScript(file);
    // After both prepends, the FILEBROWSER event is first and this QTSIG event second, ahead of
    // the recorded events.
    events.prepend(makeEvent(QStringLiteral("QTSIG"), { { "object", buttonPath } }));
    events.prepend(makeEvent(QStringLiteral("FILEBROWSER"), { { "path", "/boards/a.pcb" } }));
    QVERIFY(writeScript(file, events));

    freshFixture(EngineFixture::Changed);
    {
        // Scoped so the variables are restored before the regenerated script is played below.
        ScopedEnv autotest("AUTOTEST", "1");
        // With this variable set, the run writes its regenerated script next to the original, as
        // the same name plus ".regen".
        ScopedEnv regen("qt_macros_regen", "1");
        QVERIFY(play(file));
    }
    QVERIFY(standardSessionMismatches(*m_fixture).isEmpty());
    // The file-dialog answer from the prepended FILEBROWSER event reached the macro engine.
    QVERIFY(KeltaQtMacro::getInstance()->getFileBrowserPath() == QStringLiteral("/boards/a.pcb"));

    const QString regenerated = file + QStringLiteral(".regen");
    const QList<macroplayEvent> regen = readRecordedScript(regenerated);
    // One fewer event than was played: only the QTSIG event is dropped.
    QCOMPARE(regen.size(), events.size() - 1);
    QCOMPARE(regen.first().getType(), QStringLiteral("FILEBROWSER"));
    for (const macroplayEvent &event : regen)
        QVERIFY(event.getType() != QLatin1String("QTSIG"));
    // The list click now names the row and the place where "gamma" stands in
    // the changed list, both for the press, whose position was corrected, and
    // for the release.
    const QList<macroplayEvent> listClicks = eventsNamed(regen, QStringLiteral("MouseButtonPress"),
        QStringLiteral("[1]list:QListView/[1]qt_scrollarea_viewport:QWidget"));
    QCOMPARE(listClicks.size(), 1);
    // The row of "gamma" is looked up in the changed list's model rather than assumed, so the
    // check holds wherever that layout puts it.
    const QModelIndex gamma = m_fixture->listModel->index(m_fixture->listModel->stringList().indexOf("gamma"));
    QCOMPARE(listClicks.first().param(QStringLiteral("viewRow")), QString::number(gamma.row()));
    QCOMPARE(listClicks.first().param(QStringLiteral("viewText")), QStringLiteral("gamma"));
    // The written press position must hit the "gamma" item in the changed list.
    const QPoint pos(
        listClicks.first().param(QStringLiteral("x")).toInt(), listClicks.first().param(QStringLiteral("y")).toInt());
    QCOMPARE(m_fixture->list->indexAt(pos), gamma);
    QCOMPARE(
        listClicks.first().param(QStringLiteral("viewY")), QString::number(m_fixture->list->visualRect(gamma).y()));
    // The regenerated script must contain a stop call, not just the event blocks.
    QVERIFY(lineNumberOf(regenerated, "macroplay.stop()") > 0);

    // The regenerated script is a recording of the changed window.
    freshFixture(EngineFixture::Changed);
    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    QVERIFY(play(regenerated));
    QVERIFY2(
        standardSessionMismatches(*m_fixture).isEmpty(), qPrintable(standardSessionMismatches(*m_fixture).join('\n')));
    QCOMPARE(stderrCapture.text(), QByteArray());
}

void tst_ScriptPlayback::notFoundEndsTheRunWithItsPosition()
{
    const QString file = m_dir->filePath(QStringLiteral("lost.py"));
    // Three events: a press on the real button, a release aimed at a cancel button the fixture
    // does not have, and a release of the real button that the run never reaches.
    const macroplayEvent first = makeEvent(QStringLiteral("QT"),
        { { "object", buttonPath }, { "eventName", "MouseButtonPress" }, { "buttons", "LeftButton" },
            { "button", "LeftButton" }, { "x", "1" }, { "y", "1" } });
    const macroplayEvent lost = makeEvent(QStringLiteral("QT"),
        { { "object", windowPath + "/[1]cancelButton:QPushButton" }, { "eventName", "MouseButtonRelease" } });
    const macroplayEvent never = makeEvent(QStringLiteral("QT"),
        { { "object", buttonPath }, { "eventName", "MouseButtonRelease" }, { "button", "LeftButton" }, { "x", "1" },
            { "y", "1" } });
    QVERIFY(writeScript(file, { first, lost, never }));

    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    QVERIFY(play(file));
    // The line named is that of the second "#ENDEVENT", which ends the block of event 2. The
    // not-found report, with an empty list of alternatives, is followed by the message that the
    // script ended before its stop call, at that same line.
    const QByteArray expected = "QT MACRO: OBJECT NOT FOUND\n"
                                "Line "
        + QByteArray::number(lineNumberOf(file, "#ENDEVENT", 2)) + " Event 2 File " + QFile::encodeName(file) + "\n"
        + (windowPath + "/[1]cancelButton:QPushButton").toLatin1() + "\nEVENT INFO\n" + lost.formatEvent().toLatin1()
        + "\nLIKELY ALTERNATIVES...\n\n" + "macroplay: script ended before macroplay.stop() at line #"
        + QByteArray::number(lineNumberOf(file, "#ENDEVENT", 2)) + " of " + QFile::encodeName(file) + "\n";
    QCOMPARE(stderrCapture.text(), expected);
    QVERIFY(macroplayControl::getInstance()->runFailed());
    // The run ended there: the button was pressed but never released.
    QVERIFY(m_fixture->button->isDown());
    // With the release never played, the button stays down and emits no click.
    QCOMPARE(m_fixture->buttonClicks, 0);
}

void tst_ScriptPlayback::windowActivationWaitsForTheWindow()
{
    const QString file = m_dir->filePath(QStringLiteral("later.py"));
    // The script activates a window that does not exist yet when playback starts.
    QVERIFY(writeScript(file,
        { makeEvent(QStringLiteral("QT"),
            { { "object", "[1]laterWindow:QWidget" }, { "eventName", "WindowActivate" }, { "delay", "10" } }) }));
    std::unique_ptr<QWidget> later;
    std::unique_ptr<TypeCounter> activations;
    // The window appears 1.5 s into the run; the lambda captures locals by reference, so it must
    // run before play() returns.
    QTimer::singleShot(1500, [&] {
        later = std::make_unique<QWidget>();
        later->setObjectName(QStringLiteral("laterWindow"));
        activations = std::make_unique<TypeCounter>(later.get(), QEvent::WindowActivate);
        later->show();
    });
    ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture stderrCapture;
    QVERIFY(play(file));
    // Since play() only returns when the run ends, a created window shows that playback waited at
    // least until the timer fired.
    QVERIFY(later);
    // Exactly one non-spontaneous activation: the player activated the window once, after it
    // existed.
    QCOMPARE(activations->count, 1);
    QVERIFY2(!macroplayControl::getInstance()->runFailed(),
        qPrintable(macroplayControl::getInstance()->failureReports().join('\n')));
    QCOMPARE(stderrCapture.text(), QByteArray());
}

void tst_ScriptPlayback::dialogPlaybackWaitsForItsDialog()
{
    const QString file = m_dir->filePath(QStringLiteral("dialog.py"));
    const QString dialogButton = QStringLiteral("[1]askDialog:QDialog/[1]yesButton:QPushButton");
    // Shared parameters of a click at (2, 2) on the dialog's yes button; press and release each
    // add their own.
    const Params click { { "object", dialogButton }, { "button", "LeftButton" }, { "x", "2" }, { "y", "2" } };
    Params press = click;
    press.insert(QStringLiteral("eventName"), QStringLiteral("MouseButtonPress"));
    press.insert(QStringLiteral("buttons"), QStringLiteral("LeftButton"));
    Params release = click;
    release.insert(QStringLiteral("eventName"), QStringLiteral("MouseButtonRelease"));
    QVERIFY(writeScript(file, { makeEvent(QStringLiteral("QT"), press), makeEvent(QStringLiteral("QT"), release) }));

    ScopedEnv autotest("AUTOTEST", "1");
    macroplayControl *control = macroplayControl::getInstance();
    // A return of 1 registers the script to start once a dialog at that path appears.
    QCOMPARE(control->dialogPlayback("[1]askDialog:QDialog", QFile::encodeName(file).constData()), 1);
    // Waiting: the script has not started.
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
    // The controller counts the registered wait as playing while the macro engine has not begun,
    // and no script line has been reached.
    QVERIFY(control->isPlaying());
    QVERIFY(!KeltaQtMacro::getInstance()->isPlaying());
    QCOMPARE(control->getPlayLineNum(), 0);

    QDialog dialog;
    dialog.setObjectName(QStringLiteral("askDialog"));
    auto *yes = new QPushButton(QStringLiteral("Yes"), &dialog);
    yes->setObjectName(QStringLiteral("yesButton"));
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Showing is queued so it happens inside exec()'s own event loop, where the waiting script can
    // then find the dialog.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.show(); });
    // Accepted only if the scripted click on yes reached the button, since that click is what
    // calls accept().
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // Polls until the controller finishes the run that the dialog started.
    QTRY_VERIFY(!control->isPlaying());
    QVERIFY(!control->runFailed());
}

void tst_ScriptPlayback::dialogPlaybackStopsPollingWithTheRun()
{
    const QString file = m_dir->filePath(QStringLiteral("never.py"));
    // An empty script; only the wait for its dialog matters here.
    QVERIFY(writeScript(file, {}));
    macroplayControl *control = macroplayControl::getInstance();
    QCOMPARE(control->dialogPlayback("[1]neverDialog:QDialog", QFile::encodeName(file).constData()), 1);
    for (int pass = 0; pass < 20; ++pass) // polls meanwhile, without end
        QCoreApplication::processEvents();
    QVERIFY(control->isPlaying());
    // Stopping during the wait must also end the polling for the dialog.
    control->stop();
    // A dialog of that name appearing later starts nothing.
    QDialog late;
    // A stack object, so it is destroyed before cleanup() checks for leftover top-level widgets.
    late.setObjectName(QStringLiteral("neverDialog"));
    late.show();
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
    QVERIFY(!KeltaQtMacro::getInstance()->isPlaying());
    QVERIFY(!control->isPlaying());
}

void tst_ScriptPlayback::dialogPlaybackWaitsWithoutSpinning()
{
    const QString file = m_dir->filePath(QStringLiteral("idle.py"));
    QVERIFY(writeScript(file, {}));
    macroplayControl *control = macroplayControl::getInstance();
    QCOMPARE(control->dialogPlayback("[1]slowDialog:QDialog", QFile::encodeName(file).constData()), 1);
    // A resource check, not a benchmark: one second of waiting costs a small
    // fraction of a second of processor time, where a busy poll costs all of it.
    const double before = processCpuSeconds();
    // Runs the event loop for one second, during which the controller keeps waiting for a dialog
    // that never appears.
    QTest::qWait(1000);
    const double used = processCpuSeconds() - before;
    QVERIFY(control->isPlaying());
    // Under 0.1 s of processor time for 1 s of waiting, i.e. under a tenth of the wall time.
    QVERIFY2(used < 0.1, qPrintable(QStringLiteral("waiting 1 s used %1 s of CPU").arg(used)));
}

void tst_ScriptPlayback::hostApplicationSettingsSurviveARun_data()
{
    QTest::addColumn<bool>("nativeDialogsOff");
    QTest::addColumn<bool>("quitOnLastWindow");
    QTest::newRow("host defaults") << false << true;
    QTest::newRow("host changed both") << true << false;
}

void tst_ScriptPlayback::hostApplicationSettingsSurviveARun()
{
    QFETCH(bool, nativeDialogsOff);
    QFETCH(bool, quitOnLastWindow);
    // Both settings are application-wide, so they are saved here and restored at the end to keep
    // later tests unaffected.
    const bool savedNativeDialogsOff = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    const bool savedQuit = QGuiApplication::quitOnLastWindowClosed();
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, nativeDialogsOff);
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindow);

    const QString file = m_dir->filePath(QStringLiteral("observe.py"));
    QVERIFY(writeScript(file, {}));
    // Looks from inside the run's event loop.
    bool ownDialogsDuringRun = false;
    bool quitDuringRun = true;
    // A zero-delay timer fires only once an event loop runs, and play() does not return until the
    // run ends, so this reads the values during the run.
    QTimer::singleShot(0, [&] {
        ownDialogsDuringRun = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
        quitDuringRun = QGuiApplication::quitOnLastWindowClosed();
    });
    QVERIFY(play(file));
    // Both rows see the same values during the run whatever the host set, so the run sets them
    // itself.
    QVERIFY(ownDialogsDuringRun);
    QVERIFY(!quitDuringRun);
    // After the run, each setting is back to the host's value for the row.
    QCOMPARE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs), nativeDialogsOff);
    QCOMPARE(QGuiApplication::quitOnLastWindowClosed(), quitOnLastWindow);

    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, savedNativeDialogsOff);
    QGuiApplication::setQuitOnLastWindowClosed(savedQuit);
}

void tst_ScriptPlayback::stepBoxShowsEachEvent()
{
    const QString file = m_dir->filePath(QStringLiteral("step.py"));
    const macroplayEvent press = makeEvent(QStringLiteral("QT"),
        { { "object", buttonPath }, { "eventName", "MouseButtonPress" }, { "button", "LeftButton" },
            { "buttons", "LeftButton" } });
    const macroplayEvent release = makeEvent(QStringLiteral("QT"),
        { { "object", buttonPath }, { "eventName", "MouseButtonRelease" }, { "button", "LeftButton" } });
    QVERIFY(writeScript(file, { press, release }));

    // Step mode shows a message box before each event and waits for it to be answered.
    ScopedEnv step("tav_step_macro", "1");
    QStringList shown;
    bool liveInputBlocked = true;
    QTimer closer;
    // Every 20 ms the timer looks for an active message box, records its title and text, notes the
    // live-input setting at that moment, then accepts it so the run can go on.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown << box->windowTitle() + QLatin1Char('|') + box->text();
            // Stays true only if every box shown saw live input blocked.
            liveInputBlocked = liveInputBlocked && theQApp->blockLiveInputWhilstPlayingMacros();
            box->accept();
        }
    });
    closer.start(20);
    QVERIFY(play(file));
    // One box per event, in script order, titled "macroplay" and showing the event's formatted
    // text.
    QCOMPARE(shown, QStringList({ "macroplay|" + press.formatEvent(), "macroplay|" + release.formatEvent() }));
    QVERIFY(!liveInputBlocked); // the user may answer the box
    // Both events were still played after their boxes, giving one complete click.
    QCOMPARE(m_fixture->buttonClicks, 1);
}

KQT_TEST_MAIN(tst_ScriptPlayback)
#include "tst_scriptplayback.moc"
