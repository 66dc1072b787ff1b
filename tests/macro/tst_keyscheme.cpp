// SPDX-License-Identifier: BSD-3-Clause
// Key presses mean on replay what they meant where they were recorded: the
// offscreen platform binds other keys to the standard editing actions than
// X11 does.
#include "kqtestmain.h"

#include "eventrecord/macroplayevent.h"
#include "macro/keltaqtmacro.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>

namespace {

// Builds a recorded key event for the widget "edit" inside "keyWindow", with empty text so only
// key and modifiers drive it. A null meaning adds no standardKey parameter, matching an older
// script; an empty meaning records that the key had no standard action.
macroplayEvent keyEvent(const char *name, int key, Qt::KeyboardModifiers modifiers, const QString &meaning,
    const QString &editClass = QStringLiteral("QLineEdit"))
{
    macroplayEvent event(QStringLiteral("QT"));
    // editClass defaults to QLineEdit; the multi-line test passes QPlainTextEdit or QTextEdit.
    event.addParam(QStringLiteral("object"), QStringLiteral("[1]keyWindow:QWidget/[1]edit:") + editClass);
    event.addParam(QStringLiteral("eventName"), QLatin1String(name));
    event.addParam(QStringLiteral("key"), key);
    event.addParam(QStringLiteral("modifiers"), int(modifiers));
    event.addParam(QStringLiteral("text"), QString());
    event.addParam(QStringLiteral("isAutoRepeat"), 0);
    event.addParam(QStringLiteral("count"), 1);
    if (!meaning.isNull())
        event.addParam(QStringLiteral("standardKey"), meaning);
    return event;
}

} // namespace

class tst_KeyScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replayKeepsTheRecordedMeaning_data();
    void replayKeepsTheRecordedMeaning();
    void multiLineEditorsKeepTheRecordedMeaning_data();
    void multiLineEditorsKeepTheRecordedMeaning();
    void shortcutsFollowTheRecordedStandardKey_data();
    void shortcutsFollowTheRecordedStandardKey();
};

void tst_KeyScheme::replayKeepsTheRecordedMeaning_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("meaning"); // null: a script written before key meanings
    // From "abcdef" with the cursor after "abc" ("abef" after an undo for
    // the redo keys); -1: the cursor is not checked.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");

    // X11 bindings this platform does not share.
    QTest::newRow("Ctrl+K deletes to the end of the line")
        << int(Qt::Key_K) << Qt::KeyboardModifiers(Qt::ControlModifier) << "DeleteEndOfLine"
        << "abc" << 3;
    // A meaning may list several standard keys separated by commas. The line is deleted whole, so
    // the text is "" with the cursor at 0.
    QTest::newRow("Ctrl+U deletes the line")
        << int(Qt::Key_U) << Qt::KeyboardModifiers(Qt::ControlModifier) << "Underline,DeleteCompleteLine"
        << "" << 0;
    // With the cursor after "abc", Delete removes the "d", giving "abcef" with the cursor still at
    // 3.
    QTest::newRow("Ctrl+D deletes a character")
        << int(Qt::Key_D) << Qt::KeyboardModifiers(Qt::ControlModifier) << "Delete"
        << "abcef" << 3;
    QTest::newRow("Ctrl+E moves to the end")
        << int(Qt::Key_E) << Qt::KeyboardModifiers(Qt::ControlModifier) << "MoveToEndOfLine"
        << "abcdef" << 6;
    // Undoes the "cd" insertion, leaving "abef".
    QTest::newRow("F14 undoes") << int(Qt::Key_F14) << Qt::KeyboardModifiers() << "Undo"
                                << "abef" << -1;
    // Keys that mean an editing action here but meant none where recorded.
    QTest::newRow("Ctrl+Y meant no redo") << int(Qt::Key_Y) << Qt::KeyboardModifiers(Qt::ControlModifier) << ""
                                          << "abef" << -1;
    // Same meaning on both: played as recorded; and old scripts as before.
    QTest::newRow("Home is Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers() << "MoveToStartOfLine"
                                  << "abcdef" << 0;
    // Without a recorded meaning the key is played as it stands, so the local Ctrl+Y redo brings
    // "abef" back to "abcdef".
    QTest::newRow("old script, Ctrl+Y redoes here")
        << int(Qt::Key_Y) << Qt::KeyboardModifiers(Qt::ControlModifier) << QString() << "abcdef" << -1;
}

