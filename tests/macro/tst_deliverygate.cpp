// SPDX-License-Identifier: BSD-3-Clause
// Replay gives input only where a user's could go: not behind a modal
// dialog or an open pop-up, not to hidden or disabled widgets.
#include "eventrecord/macroplayevent.h"
#include "macro/deliverygate_p.h"
#include "macro/macroplaycontrol.h"

#include "kqtestmain.h"
#include "scopedenv.h"
#include "stderrcapture.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using KQtDeliveryGate::Verdict;
// Registers Verdict with Qt's meta-type system, which QTest needs before Verdict can be a data
// column and be read back with QFETCH.
Q_DECLARE_METATYPE(KQtDeliveryGate::Verdict)

class tst_DeliveryGate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void decide_data();
    void decide();
    void modalityAsQtDelivers_data();
    void modalityAsQtDelivers();
    void describesMessageBox();
    void describesWhatIsShown();
    void reportsAfterTheLastRetry_data();
    void reportsAfterTheLastRetry();

private:
    // Looks a widget up by object name across every top-level window, returning either the window
    // itself or its first descendant with that name, or null when nothing matches.
    QWidget *widget(const QString &name) const;
    // Builds a dialog with one button, sets its modality and shows it; m_opened takes ownership.
    QDialog *openDialog(const QString &name, QWidget *parent, Qt::WindowModality modality);
    // Sets up one of the named scenes used by the data rows; an empty or unknown scene opens
    // nothing.
    void open(const QString &scene);

    // Holds a visible button, a hidden panel with an edit inside it, a disabled group with a check
    // box inside it, and a visible edit that the pop-up scene uses as its focus proxy.
    std::unique_ptr<QWidget> m_main;
    // A second top-level window, used to see whether modality reaches past the window the dialog
    // belongs to.
    std::unique_ptr<QWidget> m_other;
    // Opened by the scene, newest last; closed newest first.
    std::vector<std::unique_ptr<QWidget>> m_opened;
};

namespace {

// The button's text doubles as its object name, so widget() finds it by that text (a dialog named
// "modal" gets "modalButton").
QPushButton *addButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(name, parent);
    button->setObjectName(name);
    // Only a parent that has a layout places the button; otherwise it stays at its default
    // position inside the parent.
    if (parent->layout())
        parent->layout()->addWidget(button);
    return button;
}

// Builds the "QT" event the replay reports describe, naming the target by its object path.
macroplayEvent eventOn(const QString &path, const QString &name, const QString &key = QString())
{
    macroplayEvent event(QStringLiteral("QT"));
    event.addParam(QStringLiteral("object"), path);
    event.addParam(QStringLiteral("eventName"), name);
    // The default key is a null QString, so only an explicitly passed key is added; an empty but
    // non-null key would still be added.
    if (!key.isNull())
        event.addParam(QStringLiteral("key"), key);
    return event;
}

} // namespace

// Rebuilds both windows before each test, so a scene from one test never carries over into the
// next.
void tst_DeliveryGate::init()
{
    m_main = std::make_unique<QWidget>();
    m_main->setObjectName(QStringLiteral("main"));
    auto *layout = new QVBoxLayout(m_main.get());
    addButton(m_main.get(), QStringLiteral("button"));
    // hiddenEdit is a child of panel and panel is hidden, so what hides the edit is its parent;
    // rows expect "panel" as the obstacle.
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("panel"));
    layout->addWidget(panel);
    auto *hiddenEdit = new QLineEdit(panel);
    hiddenEdit->setObjectName(QStringLiteral("hiddenEdit"));
    // Disabling the group disables disabledCheck through its parent; rows expect "group" as the
    // obstacle.
    auto *group = new QGroupBox(QStringLiteral("Locked"));
    group->setObjectName(QStringLiteral("group"));
    layout->addWidget(group);
    auto *check = new QCheckBox(group);
    check->setObjectName(QStringLiteral("disabledCheck"));
    auto *proxyEdit = new QLineEdit;
    proxyEdit->setObjectName(QStringLiteral("proxyEdit"));
    layout->addWidget(proxyEdit);
    // The panel and the group are changed after the window is shown, so the window is on screen
    // while only those two descendants are hidden or disabled.
    m_main->show();
    panel->hide();
    group->setEnabled(false);

    // m_other gets a layout so that addButton places otherButton inside it.
    m_other = std::make_unique<QWidget>();
    m_other->setObjectName(QStringLiteral("other"));
    new QVBoxLayout(m_other.get());
    addButton(m_other.get(), QStringLiteral("otherButton"));
    m_other->show();
}

