// SPDX-License-Identifier: BSD-3-Clause
#include "app/kq8bittext.h"
#include "app/kqapplication.h"
#include "eventrecord/macroplayevent.h"
#include "macro/inputdelivery.h"
#include "macro/keltaqtmacro.h"

#include <QKeyEvent>
#include <QPixmap>
#include <QProcess>
#include <QTest>
#include <QTextCodec>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

namespace {

// Records which input reached a widget and whether it looked spontaneous.
class InputRecorder : public QObject
{
public:
    // One entry per key press, mouse press or wheel event, in arrival order, as "key", "mouse" or
    // "wheel" followed by ":spontaneous" or ":synthetic"; other event types are not recorded.
    QStringList seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            seen << QStringLiteral("%1%2").arg(event->type() == QEvent::KeyPress ? "key"
                    : event->type() == QEvent::Wheel                             ? "wheel"
                                                                                 : "mouse",
                event->spontaneous() ? ":spontaneous" : ":synthetic");
            break;
        default:
            break;
        }
        // Returning false lets every event go on to the widget, so the recorder only watches.
        return false;
    }
};

// Puts the macro engine in its playing state for a scope.
class PlayingScope
{
public:
    explicit PlayingScope(bool blockLiveInput)
    {
        // Saves the earlier blocking setting before playback starts; the destructor stops playback
        // first and then puts that setting back, undoing the steps in reverse order.
        m_previousBlock = theQApp->setBlockLiveInputWhilstPlayingMacros(blockLiveInput);
        KeltaQtMacro::getInstance()->startPlayback();
    }
    ~PlayingScope()
    {
        KeltaQtMacro::getInstance()->stopPlayback();
        theQApp->setBlockLiveInputWhilstPlayingMacros(m_previousBlock);
    }

private:
    bool m_previousBlock;
};

// Shared by the free callbacks below, which can keep no state of their own; each test that reads
// it resets it first.
struct CallbackLog
{
    QStringList calls;
    long help = 0;
    QString macroType;
} callbackLog;

// The distinct answers 7 and 8 let hostCallbacks() tell that the bound callbacks' results are
// passed back, since unbound ones answer 1.
int onModalEnter(void **)
{
    callbackLog.calls << "enter";
    return 7;
}
int onModalExit(void *)
{
    callbackLog.calls << "exit";
    return 8;
}
// Keeps the type of the event it is handed, so the test can check which macro event reached the
// host.
int onMacroEvent(macroplayEvent *e)
{
    callbackLog.calls << "macro";
    callbackLog.macroType = e->getType();
    return 1;
}
int onCursorSet()
{
    callbackLog.calls << "cursorSet";
    return 1;
}
int onCursorRestored()
{
    callbackLog.calls << "cursorRestored";
    return 1;
}
void onHelp(long id)
{
    callbackLog.calls << "help";
    callbackLog.help = id;
}

} // namespace

class tst_KQApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void installationPaths();
    void icons();
    void translation();
    void keltaColour_data();
    void keltaColour();
    void isJapaneseWord_data();
    void isJapaneseWord();
    void macroKickFiresOnce();
    void macroKickIsNotShortened();
    void liveInputDuringPlayback_data();
    void liveInputDuringPlayback();
    void idleSyntheticInputStaysSynthetic();
    void deferredDeletionSkipsDeadObjects();
    void hostCallbacks();
    void unregisteredCallbacksAnswerOne();
    void lockNestingWithoutHostWindow();
    void windowlessApplication();
    void missingTranslationLeavesTextsAlone();
};

// Expects the directory named by the tav_programs environment variable, with the resource and
// plugin paths built beneath it.
void tst_KQApplication::installationPaths()
{
    const QString programs = qEnvironmentVariable("tav_programs");
    QCOMPARE(KQApplication::programsDirectory(), programs);
    QCOMPARE(KQApplication::qtResourcePath(QStringLiteral("x.bmp")), programs + QStringLiteral("/resources/qt/x.bmp"));
    QCOMPARE(QCoreApplication::libraryPaths(), QStringList { programs + QStringLiteral("/resources/qt/plugins") });
    QVERIFY(theQApp->isGuiEnabled());
    // The windowed start-up created the engine, owned by the application.
    QVERIFY(KeltaQtMacro::getInstance());
    QCOMPARE(KeltaQtMacro::getInstance()->parent(), theQApp);
    // Quitting on the last window stays the host's choice (Qt's default).
    QVERIFY(QApplication::quitOnLastWindowClosed());
}