void tst_KeyScheme::replayKeepsTheRecordedMeaning()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, meaning);
    QFETCH(QString, text);
    QFETCH(int, cursor);

    QWidget window;
    // The object names must match the path built by keyEvent.
    window.setObjectName(QStringLiteral("keyWindow"));
    auto *edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("edit"));
    (new QVBoxLayout(&window))->addWidget(edit);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    // An undo step to undo or redo: "abef", then "cd" inserted after "ab",
    // undone and redone.
    edit->insert(QStringLiteral("abef"));
    edit->setCursorPosition(2);
    edit->insert(QStringLiteral("cd"));
    edit->undo();
    edit->redo();
    // Places the cursor after "abc", the position every row starts from.
    edit->setCursorPosition(3);
    QCOMPARE(edit->text(), QStringLiteral("abcdef"));
    if (key == Qt::Key_Y) // a redo needs an undone step
        edit->undo();

    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    engine->startPlayback();
    // Each key is played as a ShortcutOverride followed by a KeyPress, and events are processed
    // after each one so each is delivered before the next is played.
    for (const char *name : { "ShortcutOverride", "KeyPress" }) {
        macroplayEvent event = keyEvent(name, key, modifiers, meaning);
        QCOMPARE(engine->playQTEvent(&event, RETRY_ALLOWED), PLAY_DONE);
        QCoreApplication::processEvents();
    }
    engine->stopPlayback();
    QCOMPARE(edit->text(), text);
    if (cursor >= 0)
        QCOMPARE(edit->cursorPosition(), cursor);
}

// The X11 editing keys in multi-line editors, played where they are bound to
// nothing or to something else; the results are what X11 gives.
void tst_KeyScheme::multiLineEditorsKeepTheRecordedMeaning_data()
{
    QTest::addColumn<QString>("editClass");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<int>("cursorBefore");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("text"); // from "one two\nthree four\nfive"

    // Rows that expect no edit compare against this unchanged text.
    const QString original = QStringLiteral("one two\nthree four\nfive");
    for (const char *editClass : { "QPlainTextEdit", "QTextEdit" }) {
        const QString name = QLatin1String(editClass) + QLatin1String(": ");
        // "one two\n" takes 8 characters, so offset 12 falls after "thre". Deleting to the end of
        // the line removes "e four" and leaves "thre".
        QTest::newRow(qPrintable(name + "Ctrl+K deletes to the end of the line"))
            << editClass << int(Qt::Key_K) << "DeleteEndOfLine" << 12 << false << "one two\nthre\nfive";
        // Offset 17 falls before the "r" of "four", so only that "r" is removed.
        QTest::newRow(qPrintable(name + "Ctrl+K before the last character"))
            << editClass << int(Qt::Key_K) << "DeleteEndOfLine" << 17 << false << "one two\nthree fou\nfive";
        // Offset 18 is the end of "three four"; nothing is deleted, and the newline is kept, so
        // the next line is not joined.
        QTest::newRow(qPrintable(name + "Ctrl+K at the end of a line joins nothing"))
            << editClass << int(Qt::Key_K) << "DeleteEndOfLine" << 18 << false << original;
        // readOnly is applied after the text is set, so the editor starts with the same content
        // but must refuse the deletion.
        QTest::newRow(qPrintable(name + "Ctrl+K in a read-only editor"))
            << editClass << int(Qt::Key_K) << "DeleteEndOfLine" << 12 << true << original;
        // Neither recorded meaning is an editing action these editors carry out, so the text stays
        // unchanged.
        QTest::newRow(qPrintable(name + "Ctrl+U is no editing key of theirs"))
            << editClass << int(Qt::Key_U) << "Underline,DeleteCompleteLine" << 12 << false << original;
        // The empty meaning must not redo the undone "X" insertion at offset 12.
        QTest::newRow(qPrintable(name + "Ctrl+Y meant no redo"))
            << editClass << int(Qt::Key_Y) << "" << 12 << false << original;
    }
}

