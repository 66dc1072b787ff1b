// SPDX-License-Identifier: BSD-3-Clause
#include "settings/kqsettings.h"
#include "tables/kqfixedlisteventfilter.h"
#include "tables/kqfixedlistview.h"
#include "tables/kqtablewidgetplus.h"

#include "kqtestmain.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// The host's part: what it does after rows were shown or hidden, and where
// it keeps column widths.
class HostList : public KQFixedListView
{
public:
    using KQFixedListView::KQFixedListView;
    // Counts listRowsChanged calls. expandAndCollapse checks that it rises only when table rows
    // are actually shown or hidden.
    int rowsChanged = 0;

protected:
    void listRowsChanged() override { ++rowsChanged; }
    // Column widths are stored under this key. For example, table "props" column 2 gives
    // "FixedList/props/2", the key read in columnWidthsStored.
    QString columnSettingsKey(KQTableWidgetPlus *table, int column) override
    {
        return QStringLiteral("FixedList/%1/%2").arg(table->objectName()).arg(column);
    }
};

// One table row. list is both the vertical header text and the matching list item's text. cells
// fill the table from column 1 on.
struct Row
{
    QString list;
    QStringList cells;
};

} // namespace

class tst_KQFixedListView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void filterSetsUpBothViews();
    void listColumnDrivesTable();
    void tableColumnDrivesList();
    void scrollingInStep();
    void expandAndCollapse();
    void columnWidthsStored();
    void choosingAnItem_data();
    void choosingAnItem();
    void choosingFillsLineEdits_data();
    void choosingFillsLineEdits();
    void sortByTableColumn();
    void sortByListColumn();
    void sortRefused();
    void swapRowsMovesEverythingQuietly();
    void topLevelTextTest();

private:
    void fill(const QList<Row> &rows);
    QStringList listTexts() const;
    QStringList tableColumn(int column) const;
    QStringList tableHeaders() const;

    // Parent of every widget below. Deleting it in cleanup removes the table, the edits, the list
    // and any filter.
    QWidget *m_window = nullptr;
    KQTableWidgetPlus *m_table = nullptr;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
    HostList *m_list = nullptr;
    // Created only by tests that need it, as a child of m_window. cleanup therefore only forgets
    // the pointer.
    KQFixedListEventFilter *m_filter = nullptr;
};

void tst_KQFixedListView::init()
{
    m_window = new QWidget;
    m_window->resize(600, 400);
    // Starts with zero rows and three columns. The object name "props" feeds columnSettingsKey.
    m_table = new KQTableWidgetPlus(0, 3, m_window);
    m_table->setObjectName(QStringLiteral("props"));
    m_table->setGeometry(10, 10, 500, 300);
    m_first = new QLineEdit(m_window);
    m_second = new QLineEdit(m_window);
    // The list is bound to the table and both line edits. choosingFillsLineEdits rebuilds it with
    // a null second edit.
    m_list = new HostList(m_window, m_table, m_first, m_second);
    m_list->setHeaderLabels({ QStringLiteral("Name") });
}

void tst_KQFixedListView::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_filter = nullptr;
}

void tst_KQFixedListView::fill(const QList<Row> &rows)
{
    // Each row's text goes both to the vertical header and to a new top-level list item, so list
    // item i and table row i start out paired.
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        m_table->setVerticalHeaderItem(r, new QTableWidgetItem(rows.at(r).list));
        for (int c = 0; c < rows.at(r).cells.size(); ++c)
            m_table->setItem(r, c + 1, new QTableWidgetItem(rows.at(r).cells.at(c)));
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList { rows.at(r).list }));
    }
}

QStringList tst_KQFixedListView::listTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        texts << m_list->topLevelItem(i)->text(0);
    return texts;
}

QStringList tst_KQFixedListView::tableColumn(int column) const
{
    QStringList texts;
    for (int r = 0; r < m_table->rowCount(); ++r)
        texts << (m_table->item(r, column) ? m_table->item(r, column)->text() : QString());
    return texts;
}

QStringList tst_KQFixedListView::tableHeaders() const
{
    QStringList texts;
    for (int r = 0; r < m_table->rowCount(); ++r)
        texts << m_table->verticalHeaderItem(r)->text();
    return texts;
}

