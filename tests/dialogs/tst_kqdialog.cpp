// SPDX-License-Identifier: BSD-3-Clause
#include "dialogs/kqdialog.h"

#include "app/kqapplication.h"
#include "settings/kqsettings.h"

#include "modalanswerer.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <cstdio>

namespace {

// Two screens side by side, so "on some screen" and "on screen 0" differ.
const QRect screen0(0, 0, 800, 600);
// Screen 1 starts where screen 0 ends, so together they span x from 0 to 1440. Screen 1 is only
// 480 tall, so points on the right below y=480 are on neither screen.
const QRect screen1(800, 0, 640, 480);

// `main` writes these as the colours of the two dialog icon files: branded for
// `qtdlgicon_kelta.bmp` and plain for `qtdlgicon.bmp`. `iconColour` then tells which file a dialog
// got.
const QRgb brandedColour = qRgb(255, 0, 0);
const QRgb plainColour = qRgb(0, 0, 255);

// The application with one registered host window, as a legacy host has.
class HostApplication : public KQApplication
{
public:
    using KQApplication::KQApplication;

    // Adds an entry to the application's `m_nonQtParents`. `iconByParent` later gets it back
    // through `getParentByNameId` under the same name.
    void registerHostWindow(const char *nameId, QWidget *widget)
    {
        NonQtParent parent;
        parent.nameId = nameId;
        parent.widget = widget; // the application deletes it
        m_nonQtParents.append(parent);
    }
};

// Exposes the protected geometry helpers.
class TestDialog : public KQDialog
{
public:
    // The window title is also the key under "DialogPositions/" where the dialog's geometry is
    // read and written.
    explicit TestDialog(const QString &title, QWidget *parent = nullptr)
        : KQDialog(parent)
    {
        setWindowTitle(title);
    }
    using KQDialog::restoreDialogPosition;
    using KQDialog::restoreDialogSize;
};

// Falls back to "(none)" so that a missing entry can be told apart from a stored empty string.
QString storedGeometry(const QString &title)
{
    return KQSettingsReadStringQ(QStringLiteral("DialogPositions/") + title, QStringLiteral("(none)"));
}

void storeGeometry(const QString &title, const QString &value)
{
    KQSettingsWriteStringQ(QStringLiteral("DialogPositions/") + title, value);
}

// Samples one pixel of the 16x16 icon and forces the alpha to opaque, so the result compares equal
// to the `qRgb` constants. A dialog with no icon gives 0, which matches neither colour.
QRgb iconColour(const QWidget *dialog)
{
    const QIcon icon = dialog->windowIcon();
    if (icon.isNull())
        return 0;
    return icon.pixmap(QSize(16, 16)).toImage().pixel(4, 4) | 0xff000000;
}

} // namespace

class tst_KQDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void geometryRoundTrip();
    void restoreDialogPosition_data();
    void restoreDialogPosition();
    void restoreDialogSize_data();
    void restoreDialogSize();
    void pulledBackOntoScreen_data();
    void pulledBackOntoScreen();
    void withoutPersistentPosition();

    void execKeepsDialog();
    void showAndAcceptDeletesLater();
    void closingByFrameRejects();
    void hideSavesButDoesNotDelete();
    void destroyedWhileShown();
    void registries();
    void registryFollowsQWidgetShowAndHide();
    void closedDialogsDieUnderPlainExec();
    void modalNotificationsAroundExec();

    void dismissAllDialogs();
    void showDuringDismissAllDoesNothing();
    void dismissAllEndsRunningExec();

    void dismissedWhenTheApplicationEnds();
    void raiseFlagsPendingInternalEvents();
    void iconByParent();
};

void tst_KQDialog::initTestCase()
{
    QVERIFY(!qEnvironmentVariableIsSet("AUTOTEST"));
    // These screens come from the offscreen platform config written in `main`. The position tests
    // depend on exactly this layout.
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::screens().at(0)->availableGeometry(), screen0);
}

