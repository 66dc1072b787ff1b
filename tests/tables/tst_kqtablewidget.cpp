// SPDX-License-Identifier: BSD-3-Clause
#include "tables/kqtablewidget.h"

#include "kqtestmain.h"
#include "scopedenv.h"
#include "stderrcapture.h"
#include "tabletesthelpers.h"

#include <QClipboard>
#include <QHeaderView>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

using namespace TableTest;

// Records which key presses got past the table to the QAbstractItemView
// handling.
class ProbeTable : public KQTableWidget
{
public:
    using KQTableWidget::KQTableWidget;
    // Key code of every press that reaches keyPressEvent(); the key-handling tests clear it before
    // each step.
    QList<int> baseKeys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The key is recorded before the table's own handling runs. The tests expect that
        // Control+C, Control+V and an accepted cut never arrive here at all.
        baseKeys << event->key();
        KQTableWidget::keyPressEvent(event);
    }
};

// Each test gets a fresh ProbeTable in a shown window, with "sentinel" on the clipboard.
// Data-driven cases fill the table from "|" rows, set a selection, press keys or set texts, and
// then compare the grid, the clipboard, the announced cells and any warning boxes.
class tst_KQTableWidget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void copy_data();
    void copy();
    void paste_data();
    void paste();
    void garbageOnTheClipboard_data();
    void garbageOnTheClipboard();
    void keys_data();
    void keys();
    void deleteClearsEachRange();
    void propagation_data();
    void propagation();
    void editEnabledSkipsOneEdit();
    void stopRequestIsClearedAfterwards();
    void hostRemovingRowsMidway();
    void mousePress_data();
    void mousePress();
    void sizeHints();
    void setItemIsSilent();
    void warningDoesNotBlockAutomatedRuns();

private:
    QStringList changesDuring(const std::function<void()> &action);

    QWidget *m_window = nullptr;
    ProbeTable *m_table = nullptr;
};

void tst_KQTableWidget::init()
{
    m_window = new QWidget;
    m_window->resize(500, 400);
    m_table = new ProbeTable(m_window);
    m_table->resize(500, 400);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_table->setFocus();
    // A refused copy leaves the clipboard alone, so "sentinel" still being there is what tells
    // such a case apart from an empty copy.
    QApplication::clipboard()->setText(QStringLiteral("sentinel"));
}

void tst_KQTableWidget::cleanup()
{
    delete m_window;
    m_window = nullptr;
    // Fails when any top-level widget, such as a message box that nobody answered, is still
    // visible after the test; the failure message names its class.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->metaObject()->className()));
}

// The receivers a host would connect: every announced cell, as "row,column".
QStringList tst_KQTableWidget::changesDuring(const std::function<void()> &action)
{
    QStringList changes;
    // The recorder is connected only while the action runs, so cellChanged emitted while filling
    // or selecting is never counted.
    const QMetaObject::Connection connection = connect(m_table, &QTableWidget::cellChanged, this,
        [&](int r, int c) { changes << QStringLiteral("%1,%2").arg(r).arg(c); });
    action();
    // The lambda holds a reference to the local list, so the connection must be gone before the
    // function returns.
    disconnect(connection);
    return changes;
}