void tst_KQApplication::icons()
{
    QVERIFY(theQApp->dialogIcon());
    QCOMPARE(theQApp->dialogIcon()->size(), QSize(16, 16));
    QCOMPARE(theQApp->plainDialogIcon()->size(), QSize(8, 8));
}

void tst_KQApplication::translation()
{
    // A text found in the loaded catalogue comes back translated, and one not found comes back
    // exactly as given.
    QCOMPARE(QT_tr("Cancel"), QStringLiteral("Abbrechen"));
    QCOMPARE(QT_tr("Not in the catalogue"), QStringLiteral("Not in the catalogue"));
    // Outside Japanese mode the 8-bit codec must be Latin-1, whose bytes map one to one onto the
    // first 256 code points.
    if (!theQApp->isJapaneseMode()) {
        QCOMPARE(KQ8BitText::codec()->mibEnum(), 4); // Latin-1
        QCOMPARE(QT_tr("caf\xe9"), QStringLiteral("caf\u00e9"));
        return;
    }
    QCOMPARE(KQ8BitText::codec()->name(), QByteArray("Shift_JIS"));
    // A Shift-JIS text is not translated but decoded as it stands.
    QCOMPARE(QT_tr("\x93\xfa\x96\x7b"), QStringLiteral("\u65e5\u672c"));
}

void tst_KQApplication::keltaColour_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QRgb>("rgb");
    QTest::newRow("first") << 0 << QRgb(0x000000);
    QTest::newRow("blue 248") << 3 << QRgb(0x0000f8);
    QTest::newRow("row two") << 8 << QRgb(0xffbd80);
    QTest::newRow("last") << 67 << QRgb(0x323232);
    // Indexes 0 to 67 lie in the palette; 68 and -1 fall outside it and must give black, still
    // fully opaque.
    QTest::newRow("above range") << 68 << QRgb(0x000000);
    QTest::newRow("below range") << -1 << QRgb(0x000000);
}

void tst_KQApplication::keltaColour()
{
    QFETCH(int, index);
    QFETCH(QRgb, rgb);
    const QColor colour = KQApplication::keltaColour(index);
    // Alpha is masked off here and checked on its own, so a colour with the right channels but the
    // wrong opacity still fails.
    QCOMPARE(colour.rgb() & 0xffffff, rgb);
    QCOMPARE(colour.alpha(), 255);
}

void tst_KQApplication::isJapaneseWord_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("japanese");
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("ascii") << QByteArray("Resistor") << false;
    // The rows probe the edges of the ranges that count: 0x80, 0xA0 and 0xFD fall outside, while
    // 0x81, 0x9F, 0xE0 and 0xFC fall inside. One such byte anywhere in the text, even the last,
    // makes it Japanese.
    QTest::newRow("0x80 below range") << QByteArray("a\x80") << false;
    QTest::newRow("0x81 first lead byte") << QByteArray("a\x81@") << true;
    QTest::newRow("0x9f") << QByteArray("\x9f") << true;
    QTest::newRow("0xa0 gap") << QByteArray("\xa0") << false;
    QTest::newRow("0xe0") << QByteArray("\xe0") << true;
    QTest::newRow("0xfc last lead byte") << QByteArray("\xfc") << true;
    QTest::newRow("0xfd above range") << QByteArray("\xfd") << false;
}

void tst_KQApplication::isJapaneseWord()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, japanese);
    QCOMPARE(KQApplication::isJapaneseWord(text.constData()), japanese);
}