void tst_KQDialog::cleanup()
{
    // Runs after every test function, so no dialog from one test is left in either registry for
    // the next.
    KQDialog::dismissAllDialogs();
    QVERIFY(KQDialog::allDialogList().isEmpty());
    QVERIFY(KQDialog::activeDialogList().isEmpty());
}

void tst_KQDialog::geometryRoundTrip()
{
    QPointer<KQDialog> first = new TestDialog(QStringLiteral("Round trip"));
    first->show();
    first->move(300, 200);
    first->resize(500, 400);
    QCOMPARE(first->pos(), QPoint(300, 200));
    first->accept();
    // Closing stores "x,y,width,height" under the title.
    QCOMPARE(storedGeometry(QStringLiteral("Round trip")), QStringLiteral("300,200,500,400"));

    QPointer<KQDialog> second = new TestDialog(QStringLiteral("Round trip"));
    second->resize(200, 100);
    second->show();
    QCOMPARE(second->pos(), QPoint(300, 200));
    // Showing a second dialog with the same title restores the stored place from the first one.
    QCOMPARE(second->size(), QSize(200, 100)); // show() brings back the place only

    // Same title, last one to close wins.
    second->move(320, 240);
    second->accept();
    QCOMPARE(storedGeometry(QStringLiteral("Round trip")), QStringLiteral("320,240,200,100"));
}

void tst_KQDialog::restoreDialogPosition_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QPoint>("expected");
    // `unchanged` is the position set before the restore. Every row that cannot be parsed as two
    // leading numbers must leave it there.
    const QPoint unchanged(50, 60);
    QTest::newRow("x and y") << "300,200" << QPoint(300, 200);
    QTest::newRow("full entry") << "300,200,10,10" << QPoint(300, 200);
    QTest::newRow("nothing stored") << "" << unchanged;
    QTest::newRow("no comma") << "300" << unchanged;
    QTest::newRow("x not a number") << "a,200" << unchanged;
    // Parsing fails as soon as the second field is not a number, even though the entry has all
    // four fields.
    QTest::newRow("y not a number") << "300,b,10,10" << unchanged;
    QTest::newRow("y missing") << "300," << unchanged;
}

void tst_KQDialog::restoreDialogPosition()
{
    QFETCH(QString, stored);
    QFETCH(QPoint, expected);
    storeGeometry(QStringLiteral("Position parse"), stored);
    TestDialog dialog(QStringLiteral("Position parse"));
    dialog.resize(200, 100);
    dialog.move(50, 60);
    // Called directly on a dialog that was never shown, so only the parsing is tested, not the
    // screen checks that `show()` adds.
    dialog.restoreDialogPosition();
    QCOMPARE(dialog.pos(), expected);
}

void tst_KQDialog::restoreDialogSize_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QSize>("expected");
    const QSize unchanged(200, 100);
    // The size comes from the third and fourth fields. A missing or non-numeric field keeps the
    // current size, and the position is never touched.
    QTest::newRow("full entry") << "1,2,640,480" << QSize(640, 480);
    QTest::newRow("width not a number") << "1,2,abc,4" << unchanged;
    QTest::newRow("height missing") << "1,2,640" << unchanged;
    QTest::newRow("nothing stored") << "" << unchanged;
    QTest::newRow("no comma") << "640" << unchanged;
}

void tst_KQDialog::restoreDialogSize()
{
    QFETCH(QString, stored);
    QFETCH(QSize, expected);
    storeGeometry(QStringLiteral("Size parse"), stored);
    TestDialog dialog(QStringLiteral("Size parse"));
    dialog.resize(200, 100);
    dialog.move(50, 60);
    dialog.restoreDialogSize();
    QCOMPARE(dialog.size(), expected);
    QCOMPARE(dialog.pos(), QPoint(50, 60));
}

