// SPDX-License-Identifier: BSD-3-Clause
#include "tables/kqtablewidgetplus.h"

#include "kqtestmain.h"
#include "tabletesthelpers.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace TableTest;

// Records which key presses got past the table to the QAbstractItemView
// handling.
class ProbePlus : public KQTableWidgetPlus
{
public:
    using KQTableWidgetPlus::KQTableWidgetPlus;
    // Each key that reaches this override is appended before being forwarded to the table's own
    // handler, so a key missing from the list never got to the keyPressEvent stage at all.
    QList<int> baseKeys;
    // True while an editor is open on a cell; doubleClick uses it to see whether a double click
    // started editing.
    bool editing() const { return state() == EditingState; }

protected:
    // The key is recorded first, so it is counted even when the table's handler consumes it.
    void keyPressEvent(QKeyEvent *event) override
    {
        baseKeys << event->key();
        KQTableWidgetPlus::keyPressEvent(event);
    }
};

// init builds a fresh window and 3x3 table before every test function and cleanup deletes it
// afterwards, so no test sees another's rows, selection, flags or button state.
class tst_KQTableWidgetPlus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void validStrings();
    void functionButtons_data();
    void functionButtons();
    void partNames();
    void dummyButtonFollowsTheMouse();
    void dummyButtonStaysOffCellsCutByTheViewport();
    void dummyButtonHiding_data();
    void dummyButtonHiding();
    void dummyClickActsAsDoubleClick();
    void dummyClickOutsideTheSelection();
    void takenDummyButton();
    void clipboardKeys_data();
    void clipboardKeys();
    void contextMenu();
    void doubleClick_data();
    void doubleClick();
    void pressInEmptyAreaClearsSelection();

private:
    // The button is found by object name among the table's descendants; a null result means the
    // table has no child of that name.
    QPushButton *dummy() const { return m_table->findChild<QPushButton *>(QStringLiteral("dummyButton")); }
    // visualItemRect is in viewport coordinates, so the point is meant for events sent to
    // viewport(), not to the table itself.
    QPoint cellCentre(int row, int column) const
    {
        return m_table->visualItemRect(m_table->item(row, column)).center();
    }
    void hover(int row, int column);

    // Owns the table: the table is created as its child, so deleting the window destroys both.
    QWidget *m_window = nullptr;
    ProbePlus *m_table = nullptr;
};

void tst_KQTableWidgetPlus::init()
{
    m_window = new QWidget;
    // 600x400 leaves room for all nine cells, so no scroll bar appears unless a test adds rows or
    // columns.
    m_window->resize(600, 400);
    m_table = new ProbePlus(m_window);
    m_table->resize(600, 400);
    // Every test starts from rows a|b|c, d|e|f and g|h|i, which the expected grids below refer to.
    fill(m_table, { "a|b|c", "d|e|f", "g|h|i" });
    m_window->show();
    // Geometry, visibility and mouse checks only mean something once the window is really on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Focus makes QTest::keyClick on the table deliver real key events to it.
    m_table->setFocus();
    // A known clipboard value, so a test can tell when something wrote to the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("sentinel"));
}

void tst_KQTableWidgetPlus::cleanup()
{
    // Deleting the window also deletes the table and its dummy button, so the next init starts
    // clean.
    delete m_window;
    m_window = nullptr;
}

// The mouse entering a cell, as the view reports it.
void tst_KQTableWidgetPlus::hover(int row, int column)
{
    // Emitting the signal directly skips mouse tracking, so the table's reaction runs at once and
    // the check right after it needs no waiting.
    Q_EMIT m_table->itemEntered(m_table->item(row, column));
}

