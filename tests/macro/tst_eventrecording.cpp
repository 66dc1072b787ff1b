// SPDX-License-Identifier: BSD-3-Clause
// Recording: real (spontaneous) input on a fixture window is written as
// event blocks with the right parameters and layout-independent facts.
#include "enginefixture.h"
#include "kqtestmain.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

namespace {

using Params = QHash<QString, QString>;
// A value that must be present, whatever it is.
const QString anyValue = QStringLiteral("<any>");
// A parameter that must be absent.
const QString absent = QStringLiteral("<absent>");

// Delivers an event as the window system would: marked spontaneous.
bool deliverSpontaneously(QObject *receiver, QEvent *event)
{
    // QCoreApplication::sendEvent marks events as not spontaneous, so notify is called directly to
    // keep the flag that real input carries.
    QSpontaneKeyEvent::setSpontaneous(event);
    return QApplication::instance()->notify(receiver, event);
}

// "eventName object" of each event, for failure messages.
QString describe(const QList<macroplayEvent> &events)
{
    // Builds the failure message for QVERIFY2: one "eventName object" line per recorded event.
    QStringList lines;
    for (const macroplayEvent &event : events)
        lines << event.param(QStringLiteral("eventName")) + QLatin1Char(' ') + event.param(QStringLiteral("object"));
    return QStringLiteral("recorded:\n") + lines.join(QLatin1Char('\n'));
}

// The delays are the only part of a recording that depends on the clock.
QByteArray withoutDelays(QByteArray script)
{
    // Multiline, so ^ and $ match at each line. The digits of a delay line are replaced: a line
    // reading 'delay':'37' becomes 'delay':'-'. The regular expression is static, so it is
    // compiled once.
    static const QRegularExpression delay(
        QStringLiteral("^(,?'delay' *:')[0-9]+'$"), QRegularExpression::MultilineOption);
    // The Latin-1 round trip maps each byte to one character and back, so bytes above 127 (UTF-8
    // sequences included) come out unchanged.
    return QString::fromLatin1(script).replace(delay, QStringLiteral("\\1-'")).toLatin1();
}

QString modifiersText(Qt::KeyboardModifiers modifiers)
{
    // Modifiers are written as the plain integer value of the flags.
    return QString::number(int(modifiers));
}

} // namespace

class tst_EventRecording : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void mouseFacts_data();
    void mouseFacts();
    void keyEvent();
    void navigationKeysRecordWhereTheyLead();
    void runClosedByItsLastKey();
    void editRunsEndWithTheirValue_data();
    void editRunsEndWithTheirValue();
    void pastedText_data();
    void pastedText();
    void mouseMoveRule_data();
    void mouseMoveRule();
    void buttonsParameter_data();
    void buttonsParameter();
    void wheel_data();
    void wheel();
    void eventNames_data();
    void eventNames();
    void syntheticEventsNotWritten();
    void deliveredOnceByTheEngine_data();
    void deliveredOnceByTheEngine();
    void delays();
    void fileBrowserEvent();
    void nativeDialogsOffWhileRecording();
    void stopInsideGuardedDelivery();
    void restartAddsNoSecondFilter();
    void sessionFileMatchesStoredRecording();

private:
    QList<macroplayEvent> stopAndRead();

    // A fresh fixture window for each test; the recording targets it.
    std::unique_ptr<EngineFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of recorded.py inside m_dir; stopAndRead and the byte comparisons read it.
    QString m_file;
};

// The window is shown and exposed before recording starts, so only input given by the test body is
// recorded.
void tst_EventRecording::init()
{
    m_fixture = std::make_unique<EngineFixture>();
    m_fixture->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture.get()));
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = m_dir->filePath(QStringLiteral("recorded.py"));
    // Starts recording into the temporary file; the next check confirms the recorder is on.
    QVERIFY(macroplayControl::getInstance()->recordEventsToFile(QFile::encodeName(m_file).constData()));
    QVERIFY(KeltaQtMacro::getInstance()->isRecording());
}