void tst_KQDialog::pulledBackOntoScreen_data()
{
    // The dialog is 200 wide; before it is shown its title strip is taken as
    // the 10 pixels from its top. A screen must overlap it by more than a
    // 10-pixel border.
    QTest::addColumn<QPoint>("stored");
    // Worked case: at x=1431 the 200-wide dialog ends at 1631 and reaches only 9 pixels into
    // screen 1's right border (1430 to 1440), so it is moved to screen 0's top-left. At 1429 it
    // reaches one pixel past the border and stays.
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("on screen 0") << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("on screen 1") << QPoint(1000, 100) << QPoint(1000, 100);
    QTest::newRow("screen gone") << QPoint(5000, 5000) << screen0.topLeft();
    QTest::newRow("9 pixels into the right edge") << QPoint(1440 - 9, 100) << screen0.topLeft();
    QTest::newRow("11 pixels into the right edge") << QPoint(1440 - 11, 100) << QPoint(1440 - 11, 100);
    QTest::newRow("9 pixels into the left edge") << QPoint(-200 + 9, 100) << screen0.topLeft();
    QTest::newRow("11 pixels into the left edge") << QPoint(-200 + 11, 100) << QPoint(-200 + 11, 100);
    QTest::newRow("top at the bottom border") << QPoint(100, 600 - 10) << screen0.topLeft();
    QTest::newRow("top just above it") << QPoint(100, 600 - 11) << QPoint(100, 600 - 11);
    // The strip from y=-10 covers rows -10 to -1, above every screen. From y=0 it covers rows 0 to
    // 9, all inside the top border. From y=1 it reaches row 10, just past the border, so only that
    // row keeps its place.
    QTest::newRow("strip above the screen") << QPoint(100, -10) << screen0.topLeft();
    QTest::newRow("strip ends at the top border") << QPoint(100, 0) << screen0.topLeft();
    QTest::newRow("strip reaches past the top border") << QPoint(100, 1) << QPoint(100, 1);
    // x=1000 is right of screen 0, and y=500 is below screen 1's 480-pixel height, so the point is
    // on no screen.
    QTest::newRow("below screen 1 only") << QPoint(1000, 500) << screen0.topLeft();
}

void tst_KQDialog::pulledBackOntoScreen()
{
    QFETCH(QPoint, stored);
    QFETCH(QPoint, expected);
    // The stored size is always 200x100, matching the resize below, so only the stored position
    // varies between rows.
    storeGeometry(QStringLiteral("Reachable"), QStringLiteral("%1,%2,200,100").arg(stored.x()).arg(stored.y()));
    QPointer<KQDialog> dialog = new TestDialog(QStringLiteral("Reachable"));
    dialog->resize(200, 100);
    dialog->show();
    QCOMPARE(dialog->pos(), expected);
    QCOMPARE(dialog->size(), QSize(200, 100));
}

void tst_KQDialog::withoutPersistentPosition()
{
    const QString title = QStringLiteral("Not persistent");
    storeGeometry(title, QStringLiteral("150,120,200,100"));

    QPointer<KQDialog> dialog = new TestDialog(title);
    // A new dialog answers true here. After this call, `exec()` places it without using the stored
    // position.
    QCOMPARE(dialog->setPersistentPosition(false), true);
    dialog->resize(200, 100);
    ModalAnswerer answerer;
    QPoint shownAt;
    // The answerer runs each queued action on the modal widget once it appears inside `exec()`.
    // This one records where the dialog was placed, then accepts it.
    answerer.enqueue([&](QWidget *modal) {
        shownAt = modal->pos();
        static_cast<QDialog *>(modal)->accept();
    });
    QCOMPARE(dialog->exec(), 1);
    // `seen()` lists the titles of the modal widgets the answerer acted on; here that is just this
    // dialog.
    QCOMPARE(answerer.seen(), QStringList { title });
    QVERIFY(shownAt != QPoint(150, 120));

    // show() of a hidden dialog still brings the stored place back ...
    dialog->show();
    // `show()` still restores the stored place even though the dialog is not persistent.
    QCOMPARE(dialog->pos(), QPoint(150, 120));
    // ... but nothing is written when it closes.
    dialog->move(10, 20);
    dialog->accept();
    QCOMPARE(storedGeometry(title), QStringLiteral("150,120,200,100"));
}