void tst_KQTableWidgetPlus::validStrings()
{
    KQTableWidgetPlus &t = *m_table;
    const QStringList abc = { QStringLiteral("abc") };

    // Table level: compared after simplifying the text; empty allows all.
    QVERIFY(t.isValidString(QStringLiteral("anything")));
    // With a table-level list set, "  abc " passes because it is simplified to "abc", while "abd"
    // fails.
    t.setValidStringList(abc);
    QVERIFY(t.isValidString(QStringLiteral("  abc ")));
    QVERIFY(!t.isValidString(QStringLiteral("abd")));

    // Row level: one entry, exact comparison.
    t.setValidRowStringList(1, abc);
    // Unlike the table level, the padded text fails here because the row comparison is exact.
    QVERIFY(!t.isRowValidString(1, QStringLiteral("  abc ")));
    QVERIFY(t.isRowValidString(1, QStringLiteral("abc")));
    t.setValidRowStringList(2, abc);
    t.setValidRowStringList(5, abc);
    // Setting row 5 replaced the lists of rows 1 and 2, so those rows accept any text again.
    QVERIFY(t.isRowValidString(1, QStringLiteral("zzz")));
    QVERIFY(t.isRowValidString(2, QStringLiteral("zzz")));
    QVERIFY(!t.isRowValidString(5, QStringLiteral("zzz")));
    // An empty list lifts the row restriction.
    t.setValidRowStringList(5, {});
    QVERIFY(t.isRowValidString(5, QStringLiteral("zzz")));

    // Column and cell levels behave alike.
    t.setValidColumnStringList(0, abc);
    t.setValidColumnStringList(2, abc);
    // Column 0 was replaced by column 2, so only column 2 still rejects "zzz".
    QVERIFY(t.isColumnValidString(0, QStringLiteral("zzz")));
    QVERIFY(!t.isColumnValidString(2, QStringLiteral("zzz")));
    QVERIFY(t.isColumnValidString(2, QStringLiteral("abc")));
    t.setValidRowColumnStringList(1, 1, abc);
    t.setValidRowColumnStringList(2, 2, abc);
    // Only the most recent cell, (2,2), is restricted; (2,1) shares its row but is a different
    // cell and stays free.
    QVERIFY(t.isRowColumnValidString(1, 1, QStringLiteral("zzz")));
    QVERIFY(!t.isRowColumnValidString(2, 2, QStringLiteral("zzz")));
    QVERIFY(t.isRowColumnValidString(2, 1, QStringLiteral("zzz")));
    t.setValidRowColumnStringList(2, 2, {});
    QVERIFY(t.isRowColumnValidString(2, 2, QStringLiteral("zzz")));
}

// Each row gives the default flag, a list of "op numbers" steps, and the cells expected to offer a
// button, in row-major order and space-separated.
void tst_KQTableWidgetPlus::functionButtons_data()
{
    QTest::addColumn<bool>("defaultOn");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("offering"); // "row,column" of the cells that offer a button

    // All nine cells in the same order the check loop below visits them.
    const QString all = "0,0 0,1 0,2 1,0 1,1 1,2 2,0 2,1 2,2";
    QTest::newRow("default on: every cell") << true << QStringList {} << all;
    // With the default off, the show calls enable nothing.
    QTest::newRow("default off: no cell, whatever the lists say")
        << false << QStringList { "show-row 1", "show-column 1", "show-cell 1,1" } << "";
    // Row 0 removes 0,0 0,1 0,2; column 2 removes 1,2 and 2,2; the cell removes 1,1; left are 1,0
    // 2,0 2,1.
    QTest::newRow("hidden row, column and cell")
        << true << QStringList { "hide-row 0", "hide-column 2", "hide-cell 1,1" } << "1,0 2,0 2,1";
    // Showing row 0 and column 2 gives back everything except row 1, which stays hidden: 1,0 1,1
    // 1,2 are missing.
    QTest::newRow("show undoes hide") << true
                                      << QStringList { "hide-rows 0,1", "hide-columns 2", "show-rows 0",
                                             "show-columns 2" }
                                      << "0,0 0,1 0,2 2,0 2,1 2,2";
    // Hides are not counted, so one show after two hides of the same cell is enough.
    QTest::newRow("hiding twice needs one show")
        << true << QStringList { "hide-cell 1,1", "hide-cell 1,1", "show-cell 1,1" } << all;
}