void tst_EventRecording::cleanup()
{
    // Stops recording even when the test already stopped it, so no test leaves the recorder
    // running.
    macroplayControl::getInstance()->stop();
    m_fixture.reset();
    // Fails any test that leaves a top-level window open, since each dialog or menu must go out of
    // scope or be deleted.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QList<macroplayEvent> tst_EventRecording::stopAndRead()
{
    // Stops first, so the file is complete before it is parsed.
    macroplayControl::getInstance()->stop();
    QString error;
    const QList<macroplayEvent> events = readRecordedScript(m_file, &error);
    // A read error is only logged; the checks that follow then report whatever is missing.
    if (!error.isEmpty())
        qWarning() << "recorded file:" << error;
    return events;
}

// One mouse gesture per row of mouseFacts; the switch in mouseFacts performs each one.
enum class MouseAction {
    ClickButton,
    PressTab,
    PressTabBarOutsideTabs,
    PressListItem,
    PressListEmptyArea,
    PressTableCell,
    PressTableHeader,
    PressTreeGrandchild,
    PressTreeTopLevel,
    PressLineEdit,
    PressScrollPage,
    PressCheckBox,
    RightPressWithShift,
};
Q_DECLARE_METATYPE(MouseAction)

void tst_EventRecording::mouseFacts_data()
{
    // In expected, anyValue means the parameter must be present, absent means it must be missing,
    // and any other value must match exactly.
    QTest::addColumn<MouseAction>("action");
    QTest::addColumn<QString>("eventName");
    QTest::addColumn<QString>("objectEnd");
    QTest::addColumn<Params>("expected");

    const QString press = QStringLiteral("MouseButtonPress");
    // Prefix for widgets placed directly in the fixture; rows for views give only the viewport's
    // end of the path.
    const QString window = QStringLiteral("[1]fixtureWindow:EngineFixture/");
    const QString viewport = QStringLiteral("/[1]qt_scrollarea_viewport:QWidget");

    QTest::newRow("push button press") << MouseAction::ClickButton << press << window + "[1]okButton:QPushButton"
                                       << Params { { "buttonText", "OK" }, { "button", "LeftButton" },
                                              { "buttons", "LeftButton" }, { "modifiers", "0" }, { "x", anyValue },
                                              { "y", anyValue }, { "delay", anyValue } };
    QTest::newRow("push button release") << MouseAction::ClickButton << QStringLiteral("MouseButtonRelease")
                                         << window + "[1]okButton:QPushButton"
                                         << Params { { "buttonText", "OK" }, { "button", "LeftButton" },
                                                { "buttons", "NoButton" } };
    QTest::newRow("tab bar over a tab") << MouseAction::PressTab << press << window + "[1]tabs:QTabBar"
                                        << Params { { "tabText", "Pins" } };
    // Outside every tab, no tabText is written at all.
    QTest::newRow("tab bar outside every tab") << MouseAction::PressTabBarOutsideTabs << press
                                               << window + "[1]tabs:QTabBar" << Params { { "tabText", absent } };
    // "gamma" is row 2 of the flat list, so there is no parent and no column header.
    QTest::newRow("list item") << MouseAction::PressListItem << press << "[1]list:QListView" + viewport
                               << Params { { "viewRow", "2" }, { "viewCol", "0" }, { "viewText", "gamma" },
                                      { "viewX", anyValue }, { "viewW", anyValue }, { "viewParent", absent },
                                      { "viewParentText", absent }, { "viewColHead", absent } };
    // A press on empty space writes row and column -1 and a zero-sized rectangle, with no text.
    QTest::newRow("list empty area") << MouseAction::PressListEmptyArea << press << "[1]list:QListView" + viewport
                                     << Params { { "viewRow", "-1" }, { "viewCol", "-1" }, { "viewText", absent },
                                            { "viewW", "0" }, { "viewH", "0" } };
    QTest::newRow("table cell") << MouseAction::PressTableCell << press << "[1]table:QTableWidget" + viewport
                                << Params { { "viewRow", "1" }, { "viewCol", "1" }, { "viewText", "width R2" },
                                       { "viewColHead", "Width" }, { "viewRowHead", "R2" } };
    QTest::newRow("table header section")
        << MouseAction::PressTableHeader << press << "[1]table:QTableWidget/[2]:QHeaderView" + viewport
        << Params { { "headerIndex", "2" }, { "headerText", "Layer" }, { "viewRow", absent } };
    // Parents are written as rows ("0 0"), and their texts are joined nearest first with the
    // separator shown: GND, then Nets.
    QTest::newRow("tree grandchild") << MouseAction::PressTreeGrandchild << press << "[1]tree:QTreeWidget" + viewport
                                     << Params { { "viewRow", "0" }, { "viewCol", "0" }, { "viewText", "GND.1" },
                                            { "viewParent", "0 0" }, { "viewParentText", "GND#@@#Nets" } };
    QTest::newRow("tree top-level item") << MouseAction::PressTreeTopLevel << press << "[1]tree:QTreeWidget" + viewport
                                         << Params { { "viewRow", "1" }, { "viewText", "Parts" },
                                                { "viewParent", absent }, { "viewParentText", absent } };
    QTest::newRow("line edit") << MouseAction::PressLineEdit << press << window + "[1]edit:QLineEdit"
                               << Params { { "lineEditCursor", "2" } };
    QTest::newRow("scroll bar page") << MouseAction::PressScrollPage << press << window + "[1]scroll:QScrollBar"
                                     << Params { { "scrollValue", "10" } };
    QTest::newRow("check box") << MouseAction::PressCheckBox << press << window + "[1]check:QCheckBox"
                               << Params { { "buttonText", "Remember" } };
    // A right press with Shift, checking the button, buttons and modifiers written for it.
    QTest::newRow("right button with shift")
        << MouseAction::RightPressWithShift << press << "[1]list:QListView" + viewport
        << Params { { "button", "RightButton" }, { "buttons", "RightButton" },
               { "modifiers", modifiersText(Qt::ShiftModifier) }, { "viewText", "beta" } };
}

void tst_EventRecording::mouseFacts()
{
    QFETCH(MouseAction, action);
    QFETCH(QString, eventName);
    QFETCH(QString, objectEnd);
    QFETCH(Params, expected);

    EngineFixture &f = *m_fixture;
    QPoint expectedPos;
    switch (action) {
    case MouseAction::ClickButton:
        // The press's position is remembered so its x and y can be compared with what is written.
        expectedPos = f.button->rect().center();
        QTest::mouseClick(f.button, Qt::LeftButton, {}, expectedPos);
        // Exactly one click shows the press and release reached the button once while being
        // recorded.
        QCOMPARE(f.buttonClicks, 1);
        break;
    case MouseAction::PressTab:
        expectedPos = f.tabCentre(QStringLiteral("Pins"));
        QTest::mousePress(f.tabs, Qt::LeftButton, {}, expectedPos);
        break;
    case MouseAction::PressTabBarOutsideTabs:
        // A point three pixels inside the right edge, checked to lie outside every tab.
        expectedPos = QPoint(f.tabs->width() - 3, f.tabs->height() / 2);
        QVERIFY(f.tabs->tabAt(expectedPos) < 0);
        QTest::mousePress(f.tabs, Qt::LeftButton, {}, expectedPos);
        break;
    case MouseAction::PressListItem:
        expectedPos = f.listItemCentre(QStringLiteral("gamma"));
        QTest::mousePress(f.list->viewport(), Qt::LeftButton, {}, expectedPos);
        break;
    case MouseAction::PressListEmptyArea:
        // Near the bottom of the viewport, checked to hit no item.
        expectedPos = QPoint(10, f.list->viewport()->height() - 3);
        QVERIFY(!f.list->indexAt(expectedPos).isValid());
        QTest::mousePress(f.list->viewport(), Qt::LeftButton, {}, expectedPos);
        break;
    case MouseAction::PressTableCell:
        expectedPos = f.tableCellPoint(QStringLiteral("width R2"));
        QTest::mousePress(f.table->viewport(), Qt::LeftButton, {}, expectedPos);
        break;
    case MouseAction::PressTableHeader:
        expectedPos = f.headerSectionCentre(QStringLiteral("Layer"));
        QTest::mousePress(f.table->horizontalHeader()->viewport(), Qt::LeftButton, {}, expectedPos);
        break;
    case MouseAction::PressTreeGrandchild:
        expectedPos = f.treeItemPoint({ QStringLiteral("Nets"), QStringLiteral("GND"), QStringLiteral("GND.1") });
        QTest::mousePress(f.tree->viewport(), Qt::LeftButton, {}, expectedPos);
        break;
    case MouseAction::PressTreeTopLevel:
        expectedPos = f.treeItemPoint({ QStringLiteral("Parts") });
        QTest::mousePress(f.tree->viewport(), Qt::LeftButton, {}, expectedPos);
        break;
    case MouseAction::PressLineEdit: {
        // Between the second and the third character.
        f.edit->setCursorPosition(2);
        // The cursor rectangle at position 2 gives the x of the point between the second and third
        // characters.
        const QRect cursor = f.edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        expectedPos = QPoint(cursor.center().x(), f.edit->height() / 2);
        // The cursor is moved back to 0, so only the press itself can bring it to 2; the check
        // that follows proves the press was delivered.
        f.edit->setCursorPosition(0);
        QTest::mousePress(f.edit, Qt::LeftButton, {}, expectedPos);
        QCOMPARE(f.edit->cursorPosition(), 2);
        break;
    }
    case MouseAction::PressScrollPage:
        expectedPos = f.scrollPageRight();
        QTest::mousePress(f.scroll, Qt::LeftButton, {}, expectedPos);
        // The press pages the scroll bar; the written scrollValue of 10 is expected to match the
        // value after the press.
        QCOMPARE(f.scroll->value(), 10);
        break;
    case MouseAction::PressCheckBox:
        expectedPos = f.check->rect().center();
        QTest::mousePress(f.check, Qt::LeftButton, {}, expectedPos);
        break;
    case MouseAction::RightPressWithShift:
        expectedPos = f.listItemCentre(QStringLiteral("beta"));
        QTest::mousePress(f.list->viewport(), Qt::RightButton, Qt::ShiftModifier, expectedPos);
        break;
    }

    const QList<macroplayEvent> all = stopAndRead();
    // Exactly one event of this name on this object must be written; otherwise the whole recording
    // is printed.
    const QList<macroplayEvent> events = eventsNamed(all, eventName, objectEnd);
    QVERIFY2(events.size() == 1, qPrintable(describe(all)));
    const macroplayEvent &event = events.first();
    QCOMPARE(event.getType(), QStringLiteral("QT"));
    // The position is compared only for presses whose row does not name x itself; the release row
    // skips it.
    if (!expected.contains(QStringLiteral("x")) && eventName == QLatin1String("MouseButtonPress")) {
        QCOMPARE(event.param(QStringLiteral("x")), QString::number(expectedPos.x()));
        QCOMPARE(event.param(QStringLiteral("y")), QString::number(expectedPos.y()));
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (it.value() == absent)
            QVERIFY2(!event.hasParam(it.key()), qPrintable(it.key() + " = " + event.param(it.key())));
        else if (it.value() == anyValue)
            QVERIFY2(event.hasParam(it.key()), qPrintable(it.key()));
        else
            QCOMPARE(event.param(it.key()), it.value());
    }
    // The rectangle facts are those of the item that was hit.
    if (event.hasParam(QStringLiteral("viewText")) && action == MouseAction::PressListItem) {
        const QRect rect = f.list->visualRect(f.listModel->index(2));
        QCOMPARE(event.param(QStringLiteral("viewX")), QString::number(rect.x()));
        QCOMPARE(event.param(QStringLiteral("viewY")), QString::number(rect.y()));
        QCOMPARE(event.param(QStringLiteral("viewW")), QString::number(rect.width()));
        QCOMPARE(event.param(QStringLiteral("viewH")), QString::number(rect.height()));
    }
}

void tst_EventRecording::keyEvent()
{
    // The edit has focus, so the keys go to it as real typing would.
    m_fixture->edit->setFocus();
    QTest::keyClick(m_fixture->edit, 'A', Qt::ShiftModifier);
    const QList<macroplayEvent> all = stopAndRead();
    // QTest presses Shift first.
    QList<macroplayEvent> presses = eventsNamed(all, QStringLiteral("KeyPress"), QStringLiteral("[1]edit:QLineEdit"));
    // Two presses are expected: Shift first, then A.
    QCOMPARE(presses.size(), 2);
    QCOMPARE(presses.first().param(QStringLiteral("key")), QString::number(Qt::Key_Shift));
    presses.removeFirst();
    const macroplayEvent &press = presses.first();
    QCOMPARE(press.param(QStringLiteral("key")), QString::number(Qt::Key_A));
    QCOMPARE(press.param(QStringLiteral("text")), QStringLiteral("A"));
    QCOMPARE(press.param(QStringLiteral("modifiers")), modifiersText(Qt::ShiftModifier));
    QCOMPARE(press.param(QStringLiteral("state")), modifiersText(Qt::ShiftModifier));
    QCOMPARE(press.param(QStringLiteral("isAutoRepeat")), QStringLiteral("0"));
    QCOMPARE(press.param(QStringLiteral("count")), QStringLiteral("1"));
    // Key events carry no position.
    QVERIFY(!press.hasParam(QStringLiteral("x")));
    // Releases are written too: one for A and one for Shift.
    QCOMPARE(eventsNamed(all, QStringLiteral("KeyRelease"), QStringLiteral("[1]edit:QLineEdit")).size(), 2);
}

// An arrow key in a view records the item it made current, as a click
// records the item under the mouse.
void tst_EventRecording::navigationKeysRecordWhereTheyLead()
{
    EngineFixture &f = *m_fixture;
    // Starts at row 0, column 1; Down moves to row 1, whose cell in that column is "width R2".
    f.table->setCurrentCell(0, 1);
    f.table->setFocus();
    QTest::keyClick(f.table, Qt::Key_Down);
    // The current row moving once shows the key was not delivered a second time by the recorder.
    QCOMPARE(f.table->currentRow(), 1); // delivered once
    const QList<macroplayEvent> presses
        = eventsNamed(stopAndRead(), QStringLiteral("KeyPress"), QStringLiteral("[1]table:QTableWidget"));
    QCOMPARE(presses.size(), 1);
    const macroplayEvent &press = presses.first();
    QCOMPARE(press.param(QStringLiteral("viewText")), QStringLiteral("width R2"));
    QCOMPARE(press.param(QStringLiteral("viewRow")), QStringLiteral("1"));
    QCOMPARE(press.param(QStringLiteral("viewColHead")), QStringLiteral("Width"));
    QCOMPARE(press.param(QStringLiteral("viewRowHead")), QStringLiteral("R2"));
    // Unlike a click, a key writes no rectangle facts.
    QVERIFY(!press.hasParam(QStringLiteral("viewX")));
}

// Return in a dialog's field closes the dialog: what the field held before
// that key is written, since after it there is nothing to see.
void tst_EventRecording::runClosedByItsLastKey()
{
    // A parentless dialog, so its path starts at the dialog itself; it lives on the stack and is
    // gone before cleanup checks the windows.
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("nameDialog"));
    auto *field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("field"));
    connect(field, &QLineEdit::returnPressed, &dialog, &QDialog::accept);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    // The click on the main window ends the run of keys, although the dialog is already closed by
    // then.
    QTest::mouseClick(m_fixture->button, Qt::LeftButton);

    QList<macroplayEvent> carrying;
    for (const macroplayEvent &event : stopAndRead()) {
        if (event.hasParam(QStringLiteral("editedValue")))
            carrying.append(event);
    }
    // Only one event may carry the value, and it must be the text from before Return, marked as
    // such.
    QVERIFY2(carrying.size() == 1, qPrintable(describe(carrying)));
    QCOMPARE(carrying.first().param(QStringLiteral("editedObject")),
        QStringLiteral("[1]nameDialog:QDialog/[1]field:QLineEdit"));
    QCOMPARE(carrying.first().param(QStringLiteral("editedValue")), QStringLiteral("ab"));
    QVERIFY(carrying.first().hasParam(QStringLiteral("editedBeforeLastKey")));
}

