// SPDX-License-Identifier: BSD-3-Clause
#include "tables/kqtablewidgetplus.h"

#include "kqtestmain.h"
#include "tabletesthelpers.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

using namespace TableTest;

// Copy, paste and multi-cell editing of KQTableWidgetPlus.
class tst_KQTableWidgetPlusClipboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function, so each one gets its own new window and table and none
    // carries over rows, selections, hidden rows or connections from another.
    void init();
    void cleanup();

    void copy_data();
    void copy();
    void paste_data();
    void paste();
    void garbageOnTheClipboard_data();
    void garbageOnTheClipboard();
    void propagation_data();
    void propagation();
    void firstPropagationAnnouncesTheSourceFirst();
    void editEnabledSkipsOneEdit();
    void checkBoxesFollowTheSource();
    void savedSelectionIsUsedUntilTheMouseMoves();
    void changeSelectedCells_data();
    void changeSelectedCells();
    void clearCellRequestLastsOnePropagation();
    void propagationKeepsTheSelection();
    void hostRemovingRowsMidway();

private:
    void applyRules(const QStringList &rules);
    QStringList changesDuring(const std::function<void()> &action, const QString &stopAt = QString());

    // Parent of m_table, so deleting it also deletes the table.
    QWidget *m_window = nullptr;
    KQTableWidgetPlus *m_table = nullptr;
};

void tst_KQTableWidgetPlusClipboard::init()
{
    m_window = new QWidget;
    m_window->resize(600, 400);
    m_table = new KQTableWidgetPlus(m_window);
    m_table->resize(600, 400);
    m_window->show();
    // Key clicks are sent only once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Ctrl+C, Ctrl+V and Delete are sent to the table, which needs focus for them.
    m_table->setFocus();
    // Rows that expect "sentinel" afterwards prove that the operation left the clipboard alone.
    QApplication::clipboard()->setText(QStringLiteral("sentinel"));
}

void tst_KQTableWidgetPlusClipboard::cleanup()
{
    // Deletes the table along with its parent window; m_table keeps the old address until the next
    // init() sets it again.
    delete m_window;
    m_window = nullptr;
}

// "row R strings", "column C strings", "cell R,C strings" (strings joined by
// ","), "hide-row R", "hide-column C", "check-column C".
void tst_KQTableWidgetPlusClipboard::applyRules(const QStringList &rules)
{
    for (const QString &rule : rules) {
        // For "cell 2,2 y" this gives parts ("cell", "2,2", "y"), numbers ("2", "2") and strings
        // ("y").
        const QStringList parts = rule.split(QLatin1Char(' '));
        const QStringList numbers = parts.value(1).split(QLatin1Char(','));
        // SkipEmptyParts makes a rule with no third word give an empty string list, not a list
        // holding one empty string.
        const QStringList strings = parts.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // A keyword matching none of the branches reaches the final else, where QFAIL ends the
        // current test function with the rule as its message.
        if (parts[0] == "row")
            m_table->setValidRowStringList(numbers[0].toInt(), strings);
        else if (parts[0] == "column")
            m_table->setValidColumnStringList(numbers[0].toInt(), strings);
        else if (parts[0] == "cell")
            m_table->setValidRowColumnStringList(numbers[0].toInt(), numbers[1].toInt(), strings);
        else if (parts[0] == "hide-row")
            m_table->setRowHidden(numbers[0].toInt(), true);
        else if (parts[0] == "hide-column")
            m_table->setColumnHidden(numbers[0].toInt(), true);
        else
            QFAIL(qPrintable(rule));
    }
}

// Every cell announced to a host while `action` runs, as "row,column" in
// order. A host that wants to stop the propagation at `stopAt` calls
// stopChanging() there.
QStringList tst_KQTableWidgetPlusClipboard::changesDuring(const std::function<void()> &action, const QString &stopAt)
{
    QStringList changes;
    // The lambda captures changes and stopAt by reference, so it must not outlive this call.
    const QMetaObject::Connection connection = connect(m_table, &QTableWidget::cellChanged, this, [&](int r, int c) {
        const QString cell = QStringLiteral("%1,%2").arg(r).arg(c);
        changes << cell;
        // With the default empty stopAt this never matches, because every recorded cell contains a
        // comma.
        if (cell == stopAt)
            m_table->stopChanging();
    });
    action();
    // Disconnected before returning so a later cellChanged cannot reach the destroyed locals.
    disconnect(connection);
    return changes;
}