void tst_KQDialog::execKeepsDialog()
{
    QPointer<KQDialog> dialog = new TestDialog(QStringLiteral("Exec"));
    // Each `exec()` below emits `dismissed` once. The dialog survives event processing after
    // `exec()` returns, unlike after `show()` and `accept()`.
    QSignalSpy dismissed(dialog.data(), &KQDialog::dismissed);
    ModalAnswerer answerer;
    answerer.enqueue([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
    answerer.enqueue([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });

    QCOMPARE(dialog->exec(), 1);
    QCOMPARE(dismissed.count(), 1);
    theQApp->processEvents();
    QVERIFY(dialog);
    // After `exec()` returns, the dialog is no longer in the active list.
    QVERIFY(!KQDialog::activeDialogList().contains(dialog.data()));

    QCOMPARE(dialog->exec(), 0); // Escape rejects
    QCOMPARE(dismissed.count(), 2);
    theQApp->processEvents();
    QVERIFY(dialog);
    // Both queued actions were used, one per `exec()`.
    QCOMPARE(answerer.pendingActions(), 0);
    // The flag is back to what it was before exec().
    QCOMPARE(dialog->setDeleteOnClose(true), true);
    delete dialog;
}

void tst_KQDialog::showAndAcceptDeletesLater()
{
    QPointer<KQDialog> dialog = new TestDialog(QStringLiteral("Modeless"));
    QSignalSpy dismissed(dialog.data(), &KQDialog::dismissed);
    dialog->show();
    QVERIFY(dialog->isVisible());
    // `show()` puts the dialog in the active list.
    QCOMPARE(KQDialog::activeDialogList(), QList<KQDialog *> { dialog.data() });
    dialog->accept();
    QCOMPARE(dismissed.count(), 1);
    QVERIFY(dialog); // still alive inside the handler that closed it
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The deferred deletion happens here, which clears the `QPointer`.
    theQApp->processEvents();
    QVERIFY(!dialog);

    // Without deleteOnClose the dialog survives.
    QPointer<KQDialog> kept = new TestDialog(QStringLiteral("Modeless"));
    // Returns true, the value the flag had before the call, which is the same answer
    // `execKeepsDialog` gets after `exec()`.
    QCOMPARE(kept->setDeleteOnClose(false), true);
    kept->show();
    kept->reject();
    theQApp->processEvents();
    QVERIFY(kept);
    delete kept;
}

void tst_KQDialog::closingByFrameRejects()
{
    QPointer<KQDialog> dialog = new TestDialog(QStringLiteral("Frame"));
    QSignalSpy dismissed(dialog.data(), &KQDialog::dismissed);
    QSignalSpy rejected(dialog.data(), &QDialog::rejected);
    dialog->show();
    // Closing through the frame counts as a reject: `rejected` and `dismissed` each fire once, and
    // deletion follows on the next round of event processing.
    QVERIFY(dialog->close());
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(dismissed.count(), 1);
    QVERIFY(!dialog->isVisible());
    theQApp->processEvents();
    QVERIFY(!dialog);
}

void tst_KQDialog::hideSavesButDoesNotDelete()
{
    const QString title = QStringLiteral("Hidden");
    QPointer<KQDialog> dialog = new TestDialog(title);
    QSignalSpy dismissed(dialog.data(), &KQDialog::dismissed);
    dialog->resize(200, 100);
    dialog->show();
    dialog->move(120, 80);
    // Hiding a shown dialog saves its geometry and emits `dismissed`, but does not delete it, as
    // the check after `processEvents()` shows.
    dialog->hide();
    QCOMPARE(dismissed.count(), 1);
    QCOMPARE(storedGeometry(title), QStringLiteral("120,80,200,100"));

    // Overwrites the entry with a marker value, so any write by the second `hide()` would show up.
    storeGeometry(title, QStringLiteral("1,1,1,1"));
    dialog->hide(); // not shown any more: nothing saved, nothing emitted
    QCOMPARE(dismissed.count(), 1);
    QCOMPARE(storedGeometry(title), QStringLiteral("1,1,1,1"));
    theQApp->processEvents();
    QVERIFY(dialog);
    delete dialog;
}

void tst_KQDialog::destroyedWhileShown()
{
    const QString title = QStringLiteral("Destroyed");
    auto *shown = new TestDialog(title);
    int shownDismissed = 0;
    connect(shown, &KQDialog::dismissed, this, [&] { ++shownDismissed; });
    shown->resize(200, 100);
    shown->show();
    shown->move(90, 70);
    // Deleting a dialog that is still shown emits `dismissed` and saves its geometry from the
    // destructor's path. A raw pointer is used because the test deletes it itself.
    delete shown;
    QCOMPARE(shownDismissed, 1);
    QCOMPARE(storedGeometry(title), QStringLiteral("90,70,200,100"));

    auto *neverShown = new TestDialog(QStringLiteral("Never shown"));
    int neverDismissed = 0;
    connect(neverShown, &KQDialog::dismissed, this, [&] { ++neverDismissed; });
    delete neverShown;
    // A dialog that was never shown neither emits nor writes anything, so its entry still reads
    // the "(none)" default.
    QCOMPARE(neverDismissed, 0);
    QCOMPARE(storedGeometry(QStringLiteral("Never shown")), QStringLiteral("(none)"));
}

void tst_KQDialog::registries()
{
    auto *a = new TestDialog(QStringLiteral("A"));
    auto *b = new TestDialog(QStringLiteral("B"));
    auto *c = new TestDialog(QStringLiteral("C"));
    // `allDialogList` keeps creation order. `activeDialogList` keeps the order of first showing,
    // so C comes before A, and showing C again adds no second entry.
    QCOMPARE(KQDialog::allDialogList(), (QList<KQDialog *> { a, b, c }));
    c->show();
    a->show();
    c->show(); // registered once
    QCOMPARE(KQDialog::activeDialogList(), (QList<KQDialog *> { c, a }));
    delete b;
    // Deleting a dialog removes it from both registries.
    QCOMPARE(KQDialog::allDialogList(), (QList<KQDialog *> { a, c }));
    delete c;
    QCOMPARE(KQDialog::activeDialogList(), QList<KQDialog *> { a });
    delete a;
}

void tst_KQDialog::registryFollowsQWidgetShowAndHide()
{
    QPointer<KQDialog> dialog = new TestDialog(QStringLiteral("Through QWidget"));
    QSignalSpy dismissed(dialog.data(), &KQDialog::dismissed);
    QWidget *widget = dialog;
    // The registry follows visibility changes even when they come through `QWidget`, not only
    // through `KQDialog`'s own methods.
    widget->show(); // QWidget's own, not KQDialog::show()
    QCOMPARE(KQDialog::activeDialogList(), QList<KQDialog *> { dialog.data() });
    widget->hide();
    QVERIFY(KQDialog::activeDialogList().isEmpty());
    QCOMPARE(dismissed.count(), 1);
    // Only the entry's shape is checked: four fields, so three commas. The position was chosen by
    // the platform, not by the test.
    QCOMPARE(storedGeometry(QStringLiteral("Through QWidget")).count(QLatin1Char(',')), 3);
    widget->setVisible(true);
    QCOMPARE(KQDialog::activeDialogList(), QList<KQDialog *> { dialog.data() });
    // `QDialog`'s own `done()` also removes the dialog from the active list and emits `dismissed`
    // a second time.
    dialog->QDialog::done(QDialog::Accepted); // hides through QDialog
    QVERIFY(KQDialog::activeDialogList().isEmpty());
    QCOMPARE(dismissed.count(), 2);
    delete dialog;
}

void tst_KQDialog::closedDialogsDieUnderPlainExec()
{
    // The event loop a host runs, with nothing of the library's in it.
    QList<QPointer<KQDialog>> dialogs;
    // A hundred shown dialogs, rejected from a zero-delay timer once the plain
    // `QCoreApplication::exec()` loop is running.
    for (int i = 0; i < 100; ++i) {
        dialogs << new TestDialog(QStringLiteral("Plain exec %1").arg(i));
        dialogs.last()->show();
    }
    // Counts the dialogs whose `QPointer` is still set, that is, those not yet deleted.
    const auto alive = [&dialogs] {
        return std::count_if(dialogs.cbegin(), dialogs.cend(), [](const QPointer<KQDialog> &d) { return !d.isNull(); });
    };
    // Hiding windows must not end the loop before the check below.
    const bool savedQuit = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QTimer::singleShot(0, [&dialogs] {
        for (const QPointer<KQDialog> &dialog : std::as_const(dialogs))
            dialog->reject();
    });
    QTimer poll;
    // Polls every 10 ms and quits with 0 once every dialog is gone. The 5-second timer exits with
    // 1 instead, so a result of 0 shows that all deletions happened inside the host's own loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (alive() == 0)
            QCoreApplication::quit();
    });
    poll.start(10);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(5000);
    const int result = QCoreApplication::exec();
    // Restored before the checks, so a failing `QCOMPARE` does not leave the setting changed for
    // later tests.
    QGuiApplication::setQuitOnLastWindowClosed(savedQuit);
    QCOMPARE(alive(), 0);
    QCOMPARE(result, 0);
}

