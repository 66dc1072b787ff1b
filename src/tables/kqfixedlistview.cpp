// SPDX-License-Identifier: BSD-3-Clause
#include "tables/kqfixedlistview.h"

#include "app/kq8bittext.h"
#include "app/kqoverridecursorguard_p.h"
#include "settings/kqsettings.h"
#include "tables/kqtablewidgetplus.h"
#include "text/kqnaturalorder.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Shared by every list; see isScrolling().
bool scrollingFlag = false;

// One row to be sorted: row is its index before sorting, key its natural-order key in the sort
// column, secondKey the list text's key (empty when sorting by column 0).
struct SortRecord
{
    int row;
    QByteArray key;
    QByteArray secondKey;
};

} // namespace

bool isSubClassTreeWidgetItem(QTreeWidget *tree, const QString &text)
{
    // A null tree counts as "sub class"; otherwise a linear scan over top-level items only.
    if (!tree)
        return true;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == text)
            return false;
    }
    return true;
}

KQFixedListView::KQFixedListView(QWidget *parent, KQTableWidgetPlus *table, QLineEdit *firstEdit, QLineEdit *secondEdit)
    : QTreeWidget(parent)
    , m_table(table)
    , m_firstEdit(firstEdit)
    , m_secondEdit(secondEdit)
{
    // Resets the flag shared by all lists each time any list is constructed.
    scrollingFlag = false;
    connect(this, &QTreeWidget::currentItemChanged, this, &KQFixedListView::listSelectionChanged);
    connect(this, &QTreeWidget::itemExpanded, this, &KQFixedListView::listExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &KQFixedListView::listCollapsed);
    header()->setSectionsClickable(true);
    // Clicks on the list's header arrive as column 0, the same index as the table's first column,
    // so both headers sort through one slot.
    connect(header(), &QHeaderView::sectionClicked, this, &KQFixedListView::horizontalHeaderSectionClicked);
    if (m_table) {
        // Every table column width change is written under the key the host supplies.
        connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, &KQFixedListView::colSizeChange);
        connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &KQFixedListView::horizontalHeaderSectionClicked);
    }
}

KQFixedListView::~KQFixedListView() = default;

bool KQFixedListView::event(QEvent *event)
{
    return QTreeWidget::event(event);
}

bool KQFixedListView::isScrolling()
{
    return scrollingFlag;
}

void KQFixedListView::setScrolling(bool scroll)
{
    scrollingFlag = scroll;
}

void KQFixedListView::setAutoSelect(bool autoFlag)
{
    m_autoSelect = autoFlag;
}

int KQFixedListView::tableRowFor(const QString &text) const
{
    if (!m_table)
        return -1;
    // Both sides go through the same 8-bit conversion before comparing; the first matching header
    // wins.
    const QByteArray wanted = KQ8BitText::fromUnicode(text);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *headerItem = m_table->verticalHeaderItem(row);
        if (headerItem && KQ8BitText::fromUnicode(headerItem->text()) == wanted)
            return row;
    }
    return -1;
}

void KQFixedListView::showChildRows(QTreeWidgetItem *listItem, bool show)
{
    if (!listItem)
        return;
    // The expanded state is written under the item's text, even when no table row matches.
    KQSettingsWriteBoolQ(listItem->text(0), show);
    const int row = tableRowFor(listItem->text(0));
    if (row < 0)
        return;
    // The children's rows are taken to be the ones directly below the parent's row. Example: row 5
    // with 3 children hides or shows rows 6 to 8; row 18 with 3 children in a 20-row table stops
    // at row 19.
    const int last = qMin(row + listItem->childCount(), m_table->rowCount() - 1);
    for (int child = row + 1; child <= last; ++child)
        m_table->setRowHidden(child, !show);
    listRowsChanged();
}

void KQFixedListView::listExpanded(QTreeWidgetItem *listItem)
{
    showChildRows(listItem, true);
}

void KQFixedListView::listCollapsed(QTreeWidgetItem *listItem)
{
    showChildRows(listItem, false);
}

void KQFixedListView::colSizeChange(int section, int, int newSize)
{
    KQSettingsWriteIntQ(columnSettingsKey(m_table, section), newSize);
}

void KQFixedListView::listSelectionChanged(QTreeWidgetItem *currentItem, QTreeWidgetItem *)
{
    if (!currentItem)
        return;
    const QString text = currentItem->text(0);
    // With autoSelect off, choosing an item selects the matching table row and moves focus to the
    // table.
    if (!m_autoSelect && m_table) {
        m_table->clearSelection();
        const int row = tableRowFor(text);
        if (row >= 0)
            m_table->selectRow(row);
        m_table->setFocus(Qt::OtherFocusReason);
    }
    // Texts that equal a top-level item's text never fill the edits, so only child items (with
    // distinct texts) do.
    if (isSubClassTreeWidgetItem(this, text) || !m_firstEdit)
        return;
    if (!m_secondEdit) {
        m_firstEdit->setText(text);
        return;
    }
    // A text of the form left part, "<>", right part fills both edits.
    // Without a "<" there is no right part: the second edit is cleared.
    const qsizetype split = text.lastIndexOf(QLatin1Char('<'));
    if (split < 0) {
        m_firstEdit->setText(text);
        m_secondEdit->clear();
        return;
    }
    m_firstEdit->setText(text.left(split));
    m_secondEdit->setText(text.mid(split + 2));
}