enum class EditTarget { LineEdit, PasswordField, LongText, List, Tabs, CheckBox, Button };
Q_DECLARE_METATYPE(EditTarget)

void tst_EventRecording::editRunsEndWithTheirValue_data()
{
    // Each row gives the widget that receives keys, the end of its path as written in
    // editedObject, and the value expected once the run ends.
    QTest::addColumn<EditTarget>("target");
    QTest::addColumn<QString>("objectEnd");
    QTest::addColumn<QString>("value"); // null: no value is written

    const QString window = QStringLiteral("[1]fixtureWindow:EngineFixture/");
    QTest::newRow("typed text") << EditTarget::LineEdit << window + "[1]edit:QLineEdit"
                                << "abcxy";
    QTest::newRow("a password is never written")
        << EditTarget::PasswordField << window + "[1]edit:QLineEdit" << QString();
    // A text of 300 'a' plus "xy" is 302 characters long, so it is written as its length and the
    // first 16 hex digits of its SHA-1, never the text itself.
    QTest::newRow("a long text as its length and digest")
        << EditTarget::LongText << window + "[1]edit:QLineEdit"
        << QStringLiteral("<302 characters, sha1 %1>")
               .arg(QLatin1String(
                   QCryptographicHash::hash(QByteArray(300, 'a') + "xy", QCryptographicHash::Sha1).toHex().left(16)));
    QTest::newRow("arrow key in a list") << EditTarget::List << window + "[1]list:QListView"
                                         << "beta";
    QTest::newRow("arrow key on a tab bar") << EditTarget::Tabs << window + "[1]tabs:QTabBar"
                                            << "Pins";
    QTest::newRow("space on a check box") << EditTarget::CheckBox << window + "[1]check:QCheckBox"
                                          << "checked";
    // Space on a push button leaves no value to write; objectEnd is not used for this row.
    QTest::newRow("space on a push button: no value") << EditTarget::Button << QString() << QString();
}