namespace {
// Records the order of the modal-enter callback, the answerer's action and the modal-exit
// callback. The address of `fakeToken` is the token handed out on enter, and exit checks that it
// gets the same pointer back.
QStringList modalCalls;
int fakeToken = 0;

int recordModalEnter(void **token)
{
    modalCalls << QStringLiteral("enter");
    *token = &fakeToken;
    return 1;
}

int recordModalExit(void *token)
{
    modalCalls << (token == &fakeToken ? QStringLiteral("exit with token") : QStringLiteral("exit, wrong token"));
    return 1;
}
} // namespace

void tst_KQDialog::modalNotificationsAroundExec()
{
    // Binds only the modal enter and exit callbacks; the other four are null.
    KQApplication::bindToLegacyGUIS(recordModalEnter, recordModalExit, nullptr, nullptr, nullptr, nullptr);
    modalCalls.clear();
    QPointer<KQDialog> dialog = new TestDialog(QStringLiteral("Modal"));
    ModalAnswerer answerer;
    answerer.enqueue([](QWidget *modal) {
        modalCalls << QStringLiteral("loop");
        static_cast<QDialog *>(modal)->accept();
    });
    dialog->exec();
    // Unbound before the comparison, so a failing check cannot leave these callbacks active for
    // later tests.
    KQApplication::bindToLegacyGUIS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Enter runs before the modal loop starts and exit after it ends, with the same token it was
    // given.
    QCOMPARE(modalCalls, (QStringList { "enter", "loop", "exit with token" }));
    delete dialog;
}