// Releases in reverse order of creation. An inner dialog is a child of the outer one, and every
// dialog is a child of a window, so deleting children first removes them from their parents before
// the parents go; otherwise a parent's deletion would reach objects the unique_ptrs still own.
void tst_DeliveryGate::cleanup()
{
    while (!m_opened.empty()) {
        m_opened.back()->hide();
        m_opened.pop_back();
    }
    // m_opened is emptied first because the late dialog in one scene is a child of m_other.
    m_other.reset();
    m_main.reset();
}

QWidget *tst_DeliveryGate::widget(const QString &name) const
{
    // Dialogs and menus are windows of their own, so they show up here as well as under the window
    // they belong to; whichever match is found first is returned.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name)
            return window;
        // findChild searches recursively, so nested widgets such as hiddenEdit inside panel are
        // found from the window.
        if (auto *found = window->findChild<QWidget *>(name))
            return found;
    }
    return nullptr;
}

QDialog *tst_DeliveryGate::openDialog(const QString &name, QWidget *parent, Qt::WindowModality modality)
{
    // Ownership moves to m_opened at once, so cleanup deletes the dialog even if a later step
    // fails.
    auto *dialog = new QDialog(parent);
    m_opened.emplace_back(dialog);
    dialog->setObjectName(name);
    // The title equals the name; the report rows expect "TITLE modal" for the dialog named
    // "modal".
    dialog->setWindowTitle(name);
    new QVBoxLayout(dialog);
    addButton(dialog, name + QStringLiteral("Button"));
    // Modality is set before show() because Qt takes note of a modal window when it is shown; the
    // "made modal once shown" scenes rely on that order being reversed.
    dialog->setWindowModality(modality);
    dialog->show();
    return dialog;
}

void tst_DeliveryGate::open(const QString &scene)
{
    if (scene == QLatin1String("application modal")) {
        openDialog(QStringLiteral("modal"), m_main.get(), Qt::ApplicationModal);
    } else if (scene == QLatin1String("window modal")) {
        openDialog(QStringLiteral("sheet"), m_main.get(), Qt::WindowModal);
    } else if (scene == QLatin1String("dialog from a dialog")) {
        // Both dialogs are application modal; inner is the child of outer and opens last, so it
        // blocks outer as well as the windows.
        QDialog *outer = openDialog(QStringLiteral("modal"), m_main.get(), Qt::ApplicationModal);
        openDialog(QStringLiteral("inner"), outer, Qt::ApplicationModal);
    } else if (scene == QLatin1String("made modal once shown")) {
        // Qt keeps its list of modal windows when they are shown: this one
        // blocks nothing until it is shown again.
        QDialog *late = openDialog(QStringLiteral("late"), m_main.get(), Qt::NonModal);
        // Changed after show(), so Qt's list is left as it was; the check confirms Qt then reports
        // no modal window.
        late->setWindowModality(Qt::ApplicationModal);
        QVERIFY(!QGuiApplication::modalWindow());
    } else if (scene == QLatin1String("window modal, then one made modal once shown")) {
        openDialog(QStringLiteral("sheet"), m_main.get(), Qt::WindowModal);
        // Combines a window-modal sheet on m_main with a dialog on m_other that was made
        // application modal only after it was shown.
        QDialog *late = openDialog(QStringLiteral("late"), m_other.get(), Qt::NonModal);
        late->setWindowModality(Qt::ApplicationModal);
    } else if (scene == QLatin1String("pop-up")) {
        // The menu goes into m_opened as well, so cleanup hides and deletes it.
        auto *menu = new QMenu(m_main.get());
        m_opened.emplace_back(menu);
        menu->setObjectName(QStringLiteral("popup"));
        menu->addAction(QStringLiteral("Mark"));
        // Like a completer's list, the pop-up passes keys on to an edit.
        menu->setFocusProxy(widget(QStringLiteral("proxyEdit")));
        // Opens near the top-left corner of the main window, in global coordinates.
        menu->popup(m_main->mapToGlobal(QPoint(5, 5)));
        // Processes events until Qt reports an active pop-up, so the rows run with the pop-up
        // actually open.
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    }
}