// The keys into one widget form a run; the first event after it carries
// what the run left there, and no key of the run carries anything.
void tst_EventRecording::editRunsEndWithTheirValue()
{
    QFETCH(EditTarget, target);
    QFETCH(QString, objectEnd);
    QFETCH(QString, value);

    EngineFixture &f = *m_fixture;
    QWidget *keysTo = nullptr;
    QList<int> keys;
    switch (target) {
    case EditTarget::LineEdit:
    case EditTarget::PasswordField:
    case EditTarget::LongText:
        // The text is set before the echo mode, so the password row starts from "abc" typed under
        // password echo.
        f.edit->setText(target == EditTarget::LongText ? QString(300, QLatin1Char('a')) : QStringLiteral("abc"));
        f.edit->setEchoMode(target == EditTarget::PasswordField ? QLineEdit::Password : QLineEdit::Normal);
        keysTo = f.edit;
        keys = { Qt::Key_X, Qt::Key_Y };
        break;
    case EditTarget::List:
        f.list->setCurrentIndex(f.listModel->index(0, 0));
        keysTo = f.list;
        keys = { Qt::Key_Down };
        break;
    case EditTarget::Tabs:
        f.tabs->setCurrentIndex(0);
        keysTo = f.tabs;
        keys = { Qt::Key_Right };
        break;
    case EditTarget::CheckBox:
        keysTo = f.check;
        keys = { Qt::Key_Space };
        break;
    case EditTarget::Button:
        keysTo = f.button;
        keys = { Qt::Key_Space };
        break;
    }
    keysTo->setFocus();
    for (int key : keys)
        QTest::keyClick(keysTo, Qt::Key(key));
    // A click on a table cell ends the run of keys; that press is expected to carry the run's
    // value.
    QTest::mouseClick(f.table->viewport(), Qt::LeftButton, {}, f.tableCellPoint(QStringLiteral("width R2")));

    const QList<macroplayEvent> all = stopAndRead();
    QList<macroplayEvent> carrying;
    for (const macroplayEvent &event : all) {
        if (event.hasParam(QStringLiteral("editedValue")))
            carrying.append(event);
    }
    // A null value means no event may carry editedValue.
    if (value.isNull()) {
        QVERIFY2(carrying.isEmpty(), qPrintable(describe(carrying)));
        return;
    }
    QCOMPARE(carrying.size(), 1);
    // The carrying event is the press on the table that ended the run, not any of the keys.
    QCOMPARE(carrying.first().param(QStringLiteral("eventName")), QStringLiteral("MouseButtonPress"));
    QVERIFY(carrying.first().param(QStringLiteral("object")).contains(QLatin1String("[1]table:QTableWidget")));
    QVERIFY2(carrying.first().param(QStringLiteral("editedObject")).endsWith(objectEnd),
        qPrintable(carrying.first().param(QStringLiteral("editedObject"))));
    QCOMPARE(carrying.first().param(QStringLiteral("editedValue")), value);
}