void tst_KQDialog::dismissAllDialogs()
{
    QPointer<KQDialog> shown = new TestDialog(QStringLiteral("Shown"));
    QPointer<KQDialog> hidden = new TestDialog(QStringLiteral("Hidden one"));
    QPointer<KQDialog> kept = new TestDialog(QStringLiteral("Kept"));
    // This dialog is not deleted on close, so it survives the dismissal and shows the registry
    // afterwards.
    kept->setDeleteOnClose(false);
    kept->show();
    shown->show();
    QSignalSpy shownRejected(shown.data(), &QDialog::rejected);
    QSignalSpy hiddenRejected(hidden.data(), &QDialog::rejected);
    QSignalSpy keptDismissed(kept.data(), &KQDialog::dismissed);

    KQDialog::dismissAllDialogs();
    // Every registered dialog is rejected, including one that was never shown. No events are
    // processed in between, so the two deletable dialogs are already gone when `dismissAllDialogs`
    // returns.
    QCOMPARE(shownRejected.count(), 1);
    QCOMPARE(hiddenRejected.count(), 1);
    QCOMPARE(keptDismissed.count(), 1);
    QVERIFY(!shown);
    QVERIFY(!hidden);
    QVERIFY(kept);
    QVERIFY(!kept->isVisible());
    // Only the dialog that is not deleted on close is still registered.
    QCOMPARE(KQDialog::allDialogList(), QList<KQDialog *> { kept.data() });

    // Afterwards dialogs can be shown again.
    kept->show();
    QVERIFY(kept->isVisible());
    delete kept;
}