void tst_DeliveryGate::decide_data()
{
    // Each row gives a scene, a target widget's name, an event type as an int, the expected
    // verdict, and the object name of the widget expected to stand in the way (empty when none).
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("type");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("obstacle");

    const int press = QEvent::MouseButtonPress;
    const int key = QEvent::KeyPress;
    const QString none;
    QTest::newRow("shown and enabled") << none << "button" << press << Verdict::Deliverable << "";
    QTest::newRow("hidden by its panel") << none << "hiddenEdit" << press << Verdict::Hidden << "panel";
    // Keys follow the keyboard focus, which the key itself may just have
    // taken out of sight (Return closing a pop-up list).
    QTest::newRow("keys to a hidden edit") << none << "hiddenEdit" << key << Verdict::Deliverable << "";
    // Keys go through to a disabled widget as well, just as they do to a hidden one.
    QTest::newRow("keys to a disabled box")
        << none << "disabledCheck" << int(QEvent::KeyRelease) << Verdict::Deliverable << "";
    QTest::newRow("disabled by its group") << none << "disabledCheck" << press << Verdict::Disabled << "group";
    // Show is not input, so a hidden target does not matter.
    QTest::newRow("no input: hidden is fine")
        << none << "hiddenEdit" << int(QEvent::Show) << Verdict::Deliverable << "";
    QTest::newRow("closing a window") << none << "other" << int(QEvent::Close) << Verdict::Deliverable << "";

    const QString modal = QStringLiteral("application modal");
    QTest::newRow("behind a modal dialog") << modal << "button" << press << Verdict::Blocked << "modal";
    QTest::newRow("keys behind a modal dialog") << modal << "button" << key << Verdict::Blocked << "modal";
    QTest::newRow("wheel behind a modal dialog")
        << modal << "button" << int(QEvent::Wheel) << Verdict::Blocked << "modal";
    // Closing also counts as input here: a window behind an application-modal dialog cannot be
    // closed.
    QTest::newRow("closing a blocked window") << modal << "other" << int(QEvent::Close) << Verdict::Blocked << "modal";
    // An application-modal dialog blocks every other window, not only its parent.
    QTest::newRow("another window, same modal dialog")
        << modal << "otherButton" << press << Verdict::Blocked << "modal";
    QTest::newRow("into the modal dialog") << modal << "modalButton" << press << Verdict::Deliverable << "";
    // The target is both hidden and behind the dialog; the expected verdict is Blocked, naming the
    // dialog rather than the panel.
    QTest::newRow("blocked before hidden") << modal << "hiddenEdit" << press << Verdict::Blocked << "modal";
    // Activation is let through even when the window is behind the dialog.
    QTest::newRow("activation behind a modal dialog")
        << modal << "main" << int(QEvent::WindowActivate) << Verdict::Deliverable << "";

    const QString sheet = QStringLiteral("window modal");
    QTest::newRow("behind a window-modal dialog") << sheet << "button" << press << Verdict::Blocked << "sheet";
    // A window-modal dialog blocks only the window it belongs to.
    QTest::newRow("another window than the sheet's") << sheet << "otherButton" << press << Verdict::Deliverable << "";
    QTest::newRow("into the window-modal dialog") << sheet << "sheetButton" << press << Verdict::Deliverable << "";

    const QString nested = QStringLiteral("dialog from a dialog");
    // The outer dialog is itself blocked by the newer dialog opened from it, and the named
    // obstacle is that newer one.
    QTest::newRow("the dialog below the newest") << nested << "modalButton" << press << Verdict::Blocked << "inner";
    QTest::newRow("the window below both") << nested << "button" << press << Verdict::Blocked << "inner";
    QTest::newRow("into the newest dialog") << nested << "innerButton" << press << Verdict::Deliverable << "";

    const QString late = QStringLiteral("made modal once shown");
    // Matches Qt, which does not block anything behind this dialog (see the scene's comment).
    QTest::newRow("behind a dialog made modal once shown") << late << "button" << press << Verdict::Deliverable << "";

    const QString popup = QStringLiteral("pop-up");
    // An open pop-up stands in the way of clicks on every window, its own parent included.
    QTest::newRow("behind a pop-up") << popup << "button" << press << Verdict::Blocked << "popup";
    QTest::newRow("another window than the pop-up's") << popup << "otherButton" << press << Verdict::Blocked << "popup";
    QTest::newRow("into the pop-up") << popup << "popup" << press << Verdict::Deliverable << "";
    // Keys reach the pop-up's focus proxy, but a click on that same edit is blocked.
    QTest::newRow("keys the pop-up passes on") << popup << "proxyEdit" << key << Verdict::Deliverable << "";
    QTest::newRow("a click on where the keys go") << popup << "proxyEdit" << press << Verdict::Blocked << "popup";
}