void tst_KQApplication::macroKickFiresOnce()
{
    // Waits out any kick left by an earlier test, so the pending flag seen next comes from this
    // call. A zero delay is still pending right after the call and fires only once the event loop
    // runs.
    QTRY_VERIFY(!theQApp->isMacroKickPending());
    theQApp->delayed_macrokick(0);
    QVERIFY(theQApp->isMacroKickPending());
    QTRY_VERIFY(!theQApp->isMacroKickPending());
}

void tst_KQApplication::macroKickIsNotShortened()
{
    QTRY_VERIFY(!theQApp->isMacroKickPending());
    // The later zero-delay request must not pull in the 1.5-second deadline already pending. The
    // kick must stay pending past 200 ms and then fire within the 5-second wait.
    theQApp->delayed_macrokick(1500);
    theQApp->delayed_macrokick(0);
    // A replaced deadline would fire within a few event-loop passes; this is
    // a check that something does not happen, so it needs a time window.
    QTest::qWait(200);
    QVERIFY(theQApp->isMacroKickPending());
    QTRY_VERIFY_WITH_TIMEOUT(!theQApp->isMacroKickPending(), 5000);
}

// Real input is marked spontaneous, as the window system's would be. Application input is sent
// directly, and Library input goes through KQInputDelivery's post and flush.
enum class InputSource { Real, Application, Library };
Q_DECLARE_METATYPE(InputSource)

void tst_KQApplication::liveInputDuringPlayback_data()
{
    QTest::addColumn<bool>("block");
    QTest::addColumn<InputSource>("source");
    QTest::addColumn<int>("key"); // 0: a mouse click, -1: a wheel turn
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");

    const int ctrl = int(Qt::ControlModifier);
    const auto real = InputSource::Real;
    const auto application = InputSource::Application;
    const auto library = InputSource::Library;
    // With blocking on, a real Ctrl+C or Ctrl+Q still passes. Adding Shift, or sending a plain
    // key, a click or a wheel turn, is swallowed and leaves the recorder empty.
    QTest::newRow("blocked real Ctrl+C passes") << true << real << int(Qt::Key_C) << ctrl << "key:spontaneous";
    QTest::newRow("blocked real Ctrl+Q passes") << true << real << int(Qt::Key_Q) << ctrl << "key:spontaneous";
    QTest::newRow("blocked real Ctrl+Shift+C swallowed")
        << true << real << int(Qt::Key_C) << (ctrl | int(Qt::ShiftModifier)) << "";
    QTest::newRow("blocked real key swallowed") << true << real << int(Qt::Key_A) << 0 << "";
    QTest::newRow("blocked real click swallowed") << true << real << 0 << 0 << "";
    QTest::newRow("blocked real wheel swallowed") << true << real << -1 << 0 << "";
    // Without blocking, real input of every kind arrives still marked spontaneous.
    QTest::newRow("unblocked real key delivered") << false << real << int(Qt::Key_A) << 0 << "key:spontaneous";
    QTest::newRow("unblocked real click delivered") << false << real << 0 << 0 << "mouse:spontaneous";
    QTest::newRow("unblocked real wheel delivered") << false << real << -1 << 0 << "wheel:spontaneous";
    // The application's own events are its business: passed, never relabelled.
    QTest::newRow("blocked application key untouched") << true << application << int(Qt::Key_A) << 0 << "key:synthetic";
    QTest::newRow("blocked application click untouched") << true << application << 0 << 0 << "mouse:synthetic";
    QTest::newRow("blocked application wheel untouched") << true << application << -1 << 0 << "wheel:synthetic";
    // The library's own input passes the block, as the window system's.
    QTest::newRow("blocked library key delivered") << true << library << int(Qt::Key_A) << 0 << "key:spontaneous";
    QTest::newRow("blocked library click delivered") << true << library << 0 << 0 << "mouse:spontaneous";
    QTest::newRow("blocked library wheel delivered") << true << library << -1 << 0 << "wheel:spontaneous";
}

