// SPDX-License-Identifier: BSD-3-Clause
#include "app/keltahiddenmodaldialog.h"
#include "app/kqapplication.h"
#include "app/kqthread.h"
#include "app/qwinwidget.h"
#include "settings/kqsettings.h"

#include "kqtestmain.h"

#include <QDialog>
#include <QProcess>
#include <QRegularExpression>

#include <atomic>

namespace {

// The window a native window is transient for, as the X server has it.
WId transientFor(WId window)
{
    QProcess xprop;
    // Asks the xprop tool for the WM_TRANSIENT_FOR property and reads the first hexadecimal id
    // after "window id #"; a timeout or an unset property gives 0.
    xprop.start(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_TRANSIENT_FOR") });
    if (!xprop.waitForFinished(10000))
        return 0;
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)"))
                                              .match(QString::fromLatin1(xprop.readAllStandardOutput()));
    return match.hasMatch() ? WId(match.captured(1).toULongLong(nullptr, 16)) : 0;
}

// Written by the thread under test and read by the test thread, hence atomic; it stays null until
// the function has run.
std::atomic<Qt::HANDLE> functionThread { nullptr };
void recordThread()
{
    functionThread = QThread::currentThreadId();
}

} // namespace

// Native host windows stand in for a foreign program's windows: plain X11
// windows that Qt did not create for the library.
class tst_NativeHostWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void addNonQTParent_data();
    void addNonQTParent();
    void tableHolds256Ids();
    void replacingAndClearingAnEntry();
    void topLevelAncestorIsRegistered();
    void lockNestsAndIsTransientForTheHost();
    void dialogsThroughTheHostWidgetAreTransientForIt();
    void kickRunsPendingWorkAndDeferredDeletions();
    void tabletMessages_data();
    void tabletMessages();
    void threadRunsItsFunctionThenItsLoop();

private:
    WId newNativeWindow();
    std::vector<std::unique_ptr<QWidget>> m_hostWindows;
};

void tst_NativeHostWindows::initTestCase()
{
    // The tests need the X11 platform, both for native window ids and for xprop.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Read once and cached for the process: set before the first query.
    KQSettingsWriteBoolQ(QStringLiteral("IgnoreGraphicsTabletCustomMessages"), true);
}

void tst_NativeHostWindows::cleanup()
{
    // Drops every registered host window after each test, so that each test starts with an empty
    // table.
    theQApp->deallocateParents();
    QCOMPARE(theQApp->nonQtParentCount(), 0);
}

WId tst_NativeHostWindows::newNativeWindow()
{
    // Qt widgets play the host windows. They are kept in m_hostWindows so they stay open for the
    // rest of the run, and 0 is returned if a window is never exposed.
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("host %1").arg(m_hostWindows.size()));
    window->resize(200, 150);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 0;
    const WId id = window->winId();
    m_hostWindows.push_back(std::move(window));
    return id;
}

void tst_NativeHostWindows::addNonQTParent_data()
{
    QTest::addColumn<QByteArray>("nameId");
    QTest::addColumn<bool>("nullWindow");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("count");
    QTest::newRow("lumgui") << QByteArray("lumgui") << false << 1 << 1;
    // Names of up to 31 characters are accepted and 32 are refused; a new name with a zero window
    // is also refused, leaving the count at 0.
    QTest::newRow("31 characters") << QByteArray(31, 'a') << false << 1 << 1;
    QTest::newRow("32 characters refused") << QByteArray(32, 'a') << false << 0 << 0;
    QTest::newRow("new entry without window refused") << QByteArray("mveditor") << true << 0 << 0;
}

void tst_NativeHostWindows::addNonQTParent()
{
    QFETCH(QByteArray, nameId);
    QFETCH(bool, nullWindow);
    QFETCH(int, result);
    QFETCH(int, count);
    const WId window = nullWindow ? 0 : newNativeWindow();
    QCOMPARE(theQApp->addNonQTParent(nameId.constData(), window, 0), result);
    QCOMPARE(theQApp->nonQtParentCount(), count);
    // A refused row must leave no native window and no widget under the name.
    QCOMPARE(theQApp->getParentNativeByNameId(nameId.constData()), result ? window : WId(0));
    // An accepted name gives a QWinWidget, named after it, that wraps the host window as a foreign
    // window.
    auto *widget = qobject_cast<QWinWidget *>(theQApp->getParentByNameId(nameId.constData()));
    QCOMPARE(widget != nullptr, result == 1);
    if (widget) {
        QCOMPARE(widget->objectName(), QString::fromLatin1(nameId));
        QCOMPARE(widget->parentWindow(), window);
        QVERIFY(widget->foreignWindow());
    }
}

void tst_NativeHostWindows::tableHolds256Ids()
{
    const WId window = newNativeWindow();
    // The table takes 256 names, id0 to id255, all with the same window; the 257th is refused and
    // stores nothing.
    for (int i = 0; i < 256; ++i)
        QCOMPARE(theQApp->addNonQTParent(QByteArray("id" + QByteArray::number(i)).constData(), window, 0), 1);
    QCOMPARE(theQApp->addNonQTParent("id256", window, 0), 0);
    QCOMPARE(theQApp->nonQtParentCount(), 256);
    QVERIFY(!theQApp->getParentByNameId("id256"));
}