void tst_KQTableWidgetPlusClipboard::copy_data()
{
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("currentColumn");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("warnings");

    const QStringList none;
    // Over the 3 x 3 grid a..#, cells are joined by tabs and every row, the last one too, ends in
    // LF.
    QTest::newRow("2 x 2, every row ends in LF") << none << "0,0,1,1" << 0 << 0 << "a\tb\nd\te\n" << none;
    // With column 1 hidden only a and d remain, each still followed by LF.
    QTest::newRow("hidden column left out") << QStringList { "hide-column 1" } << "0,0,1,1" << 0 << 0 << "a\nd\n"
                                            << none;
    // The selection spans rows 0 and 1, but row 0 is hidden, so only row 1 is copied.
    QTest::newRow("hidden row left out") << QStringList { "hide-row 0" } << "0,0,1,2" << 1 << 0 << "d\te\tf\n" << none;
    // With an empty selection the current cell (1,2) alone is copied, without LF.
    QTest::newRow("nothing selected: the current cell, no LF") << none << "" << 1 << 2 << "f" << none;
    // The current cell (2,2) is the "#" cell, which has no item.
    QTest::newRow("no current item: nothing happens") << none << "0,0,0,0" << 2 << 2 << "sentinel" << none;
    // Two disjoint ranges give one warning and leave the clipboard as it was.
    QTest::newRow("two ranges with a gap")
        << none << "0,0,0,0;0,2,0,2" << 0 << 0 << "sentinel" << QStringList { "Warning|Selection is not rectangular." };
    // The rectangle takes in (2,2), which has no item, so it counts as not rectangular.
    QTest::newRow("rectangle over a cell without item")
        << none << "1,1,2,2" << 1 << 1 << "sentinel" << QStringList { "Warning|Selection is not rectangular." };
}

// Each row fills a fresh 3 x 3 grid, applies its rules and selection, presses Ctrl+C, then checks
// both the clipboard text and the warning boxes recorded.
void tst_KQTableWidgetPlusClipboard::copy()
{
    QFETCH(QStringList, rules);
    QFETCH(QString, selection);
    QFETCH(int, currentRow);
    QFETCH(int, currentColumn);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, warnings);

    fill(m_table, { "a|b|c", "d|e|f", "g|h|#" });
    applyRules(rules);
    select(m_table, currentRow, currentColumn, selection);
    // Made before the key click so any warning box raised by Ctrl+C is recorded in seen().
    ModalBoxCloser boxes;
    QTest::keyClick(m_table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(boxes.seen(), warnings);
}