void tst_KQTableWidget::copy_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("currentColumn");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("warnings");

    const QStringList abc = { "a|b|c", "d|e|f" };
    const QStringList none;
    const QStringList notRectangular = { "Warning|Selection is not rectangular." };
    // Cells are joined by TAB and rows by LF, with no LF after the last row.
    QTest::newRow("2 x 3 rectangle, no final LF") << abc << "0,0,1,2" << 0 << 0 << "a\tb\tc\nd\te\tf" << none;
    QTest::newRow("empty cells leave adjacent TABs")
        << QStringList { "a||c", "d|e|" } << "0,0,1,2" << 0 << 0 << "a\t\tc\nd\te\t" << none;
    // Two ranges that together form the 2 x 3 rectangle are accepted like one range.
    QTest::newRow("two ranges that fill a rectangle")
        << abc << "0,0,0,2;1,0,1,2" << 1 << 2 << "a\tb\tc\nd\te\tf" << none;
    QTest::newRow("cells that are not editable are copied too")
        << QStringList { "!a|b", "c|!d" } << "0,0,1,1" << 0 << 0 << "a\tb\nc\td" << none;
    // Cells (0,0) and (0,2) without (0,1) are not rectangular: the copy is refused with a warning
    // and the clipboard keeps "sentinel".
    QTest::newRow("two ranges with a gap") << abc << "0,0,0,0;0,2,0,2" << 0 << 0 << "sentinel" << notRectangular;
    // A cell without an item inside the rectangle also makes the selection count as not
    // rectangular.
    QTest::newRow("rectangle over a cell without item")
        << QStringList { "a|#", "c|d" } << "0,0,1,1" << 0 << 0 << "sentinel" << notRectangular;
    QTest::newRow("nothing selected: the current cell") << abc << "" << 1 << 1 << "e" << none;
    // The current cell (0,1) has no item, so the clipboard becomes empty rather than "sentinel".
    QTest::newRow("nothing selected, no current item: empty text")
        << QStringList { "a|#" } << "" << 0 << 1 << "" << none;
}

// Driven by a real Control+C: the view's own Copy handling must not replace
// the table's copy with the current cell alone.
void tst_KQTableWidget::copy()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, selection);
    QFETCH(int, currentRow);
    QFETCH(int, currentColumn);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, warnings);

    fill(m_table, rows);
    select(m_table, currentRow, currentColumn, selection);
    const QString before = grid(m_table);
    // The closer must exist before the key click, because the warning box is modal and nothing
    // else would answer it.
    ModalBoxCloser boxes;
    QTest::keyClick(m_table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(boxes.seen(), warnings);
    // Copying must never change a cell.
    QCOMPARE(grid(m_table), before);
    QVERIFY(!m_table->baseKeys.contains(Qt::Key_C));
}

void tst_KQTableWidget::paste_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("currentColumn");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("announced");
    QTest::addColumn<QStringList>("warnings");

    const QStringList rows = { "a|b|c", "d|e|f", "g|h|i" };
    const QString untouched = "a|b|c/d|e|f/g|h|i";
    const QStringList none;
    const QStringList mismatch = { "Warning|Selection does not match the pasted text." };
    // Nine selected cells minus the one that is not editable give 8 written and 8 announced.
    QTest::newRow("single value fills every editable cell of a 3 x 3 selection")
        << QStringList { "a|b|c", "d|!e|f", "g|h|i" } << "0,0,2,2" << 0 << 0 << "v"
        << "v|v|v/v|e|v/v|v|v" << 8 << none;
    QTest::newRow("single value keeps its blanks") << rows << "0,0,0,0" << 0 << 0 << " v "
                                                   << " v |b|c/d|e|f/g|h|i" << 1 << none;
    // A block pasted at a single selected cell uses that cell as its top left: 1 and 2 go to row
    // 1, 3 and 4 go to row 2.
    QTest::newRow("2 x 2 block at a single cell") << rows << "1,1,1,1" << 1 << 1 << "1\t2\n3\t4"
                                                  << "a|b|c/d|1|2/g|3|4" << 4 << none;
    // At (2,2) only the block's top-left value fits inside the 3 x 3 table, so one cell is
    // written.
    QTest::newRow("block at the last cell drops what falls outside") << rows << "2,2,2,2" << 2 << 2 << "1\t2\n3\t4"
                                                                     << "a|b|c/d|e|f/g|h|1" << 1 << none;
    // A block whose shape equals the selection is written cell for cell, and each of the four
    // cells is announced once.
    QTest::newRow("2 x 2 block into a 2 x 2 selection is not propagated") << rows << "0,0,1,1" << 0 << 0 << "1\t2\n3\t4"
                                                                          << "1|2|c/3|4|f/g|h|i" << 4 << none;
    QTest::newRow("2 x 2 block into a 2 x 3 selection")
        << rows << "0,0,1,2" << 0 << 0 << "1\t2\n3\t4" << untouched << 0 << mismatch;
    // "1\t2\n" counts as two rows, the second of them empty, so it does not match a selection of
    // one row and two columns.
    QTest::newRow("trailing LF is a further row: refused by one row of two columns")
        << rows << "0,0,0,1" << 0 << 0 << "1\t2\n"
        << untouched << 0 << mismatch;
    // The empty second row clears (1,0): three cells are written.
    QTest::newRow("trailing LF at a single cell clears the cell below") << rows << "0,0,0,0" << 0 << 0 << "1\t2\n"
                                                                        << "1|2|c/|e|f/g|h|i" << 3 << none;
    // The value 2 falls on the cell that is not editable and is dropped rather than moved along,
    // so 3 still lands on (0,2).
    QTest::newRow("block skips cells that are not editable")
        << QStringList { "a|!b|c", "d|e|f", "g|h|i" } << "0,0,0,0" << 0 << 0 << "1\t2\t3"
        << "1|b|3/d|e|f/g|h|i" << 2 << none;
    // The two ranges do not form a rectangle, so the block goes to the current cell (2,1); its
    // third value falls outside the table.
    QTest::newRow("non-rectangular selection pastes at the current cell")
        << rows << "0,0,0,0;2,2,2,2" << 2 << 1 << "1\t2\t3"
        << "a|b|c/d|e|f/g|1|2" << 2 << none;
    QTest::newRow("empty clipboard") << rows << "0,0,2,2" << 0 << 0 << "" << untouched << 0 << none;
}