void tst_KQApplication::liveInputDuringPlayback()
{
    QFETCH(bool, block);
    QFETCH(InputSource, source);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);

    // The widget is shown and exposed first, so it has a real window and mapToGlobal() gives
    // screen positions for the mouse and wheel events.
    QWidget widget;
    widget.resize(100, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    InputRecorder recorder;
    widget.installEventFilter(&recorder);

    // Playback starts only once the widget is up, and it stops when the scope ends, after the
    // comparison.
    PlayingScope playing(block);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    const QPointF pos(10, 10);
    std::unique_ptr<QEvent> event;
    // A positive key makes a key press with text "x"; zero makes a left-button press at (10, 10);
    // a negative key makes a wheel turn of 120 vertical units, one standard notch.
    if (key > 0)
        event = std::make_unique<QKeyEvent>(QEvent::KeyPress, key, mods, QStringLiteral("x"));
    else if (key == 0)
        event = std::make_unique<QMouseEvent>(
            QEvent::MouseButtonPress, pos, widget.mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, mods);
    else
        event = std::make_unique<QWheelEvent>(
            pos, widget.mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    switch (source) {
    case InputSource::Real:
        // What the window system delivers reaches notify() marked spontaneous.
        KQApplication::markSpontaneous(event.get());
        qApp->notify(&widget, event.get());
        break;
    case InputSource::Application:
        QCoreApplication::sendEvent(&widget, event.get());
        break;
    case InputSource::Library:
        // Ownership passes to KQInputDelivery, and flush() delivers the event before the
        // comparison reads the recorder.
        KQInputDelivery::post(&widget, std::move(event));
        KQInputDelivery::flush();
        break;
    }
    // An empty expectation means nothing reached the widget, since joining no entries gives an
    // empty string.
    QCOMPARE(recorder.seen.join(QLatin1Char(',')), expected);
}

void tst_KQApplication::idleSyntheticInputStaysSynthetic()
{
    QWidget widget;
    InputRecorder recorder;
    widget.installEventFilter(&recorder);
    // Without a PlayingScope, input the application sends itself keeps its synthetic mark.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&widget, &press);
    QCOMPARE(recorder.seen, QStringList { QStringLiteral("key:synthetic") });
}

void tst_KQApplication::deferredDeletionSkipsDeadObjects()
{
    QPointer<QObject> first = new QObject;
    QPointer<QObject> second = new QObject;
    QPointer<QObject> third = new QObject;
    theQApp->deleteLater(first);
    theQApp->deleteLater(second);
    theQApp->deleteLater(third);
    delete second.data(); // destroyed elsewhere before the queue runs
    QVERIFY(first && third);
    QCoreApplication::processEvents(); // Qt's own pass does not touch the queue
    QVERIFY(first && third);
    // Only the application's own processEvents() empties the queue, and it passes over the entry
    // whose object was already deleted.
    theQApp->processEvents();
    QVERIFY(!first && !second && !third);
    theQApp->deleteDeferredObjects(); // empty queue: nothing left to do
}

void tst_KQApplication::hostCallbacks()
{
    // Resets the log so that calls made by earlier tests do not show in the joined result.
    callbackLog = CallbackLog();
    KQApplication::bindToLegacyGUIS(onModalEnter, onModalExit, onMacroEvent, onCursorSet, onCursorRestored, onHelp);
    void *token = nullptr;
    // The bound callbacks' own answers, 7 and 8, are handed back to the caller.
    QCOMPARE(theQApp->legacyNotifyModalEnter(&token), 7);
    QCOMPARE(theQApp->legacyNotifyModalExit(token), 8);
    KQApplication::setOverrideCursor(Qt::WaitCursor);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    KQApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());
    theQApp->helpContext(4711);
    // The UIC event is posted and then delivered only for its own event type, which is why the
    // macro callback comes last in the log.
    QCoreApplication::postEvent(theQApp, new KeltaQtCustomEvent_UICEvent(new macroplayEvent(QStringLiteral("UIC"))));
    QCoreApplication::sendPostedEvents(theQApp, KeltaQtCustomEvent_UICEvent::EventType);

    QCOMPARE(
        callbackLog.calls.join(QLatin1Char(',')), QStringLiteral("enter,exit,cursorSet,cursorRestored,help,macro"));
    QCOMPARE(callbackLog.help, 4711L);
    QCOMPARE(callbackLog.macroType, QStringLiteral("UIC"));
    // Unbinds all six callbacks, so later tests see the defaults that answer 1.
    KQApplication::bindToLegacyGUIS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void tst_KQApplication::unregisteredCallbacksAnswerOne()
{
    callbackLog = CallbackLog();
    void *token = nullptr;
    // With nothing bound, both modal notices answer 1 and nothing is logged.
    QCOMPARE(theQApp->legacyNotifyModalEnter(&token), 1);
    QCOMPARE(theQApp->legacyNotifyModalExit(token), 1);
    theQApp->helpContext(1);
    // A UIC event nobody handles is still freed (checked by sanitizer runs).
    QCoreApplication::postEvent(theQApp, new KeltaQtCustomEvent_UICEvent(new macroplayEvent(QStringLiteral("UIC"))));
    QCoreApplication::sendPostedEvents(theQApp, KeltaQtCustomEvent_UICEvent::EventType);
    QVERIFY(callbackLog.calls.isEmpty());
}

void tst_KQApplication::lockNestingWithoutHostWindow()
{
    // Without a registered host window there is nothing to lock against,
    // but the depth still nests.
    theQApp->lockAllTopLevelQtWindows();
    theQApp->lockAllTopLevelQtWindows();
    QCOMPARE(theQApp->lockDepth(), 2);
    // No lock dialog appears without a host window, even at depth two.
    QVERIFY(!theQApp->lockDialog());
    theQApp->unlockAllTopLevelQtWindows();
    theQApp->unlockAllTopLevelQtWindows();
    QCOMPARE(theQApp->lockDepth(), 0);
}

void tst_KQApplication::windowlessApplication()
{
    // Runs this program again as a child, with no platform override and an X display that does not
    // exist. The child must then fall back to the offscreen platform, with no GUI, engine or
    // icons.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711")); // no such server
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--windowless-child") });
    QVERIFY(child.waitForFinished(30000));
    // This is the exact line that windowlessChild() prints, including the check that theQApp
    // points at the child's own application.
    QCOMPARE(child.readAllStandardOutput(), QByteArray("platform=offscreen gui=0 engine=0 icons=0 theQApp=1\n"));
    QCOMPARE(child.exitCode(), 0);
}

void tst_KQApplication::missingTranslationLeavesTextsAlone()
{
    // An unknown language loads nothing and answers 0, and afterwards texts come back
    // untranslated.
    QCOMPARE(theQApp->initTranslation("klingon"), 0);
    QCOMPARE(QT_tr("Cancel"), QStringLiteral("Cancel"));
}

static int windowlessChild(int argc, char **argv)
{
    // Differs from main()'s construction by the extra true argument; windowlessApplication()
    // compares the printed line word for word.
    KQApplication app(argc, argv, "english", true, "KQtTest", 1, 0);
    std::printf("platform=%s gui=%d engine=%d icons=%d theQApp=%d\n", qPrintable(QGuiApplication::platformName()),
        int(app.isGuiEnabled()), int(KeltaQtMacro::getInstance() != nullptr), int(app.dialogIcon() != nullptr),
        int(theQApp == &app));
    return 0;
}

int main(int argc, char *argv[])
{
    // The child run is caught before any test application exists, so only one KQApplication is
    // made per process.
    if (argc > 1 && qstrcmp(argv[1], "--windowless-child") == 0)
        return windowlessChild(argc, argv);
    // KQT_TEST_LANGUAGE chooses the language, english by default, so translation() can also be run
    // in Japanese mode.
    const QByteArray language
        = qEnvironmentVariableIsSet("KQT_TEST_LANGUAGE") ? qgetenv("KQT_TEST_LANGUAGE") : QByteArray("english");
    KQApplication app(argc, argv, language.constData(), "KQtTest", 1, 0);
    tst_KQApplication tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_kqapplication.moc"