void tst_KQTableWidgetPlusClipboard::paste_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("currentColumn");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("announced");
    QTest::addColumn<QStringList>("warnings");

    const QStringList rows = { "1|2|3", "4|5|6", "7|8|9" };
    const QString untouched = "1|2|3/4|5|6/7|8|9";
    const QStringList none;
    const QStringList mismatch = { "Warning|Selection does not match the pasted text." };
    const QStringList refused = { "Warning|Some cells have not been pasted due to attribute types being different." };

    // A block pasted at a single selected cell spreads right and down from it; each written value
    // gets a trailing space.
    QTest::newRow("block at a single cell, each value followed by a space")
        << rows << none << "0,0,0,0" << 0 << 0 << "a\tb\nc\td\n"
        << "a |b |3/c |d |6/7|8|9" << QStringList { "0,0", "0,1", "1,0", "1,1" } << none;
    // The selection has the block's 2 x 2 shape, so the block fills it and each cell is announced
    // once.
    QTest::newRow("block into a matching selection is not propagated")
        << rows << none << "1,1,2,2" << 1 << 1 << "a\tb\nc\td\n"
        << "1|2|3/4|a |b /7|c |d " << QStringList { "1,1", "1,2", "2,1", "2,2" } << none;
    // " x " is written as "x"; row 1 accepts only "y", so (1,0) is skipped, and a refused single
    // value raises no warning.
    QTest::newRow("single value without blanks into 3 x 1; a refusing row stays unchanged")
        << rows << QStringList { "row 1 y" } << "0,0,2,0" << 0 << 0 << " x "
        << "x|2|3/4|5|6/x|8|9" << QStringList { "0,0", "2,0" } << none;
    // Of the six selected cells, (1,1) and (2,1) are refused by column 1 and (2,2) by its own cell
    // list; the other three get "x".
    QTest::newRow("single value: refusing column and cell lists")
        << rows << QStringList { "column 1 y", "cell 2,2 y" } << "1,0,2,2" << 1 << 0 << "x"
        << "1|2|3/x|5|x/x|8|9" << QStringList { "1,0", "1,2", "2,0" } << none;
    // "!2" is not editable, so (0,1) keeps "2" and is not announced.
    QTest::newRow("single value skips cells that are not editable")
        << QStringList { "1|!2", "3|4" } << none << "0,0,1,1" << 0 << 0 << "x"
        << "x|2/x|x" << QStringList { "0,0", "1,0", "1,1" } << none;
    // Column 1 accepts only "b": z at (0,1) and d at (1,1) are refused, a and c are written, and
    // one warning covers both.
    QTest::newRow("block with refused values: the rest is written, one warning")
        << rows << QStringList { "column 1 b" } << "0,0,0,0" << 0 << 0 << "a\tz\nc\td\n"
        << "a |2|3/c |5|6/7|8|9" << QStringList { "0,0", "1,0" } << refused;
    // A 2 x 2 block into a 2 x 3 selection writes nothing and warns once.
    QTest::newRow("block into a selection of another shape") << rows << none << "0,0,1,2" << 0 << 0 << "a\tb\nc\td\n"
                                                             << untouched << none << mismatch;
    // The missing final LF does not shrink the block to one row, so the 1 x 2 selection still does
    // not match.
    QTest::newRow("block without its final LF still has two rows")
        << rows << none << "0,0,0,1" << 0 << 0 << "a\tb\nc\td" << untouched << none << mismatch;
    // With row 1 hidden the second line lands in row 2.
    QTest::newRow("hidden row stepped over") << rows << QStringList { "hide-row 1" } << "0,0,0,0" << 0 << 0 << "a\nb\n"
                                             << "a |2|3/4|5|6/b |8|9" << QStringList { "0,0", "2,0" } << none;
    // With column 1 hidden the second field lands in column 2.
    QTest::newRow("hidden column stepped over")
        << rows << QStringList { "hide-column 1" } << "0,0,0,0" << 0 << 0 << "a\tb\n"
        << "a |2|b /4|5|6/7|8|9" << QStringList { "0,0", "0,2" } << none;
    // The empty field still takes up column 1, so c goes to column 2 while (0,1) keeps "2".
    QTest::newRow("empty field leaves its cell") << rows << none << "0,0,0,0" << 0 << 0 << "a\t\tc\n"
                                                 << "a |2|c /4|5|6/7|8|9" << QStringList { "0,0", "0,2" } << none;
    // Anchored at the corner (2,2), only the first field fits; the rest fall outside the table.
    QTest::newRow("fields outside the table are dropped") << rows << none << "2,2,2,2" << 2 << 2 << "a\tb\nc\td\n"
                                                          << "1|2|3/4|5|6/7|8|a " << QStringList { "2,2" } << none;
    // The current cell (0,0) has no item and nothing is selected, so neither text nor
    // announcements change.
    QTest::newRow("no current item: nothing happens") << QStringList { "#|2", "3|4" } << none << "" << 0 << 0 << "x"
                                                      << "#|2/3|4" << none << none;
}