void tst_DeliveryGate::decide()
{
    QFETCH(QString, scene);
    QFETCH(QString, target);
    QFETCH(int, type);
    QFETCH(Verdict, verdict);
    QFETCH(QString, obstacle);
    open(scene);
    QWidget *receiver = widget(target);
    QVERIFY2(receiver, qPrintable(target));
    // The verdict is compared as it is; the obstacle is compared by object name, and null maps to
    // the empty string.
    const KQtDeliveryGate::Decision decision = KQtDeliveryGate::decide(receiver, type);
    QCOMPARE(decision.verdict, verdict);
    QCOMPARE(decision.obstacle ? decision.obstacle->objectName() : QString(), obstacle);
    // The window expected to be the newest modal one for each scene. The pop-up counts as one;
    // scenes not listed here, including the late-modal one, expect null.
    const QHash<QString, QString> newest { { QStringLiteral("application modal"), QStringLiteral("modal") },
        { QStringLiteral("window modal"), QStringLiteral("sheet") },
        { QStringLiteral("dialog from a dialog"), QStringLiteral("inner") },
        { QStringLiteral("pop-up"), QStringLiteral("popup") } };
    QCOMPARE(KQtDeliveryGate::newestModalWindow(), newest.contains(scene) ? widget(newest.value(scene)) : nullptr);
}

namespace {

// Whether a press reached the widget it was aimed at.
class PressSeen : public QObject
{
public:
    // Latches true at the first press it sees and is never reset; each instance watches a single
    // click.
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        seen = seen || event->type() == QEvent::MouseButtonPress;
        // Returns false so the press still reaches the widget; the filter only observes.
        return false;
    }
};

} // namespace

void tst_DeliveryGate::modalityAsQtDelivers_data()
{
    // Each scene is paired with the buttons of both windows and with the buttons its own dialogs
    // add. For example, "dialog from a dialog" gives four rows: button, otherButton, modalButton
    // and innerButton.
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("target");

    const QStringList everywhere { QStringLiteral("button"), QStringLiteral("otherButton") };
    const QList<std::pair<QString, QStringList>> scenes {
        { QStringLiteral("application modal"), { QStringLiteral("modalButton") } },
        { QStringLiteral("window modal"), { QStringLiteral("sheetButton") } },
        { QStringLiteral("dialog from a dialog"), { QStringLiteral("modalButton"), QStringLiteral("innerButton") } },
        { QStringLiteral("made modal once shown"), { QStringLiteral("lateButton") } },
        { QStringLiteral("window modal, then one made modal once shown"),
            { QStringLiteral("sheetButton"), QStringLiteral("lateButton") } },
    };
    for (const auto &[scene, own] : scenes) {
        for (const QString &target : everywhere + own)
            QTest::addRow("%s: %s", qPrintable(scene), qPrintable(target)) << scene << target;
    }
}