namespace {
// Tries to open another dialog while it is being rejected.
class OpensOnReject : public KQDialog
{
public:
    // `other` is the dialog to show from inside `reject()`. `otherVisible` points at the test's
    // local variable and receives the visibility right after that show.
    QPointer<KQDialog> other;
    bool *otherVisible = nullptr;
    void reject() override
    {
        other->show();
        *otherVisible = other->isVisible();
        KQDialog::reject();
    }
};
} // namespace

void tst_KQDialog::showDuringDismissAllDoesNothing()
{
    // `dismissAllDialogs` rejects `first`, whose `reject()` tries to show `other` in the middle of
    // the dismissal.
    auto *first = new OpensOnReject;
    QPointer<KQDialog> other = new TestDialog(QStringLiteral("Late"));
    first->other = other;
    // Starts true, so the check below proves that `reject()` really wrote false.
    bool otherVisible = true;
    first->otherVisible = &otherVisible;
    QSignalSpy otherDismissed(other.data(), &KQDialog::dismissed);

    KQDialog::dismissAllDialogs();
    // The `show()` inside the dismissal had no effect: `other` stayed hidden, never entered the
    // active list, and was deleted with the rest.
    QVERIFY(!otherVisible);
    QCOMPARE(otherDismissed.count(), 0); // never registered as shown
    QVERIFY(!other);
}

void tst_KQDialog::dismissAllEndsRunningExec()
{
    QPointer<KQDialog> dialog = new TestDialog(QStringLiteral("Running"));
    ModalAnswerer answerer;
    // The action runs inside `exec()`'s loop and dismisses everything, which ends that loop with a
    // reject result of 0.
    answerer.enqueue([](QWidget *) { KQDialog::dismissAllDialogs(); });
    QCOMPARE(dialog->exec(), 0);
    QCOMPARE(answerer.seen(), QStringList { QStringLiteral("Running") });
    // exec() counts deleteOnClose as false: the caller still owns the dialog.
    QVERIFY(dialog);
    delete dialog;
}

namespace {
// The application is destroyed in a child process of this binary, which
// leaves a dialog open.
int shutdownChild(int argc, char *argv[])
{
    // Declared outside the block, so it can report after the application object is destroyed at
    // the closing brace whether the dialog was deleted.
    QPointer<KQDialog> dialog;
    {
        KQApplication app(argc, argv, "english", "KQtTest", 1, 0);
        dialog = new KQDialog;
        dialog->setWindowTitle(QStringLiteral("Open at shutdown"));
        QObject::connect(dialog.data(), &KQDialog::dismissed, [] { std::fputs("dismissed\n", stdout); });
        dialog->show();
        // This position must reach the settings on shutdown; the parent process checks for it
        // afterwards.
        dialog->move(200, 150);
    }
    std::fputs(dialog ? "alive\n" : "deleted\n", stdout);
    return 0;
}
} // namespace