void tst_KQTableWidget::paste()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, selection);
    QFETCH(int, currentRow);
    QFETCH(int, currentColumn);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    QFETCH(int, announced);
    QFETCH(QStringList, warnings);

    fill(m_table, rows);
    select(m_table, currentRow, currentColumn, selection);
    // The clipboard is set after the selection, right before the key press.
    QApplication::clipboard()->setText(clipboard);
    ModalBoxCloser boxes;
    const QStringList changes = changesDuring([&] { QTest::keyClick(m_table, Qt::Key_V, Qt::ControlModifier); });
    QCOMPARE(grid(m_table), expected);
    QCOMPARE(changes.size(), announced);
    QCOMPARE(boxes.seen(), warnings);
    QVERIFY(!m_table->baseKeys.contains(Qt::Key_V));
}

void tst_KQTableWidget::garbageOnTheClipboard_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");

    QString huge;
    // 2000 lines of 500 "x\t" each; every line ends in a TAB, which gives an empty 501st field.
    for (int line = 0; line < 2000; ++line)
        huge += QString(QStringLiteral("x\t")).repeated(500) + QLatin1Char('\n');
    // Only the cells from the centre down to the bottom-right corner can change, and they all take
    // "x".
    QTest::newRow("huge block at the centre cell") << huge << "a|b|c/d|x|x/g|x|x";
    // Without TAB or LF before it the text is one value, NULs and all.
    QTest::newRow("NUL characters in a single value")
        << QString::fromUtf16(u"p\0q\0\0r", 6) << QString::fromUtf16(u"a|b|c/d|p\0q\0\0r|f/g|h|i", 22);
    // The NUL ends the field "p" without moving on, so "q" overwrites it at (1,1); after the LF,
    // "r" goes to (2,1).
    QTest::newRow("NUL characters end fields of a block without moving")
        << QString::fromUtf16(u"p\0q\nr", 5) << "a|b|c/d|q|f/g|r|i";
    // The empty fields clear (1,1), (1,2) and (2,1); every other field falls outside the table,
    // and (2,2) keeps "i".
    QTest::newRow("only separators clear what they cover") << "\t\t\n\n\t"
                                                           << "a|b|c/d||/g||i";
    // Only the two cells below the centre in column 1 lie inside the table; they are cleared.
    QTest::newRow("a million LFs") << QString(1000000, QLatin1Char('\n')) << "a|b|c/d||f/g||i";
}