void tst_KQTableWidgetPlus::functionButtons()
{
    QFETCH(bool, defaultOn);
    QFETCH(QStringList, steps);
    QFETCH(QString, offering);

    m_table->setDefaultFunctionPushButton(defaultOn);
    for (const QString &step : steps) {
        // "hide-cell 1,1" splits into op "hide-cell" and numbers [1, 1]; "hide-rows 0,1" gives the
        // list [0, 1] passed whole to the plural calls.
        const QString op = step.section(QLatin1Char(' '), 0, 0);
        const QStringList args = step.section(QLatin1Char(' '), 1).split(QLatin1Char(','));
        QList<int> numbers;
        for (const QString &arg : args)
            numbers << arg.toInt();
        // An unknown op fails the test, so a misspelt step in the data cannot pass silently.
        if (op == "hide-row")
            m_table->hideRowFunctionPushButton(numbers[0]);
        else if (op == "hide-column")
            m_table->hideColumnFunctionPushButton(numbers[0]);
        else if (op == "hide-cell")
            m_table->hideRowColumnFunctionPushButton(numbers[0], numbers[1]);
        else if (op == "hide-rows")
            m_table->hideRowsFunctionPushButton(numbers);
        else if (op == "hide-columns")
            m_table->hideColumnsFunctionPushButton(numbers);
        else if (op == "show-row")
            m_table->showRowFunctionPushButton(numbers[0]);
        else if (op == "show-column")
            m_table->showColumnFunctionPushButton(numbers[0]);
        else if (op == "show-cell")
            m_table->showRowColumnFunctionPushButton(numbers[0], numbers[1]);
        else if (op == "show-rows")
            m_table->showRowsFunctionPushButton(numbers);
        else if (op == "show-columns")
            m_table->showColumnsFunctionPushButton(numbers);
        else
            QFAIL(qPrintable(step));
    }
    // Collected in the same row-major order as the data strings, so the joined text can be
    // compared directly.
    QStringList cells;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (m_table->hasFunctionPushButton(r, c))
                cells << QStringLiteral("%1,%2").arg(r).arg(c);
        }
    }
    QCOMPARE(cells.join(QLatin1Char(' ')), offering);
    // The hover rule follows the same lists.
    hover(2, 0);
    // Cell 2,0 is offered in every row except the default-off one, so both outcomes of the hover
    // rule are exercised.
    QCOMPARE(dummy()->isVisible(), cells.contains(QStringLiteral("2,0")));
}

void tst_KQTableWidgetPlus::partNames()
{
    // The viewport, headers and scroll bars are expected to carry these fixed object names.
    QCOMPARE(m_table->viewport()->objectName(), QStringLiteral("KQTableViewPort"));
    QCOMPARE(m_table->horizontalHeader()->objectName(), QStringLiteral("KQTableHHeader"));
    QCOMPARE(m_table->verticalHeader()->objectName(), QStringLiteral("KQTableVHeader"));
    QCOMPARE(m_table->horizontalScrollBar()->objectName(), QStringLiteral("KQTableHScroll"));
    QCOMPARE(m_table->verticalScrollBar()->objectName(), QStringLiteral("KQTableVScroll"));
    QVERIFY(dummy());
    // The button's parent is the table itself, not the viewport, so its geometry is in table
    // coordinates and includes the header offsets seen in dummyButtonFollowsTheMouse.
    QCOMPARE(dummy()->parentWidget(), m_table);
    QCOMPARE(dummy()->text(), QStringLiteral("..."));
    // The button stays hidden until an item is entered.
    QVERIFY(!dummy()->isVisible());
    QVERIFY(!m_table->wordWrap());
}

void tst_KQTableWidgetPlus::dummyButtonFollowsTheMouse()
{
    // Row 0 is hidden so that moving later onto cell 0,2 can show the button disappearing.
    m_table->hideRowFunctionPushButton(0);
    // A real mouse move, handled through the event loop, hence the QTRY_ wait below.
    QTest::mouseMove(m_table->viewport(), cellCentre(1, 1));
    QTRY_VERIFY(dummy()->isVisible());
    // A 20-pixel-wide button flush with the cell's right edge: with a header 30 wide, column 1 at
    // 100 and 100 wide, x is 30 + 100 + 100 - 20 = 210; y adds header height and frame width to
    // the row position; height is the row's.
    const QRect expected(
        m_table->verticalHeader()->width() + m_table->columnViewportPosition(1) + m_table->columnWidth(1) - 20,
        m_table->horizontalHeader()->height() + m_table->rowViewportPosition(1) + m_table->frameWidth(), 20,
        m_table->rowHeight(1));
    QCOMPARE(dummy()->geometry(), expected);

    // A cell without a function button hides it.
    QTest::mouseMove(m_table->viewport(), cellCentre(0, 2));
    QTRY_VERIFY(!dummy()->isVisible());
}