void tst_KQDialog::dismissedWhenTheApplicationEnds()
{
    storeGeometry(QStringLiteral("Open at shutdown"), QString()); // from an earlier run
    closeAppSettings(); // written out before the child writes its own
    QProcess child;
    // Runs this same binary with the flag, which `main` sends to `shutdownChild` before any test
    // setup.
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--shutdown-child") });
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // `dismissed` must be printed before the application is gone, and the dialog must be deleted
    // by the time it is.
    QCOMPARE(child.readAllStandardOutput(), QByteArray("dismissed\ndeleted\n"));
    // Only the position prefix is checked, because the size comes from the platform.
    QVERIFY2(storedGeometry(QStringLiteral("Open at shutdown")).startsWith(QStringLiteral("200,150,")),
        qPrintable(storedGeometry(QStringLiteral("Open at shutdown"))));
}

void tst_KQDialog::raiseFlagsPendingInternalEvents()
{
    // Starts with the flag cleared, so the checks below see only what `show()` and `raise()` do.
    theQApp->clearPendingInternalQtEvents();
    QPointer<KQDialog> dialog = new TestDialog(QStringLiteral("Raised"));
    dialog->show();
    QVERIFY(!theQApp->getPendingInternalQtEvents());
    // The offscreen platform warns that it cannot raise windows; the warning is expected.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    dialog->raise();
    QVERIFY(theQApp->getPendingInternalQtEvents());
    // Clears the flag again so that later tests start without it.
    theQApp->clearPendingInternalQtEvents();
}

void tst_KQDialog::iconByParent()
{
    // The host window registered in `main` under this name.
    QWidget *hostWindow = theQApp->getParentByNameId("mveditor");
    QVERIFY(hostWindow);
    QWidget otherParent;

    TestDialog ownWindow(QStringLiteral("Own"));
    TestDialog onHost(QStringLiteral("On host"), hostWindow);
    TestDialog onOther(QStringLiteral("On other"), &otherParent);
    // A dialog with no parent and one under an ordinary widget both get the branded icon. Only a
    // dialog parented to the registered host window gets the plain one.
    QCOMPARE(iconColour(&ownWindow), brandedColour);
    QCOMPARE(iconColour(&onHost), plainColour);
    QCOMPARE(iconColour(&onOther), brandedColour);
}

namespace {
// Writes a 16x16 BMP filled with one colour, creating the parent folders first so the save can
// succeed.
void writeIcon(const QString &path, QRgb colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path, "BMP");
}
} // namespace

int main(int argc, char *argv[])
{
    // The child run for `dismissedWhenTheApplicationEnds` takes this path and skips all of the
    // setup below.
    if (argc > 1 && qstrcmp(argv[1], "--shutdown-child") == 0)
        return shutdownChild(argc, argv);

    // `iconByParent` expects the dialog icons to come from these two files, found through the
    // `tav_programs` variable pointing at this temporary folder.
    QTemporaryDir programs;
    writeIcon(programs.filePath(QStringLiteral("resources/qt/qtdlgicon_kelta.bmp")), brandedColour);
    writeIcon(programs.filePath(QStringLiteral("resources/qt/qtdlgicon.bmp")), plainColour);
    qputenv("tav_programs", QFile::encodeName(programs.path()));

    // Screen layout for the offscreen platform's `configfile` option. It has to be written and
    // named in `QT_QPA_PLATFORM` before the application object is built.
    const QString screens = programs.filePath(QStringLiteral("screens.json"));
    QFile config(screens);
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral(R"({"screens": [
        {"name": "left", "x": %1, "y": %2, "width": %3, "height": %4},
        {"name": "right", "x": %5, "y": %6, "width": %7, "height": %8}]})")
                     .arg(screen0.x())
                     .arg(screen0.y())
                     .arg(screen0.width())
                     .arg(screen0.height())
                     .arg(screen1.x())
                     .arg(screen1.y())
                     .arg(screen1.width())
                     .arg(screen1.height())
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));

    // The host window is registered before any test runs, so `iconByParent` can find it by name.
    HostApplication app(argc, argv, "english", "KQtTest", 1, 0);
    app.registerHostWindow("mveditor", new QWidget);
    tst_KQDialog tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_kqdialog.moc"