// The gate's verdict is the one Qt gives a click from the window system.
void tst_DeliveryGate::modalityAsQtDelivers()
{
    QFETCH(QString, scene);
    QFETCH(QString, target);
    open(scene);
    QWidget *receiver = widget(target);
    QVERIFY2(receiver, qPrintable(target));
    // The gate's verdict is taken before the click, for the state the scene left behind.
    const KQtDeliveryGate::Decision decision = KQtDeliveryGate::decide(receiver, QEvent::MouseButtonPress);

    // Through the window, as the window system's input goes (QTest's widget
    // overloads hand the event to the widget directly).
    PressSeen press;
    receiver->installEventFilter(&press);
    QWidget *window = receiver->window();
    // The target's centre in its window's coordinates, since the press is sent to the window and
    // Qt finds the widget from that point.
    const QPoint at = receiver->mapTo(window, receiver->rect().center());
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    // Removed while the filter object is still alive, since it lives on the stack.
    receiver->removeEventFilter(&press);

    // All the targets here are visible, enabled buttons, so only Blocked or Deliverable can come
    // out. Blocked must mean Qt kept the press away, and a null obstacle must mean Qt delivered
    // it.
    QCOMPARE(decision.verdict == Verdict::Blocked, !press.seen);
    QCOMPARE(decision.obstacle.isNull(), press.seen);
}

void tst_DeliveryGate::describesMessageBox()
{
    // The box is parented to the main window, which the path in its first described line reflects.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Reset"), QStringLiteral("Reset every answer?"),
        QMessageBox::Yes | QMessageBox::No, m_main.get());
    box.setInformativeText(QStringLiteral("<p>Nothing is <b>saved</b>.</p>"));
    box.show();
    const QStringList lines = KQtDeliveryGate::describeWindow(&box);
    // The box has no object name, so the name part of its last path segment is empty.
    QCOMPARE(lines.value(0), QStringLiteral("[1]main:QWidget/[1]:QMessageBox"));
    // The informative text's HTML tags are expected to be stripped, leaving "Nothing is saved.".
    QCOMPARE(lines.mid(1, 3),
        QStringList({ QStringLiteral("TITLE Reset"), QStringLiteral("TEXT Reset every answer?"),
            QStringLiteral("TEXT Nothing is saved.") }));
    // Either button order is accepted, because the box arranges its buttons according to the
    // platform style.
    QVERIFY2(lines.value(4) == QLatin1String("BUTTONS Yes, No") || lines.value(4) == QLatin1String("BUTTONS No, Yes"),
        qPrintable(lines.join(QLatin1Char('\n'))));
    // Exactly these five lines, so nothing else shown in the box may appear.
    QCOMPARE(lines.size(), 5);
}

void tst_DeliveryGate::describesWhatIsShown()
{
    QDialog dialog(m_main.get());
    dialog.setObjectName(QStringLiteral("details"));
    dialog.setWindowTitle(QStringLiteral("Details"));
    auto *layout = new QVBoxLayout(&dialog);
    // A blank line is expected to be dropped and a run of spaces collapsed: "second   line"
    // becomes "TEXT second line".
    layout->addWidget(new QLabel(QStringLiteral("First line\n\nsecond   line")));
    auto *hidden = new QLabel(QStringLiteral("not on screen"));
    layout->addWidget(hidden);
    hidden->hide();
    // The mnemonic ampersand is expected to go and a doubled one to become single, giving "Apply &
    // close".
    layout->addWidget(new QPushButton(QStringLiteral("&Apply && close")));
    dialog.show();
    QCOMPARE(KQtDeliveryGate::describeWindow(&dialog),
        QStringList({ QStringLiteral("[1]main:QWidget/[1]details:QDialog"), QStringLiteral("TITLE Details"),
            QStringLiteral("TEXT First line"), QStringLiteral("TEXT second line"),
            QStringLiteral("BUTTONS Apply & close") }));

    // The menu is never shown, yet its actions are still expected to be listed.
    QMenu menu(m_main.get());
    menu.setObjectName(QStringLiteral("notes"));
    menu.addAction(QStringLiteral("&Mark"));
    menu.addSeparator();
    // Hidden actions and separators are expected to be left out, and "&Mark" is expected to lose
    // its ampersand.
    menu.addAction(QStringLiteral("Gone"))->setVisible(false);
    menu.addAction(QStringLiteral("Unmark"));
    QCOMPARE(KQtDeliveryGate::describeWindow(&menu),
        QStringList({ QStringLiteral("[1]main:QWidget/[1]notes:QMenu"), QStringLiteral("ITEMS Mark, Unmark") }));
}