// Same flow as copy(), with Ctrl+V, and with every cellChanged recorded during the key click.
void tst_KQTableWidgetPlusClipboard::paste()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, rules);
    QFETCH(QString, selection);
    QFETCH(int, currentRow);
    QFETCH(int, currentColumn);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    QFETCH(QStringList, announced);
    QFETCH(QStringList, warnings);

    fill(m_table, rows);
    applyRules(rules);
    select(m_table, currentRow, currentColumn, selection);
    QApplication::clipboard()->setText(clipboard);
    ModalBoxCloser boxes;
    QStringList changes = changesDuring([&] { QTest::keyClick(m_table, Qt::Key_V, Qt::ControlModifier); });
    // Sorted so the comparison checks which cells were announced, not their order.
    changes.sort();
    QCOMPARE(grid(m_table), expected);
    QCOMPARE(changes, announced);
    QCOMPARE(boxes.seen(), warnings);
}

void tst_KQTableWidgetPlusClipboard::garbageOnTheClipboard_data()
{
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");

    QString huge;
    // 2000 lines of 500 tab-ended "x" fields.
    for (int line = 0; line < 2000; ++line)
        huge += QString(QStringLiteral("x\t")).repeated(500) + QLatin1Char('\n');
    // From the centre only the 2 x 2 bottom-right corner fits, each cell "x ".
    QTest::newRow("huge block") << QStringList {} << huge << "1|2|3/4|x |x /7|x |x ";
    // A single value of three million characters is written into (1,1) as it is, with no trailing
    // space added.
    QTest::newRow("huge single value") << QStringList {} << QString(3000000, QLatin1Char('y'))
                                       << "1|2|3/4|" + QString(3000000, QLatin1Char('y')) + "|6/7|8|9";
    // The explicit length of 6 keeps both NUL code units in the string instead of stopping at the
    // first one.
    QTest::newRow("NUL characters end fields of a block")
        << QStringList {} << QString::fromUtf16(u"p\0q\nr\n", 6) << "1|2|3/4|q |6/7|r |9";
    // Tabs and LFs alone give no field to write and raise no warning.
    QTest::newRow("only separators write nothing") << QStringList {} << "\t\t\n\n\t\n"
                                                   << "1|2|3/4|5|6/7|8|9";
    QTest::newRow("a million LFs") << QStringList {} << QString(1000000, QLatin1Char('\n')) << "1|2|3/4|5|6/7|8|9";
    // Only row 1 stays visible from the centre down, so only "a" is written.
    QTest::newRow("every row below hidden") << QStringList { "hide-row 2" } << "a\nb\nc\n"
                                            << "1|2|3/4|a |6/7|8|9";
    // Only column 1 stays visible from the centre rightwards, so only "a" is written.
    QTest::newRow("every column to the right hidden") << QStringList { "hide-column 2" } << "a\tb\tc\n"
                                                      << "1|2|3/4|a |6/7|8|9";
}

// Pasted at the centre cell of a 3 x 3 table: the table keeps its size and
// only cells inside it change.
void tst_KQTableWidgetPlusClipboard::garbageOnTheClipboard()
{
    QFETCH(QStringList, rules);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);

    fill(m_table, { "1|2|3", "4|5|6", "7|8|9" });
    applyRules(rules);
    select(m_table, 1, 1, "1,1,1,1");
    QApplication::clipboard()->setText(clipboard);
    ModalBoxCloser boxes;
    QTest::keyClick(m_table, Qt::Key_V, Qt::ControlModifier);
    // Pasting never adds rows or columns, however large the block.
    QCOMPARE(m_table->rowCount(), 3);
    QCOMPARE(m_table->columnCount(), 3);
    QCOMPARE(grid(m_table), expected);
    // None of these clipboard contents raises a warning box.
    QCOMPARE(boxes.seen(), QStringList());
}