// Garbage is pasted at the centre cell of a 3 x 3 table: whatever its shape,
// the table keeps its size and only cells inside it change.
void tst_KQTableWidget::garbageOnTheClipboard()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);

    fill(m_table, { "a|b|c", "d|e|f", "g|h|i" });
    select(m_table, 1, 1, "1,1,1,1");
    QApplication::clipboard()->setText(clipboard);
    // The case is only meaningful if the clipboard keeps the full text, NULs included.
    QCOMPARE(QApplication::clipboard()->text().size(), clipboard.size());
    ModalBoxCloser boxes;
    QTest::keyClick(m_table, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_table->rowCount(), 3);
    QCOMPARE(m_table->columnCount(), 3);
    QCOMPARE(grid(m_table), expected);
    // Garbage of any shape is pasted without showing a warning.
    QCOMPARE(boxes.seen(), QStringList());
}

void tst_KQTableWidget::keys_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("deleteDisabled");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("lastKeyReachedBase");

    const QString all = "a\tb\nc\td";
    QTest::newRow("Control+C copies the selection") << QStringList { "ctrl+c" } << false << all << "a|b/c|d" << false;
    QTest::newRow("Control+X copies, then clears") << QStringList { "ctrl+x" } << false << all << "|/|" << false;
    QTest::newRow("Control+V pastes") << QStringList { "ctrl+v" } << false << "z"
                                      << "z|z/z|z" << false;
    QTest::newRow("Control key event, then a plain C copies")
        << QStringList { "control-down", "c", "control-up" } << false << all << "a|b/c|d" << false;
    // The event carries the Control modifier, but no Control key press came before it; the table
    // does not cut, and X goes on to keyPressEvent.
    QTest::newRow("modifier flag without a Control key event does not cut")
        << QStringList { "modifier-only+x" } << false << "z"
        << "a|b/c|d" << true;
    QTest::newRow("plain X after the Control release is no cut")
        << QStringList { "control-down", "control-up", "x" } << false << "z"
        << "a|b/c|d" << true;
    // A focus-out between the Control press and X makes the table forget the Control, so X is a
    // plain key.
    QTest::newRow("losing the focus forgets a held Control")
        << QStringList { "control-down", "focus-out", "x" } << false << "z"
        << "a|b/c|d" << true;
    QTest::newRow("Delete clears and is consumed") << QStringList { "delete" } << false << "z"
                                                   << "|/|" << false;
    QTest::newRow("Backspace clears and is consumed") << QStringList { "backspace" } << false << "z"
                                                      << "|/|" << false;
    // With Delete and Backspace disabled, the key changes nothing and still does not reach
    // keyPressEvent.
    QTest::newRow("disabled Delete does nothing, still consumed") << QStringList { "delete" } << true << "z"
                                                                  << "a|b/c|d" << false;
    QTest::newRow("disabled Backspace does nothing, still consumed") << QStringList { "backspace" } << true << "z"
                                                                     << "a|b/c|d" << false;
}