void tst_NativeHostWindows::replacingAndClearingAnEntry()
{
    const WId first = newNativeWindow();
    const WId second = newNativeWindow();
    QCOMPARE(theQApp->addNonQTParent("mveditor", first, 0), 1);
    QPointer<QWidget> original = theQApp->getParentByNameId("mveditor");
    QCOMPARE(theQApp->addNonQTParent("mveditor", first, 0), 1);
    QCOMPARE(theQApp->getParentByNameId("mveditor"), original.data()); // no second widget

    // A different window replaces the entry and deletes the old widget, which the QPointer then
    // sees as null.
    QCOMPARE(theQApp->addNonQTParent("mveditor", second, 0), 1);
    QVERIFY(!original);
    QCOMPARE(theQApp->getParentNativeByNameId("mveditor"), second);

    // A zero window for a known name clears its window and widget but keeps the name counted.
    QCOMPARE(theQApp->addNonQTParent("mveditor", 0, 0), 1);
    QVERIFY(!theQApp->getParentByNameId("mveditor"));
    QCOMPARE(theQApp->getParentNativeByNameId("mveditor"), WId(0));
    QCOMPARE(theQApp->nonQtParentCount(), 1);
}

void tst_NativeHostWindows::topLevelAncestorIsRegistered()
{
    const WId host = newNativeWindow();
    // A native child inside the host has its own window id; with the last argument 1, the id
    // registered is that of its top-level ancestor.
    auto *inner = new QWidget(m_hostWindows.back().get());
    inner->setAttribute(Qt::WA_NativeWindow);
    inner->show();
    QVERIFY(inner->winId() != host);
    QCOMPARE(theQApp->addNonQTParent("lumgui", inner->winId(), 1), 1);
    QCOMPARE(theQApp->getParentNativeByNameId("lumgui"), host);
}

void tst_NativeHostWindows::lockNestsAndIsTransientForTheHost()
{
    const WId host = newNativeWindow();
    QCOMPARE(theQApp->addNonQTParent("mveditor", host, 0), 1);
    // Locking with a host registered shows a modal dialog titled LOCK, which the application
    // holds.
    theQApp->lockAllTopLevelQtWindows();
    QPointer<KeltaHiddenModalDialog> lock = theQApp->lockDialog();
    QVERIFY(lock);
    QVERIFY(lock->isVisible());
    QVERIFY(lock->isModal());
    QCOMPARE(lock->windowTitle(), QStringLiteral("LOCK"));
    // A zero-sized window is never mapped, so the X server holds no hint for
    // it; Qt's modality does the locking. The hint is still prepared.
    auto *hostWidget = qobject_cast<QWinWidget *>(theQApp->getParentByNameId("mveditor"));
    QTRY_COMPARE(lock->windowHandle()->transientParent(), hostWidget->foreignWindow());

    // A second lock reuses the same dialog; only the unlock that brings the depth back to zero
    // destroys it.
    theQApp->lockAllTopLevelQtWindows();
    QCOMPARE(theQApp->lockDialog(), lock.data());
    theQApp->unlockAllTopLevelQtWindows();
    QVERIFY(lock && lock->isVisible());
    theQApp->unlockAllTopLevelQtWindows();
    QVERIFY(!lock);
    QVERIFY(!theQApp->lockDialog());
}

void tst_NativeHostWindows::dialogsThroughTheHostWidgetAreTransientForIt()
{
    const WId host = newNativeWindow();
    QCOMPARE(theQApp->addNonQTParent("mveditor", host, 0), 1);
    // Parenting the dialog on the registered widget makes its X window transient for the host's
    // native window, which xprop then reads back.
    QDialog dialog(theQApp->getParentByNameId("mveditor"));
    dialog.resize(120, 80);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE(transientFor(dialog.winId()), host);
    dialog.hide();
}

void tst_NativeHostWindows::kickRunsPendingWorkAndDeferredDeletions()
{
    bool ran = false;
    // Queued work and a deferred deletion both wait for the event loop; up to 100 kicks from
    // outside give both a chance to run.
    QMetaObject::invokeMethod(
        theQApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    QPointer<QObject> doomed = new QObject;
    theQApp->deleteLater(doomed);
    for (int i = 0; i < 100 && !ran; ++i)
        KQApplication::qtKickEventLoop();
    QVERIFY(ran);
    QVERIFY(!doomed);
}

void tst_NativeHostWindows::tabletMessages_data()
{
    QTest::addColumn<uint>("message");
    QTest::addColumn<bool>("ignorable");
    // The ignorable range is 0x7FF0 to 0x7FFF, with a row on each side of each edge.
    QTest::newRow("below range") << 0x7FEFu << false;
    QTest::newRow("first") << 0x7FF0u << true;
    QTest::newRow("last") << 0x7FFFu << true;
    QTest::newRow("above range") << 0x8000u << false;
}

void tst_NativeHostWindows::tabletMessages()
{
    QFETCH(uint, message);
    QFETCH(bool, ignorable);
    QCOMPARE(KQApplication::isIgnorableGraphicsTabletCustomMessage(message), ignorable);
}

void tst_NativeHostWindows::threadRunsItsFunctionThenItsLoop()
{
    // KQThread runs recordThread() on the new thread and then keeps an event loop going until
    // quit().
    KQThread thread(recordThread);
    thread.start();
    QTRY_VERIFY(functionThread.load() != nullptr);
    // The recorded id must differ from the test thread's, which proves the function ran on the new
    // thread.
    QVERIFY(functionThread.load() != QThread::currentThreadId());
    QVERIFY(thread.isRunning()); // its event loop runs until asked to quit
    thread.quit();
    // wait() returns false if the thread has not ended within 10 seconds.
    QVERIFY(thread.wait(10000));
}

KQT_TEST_MAIN(tst_NativeHostWindows)
#include "tst_nativehostwindows.moc"