void tst_EventRecording::pastedText_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<bool>("pastes");
    // The platform's own paste binding is used, so the row works on every platform; the first
    // combination of the first binding is sent.
    const QList<QKeySequence> pasteKeys = QKeySequence::keyBindings(QKeySequence::Paste);
    QVERIFY(!pasteKeys.isEmpty());
    QTest::newRow("the platform's paste key") << pasteKeys.first()[0] << true;
    QTest::newRow("select all") << QKeySequence::keyBindings(QKeySequence::SelectAll).value(0)[0] << false;
    QTest::newRow("a letter") << QKeyCombination(Qt::Key_V) << false;
}

// A key that pastes carries what it pastes, which comes from outside the
// application; no other key does.
void tst_EventRecording::pastedText()
{
    QFETCH(QKeyCombination, key);
    QFETCH(bool, pastes);
    // Clipboard text is set first, so the paste has something to carry.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted words"));
    m_fixture->edit->setFocus();
    QTest::keyClick(m_fixture->edit, key.key(), key.keyboardModifiers());
    const QList<macroplayEvent> all = stopAndRead();
    QList<macroplayEvent> presses;
    // Only presses of the key itself are kept, skipping the presses of its modifiers.
    for (const macroplayEvent &press :
        eventsNamed(all, QStringLiteral("KeyPress"), QStringLiteral("[1]edit:QLineEdit"))) {
        if (press.param(QStringLiteral("key")) == QString::number(int(key.key())))
            presses << press;
    }
    QCOMPARE(presses.size(), 1);
    const macroplayEvent &press = presses.first();
    // standardKey holds a comma-separated list of standard keys; Paste must be in it only for the
    // paste key.
    QCOMPARE(
        press.param(QStringLiteral("standardKey")).split(QLatin1Char(',')).contains(QLatin1String("Paste")), pastes);
    // The clipboard text is written only with a key that pastes.
    QCOMPARE(press.hasParam(QStringLiteral("clipboardText")), pastes);
    if (pastes)
        QCOMPARE(press.param(QStringLiteral("clipboardText")), QStringLiteral("pasted words"));
}

void tst_EventRecording::mouseMoveRule_data()
{
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<bool>("buttonHeld");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("buttons");

    // A move with no button held is written only when the widget tracks the mouse. A move is
    // written with the buttons held in its buttons parameter, and its button parameter is always
    // NoButton.
    QTest::newRow("no button, no tracking") << false << false << false << QString();
    QTest::newRow("no button, tracking") << true << false << true << QStringLiteral("NoButton");
    QTest::newRow("button held") << false << true << true << QStringLiteral("LeftButton");
}