void tst_KQTableWidgetPlus::dummyButtonStaysOffCellsCutByTheViewport()
{
    // Fourteen columns plus 40 rows force scroll bars, which shrink the viewport.
    fill(m_table, { "a|b|c|d|e|f|g|h|i|j|k|l|m|n", "a|b|c|d|e|f|g|h|i|j|k|l|m|n" });
    m_table->setRowCount(40);
    for (int r = 2; r < 40; ++r)
        m_table->setItem(r, 0, new QTableWidgetItem(QStringLiteral("x")));
    // The search below depends on the viewport height after the scroll bar has taken its space.
    QTRY_VERIFY(m_table->horizontalScrollBar()->isVisible());
    int cut = -1;
    // Looks for the first row that starts inside the viewport but ends below its bottom edge.
    for (int r = 0; r < m_table->rowCount() && cut < 0; ++r) {
        const int bottom = m_table->rowViewportPosition(r) + m_table->rowHeight(r);
        if (m_table->rowViewportPosition(r) < m_table->viewport()->height() && bottom > m_table->viewport()->height())
            cut = r;
    }
    // If rows happen to end exactly at the edge, row 0 is stretched so row 1 starts half its
    // height above the bottom: with viewport 300 and row height 30, row 0 becomes 285 and row 1
    // spans 285 to 315.
    if (cut < 0) {
        // Make the last visible row end below the viewport.
        m_table->setRowHeight(0, m_table->viewport()->height() - m_table->rowHeight(1) / 2);
        cut = 1;
    }
    // A partly cut row gets no button, while a fully visible one does.
    hover(cut, 0);
    QVERIFY(!dummy()->isVisible());
    hover(0, 0);
    QVERIFY(dummy()->isVisible());
}

void tst_KQTableWidgetPlus::dummyButtonHiding_data()
{
    // Steps are separated by ", " and each is "what where".
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("visible");

    QTest::newRow("wheel over the viewport") << "wheel viewport" << false;
    QTest::newRow("wheel over a scroll bar") << "wheel vscroll" << false;
    // The first hover enter of the viewport leaves the button alone, while the second one hides
    // it.
    QTest::newRow("first hover of the viewport keeps it") << "hover viewport" << true;
    QTest::newRow("second hover of the viewport hides it") << "hover viewport, hover viewport" << false;
    QTest::newRow("hover of the horizontal header") << "hover hheader" << false;
    QTest::newRow("hover of the vertical header") << "hover vheader" << false;
    QTest::newRow("hover of the vertical scroll bar") << "hover vscroll" << false;
    QTest::newRow("double click elsewhere") << "double-click 0,0" << false;
    // A double click on the button's own cell 1,1 keeps it; one on any other cell hides it.
    QTest::newRow("double click on its own cell keeps it") << "double-click 1,1" << true;
    // Removing the button's row does not hide it by itself; the next move does, whereas a move
    // alone keeps it.
    QTest::newRow("its row removed, next event") << "remove-row, move viewport" << false;
    QTest::newRow("a move alone keeps it") << "move viewport" << true;
}