void tst_KQTableWidget::keys()
{
    QFETCH(QStringList, script);
    QFETCH(bool, deleteDisabled);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    QFETCH(bool, lastKeyReachedBase);

    fill(m_table, { "a|b", "c|d" });
    select(m_table, 0, 0, "0,0,1,1");
    if (deleteDisabled)
        m_table->disableDeleteAndBackspaceKeys();
    // Editing must not start on a plain letter, so that the grid shows only
    // what the table itself did.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QApplication::clipboard()->setText(QStringLiteral("z"));
    // lastKey is the last letter, Delete or Backspace key of the script; presses of Control alone
    // do not change it.
    int lastKey = 0;
    for (const QString &step : script) {
        // Cleared before every step, so the final check sees only the last step's key events.
        m_table->baseKeys.clear();
        if (step == "ctrl+c") {
            QTest::keyClick(m_table, Qt::Key_C, Qt::ControlModifier);
            lastKey = Qt::Key_C;
        } else if (step == "ctrl+x") {
            QTest::keyClick(m_table, Qt::Key_X, Qt::ControlModifier);
            lastKey = Qt::Key_X;
        } else if (step == "ctrl+v") {
            QTest::keyClick(m_table, Qt::Key_V, Qt::ControlModifier);
            lastKey = Qt::Key_V;
        } else if (step == "control-down") {
            QTest::keyPress(m_table, Qt::Key_Control);
        } else if (step == "control-up") {
            QTest::keyRelease(m_table, Qt::Key_Control);
        } else if (step == "c" || step == "x") {
            lastKey = step == "c" ? Qt::Key_C : Qt::Key_X;
            QTest::keyClick(m_table, Qt::Key(lastKey));
        } else if (step == "modifier-only+x") {
            // A lone press event, with no release, that has the Control modifier but no preceding
            // Control key event.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
            QApplication::sendEvent(m_table, &press);
            lastKey = Qt::Key_X;
        } else if (step == "focus-out") {
            // Sent straight to the table, so the test does not depend on another widget taking the
            // focus.
            QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(m_table, &focusOut);
        } else if (step == "delete" || step == "backspace") {
            lastKey = step == "delete" ? Qt::Key_Delete : Qt::Key_Backspace;
            QTest::keyClick(m_table, Qt::Key(lastKey));
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(grid(m_table), expected);
    QCOMPARE(m_table->baseKeys.contains(lastKey), lastKeyReachedBase);
}

void tst_KQTableWidget::deleteClearsEachRange()
{
    // Not rectangular, so each range is cleared by itself; the cell between
    // them and the cell that is not editable keep their texts.
    fill(m_table, { "a|b|c", "d|!e|f" });
    // The three ranges are column 0, column 2 and (1,1); without (0,1) they do not form a
    // rectangle, so "b" stays, and the editable cells are cleared.
    select(m_table, 0, 0, "0,0,1,0;0,2,1,2;1,1,1,1");
    QTest::keyClick(m_table, Qt::Key_Delete);
    QCOMPARE(grid(m_table), QStringLiteral("|b|/|e|"));

    // Without a selection the current cell alone is cleared.
    fill(m_table, { "a|b|c", "d|e|f" });
    select(m_table, 1, 2, "");
    QTest::keyClick(m_table, Qt::Key_Backspace);
    // Without a selection, only the current cell (1,2) is cleared.
    QCOMPARE(grid(m_table), QStringLiteral("a|b|c/d|e|"));
}

// A custom item type, which propagation leaves alone.
class CustomItem : public QTableWidgetItem
{
public:
    // An item of UserType, editable and showing "u", which lets the tests check that propagation
    // leaves such items unchanged.
    CustomItem()
        : QTableWidgetItem(QTableWidgetItem::UserType)
    {
        setFlags(editable);
        setText(QStringLiteral("u"));
    }
};

void tst_KQTableWidget::propagation_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stopAt");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("announced");

    // Row 0: a | b (not editable) | custom item; row 1: d | e | f.
    QTest::newRow("edit carries into every editable plain cell")
        << "0,0,1,2"
        << "x"
        << ""
        << "x|b|u/x|x|x" << QStringList { "0,0", "1,0", "1,1", "1,2" };
    // Setting an empty text on (0,0) is announced for (0,0) alone and carries into no other cell.
    QTest::newRow("an empty edit changes nothing else") << "0,0,1,2"
                                                        << ""
                                                        << ""
                                                        << "|b|u/d|e|f" << QStringList { "0,0" };
    // The stop is requested while (1,0) is announced, after (1,0) has been written; (1,1) then
    // keeps "e".
    QTest::newRow("stopChanging halts the range at the next eligible cell")
        << "0,0,1,1"
        << "x"
        << "1,0"
        << "x|b|u/x|e|f" << QStringList { "0,0", "1,0" };
    // The stop requested in the second range also keeps the third range, (1,1) to (1,2),
    // unchanged.
    QTest::newRow("later ranges stop at their first eligible cell") << "0,0,0,0;1,0,1,0;1,1,1,2"
                                                                    << "x"
                                                                    << "1,0"
                                                                    << "x|b|u/x|e|f" << QStringList { "0,0", "1,0" };
}

// The edit is made the way a closing editor makes it: through the item.
void tst_KQTableWidget::propagation()
{
    QFETCH(QString, selection);
    QFETCH(QString, text);
    QFETCH(QString, stopAt);
    QFETCH(QString, expected);
    QFETCH(QStringList, announced);

    // Cell (0,2) starts without an item, so that setItem() can place the custom item there.
    fill(m_table, { "a|!b|#", "d|e|f" });
    m_table->setItem(0, 2, new CustomItem);
    select(m_table, 0, 0, selection);
    // The stopper calls stopChanging() from inside the handling of the cell named by stopAt; an
    // empty stopAt never matches.
    const QMetaObject::Connection stopper = connect(m_table, &QTableWidget::cellChanged, this, [&](int r, int c) {
        if (QStringLiteral("%1,%2").arg(r).arg(c) == stopAt)
            m_table->stopChanging();
    });
    QStringList changes = changesDuring([&] { m_table->item(0, 0)->setText(text); });
    disconnect(stopper);
    QCOMPARE(grid(m_table), expected);
    // Sorting makes the comparison independent of the order in which the cells are announced.
    changes.sort();
    QCOMPARE(changes, announced);
}

void tst_KQTableWidget::editEnabledSkipsOneEdit()
{
    fill(m_table, { "a|b", "c|d" });
    select(m_table, 0, 0, "0,0,1,1");
    // editEnabled(false) keeps only the next edit from spreading; the grid shows the edit after it
    // spreading to all four cells.
    m_table->editEnabled(false);
    m_table->item(0, 0)->setText(QStringLiteral("x"));
    QCOMPARE(grid(m_table), QStringLiteral("x|b/c|d"));
    m_table->item(0, 1)->setText(QStringLiteral("y"));
    QCOMPARE(grid(m_table), QStringLiteral("y|y/y|y"));
}

void tst_KQTableWidget::stopRequestIsClearedAfterwards()
{
    fill(m_table, { "a|b", "c|d" });
    select(m_table, 0, 0, "0,0,1,1");
    // A stop requested before any edit cancels only the next propagation; it is cleared
    // afterwards, so the edit that follows fills all four cells.
    m_table->stopChanging();
    m_table->item(0, 0)->setText(QStringLiteral("x"));
    QCOMPARE(grid(m_table), QStringLiteral("x|b/c|d"));
    m_table->item(0, 0)->setText(QStringLiteral("y"));
    QCOMPARE(grid(m_table), QStringLiteral("y|y/y|y"));
}

// A host that reacts to a written cell by removing rows and items: the rest
// of the propagation must skip what is gone.
void tst_KQTableWidget::hostRemovingRowsMidway()
{
    fill(m_table, { "a|b", "c|d", "e|f", "g|h" });
    select(m_table, 0, 0, "0,0,3,1");
    // This runs for each row-1 cell that is announced while more than two rows remain, so it runs
    // twice and takes the table from 4 rows to 2. The second takeItem() of (0,0) finds no item,
    // and delete on the null result does nothing.
    connect(m_table, &QTableWidget::cellChanged, this, [this](int r, int) {
        if (r == 1 && m_table->rowCount() > 2) {
            m_table->removeRow(m_table->rowCount() - 1);
            delete m_table->takeItem(0, 0);
        }
    });
    m_table->item(0, 0)->setText(QStringLiteral("x"));
    // (0,0) has lost its item, and only the two remaining rows hold "x".
    QCOMPARE(grid(m_table), QStringLiteral("#|x/x|x"));
}

void tst_KQTableWidget::mousePress_data()
{
    QTest::addColumn<bool>("onCell");
    QTest::addColumn<int>("selectedCells");

    // With Control held the view itself would keep the selection.
    QTest::newRow("Control+press below the last row clears the selection") << false << 0;
    // Control-clicking (1,1) adds it to the two cells of row 0, which gives 3.
    QTest::newRow("Control+press on a cell adds to the selection") << true << 3;
}

void tst_KQTableWidget::mousePress()
{
    QFETCH(bool, onCell);
    QFETCH(int, selectedCells);

    fill(m_table, { "a|b", "c|d" });
    select(m_table, 0, 0, "0,0,0,1");
    const QPoint pos
        = onCell ? m_table->visualItemRect(m_table->item(1, 1)).center() : QPoint(5, m_table->viewport()->height() - 5);
    // Guards the case itself: the point must lie on a cell exactly when onCell says so.
    QVERIFY(bool(m_table->itemAt(pos)) == onCell);
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::ControlModifier, pos);
    QCOMPARE(m_table->selectedItems().size(), selectedCells);
}