void tst_KQTableWidgetPlusClipboard::propagation_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stopAt");
    QTest::addColumn<QString>("expected");

    // Row 0: a | b (not editable) | c; row 1: d | e | f; row 2: g | h | i.
    QTest::newRow("edit carries into every editable selected cell") << "0,0,1,2"
                                                                    << "x"
                                                                    << ""
                                                                    << "x|b|x/x|x|x/g|h|i";
    // The data tag's "hidden" prefix makes propagation() hide row 1, so of column 0 only (0,0) and
    // (2,0) change.
    QTest::newRow("hidden cells are left alone") << "0,0,2,0"
                                                 << "x"
                                                 << ""
                                                 << "x|b|c/d|e|f/x|h|i";
    // Empty text is carried like any other value, leaving both column 0 cells empty.
    QTest::newRow("an empty edit clears the selection") << "0,0,1,0"
                                                        << ""
                                                        << ""
                                                        << "|b|c/|e|f/g|h|i";
    // The host stops at (1,0), which is still written, while (1,1) and (1,2) after it keep their
    // text.
    QTest::newRow("stopChanging halts the range at the next eligible cell") << "0,0,1,2"
                                                                            << "x"
                                                                            << "1,0"
                                                                            << "x|b|x/x|e|f/g|h|i";
    // Once the host stops at (0,2) in the first range, the second and third ranges keep their
    // text.
    QTest::newRow("later ranges stop at their first eligible cell") << "0,0,0,2;1,0,1,0;2,0,2,2"
                                                                    << "x"
                                                                    << "0,2"
                                                                    << "x|b|x/d|e|f/g|h|i";
}

void tst_KQTableWidgetPlusClipboard::propagation()
{
    QFETCH(QString, selection);
    QFETCH(QString, text);
    QFETCH(QString, stopAt);
    QFETCH(QString, expected);

    fill(m_table, { "a|!b|c", "d|e|f", "g|h|i" });
    // Only tags starting with "hidden" hide row 1; for the others this leaves it shown.
    m_table->setRowHidden(1, QString(QTest::currentDataTag()).startsWith("hidden"));
    select(m_table, 0, 0, selection);
    // Editing (0,0) is the source; changesDuring() is used here only so the host can stop at
    // stopAt.
    changesDuring([&] { m_table->item(0, 0)->setText(text); }, stopAt);
    QCOMPARE(grid(m_table), expected);
}

// A host connected once, for the table's whole life. On the first
// propagation the source is announced before the cells it reaches (ahead of
// the edit's own announcement) and not again among them; later the source is
// announced among the written cells.
void tst_KQTableWidgetPlusClipboard::firstPropagationAnnouncesTheSourceFirst()
{
    fill(m_table, { "a|b", "c|d" });
    select(m_table, 0, 0, "0,0,1,0");
    QStringList changes;
    // Stays connected until the table is deleted, so both edits below are seen by the same host.
    connect(m_table, &QTableWidget::cellChanged, this,
        [&](int r, int c) { changes << QStringLiteral("%1,%2").arg(r).arg(c); });
    m_table->item(0, 0)->setText(QStringLiteral("x"));
    // First edit: source, then (1,0), then the edit's own announcement of (0,0).
    QCOMPARE(changes, (QStringList { "0,0", "1,0", "0,0" }));
    changes.clear();
    m_table->item(0, 0)->setText(QStringLiteral("y"));
    // Second edit: the edit's own (0,0), then (0,0) and (1,0) among the written cells.
    QCOMPARE(changes, (QStringList { "0,0", "0,0", "1,0" }));
    QCOMPARE(grid(m_table), QStringLiteral("y|b/y|d"));
}

void tst_KQTableWidgetPlusClipboard::editEnabledSkipsOneEdit()
{
    fill(m_table, { "a|b", "c|d" });
    select(m_table, 0, 0, "0,0,1,1");
    // Suppresses propagation for the next edit only, as the second edit below shows.
    m_table->editEnabled(false);
    m_table->item(0, 0)->setText(QStringLiteral("x"));
    QCOMPARE(grid(m_table), QStringLiteral("x|b/c|d"));
    m_table->item(0, 1)->setText(QStringLiteral("y"));
    // The second edit, from (0,1), spreads to all four selected cells, overwriting the x in (0,0).
    QCOMPARE(grid(m_table), QStringLiteral("y|y/y|y"));
}