void tst_KQTableWidgetPlus::dummyButtonHiding()
{
    QFETCH(QString, event);
    QFETCH(bool, visible);

    // Two rows make row 1 the last, so removing it takes the button's cell away.
    m_table->setRowCount(2);
    hover(1, 1);
    QVERIFY(dummy()->isVisible());
    const QHash<QString, QWidget *> parts = {
        { QStringLiteral("viewport"), m_table->viewport() },
        { QStringLiteral("hheader"), m_table->horizontalHeader() },
        { QStringLiteral("vheader"), m_table->verticalHeader() },
        { QStringLiteral("vscroll"), m_table->verticalScrollBar() },
    };
    // Steps are sent directly with sendEvent, so each is handled before the next and the final
    // check needs no wait.
    for (const QString &step : event.split(QStringLiteral(", "))) {
        const QString what = step.section(QLatin1Char(' '), 0, 0);
        const QString where = step.section(QLatin1Char(' '), 1);
        if (what == "wheel") {
            // One downward notch: angleDelta (0, -120).
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(parts.value(where), &wheel);
        } else if (what == "hover") {
            // Old position (-1,-1) marks an enter with no previous position.
            QHoverEvent hoverEnter(QEvent::HoverEnter, QPointF(5, 5), QPointF(5, 5), QPointF(-1, -1));
            QApplication::sendEvent(parts.value(where), &hoverEnter);
        } else if (what == "move") {
            // A move from (5,5) to (6,6).
            QHoverEvent hoverMove(QEvent::HoverMove, QPointF(6, 6), QPointF(6, 6), QPointF(5, 5));
            QApplication::sendEvent(parts.value(where), &hoverMove);
        } else if (what == "double-click") {
            const int r = where.section(QLatin1Char(','), 0, 0).toInt();
            const int c = where.section(QLatin1Char(','), 1, 1).toInt();
            // NoUpdate moves the current index without touching the selection, so the table sees
            // the cell as current, as after a real click, before the signal is emitted.
            m_table->selectionModel()->setCurrentIndex(m_table->model()->index(r, c), QItemSelectionModel::NoUpdate);
            Q_EMIT m_table->cellDoubleClicked(r, c);
        } else if (what == "remove-row") {
            m_table->removeRow(1);
        } else {
            QFAIL(qPrintable(step));
        }
    }
    QCOMPARE(dummy()->isVisible(), visible);
}

void tst_KQTableWidgetPlus::dummyClickActsAsDoubleClick()
{
    // The expectations below show cells (0,1) and (1,1) in the selection and (0,0) outside it.
    select(m_table, 0, 1, "0,1,1,1");
    hover(1, 1);
    QVERIFY(dummy()->isVisible());

    // A default palette supplies the brushes the table is expected to paint with.
    const QPalette palette;
    QStringList seen;
    // The slot records the state at the moment of emission: the selection already emptied, 1,1
    // current, both formerly selected cells painted with the Highlight brush and (0,0) left with a
    // default brush.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [&](int r, int c) {
        seen << QStringLiteral("double click %1,%2, %3 selected, current %4,%5, highlighted %6 %7, plain %8")
                    .arg(r)
                    .arg(c)
                    .arg(m_table->selectedItems().size())
                    .arg(m_table->currentRow())
                    .arg(m_table->currentColumn())
                    .arg(m_table->item(0, 1)->background() == palette.brush(QPalette::Highlight))
                    .arg(m_table->item(1, 1)->background() == palette.brush(QPalette::Highlight))
                    .arg(m_table->item(0, 0)->background() == QBrush());
    });
    // Painting the highlight must not show up as cell edits, so no cellChanged is expected.
    QSignalSpy changed(m_table, &QTableWidget::cellChanged);
    QTest::mouseClick(dummy(), Qt::LeftButton);
    QCOMPARE(seen, QStringList { "double click 1,1, 0 selected, current 1,1, highlighted 1 1, plain 1" });
    QVERIFY(!dummy()->isVisible());
    QCOMPARE(changed.size(), 0);
    // The in-progress flag is set only while the click is handled and is clear again once it
    // returns.
    QVERIFY(!m_table->isDummyClickInProgress());

    // The highlight goes when the mouse next enters an item; hierarchical
    // cells (with an icon) get their grey text back.
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::green);
    m_table->item(1, 1)->setIcon(QIcon(pixmap));
    QVERIFY(m_table->isHierarchicalCell(1, 1));
    QVERIFY(!m_table->isHierarchicalCell(0, 1));
    // Entering any item clears the highlight: Base background and Text foreground return, and the
    // hierarchical cell gets dark grey text.
    hover(2, 2);
    QCOMPARE(m_table->item(0, 1)->background(), palette.brush(QPalette::Base));
    QCOMPARE(m_table->item(0, 1)->foreground(), palette.brush(QPalette::Text));
    QCOMPARE(m_table->item(1, 1)->foreground(), QBrush(Qt::darkGray));
}