void tst_KQTableWidget::sizeHints()
{
    QTableWidget plain(2, 3);
    KQTableWidget table(2, 3, nullptr);
    // Until showAll() the hints equal those of a plain QTableWidget of the same size.
    QCOMPARE(table.sizeHint(), plain.sizeHint());
    QCOMPARE(table.minimumSizeHint(), plain.minimumSizeHint());

    table.showAll();
    table.setColumnWidth(0, 30);
    table.setColumnWidth(1, 40);
    table.setColumnWidth(2, 50);
    table.setRowHeight(0, 25);
    table.setRowHeight(1, 30);
    const QSize hint = table.minimumSizeHint();
    const QSize headers(table.verticalHeader()->width(), table.horizontalHeader()->height());
    // After showAll() the minimum hint is the header sizes plus the column widths, 30 + 40 + 50 =
    // 120, and the row heights, 25 + 30 = 55, each plus 8.
    QCOMPARE(hint, headers + QSize(120 + 8, 55 + 8));
    QCOMPARE(table.sizeHint(), table.minimumSizeHint());

    KQTableWidget empty;
    empty.showAll();
    // An empty table has a hint of its headers plus 8 in each direction.
    QCOMPARE(empty.sizeHint(), QSize(empty.verticalHeader()->width() + 8, empty.horizontalHeader()->height() + 8));
}