void tst_EventRecording::mouseMoveRule()
{
    QFETCH(bool, tracking);
    QFETCH(bool, buttonHeld);
    QFETCH(bool, written);
    QFETCH(QString, buttons);

    QWidget *target = m_fixture->check;
    target->setMouseTracking(tracking);
    // Local position (4, 5), with the global position mapped from it, so the written x is 4.
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 5), target->mapToGlobal(QPointF(4, 5)), Qt::NoButton,
        buttonHeld ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    deliverSpontaneously(target, &move);

    const QList<macroplayEvent> moves
        = eventsNamed(stopAndRead(), QStringLiteral("MouseMove"), QStringLiteral("[1]check:QCheckBox"));
    QCOMPARE(moves.size(), written ? 1 : 0);
    if (written) {
        QCOMPARE(moves.first().param(QStringLiteral("buttons")), buttons);
        QCOMPARE(moves.first().param(QStringLiteral("button")), QStringLiteral("NoButton"));
        QCOMPARE(moves.first().param(QStringLiteral("x")), QStringLiteral("4"));
    }
}

void tst_EventRecording::buttonsParameter_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("buttonsName");

    // A middle button is expected to be written under the name MidButton.
    QTest::newRow("middle") << int(Qt::MiddleButton) << int(Qt::MiddleButton) << QStringLiteral("MidButton")
                            << QStringLiteral("MidButton");
    QTest::newRow("extra button 2") << int(Qt::XButton2) << int(Qt::XButton2) << QStringLiteral("XButton2")
                                    << QStringLiteral("XButton2");
    // When two buttons are held, no buttons parameter is written; the pressed button alone is
    // named.
    QTest::newRow("left and right held") << int(Qt::RightButton) << int(Qt::LeftButton | Qt::RightButton)
                                         << QStringLiteral("RightButton") << absent;
    // A button that has no written name leaves out both parameters.
    QTest::newRow("a button without a name") << int(Qt::TaskButton) << int(Qt::TaskButton) << absent << absent;
}

void tst_EventRecording::buttonsParameter()
{
    QFETCH(int, button);
    QFETCH(int, buttons);
    QFETCH(QString, buttonName);
    QFETCH(QString, buttonsName);

    QWidget *target = m_fixture->check;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), target->mapToGlobal(QPointF(3, 3)),
        Qt::MouseButton(button), Qt::MouseButtons(buttons), Qt::NoModifier);
    deliverSpontaneously(target, &press);

    const QList<macroplayEvent> presses
        = eventsNamed(stopAndRead(), QStringLiteral("MouseButtonPress"), QStringLiteral("[1]check:QCheckBox"));
    QCOMPARE(presses.size(), 1);
    const auto check = [&](const QString &key, const QString &value) {
        if (value == absent)
            QVERIFY2(!presses.first().hasParam(key), qPrintable(key));
        else
            QCOMPARE(presses.first().param(key), value);
    };
    check(QStringLiteral("button"), buttonName);
    check(QStringLiteral("buttons"), buttonsName);
}

void tst_EventRecording::wheel_data()
{
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<QString>("delta");
    QTest::addColumn<QString>("orientation");

    // The delta written is the larger component of the angle delta. For example, (15, -120) gives
    // -120 and Vertical, and (-240, 0) gives Horizontal; with no angle the delta is 0 and no
    // orientation is written.
    QTest::newRow("vertical") << QPoint(0, 120) << QStringLiteral("120") << QStringLiteral("Vertical");
    QTest::newRow("horizontal") << QPoint(-240, 0) << QStringLiteral("-240") << QStringLiteral("Horizontal");
    QTest::newRow("mostly vertical") << QPoint(15, -120) << QStringLiteral("-120") << QStringLiteral("Vertical");
    QTest::newRow("no angle") << QPoint(0, 0) << QStringLiteral("0") << absent;
}

void tst_EventRecording::wheel()
{
    QFETCH(QPoint, angleDelta);
    QFETCH(QString, delta);
    QFETCH(QString, orientation);

    QWidget *target = m_fixture->list->viewport();
    // No pixel delta and not inverted; Control is held so the written modifiers can be checked.
    QWheelEvent wheel(QPointF(7, 8), target->mapToGlobal(QPointF(7, 8)), QPoint(), angleDelta, Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    deliverSpontaneously(target, &wheel);

    const QList<macroplayEvent> wheels = eventsNamed(
        stopAndRead(), QStringLiteral("Wheel"), QStringLiteral("[1]list:QListView/[1]qt_scrollarea_viewport:QWidget"));
    QCOMPARE(wheels.size(), 1);
    const macroplayEvent &event = wheels.first();
    QCOMPARE(event.param(QStringLiteral("delta")), delta);
    if (orientation == absent)
        QVERIFY(!event.hasParam(QStringLiteral("orientation")));
    else
        QCOMPARE(event.param(QStringLiteral("orientation")), orientation);
    QCOMPARE(event.param(QStringLiteral("x")), QStringLiteral("7"));
    QCOMPARE(event.param(QStringLiteral("y")), QStringLiteral("8"));
    QCOMPARE(event.param(QStringLiteral("buttons")), QStringLiteral("NoButton"));
    QCOMPARE(event.param(QStringLiteral("modifiers")), modifiersText(Qt::ControlModifier));
}

void tst_EventRecording::eventNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");

    // Each row sends a bare event of that type and expects it to be written under the name given,
    // or as UNKNOWN followed by the number when there is no name for it.
    QTest::newRow("focus in keeps its name") << int(QEvent::FocusIn) << QStringLiteral("FocusIn");
    QTest::newRow("focus out keeps its name") << int(QEvent::FocusOut) << QStringLiteral("FocusOut");
    QTest::newRow("window activation") << int(QEvent::WindowActivate) << QStringLiteral("WindowActivate");
    QTest::newRow("a number Qt no longer names") << 86 << QStringLiteral("AccessibilityPrepare");
    QTest::newRow("another one") << 153 << QStringLiteral("MenubarUpdated");
    QTest::newRow("application activated") << 121 << QStringLiteral("ApplicationActivated");
    QTest::newRow("outside the table") << 15 << QStringLiteral("UNKNOWN:15");
    // A type that replay knows is still written as UNKNOWN with its number.
    QTest::newRow("known to replay only") << int(QEvent::NonClientAreaMouseMove) << QStringLiteral("UNKNOWN:173");
    QTest::newRow("user type") << 1234 << QStringLiteral("UNKNOWN:1234");
}