void tst_DeliveryGate::reportsAfterTheLastRetry_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("head");

    // Each row gives the heading printed first, then the part that depends on the verdict. A
    // blocked target names the blocking window and describes it; a hidden one names the hiding
    // panel's path.
    QTest::newRow("blocked") << "application modal"
                             << "button" << QByteArray("QT MACRO: BLOCKED BY A MODAL WINDOW\n")
                             << QByteArray("BLOCKED BY [1]main:QWidget/[1]modal:QDialog\nTITLE modal\n"
                                           "BUTTONS modalButton\n");
    QTest::newRow("hidden") << ""
                            << "hiddenEdit" << QByteArray("QT MACRO: TARGET HIDDEN\n")
                            << QByteArray("HIDDEN [1]main:QWidget/[1]panel:QWidget\n");
    // A disabled target gets no heading of its own and no description: only the generic heading.
    QTest::newRow("disabled") << ""
                              << "disabledCheck" << QByteArray("QT MACRO: RETRIES EXHAUSTED\n") << QByteArray();
}

void tst_DeliveryGate::reportsAfterTheLastRetry()
{
    QFETCH(QString, scene);
    QFETCH(QString, target);
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, head);
    open(scene);
    QWidget *receiver = widget(target);
    // The recorded path of the target is also what the report prints under its location line.
    const QString path = KeltaQtMacro::convertQTObjectToString(receiver);
    const macroplayEvent event = eventOn(path, QStringLiteral("MouseButtonPress"));
    ScopedEnv autotest("AUTOTEST", "1");
    macroplayControl *control = macroplayControl::getInstance();
    // The control is a shared instance that already holds reports from earlier tests, so only the
    // growth by one is checked.
    const int failuresBefore = control->failureReports().size();
    StderrCapture stderrCapture;
    // While a retry is still allowed, holding back only asks for another try and prints nothing.
    QCOMPARE(KQtDeliveryGate::holdBack(event, receiver, QEvent::MouseButtonPress, RETRY_ALLOWED),
        std::optional<play_result_t>(PLAY_RETRY));
    QCOMPARE(stderrCapture.text(), QByteArray());
    // Once retries are no longer allowed, the same call ends playback and prints the full report.
    QCOMPARE(KQtDeliveryGate::holdBack(event, receiver, QEvent::MouseButtonPress, RETRY_NOT_ALLOWED),
        std::optional<play_result_t>(PLAY_FATAL));
    // The report's body gives the play position as line, event and file, then the object path,
    // then the formatted event.
    const QByteArray body = "Line " + QByteArray::number(control->getPlayLineNum()) + " Event "
        + QByteArray::number(control->getPlayEventNum()) + " File " + control->getPlayFilename().toLatin1() + "\n"
        + path.toLatin1() + "\nEVENT INFO\n" + event.formatEvent().toLatin1() + "\n";
    QCOMPARE(stderrCapture.text(), title + head + body);
    QCOMPARE(control->failureReports().size(), failuresBefore + 1);
}

KQT_TEST_MAIN(tst_DeliveryGate)
#include "tst_deliverygate.moc"