void tst_KQTableWidgetPlus::dummyClickOutsideTheSelection()
{
    // The selection holds only (0,0), and the button is shown on (2,1), outside it.
    select(m_table, 0, 0, "0,0,0,0");
    hover(2, 1);
    QSignalSpy doubleClicks(m_table, &QTableWidget::cellDoubleClicked);
    QTest::mouseClick(dummy(), Qt::LeftButton);
    QCOMPARE(doubleClicks.size(), 1);
    // The double click reports the hovered cell, (0,0) is never highlighted, and the selection is
    // still emptied.
    QCOMPARE(doubleClicks.first(), (QVariantList { 2, 1 }));
    QCOMPARE(m_table->item(0, 0)->background(), QBrush());
    QVERIFY(m_table->selectedItems().isEmpty());
}

void tst_KQTableWidgetPlus::takenDummyButton()
{
    // The taken button is still the table's child, so dummy() finds the same pointer.
    QPushButton *button = m_table->takeDummyButton();
    QCOMPARE(button, dummy());
    int hostClicks = 0;
    connect(button, &QPushButton::clicked, this, [&] { ++hostClicks; });
    hover(1, 1);
    QVERIFY(button->isVisible());
    QSignalSpy doubleClicks(m_table, &QTableWidget::cellDoubleClicked);
    // Once taken, a click reaches only the host's slot; the table emits no double click for it.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(hostClicks, 1);
    QCOMPARE(doubleClicks.size(), 0);
    // The table still places and hides it.
    hover(2, 2);
    // Only the top is compared: the button moved to row 2's position.
    QCOMPARE(button->geometry().top(),
        m_table->horizontalHeader()->height() + m_table->rowViewportPosition(2) + m_table->frameWidth());
}

void tst_KQTableWidgetPlus::clipboardKeys_data()
{
    // Per row: clipboard processing on or off, key, modifiers as int, the signal expected to fire
    // (empty for none), the clipboard text after the key, and the grid with rows joined by '/' and
    // cells by '|'.
    QTest::addColumn<bool>("process");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("signalName");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");

    const int ctrl = int(Qt::ControlModifier);
    // The 2x2 selection a b / d e as tab-separated cells with a newline after each row.
    const QString own = "a\tb\nd\te\n";
    QTest::newRow("Control+C copies in the table's format")
        << true << int(Qt::Key_C) << ctrl << "" << own << "a|b|c/d|e|f/g|h|i";
    // Cut first copies the block, then empties its four cells.
    QTest::newRow("Control+X copies, then clears") << true << int(Qt::Key_X) << ctrl << "" << own << "||c/||f/g|h|i";
    // A single clipboard value fills every selected cell.
    QTest::newRow("Control+V pastes") << true << int(Qt::Key_V) << ctrl << ""
                                      << "z"
                                      << "z|z|c/z|z|f/g|h|i";
    // Delete empties the cells and leaves the clipboard at "z".
    QTest::newRow("Delete clears") << true << int(Qt::Key_Delete) << 0 << ""
                                   << "z"
                                   << "||c/||f/g|h|i";
    // With processing off, the clipboard and grid stay as they were and only the matching signal
    // fires.
    QTest::newRow("off: Control+C only signals") << false << int(Qt::Key_C) << ctrl << "copyClipboard"
                                                 << "z"
                                                 << "a|b|c/d|e|f/g|h|i";
    QTest::newRow("off: Control+X only signals") << false << int(Qt::Key_X) << ctrl << "cutClipboard"
                                                 << "z"
                                                 << "a|b|c/d|e|f/g|h|i";
    QTest::newRow("off: Control+V only signals") << false << int(Qt::Key_V) << ctrl << "pasteClipboard"
                                                 << "z"
                                                 << "a|b|c/d|e|f/g|h|i";
    // Delete and Backspace give no signal and change nothing when processing is off.
    QTest::newRow("off: Delete does nothing") << false << int(Qt::Key_Delete) << 0 << ""
                                              << "z"
                                              << "a|b|c/d|e|f/g|h|i";
    QTest::newRow("off: Backspace does nothing") << false << int(Qt::Key_Backspace) << 0 << ""
                                                 << "z"
                                                 << "a|b|c/d|e|f/g|h|i";
}