void tst_KQTableWidgetPlusClipboard::checkBoxesFollowTheSource()
{
    fill(m_table, { "a|#", "b|#", "c|#" });
    // Column 1 was filled with "#", cells without items, so fresh checkable items are put there.
    for (int r = 0; r < 3; ++r) {
        auto *box = new QTableWidgetItem;
        box->setFlags(editable | Qt::ItemIsUserCheckable);
        box->setCheckState(Qt::Unchecked);
        m_table->setItem(r, 1, box);
    }
    m_table->setColumnCheckBox(1);
    // The selection covers rows 0 and 1 only, so row 2 stays unchecked.
    select(m_table, 0, 1, "0,0,1,1");
    const QStringList changes = changesDuring([&] { m_table->item(0, 1)->setCheckState(Qt::Checked); });
    QCOMPARE(m_table->item(1, 1)->checkState(), Qt::Checked);
    QCOMPARE(m_table->item(2, 1)->checkState(), Qt::Unchecked);
    // Text cells are not written from a check-box source.
    QCOMPARE(grid(m_table), QStringLiteral("a|/b|/c|"));
    // (1,1) is announced exactly once, and the text cell (1,0) never.
    QVERIFY(changes.contains(QStringLiteral("1,1")));
    QCOMPARE(changes.count(QStringLiteral("1,1")), 1);
    QVERIFY(!changes.contains(QStringLiteral("1,0")));

    // The selection still holds, so unchecking (1,1) carries back to (0,1).
    changesDuring([&] { m_table->item(1, 1)->setCheckState(Qt::Unchecked); });
    QCOMPARE(m_table->item(0, 1)->checkState(), Qt::Unchecked);
}

void tst_KQTableWidgetPlusClipboard::savedSelectionIsUsedUntilTheMouseMoves()
{
    fill(m_table, { "a|b", "c|d" });
    select(m_table, 0, 0, "0,0,0,0");
    // This captured selection, row 1, replaces the real one, (0,0) alone, for propagation.
    m_table->setCurrentSelectionForItemDelegate(ranges("1,0,1,1"));
    // A second capture is ignored while the first holds.
    m_table->setCurrentSelectionForItemDelegate(ranges("0,1,0,1"));
    // The edit reaches (1,0) and (1,1) from the capture, not (0,1).
    m_table->item(0, 0)->setText(QStringLiteral("x"));
    QCOMPARE(grid(m_table), QStringLiteral("x|b/x|x"));

    // Entering an item drops the capture, so the next edit uses the real selection and changes
    // only (0,0).
    Q_EMIT m_table->itemEntered(m_table->item(1, 1));
    m_table->item(0, 0)->setText(QStringLiteral("y"));
    QCOMPARE(grid(m_table), QStringLiteral("y|b/x|x"));
}

void tst_KQTableWidgetPlusClipboard::changeSelectedCells_data()
{
    QTest::addColumn<int>("currentColumn");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("deleteKeysDisabled");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("afterDelete");

    const QString untouched = "a|b|!/d|e|f";
    // Delete empties every editable selected cell, leaving the "!!" cell and the unselected (1,2)
    // as they were.
    QTest::newRow("text into every selected editable cell") << 0 << "v" << false << "v|v|!/v|v|f"
                                                            << "||!/||f";
    QTest::newRow("empty text clears them") << 0 << "" << false << "||!/||f"
                                            << "||!/||f";
    // Column 2 makes the "!!" cell current, which is not editable, so neither
    // changeSelectedCells() nor Delete changes anything.
    QTest::newRow("current cell not editable: nothing") << 2 << "v" << false << untouched << untouched;
    // With the keys disabled, changeSelectedCells() writes nothing either, not only Delete.
    QTest::newRow("delete keys disabled: nothing") << 0 << "v" << true << untouched << untouched;
}