void KQFixedListView::horizontalHeaderSectionClicked(int columnIndex)
{
    if (!m_sortingEnabled)
        return;
    // A second click on the same column flips the direction; a new column starts ascending.
    if (columnIndex == m_sortColumn) {
        m_sortAscending = !m_sortAscending;
    } else {
        m_sortColumn = columnIndex;
        m_sortAscending = true;
    }
    // The wait cursor lasts until the guard leaves scope after sorting.
    const KQOverrideCursorGuard waitCursor;
    sort(m_sortColumn, m_sortAscending);
    if (m_table)
        m_table->show();
}

void KQFixedListView::sort(int column, bool ascending)
{
    // Record i pairs list item i with table row i, which is only meaningful when their counts
    // agree.
    if (!m_table || topLevelItemCount() != m_table->rowCount() || column < 0 || column >= m_table->columnCount())
        return;
    const int rows = m_table->rowCount();
    QList<SortRecord> records;
    records.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QByteArray listKey = kqNaturalOrderKey(topLevelItem(row)->text(0));
        if (column == 0) {
            records.append({ row, listKey, QByteArray() });
        } else {
            const QTableWidgetItem *cell = m_table->item(row, column);
            // A missing cell sorts like an empty text.
            records.append({ row, kqNaturalOrderKey(cell ? cell->text() : QString()), listKey });
        }
    }
    // The list-text tie-break is always ascending; the final tie-break on the former row makes the
    // order total, so equal rows land deterministically.
    std::sort(records.begin(), records.end(), [ascending](const SortRecord &a, const SortRecord &b) {
        if (const int order = kqNaturalCompare(QByteArrayView(a.key), QByteArrayView(b.key)))
            return ascending ? order < 0 : order > 0;
        if (const int order = kqNaturalCompare(QByteArrayView(a.secondKey), QByteArrayView(b.secondKey)))
            return order < 0;
        return ascending ? a.row < b.row : a.row > b.row;
    });

    // Swap each record into place, tracking where the others went.
    QList<int> positionOf(rows);
    // positionOf maps an original row to where it sits now; recordAt maps a position to the
    // original row there; both must move with every swap.
    QList<int> recordAt(rows);
    for (int row = 0; row < rows; ++row)
        positionOf[row] = recordAt[row] = row;
    for (int target = 0; target < rows; ++target) {
        // Example with sorted order 2, 0, 1: target 0 swaps positions 0 and 2; target 1 finds
        // original row 0 at 2 and swaps 1 and 2; target 2 already holds row 1. At most rows - 1
        // swaps are made.
        const int wanted = records.at(target).row;
        const int from = positionOf.at(wanted);
        if (from == target)
            continue;
        swapRows(target, from);
        const int displaced = recordAt.at(target);
        recordAt[target] = wanted;
        recordAt[from] = displaced;
        positionOf[wanted] = target;
        positionOf[displaced] = from;
    }
}

void KQFixedListView::swapRows(int a, int b)
{
    // Identical or out-of-range indices, in either widget, leave both untouched.
    if (a == b || !m_table || a < 0 || b < 0 || qMax(a, b) >= topLevelItemCount() || qMax(a, b) >= m_table->rowCount())
        return;
    const int low = qMin(a, b);
    const int high = qMax(a, b);

    // Taking items out would make the list choose another current item and
    // drive the table: keep the current item and stay quiet.
    QTreeWidgetItem *current = currentItem();
    {
        const QSignalBlocker blocker(this);
        // Taking the higher index first keeps the lower index valid; reinserting at low then at
        // high puts each item at the other's old place.
        QTreeWidgetItem *highItem = takeTopLevelItem(high);
        QTreeWidgetItem *lowItem = takeTopLevelItem(low);
        insertTopLevelItem(low, highItem);
        insertTopLevelItem(high, lowItem);
        // Signals are still blocked, so restoring the current item does not re-run
        // listSelectionChanged.
        if (currentItem() != current)
            setCurrentItem(current);
    }

    // Moving cells is no edit: the host hears of none of it.
    const QSignalBlocker tableBlocker(m_table);
    // The vertical header items move too, so tableRowFor still finds each list text's row.
    QTableWidgetItem *lowHeader = m_table->takeVerticalHeaderItem(low);
    QTableWidgetItem *highHeader = m_table->takeVerticalHeaderItem(high);
    m_table->setVerticalHeaderItem(low, highHeader);
    m_table->setVerticalHeaderItem(high, lowHeader);
    for (int column = m_table->columnCount() - 1; column >= 0; --column) {
        QTableWidgetItem *lowCell = m_table->takeItem(low, column);
        QTableWidgetItem *highCell = m_table->takeItem(high, column);
        // A missing cell leaves its target position empty, since takeItem already emptied it.
        if (highCell)
            m_table->setItem(low, column, highCell);
        if (lowCell)
            m_table->setItem(high, column, lowCell);
    }
}