void tst_EventRecording::eventNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);

    // A bare QEvent of the row's type, sent as real input to the check box.
    QEvent event { QEvent::Type(type) };
    deliverSpontaneously(m_fixture->check, &event);
    const QList<macroplayEvent> events = eventsNamed(stopAndRead(), name, QStringLiteral("[1]check:QCheckBox"));
    QCOMPARE(events.size(), 1);
    // A check box is a button: every event on it says what it was.
    QCOMPARE(events.first().param(QStringLiteral("buttonText")), QStringLiteral("Remember"));
}

void tst_EventRecording::syntheticEventsNotWritten()
{
    // Input sent with sendEvent is synthetic: it must still work, but it must not be written.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), m_fixture->button->mapToGlobal(QPointF(3, 3)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_fixture->button, &press);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QCoreApplication::sendEvent(m_fixture->edit, &key);
    // The "b" reached the edit even though it was not recorded.
    QCOMPARE(m_fixture->edit->text(), QStringLiteral("abcdefb"));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), m_fixture->button->mapToGlobal(QPointF(3, 3)),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_fixture->button, &release);
    // Press and release together still give exactly one click.
    QCOMPARE(m_fixture->buttonClicks, 1);
    // Still handled by the engine, though not written: the scroll bar sees
    // the press once.
    QSignalSpy actions(m_fixture->scroll, &QScrollBar::actionTriggered);
    QMouseEvent page(QEvent::MouseButtonPress, m_fixture->scrollPageRight(), QPointF(), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(m_fixture->scroll, &page);
    // The scroll bar acts once on the synthetic press, so the recorder neither loses it nor
    // delivers it twice.
    QCOMPARE(actions.size(), 1);

    const QList<macroplayEvent> all = stopAndRead();
    // No recorded event may name any of the three widgets that received only synthetic input.
    for (const macroplayEvent &event : all) {
        const QString object = event.param(QStringLiteral("object"));
        QVERIFY2(!object.contains(QLatin1String("okButton")) && !object.contains(QLatin1String("edit:"))
                && !object.contains(QLatin1String("scroll:")),
            qPrintable(event.formatEvent()));
    }
}

void tst_EventRecording::deliveredOnceByTheEngine_data()
{
    QTest::addColumn<bool>("spontaneous");
    QTest::newRow("window-system press") << true;
    QTest::newRow("synthetic press") << false;
}