// Cells (0,0) to (1,1) and the check-box-like cell (0,2) are selected.
void tst_KQTableWidgetPlusClipboard::changeSelectedCells()
{
    QFETCH(int, currentColumn);
    QFETCH(QString, text);
    QFETCH(bool, deleteKeysDisabled);
    QFETCH(QString, expected);
    QFETCH(QString, afterDelete);

    // Set before fill() and select(), and it is expected to hold through both.
    if (deleteKeysDisabled)
        m_table->disableDeleteAndBackspaceKeys();
    fill(m_table, { "a|b|!!", "d|e|f" });
    select(m_table, 0, currentColumn, "0,0,1,1;0,2,0,2");
    m_table->changeSelectedCells(text);
    QCOMPARE(grid(m_table), expected);

    // The Delete key goes the same way with an empty text.
    fill(m_table, { "a|b|!!", "d|e|f" });
    select(m_table, 0, currentColumn, "0,0,1,1;0,2,0,2");
    QTest::keyClick(m_table, Qt::Key_Delete);
    QCOMPARE(grid(m_table), afterDelete);
}

void tst_KQTableWidgetPlusClipboard::clearCellRequestLastsOnePropagation()
{
    fill(m_table, { "a|b", "c|d" });
    select(m_table, 0, 0, "0,0,1,1");
    // The next propagation empties every selected cell, the source too, instead of writing "x".
    m_table->enableClearCellFlag();
    m_table->item(0, 0)->setText(QStringLiteral("x"));
    QCOMPARE(grid(m_table), QStringLiteral("|/|"));
    // The flag lasted one propagation, so "y" is carried normally.
    m_table->item(0, 0)->setText(QStringLiteral("y"));
    QCOMPARE(grid(m_table), QStringLiteral("y|y/y|y"));
}

void tst_KQTableWidgetPlusClipboard::propagationKeepsTheSelection()
{
    fill(m_table, { "a|b", "c|d" });
    select(m_table, 0, 0, "0,0,1,1");
    m_table->item(0, 0)->setText(QStringLiteral("x"));
    // All four cells stay selected after the propagation.
    QCOMPARE(m_table->selectedItems().size(), 4);
    // The last written cell is current, as a host reading currentRow() in its
    // cellChanged slot expects.
    QCOMPARE(m_table->currentRow(), 1);
    QCOMPARE(m_table->currentColumn(), 1);
    // Editing (1,1) reuses the kept selection and spreads to all four cells.
    m_table->item(1, 1)->setText(QStringLiteral("y"));
    QCOMPARE(grid(m_table), QStringLiteral("y|y/y|y"));
}

// A host that reacts to a written cell by removing rows: the rest of the
// operation must skip what is gone.
void tst_KQTableWidgetPlusClipboard::hostRemovingRowsMidway()
{
    // Four rows of two, all selected below.
    fill(m_table, { "a|b", "c|d", "e|f", "g|h" });
    select(m_table, 0, 0, "0,0,3,1");
    // Whenever a cell in row 1 is announced and more than two rows remain, the last row is
    // removed.
    const QMetaObject::Connection remover = connect(m_table, &QTableWidget::cellChanged, this, [this](int r, int) {
        if (r == 1 && m_table->rowCount() > 2)
            m_table->removeRow(m_table->rowCount() - 1);
    });
    m_table->item(0, 0)->setText(QStringLiteral("x"));
    // Announcing (1,0) removes row 3 and announcing (1,1) removes row 2, so propagation ends with
    // the two rows left.
    QCOMPARE(grid(m_table), QStringLiteral("x|x/x|x"));

    QApplication::clipboard()->setText(QStringLiteral("1\t2\n3\t4\n5\t6\n"));
    select(m_table, 0, 0, "0,0,0,0");
    QTest::keyClick(m_table, Qt::Key_V, Qt::ControlModifier);
    // Of the three block rows only two fit the two remaining rows; the third is dropped.
    QCOMPARE(grid(m_table), QStringLiteral("1 |2 /3 |4 "));
    disconnect(remover);
}

// Expands to a main() that runs this test object inside the library's application object.
KQT_TEST_MAIN(tst_KQTableWidgetPlusClipboard)
#include "tst_kqtablewidgetplus_clipboard.moc"