// Real key events; the keys are consumed, so QAbstractItemView's own Copy
// handling cannot overwrite the table's copy.
void tst_KQTableWidgetPlus::clipboardKeys()
{
    QFETCH(bool, process);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, signalName);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);

    m_table->processClipboard(process);
    // Selects the top-left 2x2 block that the expected grids show changing.
    select(m_table, 0, 0, "0,0,1,1");
    // Resetting to "z" makes an untouched clipboard read "z".
    QApplication::clipboard()->setText(QStringLiteral("z"));
    QSignalSpy copies(m_table, &KQTableWidgetPlus::copyClipboard);
    QSignalSpy cuts(m_table, &KQTableWidgetPlus::cutClipboard);
    QSignalSpy pastes(m_table, &KQTableWidgetPlus::pasteClipboard);
    QTest::keyClick(m_table, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(grid(m_table), expected);
    // int(bool) gives 1 for the named signal and 0 for the others; an empty name expects all three
    // at 0.
    QCOMPARE(copies.size(), int(signalName == "copyClipboard"));
    QCOMPARE(cuts.size(), int(signalName == "cutClipboard"));
    QCOMPARE(pastes.size(), int(signalName == "pasteClipboard"));
    // The key never reached ProbePlus::keyPressEvent.
    QVERIFY(!m_table->baseKeys.contains(key));
}

void tst_KQTableWidgetPlus::contextMenu()
{
    select(m_table, 0, 0, "0,0,0,1");
    QStringList entries;
    // The menu runs its own event loop, so the inspection is queued by a zero timer that fires
    // inside it.
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *action : menu->actions()) {
            // Each entry is "--" for a separator, otherwise text, portable shortcut and status tip
            // separated by spaces.
            entries << (action->isSeparator()
                    ? QStringLiteral("--")
                    : action->text() + QLatin1Char(' ') + action->shortcut().toString(QKeySequence::PortableText)
                        + QLatin1Char(' ') + action->statusTip());
        }
        // The second action is Copy; the menu is then closed so the event send returns.
        menu->actions().at(1)->trigger();
        menu->close();
    });
    // A mouse-reason event at cell (0,0) in viewport coordinates, with the global position mapped
    // from the viewport.
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, cellCentre(0, 0), m_table->viewport()->mapToGlobal(cellCentre(0, 0)));
    QApplication::sendEvent(m_table->viewport(), &event);
    QCOMPARE(entries,
        (QStringList { "C&ut Ctrl+X Cut the selection", "&Copy Ctrl+C Copy the selection",
            "&Paste Ctrl+V Paste into the selection", "--", "&Delete Del Delete the selection" }));
    // Copy of the selected cells (0,0) and (0,1) gives "a\tb\n".
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a\tb\n"));
    // The actions live only in the menu.
    QVERIFY(m_table->actions().isEmpty());
}

void tst_KQTableWidgetPlus::doubleClick_data()
{
    QTest::addColumn<bool>("ignore");
    QTest::newRow("standard") << false;
    QTest::newRow("ignored") << true;
}

void tst_KQTableWidgetPlus::doubleClick()
{
    QFETCH(bool, ignore);
    // Ignoring double clicks is expected to stop the standard signal and editing, but not the
    // table's own signal.
    m_table->setIgnoreMouseDoubleClick(ignore);
    QSignalSpy own(m_table, &KQTableWidgetPlus::widgetItemDoubleClicked);
    QSignalSpy base(m_table, &QTableWidget::cellDoubleClicked);
    // A real double click: the first click, then the second press arrives as
    // a double click.
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(1, 2));
    QTest::mouseDClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(1, 2));
    // widgetItemDoubleClicked fires once with the cell in both modes.
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.first(), (QVariantList { 1, 2 }));
    // cellDoubleClicked and editing happen only when double clicks are not ignored.
    QCOMPARE(base.size(), ignore ? 0 : 1);
    QCOMPARE(m_table->editing(), !ignore);
}

void tst_KQTableWidgetPlus::pressInEmptyAreaClearsSelection()
{
    select(m_table, 0, 0, "0,0,1,1");
    // A point near the bottom-left of the viewport, below the three rows, so no item is hit; even
    // with Control held, the selection is expected to be cleared.
    QTest::mouseClick(
        m_table->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(5, m_table->viewport()->height() - 5));
    QVERIFY(m_table->selectedItems().isEmpty());
}

KQT_TEST_MAIN(tst_KQTableWidgetPlus)
#include "tst_kqtablewidgetplus.moc"