void tst_KeyScheme::multiLineEditorsKeepTheRecordedMeaning()
{
    QFETCH(QString, editClass);
    QFETCH(int, key);
    QFETCH(QString, meaning);
    QFETCH(int, cursorBefore);
    QFETCH(bool, readOnly);
    QFETCH(QString, text);

    QWidget window;
    window.setObjectName(QStringLiteral("keyWindow"));
    auto *layout = new QVBoxLayout(&window);
    QWidget *edit = nullptr;
    // content reads the plain text of whichever editor type the row builds.
    std::function<QString()> content;
    if (editClass == QLatin1String("QTextEdit")) {
        auto *rich = new QTextEdit(&window);
        rich->setPlainText(QStringLiteral("one two\nthree four\nfive"));
        // An undone insertion that a redo key would bring back.
        QTextCursor cursor(rich->document());
        cursor.setPosition(12);
        cursor.insertText(QStringLiteral("X"));
        rich->undo();
        cursor.setPosition(cursorBefore);
        rich->setTextCursor(cursor);
        rich->setReadOnly(readOnly);
        content = [rich] { return rich->toPlainText(); };
        edit = rich;
    } else {
        auto *plain = new QPlainTextEdit(&window);
        plain->setPlainText(QStringLiteral("one two\nthree four\nfive"));
        QTextCursor cursor(plain->document());
        // As in the QTextEdit branch, an undone "X" leaves a step that a redo key could bring
        // back.
        cursor.setPosition(12);
        cursor.insertText(QStringLiteral("X"));
        plain->undo();
        // The cursor is placed after the undo and set on the editor, so the key acts at
        // cursorBefore.
        cursor.setPosition(cursorBefore);
        plain->setTextCursor(cursor);
        plain->setReadOnly(readOnly);
        content = [plain] { return plain->toPlainText(); };
        edit = plain;
    }
    edit->setObjectName(QStringLiteral("edit"));
    layout->addWidget(edit);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();

    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    engine->startPlayback();
    for (const char *name : { "ShortcutOverride", "KeyPress" }) {
        // Every row plays its key with Ctrl held.
        macroplayEvent event = keyEvent(name, key, Qt::ControlModifier, meaning, editClass);
        QCOMPARE(engine->playQTEvent(&event, RETRY_ALLOWED), PLAY_DONE);
        QCoreApplication::processEvents();
    }
    engine->stopPlayback();
    QCOMPARE(content(), text);
}

// A shortcut fired where the session was recorded leaves a shortcut override
// and no key press. An action given QKeySequence::Close closes with Ctrl+W on
// X11, with Ctrl+F4 on the offscreen platform.
void tst_KeyScheme::shortcutsFollowTheRecordedStandardKey_data()
{
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<int>("standardCloses"); // triggers of an action bound to QKeySequence::Close
    QTest::addColumn<int>("literalCloses"); // of one bound to Ctrl+W itself (-1: none in the window)

    // Ctrl+W recorded as Close triggers the action bound to QKeySequence::Close, once, although
    // that action is not bound to Ctrl+W here.
    QTest::newRow("bound to the standard key") << "Close" << 1 << -1;
    // When an action is bound to Ctrl+W itself, that literal binding takes the key and the
    // standard action does not fire.
    QTest::newRow("the key itself bound too: it alone fires") << "Close" << 0 << 1;
    // With no recorded meaning, Ctrl+W is played literally; no action has that binding, so nothing
    // fires.
    QTest::newRow("old script without meanings") << QString() << 0 << -1;
}

void tst_KeyScheme::shortcutsFollowTheRecordedStandardKey()
{
    QFETCH(QString, meaning);
    QFETCH(int, standardCloses);
    QFETCH(int, literalCloses);
    // If Close were already Ctrl+W here, a translated key and a literal one would trigger the same
    // action, and the rows could not tell them apart.
    QVERIFY2(QKeySequence(QKeySequence::Close) != QKeySequence(Qt::CTRL | Qt::Key_W),
        "Close is Ctrl+W first on this platform: nothing to translate");

    QWidget window;
    window.setObjectName(QStringLiteral("keyWindow"));
    auto *edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("edit"));
    (new QVBoxLayout(&window))->addWidget(edit);
    auto *standard = new QAction(QStringLiteral("Close"), &window);
    standard->setShortcut(QKeySequence::Close);
    window.addAction(standard);
    QSignalSpy standardSpy(standard, &QAction::triggered);
    // Created only when the literal action exists; when it stays null, the check at the end is
    // skipped.
    std::unique_ptr<QSignalSpy> literalSpy;
    if (literalCloses >= 0) {
        auto *literal = new QAction(QStringLiteral("Close tab"), &window);
        literal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
        window.addAction(literal);
        literalSpy = std::make_unique<QSignalSpy>(literal, &QAction::triggered);
    }
    window.show();
    // Window shortcuts fire only in the active window, so this test waits for activation rather
    // than just exposure.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    engine->startPlayback();
    // Only the shortcut override is played, as a recording leaves it when a shortcut fires.
    macroplayEvent event = keyEvent("ShortcutOverride", Qt::Key_W, Qt::ControlModifier, meaning);
    QCOMPARE(engine->playQTEvent(&event, RETRY_ALLOWED), PLAY_DONE);
    QCoreApplication::processEvents();
    engine->stopPlayback();
    QCOMPARE(standardSpy.count(), standardCloses);
    if (literalSpy)
        QCOMPARE(literalSpy->count(), literalCloses);
}

KQT_TEST_MAIN(tst_KeyScheme)
#include "tst_keyscheme.moc"