void tst_EventRecording::deliveredOnceByTheEngine()
{
    QFETCH(bool, spontaneous);
    QSignalSpy actions(m_fixture->scroll, &QScrollBar::actionTriggered);
    // The same page press is sent either as real or as synthetic input; both must act exactly
    // once.
    QMouseEvent page(QEvent::MouseButtonPress, m_fixture->scrollPageRight(),
        m_fixture->scroll->mapToGlobal(m_fixture->scrollPageRight()), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    if (spontaneous)
        deliverSpontaneously(m_fixture->scroll, &page);
    else
        QCoreApplication::sendEvent(m_fixture->scroll, &page);
    QCOMPARE(actions.size(), 1);
    QCOMPARE(m_fixture->scroll->value(), 10);

    // The same for a line edit: one press, one cursor move, one selection start.
    m_fixture->edit->setCursorPosition(0);
    QSignalSpy cursor(m_fixture->edit, &QLineEdit::cursorPositionChanged);
    // A press near the right edge of the edit must move the cursor once, to position 6.
    QMouseEvent edit(QEvent::MouseButtonPress, QPointF(m_fixture->edit->width() - 4, 5), QPointF(), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    if (spontaneous)
        deliverSpontaneously(m_fixture->edit, &edit);
    else
        QCoreApplication::sendEvent(m_fixture->edit, &edit);
    QCOMPARE(cursor.size(), 1);
    QCOMPARE(m_fixture->edit->cursorPosition(), 6);

    const QList<macroplayEvent> all = stopAndRead();
    const QList<macroplayEvent> written
        = eventsNamed(all, QStringLiteral("MouseButtonPress"), QStringLiteral("[1]scroll:QScrollBar"));
    // Only the real press is written, with the scroll value as it is after the press.
    QCOMPARE(written.size(), spontaneous ? 1 : 0);
    if (spontaneous)
        QCOMPARE(written.first().param(QStringLiteral("scrollValue")), QStringLiteral("10"));
}

void tst_EventRecording::delays()
{
    QElapsedTimer clock;
    clock.start();
    // Something visible must happen between the events for the delay to
    // grow; waiting on a timer keeps the test free of fixed sleeps.
    QTest::mouseClick(m_fixture->button, Qt::LeftButton);
    // QTRY_VERIFY processes events while waiting, so at least 30 ms pass between the two clicks
    // without a fixed sleep.
    QTRY_VERIFY(clock.elapsed() >= 30);
    QTest::mouseClick(m_fixture->button, Qt::LeftButton);
    const qint64 total = clock.elapsed();

    const QList<macroplayEvent> clicks
        = eventsNamed(stopAndRead(), QStringLiteral("MouseButtonPress"), QStringLiteral("okButton:QPushButton"));
    QCOMPARE(clicks.size(), 2);
    int sum = 0;
    for (const macroplayEvent &click : clicks) {
        bool ok = false;
        const int delay = click.param(QStringLiteral("delay")).toInt(&ok);
        QVERIFY(ok);
        QVERIFY(delay >= 0);
        sum += delay;
    }
    // Each delay counts from the previous written event only.
    QVERIFY(clicks.at(1).param(QStringLiteral("delay")).toInt() >= 30);
    // The written delays together cannot exceed the time measured around both clicks; 1 ms of
    // slack allows for rounding.
    QVERIFY(sum <= total + 1);
}

void tst_EventRecording::fileBrowserEvent()
{
    // The apostrophe and the spaces in the path must survive being written and read back.
    QCOMPARE(KeltaQtMacro::getInstance()->logFILEBROWSERInfo(QStringLiteral("/tmp/it's a file.txt")), 1);
    const QList<macroplayEvent> all = stopAndRead();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().getType(), QStringLiteral("FILEBROWSER"));
    // A file-browser event holds only the path: no object, name or delay.
    QCOMPARE(all.first().params().size(), 1);
    QCOMPARE(all.first().param(QStringLiteral("path")), QStringLiteral("/tmp/it's a file.txt"));
}

void tst_EventRecording::nativeDialogsOffWhileRecording()
{
    // Native dialogs are turned off while recording is on, and stopping turns them back on.
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    macroplayControl::getInstance()->stop();
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    QVERIFY(!KeltaQtMacro::getInstance()->isRecording());
}

void tst_EventRecording::stopInsideGuardedDelivery()
{
    // The engine delivers a line-edit press itself, from inside its filter;
    // a handler that ends the recording there retires that very filter.
    struct StopOnPress : QObject
    {
        // Ends the recording from inside the press that the engine is delivering; false lets the
        // press go on to the edit.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress)
                macroplayControl::getInstance()->stop();
            return false;
        }
    } stopper;
    m_fixture->edit->installEventFilter(&stopper);
    QTest::mouseClick(m_fixture->edit, Qt::LeftButton);
    // Removed before the filter object leaves scope.
    m_fixture->edit->removeEventFilter(&stopper);
    QVERIFY(!KeltaQtMacro::getInstance()->isRecording());

    // Nothing is written any more, and nothing breaks later deliveries.
    const QByteArray before = [&] {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QTest::mouseClick(m_fixture->button, Qt::LeftButton);
    // A later click still reaches the button once.
    QCOMPARE(m_fixture->buttonClicks, 1);
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Nothing was added to the file after the stop.
    QCOMPARE(file.readAll(), before);
}

void tst_EventRecording::restartAddsNoSecondFilter()
{
    // What a file dialog does around its own prompt.
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    // Stopping and then starting twice must still leave one filter, so the click is written once;
    // writing goes on into the same file after the restart.
    engine->stopRecording();
    engine->startRecording();
    engine->startRecording();
    QTest::mouseClick(m_fixture->button, Qt::LeftButton);
    QCOMPARE(
        eventsNamed(stopAndRead(), QStringLiteral("MouseButtonPress"), QStringLiteral("okButton:QPushButton")).size(),
        1);
}

void tst_EventRecording::sessionFileMatchesStoredRecording()
{
    // Every byte of a recorded session, apart from the delays: scripts,
    // diffs and other tools read these files.
    EngineFixture &f = *m_fixture;
    // The shared standard session, followed by the extra input below.
    performStandardSession(f);
    // Keys that need escaping or the 8-bit codec, a selecting drag, a
    // hover over a widget that tracks the mouse.
    QTest::keyClicks(f.edit, QStringLiteral("it's \\"));
    // One key whose text is in Latin-1 and one whose text is a character outside it.
    QTest::sendKeyEvent(QTest::Click, f.edit, Qt::Key_Eacute, QStringLiteral("\u00e9"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, f.edit, Qt::Key_unknown, QStringLiteral("\u65e5"), Qt::NoModifier);
    QTest::mousePress(f.edit, Qt::LeftButton, {}, QPoint(4, 4));
    // A drag inside the edit selects text, and the last move hovers over the list's viewport.
    QTest::mouseMove(f.edit, QPoint(30, 5));
    QTest::mouseRelease(f.edit, Qt::LeftButton, {}, QPoint(30, 5));
    QTest::mouseMove(f.list->viewport(), QPoint(6, 6));
    macroplayControl::getInstance()->stop();

    QFile recorded(m_file);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    const QByteArray recording = recorded.readAll();
    // The delays are masked on both sides, so the comparison covers every other byte.
    const QByteArray actual = withoutDelays(recording);
    QFile stored(QStringLiteral(KQT_MACRO_TEST_DATA "/recorded_session.py"));
    QVERIFY2(stored.open(QIODevice::ReadOnly), qPrintable(stored.fileName()));
    const QByteArray expected = withoutDelays(stored.readAll());
    // When the bytes differ, the raw recording (delays included) is written to the temporary
    // directory, and the failure message gives both paths for comparing them.
    if (actual != expected) {
        const QString kept = QDir::temp().filePath(QStringLiteral("recorded_session.actual.py"));
        QFile out(kept);
        // If the copy cannot be written, the test still fails with the same message.
        if (out.open(QIODevice::WriteOnly))
            out.write(recording);
        QFAIL(
            qPrintable(QStringLiteral("the recording differs from %1; it is kept in %2").arg(stored.fileName(), kept)));
    }
}

KQT_TEST_MAIN(tst_EventRecording)
#include "tst_eventrecording.moc"