void tst_KQTableWidget::setItemIsSilent()
{
    m_table->setRowCount(1);
    m_table->setColumnCount(1);
    QSignalSpy changed(m_table, &QTableWidget::cellChanged);
    QSignalSpy items(m_table, &QTableWidget::itemChanged);
    // Replacing an item through setItem() emits neither cellChanged nor itemChanged, and leaves
    // the table's signals unblocked afterwards.
    m_table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("a")));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(items.size(), 0);
    QVERIFY(!m_table->signalsBlocked());

    // A host that blocked the signals around a fill keeps them blocked.
    m_table->blockSignals(true);
    m_table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("b")));
    // setItem() does not unblock signals that the host itself blocked.
    QVERIFY(m_table->signalsBlocked());
    m_table->blockSignals(false);
}

void tst_KQTableWidget::warningDoesNotBlockAutomatedRuns()
{
    fill(m_table, { "a|b|c" });
    select(m_table, 0, 0, "0,0,0,0;0,2,0,2");
    // With AUTOTEST set to 1 the warning is also written to stderr as "Warning: " followed by the
    // text; the variable is restored when autotest goes out of scope.
    const ScopedEnv autotest("AUTOTEST", "1");
    StderrCapture capture;
    QTest::keyClick(m_table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(capture.text(), QByteArray("Warning: Selection is not rectangular.\n"));
    // The refused copy leaves "sentinel" on the clipboard.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("sentinel"));

    // The box is still shown, for a script that presses its OK button.
    auto *box = m_window->findChild<QMessageBox *>();
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Warning"));
    QCOMPARE(box->text(), QStringLiteral("Selection is not rectangular."));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    // The guard turns null once the box is deleted, which the test expects to follow the click on
    // OK.
    const QPointer<QMessageBox> guard(box);
    box->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(!guard);
}

KQT_TEST_MAIN(tst_KQTableWidget)
#include "tst_kqtablewidget.moc"