void tst_KQFixedListView::filterSetsUpBothViews()
{
    // Building the filter sets up both views: a header named "header1", no frame lines, a hidden
    // vertical header, mouse tracking, and per-pixel scrolling with a step of 20.
    m_filter = new KQFixedListEventFilter(m_window, m_list, m_table);
    QCOMPARE(m_list->header()->objectName(), QStringLiteral("header1"));
    QCOMPARE(m_table->lineWidth(), 0);
    QCOMPARE(m_list->lineWidth(), 0);
    // (The table's left contents margin is set to the list's column width
    // too, but QFrame recomputes its margins from the frame width as soon as
    // the scroll mode changes, so there is nothing lasting to check.)
    QVERIFY(m_table->hasMouseTracking());
    QVERIFY(m_table->verticalHeader()->isHidden());
    QCOMPARE(m_list->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(m_table->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(m_list->verticalScrollBar()->singleStep(), 20);
    QCOMPARE(m_table->verticalScrollBar()->singleStep(), 20);
}

void tst_KQFixedListView::listColumnDrivesTable()
{
    m_filter = new KQFixedListEventFilter(m_window, m_list, m_table);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The list's width follows its column-0 section, and the table's column 0 becomes one pixel
    // wider (150 gives 151). The list sits 1,1 inside the table and is 4 pixels shorter.
    m_list->header()->resizeSection(0, 150);
    QCOMPARE(m_list->width(), 150);
    QCOMPARE(m_table->columnWidth(0), 151);
    QCOMPARE(m_list->pos(), m_table->pos() + QPoint(1, 1));
    QCOMPARE(m_list->height(), m_table->height() - 4);
    // The list lies above the table.
    QCOMPARE(m_window->childAt(m_list->geometry().center()), m_list->viewport());
}

void tst_KQFixedListView::tableColumnDrivesList()
{
    m_filter = new KQFixedListEventFilter(m_window, m_list, m_table);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // In the other direction, a table column 0 of 120 makes the list and its header section one
    // pixel narrower, 119.
    m_table->setColumnWidth(0, 120);
    QCOMPARE(m_table->horizontalHeader()->sectionPosition(1), 120);
    QCOMPARE(m_list->width(), 119);
    QCOMPARE(m_list->header()->sectionSize(0), 119);
    // A resize of the table places the list again.
    m_table->resize(400, 250);
    // After a resize the height is 250 minus 4, minus the horizontal scroll bar's height when it
    // is visible. QTRY waits for the relayout to arrive through the event loop.
    QTRY_COMPARE(m_list->height(),
        250 - 4 - (m_table->horizontalScrollBar()->isVisible() ? m_table->horizontalScrollBar()->height() : 0));
}

void tst_KQFixedListView::scrollingInStep()
{
    QList<Row> rows;
    // 200 rows make sure both views can scroll.
    for (int i = 0; i < 200; ++i)
        rows.append({ QStringLiteral("N%1").arg(i), { QString::number(i) } });
    fill(rows);
    m_filter = new KQFixedListEventFilter(m_window, m_list, m_table);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QScrollBar *listBar = m_list->verticalScrollBar();
    QScrollBar *tableBar = m_table->verticalScrollBar();
    // Scroll ranges exist only after layout, so the test waits until both maximums are set.
    QTRY_VERIFY(listBar->maximum() > 0 && tableBar->maximum() > 0);

    listBar->setValue(listBar->maximum());
    QCOMPARE(tableBar->value(), tableBar->maximum());
    listBar->setValue(0);
    QCOMPARE(tableBar->value(), 0);
    const int middle = listBar->maximum() / 3;
    listBar->setValue(middle);
    // Values are mapped in proportion: table value = int(table max / list max × list value). For
    // example, list max 300, middle 100 and table max 600 give 200.
    QCOMPARE(tableBar->value(), int(double(tableBar->maximum()) / listBar->maximum() * middle));

    // Moving the table's bar drives the list the same way; the two ends are checked.
    tableBar->setValue(tableBar->maximum());
    QCOMPARE(listBar->value(), listBar->maximum());
    tableBar->setValue(0);
    QCOMPARE(listBar->value(), 0);
}

void tst_KQFixedListView::expandAndCollapse()
{
    // Five table rows. The loop below moves c1 to c3 under G1, so the list ends with only G1 and
    // G2 at the top while the table keeps five rows.
    fill({ { "G1", { "a" } }, { "c1", { "b" } }, { "c2", { "c" } }, { "c3", { "d" } }, { "G2", { "e" } } });
    // The rows of G1's children stand directly below G1's row.
    QTreeWidgetItem *group = m_list->topLevelItem(0);
    for (int i = 1; i <= 3; ++i)
        group->addChild(m_list->takeTopLevelItem(1));
    m_window->show();

    group->setExpanded(true);
    // Expanding stores true under the item's text, shows the child rows and calls listRowsChanged
    // once.
    QCOMPARE(m_list->rowsChanged, 1);
    QVERIFY(KQSettingsReadBoolQ(QStringLiteral("G1"), false));
    for (int r = 0; r < 5; ++r)
        QVERIFY(!m_table->isRowHidden(r));

    // Collapsing hides rows 1 to 3, the three rows straight below G1's row, and stores false. Rows
    // 0 and 4 stay visible.
    group->setExpanded(false);
    QCOMPARE(m_list->rowsChanged, 2);
    QVERIFY(!KQSettingsReadBoolQ(QStringLiteral("G1"), true));
    QVERIFY(!m_table->isRowHidden(0));
    QVERIFY(m_table->isRowHidden(1));
    QVERIFY(m_table->isRowHidden(2));
    QVERIFY(m_table->isRowHidden(3));
    QVERIFY(!m_table->isRowHidden(4));

    // A list item that names no table row: stored, nothing else.
    auto *stranger = new QTreeWidgetItem(m_list, QStringList { "Other" });
    new QTreeWidgetItem(stranger, QStringList { "x" });
    // No table row is named "Other". Expanding it still stores the state but does not call
    // listRowsChanged.
    stranger->setExpanded(true);
    QCOMPARE(m_list->rowsChanged, 2);
    QVERIFY(KQSettingsReadBoolQ(QStringLiteral("Other"), false));
}

void tst_KQFixedListView::columnWidthsStored()
{
    fill({ { "A", { "1", "2" } } });
    // Setting a table column width writes it at once under the host's settings key.
    m_table->setColumnWidth(2, 77);
    QCOMPARE(KQSettingsReadIntQ(QStringLiteral("FixedList/props/2"), 0), 77);
    m_table->setColumnWidth(1, 33);
    QCOMPARE(KQSettingsReadIntQ(QStringLiteral("FixedList/props/1"), 0), 33);
}

void tst_KQFixedListView::choosingAnItem_data()
{
    QTest::addColumn<bool>("autoSelect");
    // The same choice is made with auto-select off and on.
    QTest::newRow("selects the table row") << false;
    QTest::newRow("auto-select leaves the table alone") << true;
}

void tst_KQFixedListView::choosingAnItem()
{
    QFETCH(bool, autoSelect);
    fill({ { "R1", { "a" } }, { "R2", { "b" } }, { "R3", { "c" } } });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Row 0 is selected first, so the test can see whether choosing in the list moves the table's
    // selection.
    m_table->selectRow(0);
    m_list->setAutoSelect(autoSelect);
    // With auto-select off, choosing list item 2 selects table row 2 and focuses the table. With
    // it on, the selection stays on row 0.
    m_list->setCurrentItem(m_list->topLevelItem(2));
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges.at(0).topRow(), autoSelect ? 0 : 2);
    QCOMPARE(ranges.at(0).bottomRow(), autoSelect ? 0 : 2);
    if (!autoSelect)
        QTRY_VERIFY(m_table->hasFocus());
}

void tst_KQFixedListView::choosingFillsLineEdits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withSecondEdit");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The text splits at the last '<', which is dropped along with the '>' after it: "A<B<>C"
    // gives "A<B" and "C". Text with no '<' clears the second edit. Without a second edit the
    // first edit takes the whole text and the second keeps "old".
    QTest::newRow("left<>right") << "NET1<>U7" << true << "NET1"
                                 << "U7";
    QTest::newRow("last < splits") << "A<B<>C" << true << "A<B"
                                   << "C";
    QTest::newRow("no < clears the second") << "PLAIN" << true << "PLAIN"
                                            << "";
    QTest::newRow("one edit takes all") << "NET1<>U7" << false << "NET1<>U7"
                                        << "old";
}

void tst_KQFixedListView::choosingFillsLineEdits()
{
    QFETCH(QString, text);
    QFETCH(bool, withSecondEdit);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // The list is rebuilt so this data row can pass a null second edit. The old list is deleted
    // first so only one list is bound to the table.
    delete m_list;
    m_list = new HostList(m_window, m_table, m_first, withSecondEdit ? m_second : nullptr);
    // "old" shows whether the second edit was left untouched.
    m_second->setText("old");
    fill({ { text, { "a" } }, { "Z", { "b" } } });
    auto *child = new QTreeWidgetItem(m_list->topLevelItem(1), QStringList { "child<>text" });

    m_list->setCurrentItem(m_list->topLevelItem(0));
    QCOMPARE(m_first->text(), first);
    QCOMPARE(m_second->text(), second);

    // A child item is no top-level text: the edits keep what they show.
    m_list->setCurrentItem(child);
    QCOMPARE(m_first->text(), first);
    QCOMPARE(m_second->text(), second);
}

void tst_KQFixedListView::sortByTableColumn()
{
    // Column 1 holds duplicates (two R2, two R7), and both R7 rows are named U5. R2, R7, R10
    // ascending shows that numbers inside the text compare by value.
    fill({ { "U3", { "R10", "x" } }, { "U2", { "R2", "y" } }, { "U5", { "R7", "first" } }, { "U1", { "R2", "z" } },
        { "U5", { "R7", "second" } } });
    m_list->setSortingEnabled(true);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Sorting moves cells around without emitting cellChanged; this is checked at the end.
    QSignalSpy cellChanges(m_table, &QTableWidget::cellChanged);
    // Clicks the middle of a table header section, in the header viewport's coordinates.
    const auto clickColumn = [this](int column) {
        QHeaderView *header = m_table->horizontalHeader();
        const QPoint at(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };

    // Clicking table column 1 sorts the list and the table together, ascending, and the list
    // reports 1 as its sort column.
    clickColumn(1);
    QCOMPARE(m_list->sortColumn(), 1);
    QVERIFY(m_list->sortAscending());
    QCOMPARE(tableColumn(1), QStringList({ "R2", "R2", "R7", "R7", "R10" }));
    QCOMPARE(listTexts(), QStringList({ "U1", "U2", "U5", "U5", "U3" }));
    // Within equal column-1 text the list text decides, so U1 comes before U2. The two U5 rows,
    // equal in both, keep their fill order.
    QCOMPARE(tableColumn(2), QStringList({ "z", "y", "first", "second", "x" }));
    QCOMPARE(tableHeaders(), listTexts());

    // A second click on the same column switches to descending.
    clickColumn(1);
    QVERIFY(!m_list->sortAscending());
    QCOMPARE(tableColumn(1), QStringList({ "R10", "R7", "R7", "R2", "R2" }));
    QCOMPARE(listTexts(), QStringList({ "U3", "U5", "U5", "U1", "U2" }));
    // Equal in both texts: their order turns round.
    QCOMPARE(tableColumn(2), QStringList({ "x", "second", "first", "z", "y" }));
    QCOMPARE(tableHeaders(), listTexts());
    QCOMPARE(cellChanges.count(), 0);
    // Any wait cursor set while sorting must be restored afterwards.
    QVERIFY(!QApplication::overrideCursor());
}

void tst_KQFixedListView::sortByListColumn()
{
    // Sorting on the list column also compares numbers by value, so C9 comes before C10, and the
    // table rows follow the list.
    fill({ { "C10", { "1" } }, { "C9", { "2" } }, { "B1", { "3" } } });
    m_list->sort(0, true);
    QCOMPARE(listTexts(), QStringList({ "B1", "C9", "C10" }));
    QCOMPARE(tableColumn(1), QStringList({ "3", "2", "1" }));
    m_list->sort(0, false);
    QCOMPARE(listTexts(), QStringList({ "C10", "C9", "B1" }));
    QCOMPARE(tableHeaders(), listTexts());

    // The list's own header sorts too, when sorting is on.
    m_list->setSortingEnabled(true);
    // Calls the slot directly, as a click on the list's header would.
    m_list->horizontalHeaderSectionClicked(0);
    QCOMPARE(listTexts(), QStringList({ "B1", "C9", "C10" }));
}

void tst_KQFixedListView::sortRefused()
{
    fill({ { "B", { "2" } }, { "A", { "1" } } });
    // Sorting is off by default: clicks change nothing.
    m_list->horizontalHeaderSectionClicked(1);
    QCOMPARE(listTexts(), QStringList({ "B", "A" }));

    // Column 3 is past the table's last column (0 to 2), and -1 is negative. Both requests are
    // ignored.
    m_list->sort(3, true);
    m_list->sort(-1, true);
    QCOMPARE(listTexts(), QStringList({ "B", "A" }));
    // One list item more than table rows.
    m_list->addTopLevelItem(new QTreeWidgetItem(QStringList { "C" }));
    // With three list items but two table rows, the sort is refused and neither view changes.
    m_list->sort(1, true);
    QCOMPARE(listTexts(), QStringList({ "B", "A", "C" }));
    QCOMPARE(tableColumn(1), QStringList({ "2", "1" }));
}

void tst_KQFixedListView::swapRowsMovesEverythingQuietly()
{
    // C has a single cell, so after the swap column 2 of row 0 must be empty as well.
    fill({ { "A", { "a1", "a2" } }, { "B", { "b1", "b2" } }, { "C", { "c1" } } });
    m_list->setCurrentItem(m_list->topLevelItem(0));
    m_table->clearSelection();
    QSignalSpy current(m_list, &QTreeWidget::currentItemChanged);
    QSignalSpy cells(m_table, &QTableWidget::cellChanged);
    QTreeWidgetItem *a = m_list->topLevelItem(0);

    // swapRows exchanges the list items, the vertical headers and every cell of two rows. The
    // current item stays the same object, now at row 2, and no currentItemChanged or cellChanged
    // is emitted and the table selection stays empty.
    m_list->swapRows(2, 0);
    QCOMPARE(listTexts(), QStringList({ "C", "B", "A" }));
    QCOMPARE(tableHeaders(), QStringList({ "C", "B", "A" }));
    QCOMPARE(tableColumn(1), QStringList({ "c1", "b1", "a1" }));
    QCOMPARE(tableColumn(2), QStringList({ "", "b2", "a2" }));
    QCOMPARE(m_list->currentItem(), a);
    QCOMPARE(current.count(), 0);
    QCOMPARE(cells.count(), 0);
    QVERIFY(m_table->selectedRanges().isEmpty());

    // A swap with itself and a swap with a row past the end both leave the order unchanged.
    m_list->swapRows(1, 1);
    m_list->swapRows(0, 7);
    QCOMPARE(listTexts(), QStringList({ "C", "B", "A" }));
}

void tst_KQFixedListView::topLevelTextTest()
{
    fill({ { "TOP", { "1" } } });
    new QTreeWidgetItem(m_list->topLevelItem(0), QStringList { "CHILD" });
    // The result is false only for a text held by a top-level item. A child's text and an unknown
    // text both give true.
    QVERIFY(!isSubClassTreeWidgetItem(m_list, "TOP"));
    QVERIFY(isSubClassTreeWidgetItem(m_list, "CHILD"));
    QVERIFY(isSubClassTreeWidgetItem(m_list, "nothing"));

    // Every new list clears the shared scrolling flag.
    m_list->setScrolling(true);
    QVERIFY(m_list->isScrolling());
    // Built on the stack with no parent and null edits, and destroyed when this function returns,
    // before cleanup deletes m_table.
    HostList other(nullptr, m_table, nullptr, nullptr);
    QVERIFY(!m_list->isScrolling());
}

KQT_TEST_MAIN(tst_KQFixedListView)
#include "tst_kqfixedlistview.moc"
