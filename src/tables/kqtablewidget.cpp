// SPDX-License-Identifier: BSD-3-Clause
#include "tables/kqtablewidget.h"

#include "app/kqapplication.h"
#include "tables/kqtablesupport_p.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

using namespace KQTableSupport;

KQTableWidget::KQTableWidget(int rows, int columns, QWidget *parent)
    : QTableWidget(rows, columns, parent)
{
    initializeTable();
}

KQTableWidget::KQTableWidget(QWidget *parent)
    : QTableWidget(parent)
{
    initializeTable();
}

void KQTableWidget::initializeTable()
{
    m_editEnabled = true;
    m_stopRequested = false;
    m_deleteKeysEnabled = true;
    m_controlHeld = false;
    m_clearing = false;
    m_validateType = 0;
    m_showAll = false;
    setWordWrap(false);
    // UniqueConnection keeps a single propagation connection, which is exactly the pair that
    // ScopedDisconnect pauses and restores.
    connect(this, &QTableWidget::cellChanged, this, &KQTableWidget::changeSelected, Qt::UniqueConnection);
}

void KQTableWidget::setItem(int row, int column, QTableWidgetItem *item)
{
    // Restores the caller's blocking state rather than unblocking for good,
    // so a host that blocked the table's signals around a fill keeps them
    // blocked.
    const QSignalBlocker blocker(this);
    QTableWidget::setItem(row, column, item);
}

bool KQTableWidget::event(QEvent *event)
{
    if (KQTableSupport::preprocessTableEvent(event, &m_controlHeld, [this](QKeyEvent *key) { return handleKey(key); }))
        return true;
    return QTableWidget::event(event);
}

// True when the key is consumed.
bool KQTableWidget::handleKey(QKeyEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    switch (event->key()) {
    case Qt::Key_Control:
        // Records both press and release but does not consume them, so the Control key still
        // reaches QTableWidget.
        m_controlHeld = press;
        return false;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Releases pass through. A press is always swallowed, even with the delete keys disabled,
        // so the view never sees it.
        if (!press)
            return false;
        if (m_deleteKeysEnabled)
            deleteSelected();
        return true;
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
        break;
    default:
        return false;
    }
    // Without a recorded Control press, C, X and V go on to QTableWidget as ordinary keys.
    if (!press || !m_controlHeld)
        return false;
    if (event->key() == Qt::Key_C) {
        copySelected();
    } else if (event->key() == Qt::Key_X) {
        // Cut is copy followed by delete: the whole rectangle goes to the clipboard, but only
        // editable cells are cleared.
        copySelected();
        deleteSelected();
    } else {
        pasteSelected();
    }
    // Consumed: QAbstractItemView would answer QKeySequence::Copy by putting
    // the current cell alone on the clipboard, over the table's own copy.
    return true;
}

void KQTableWidget::mousePressEvent(QMouseEvent *event)
{
    // A press on empty space beside or below the items clears the selection before the view
    // handles the click.
    if (!itemAt(event->position().toPoint()))
        clearSelection();
    QTableWidget::mousePressEvent(event);
}

bool KQTableWidget::selectionIsRectangular(int &top, int &bottom, int &left, int &right) const
{
    return KQTableSupport::selectionIsRectangular(this, top, bottom, left, right);
}

int KQTableWidget::rowSize(const QString &text)
{
    // A null string counts as no rows, and an empty non-null one as one row; a, LF, b, LF, c gives
    // 3.
    if (text.isNull())
        return 0;
    return 1 + int(text.count(QLatin1Char('\n')));
}

int KQTableWidget::colSize(const QString &text)
{
    if (text.isNull())
        return 0;
    // Counts tabs in the first line only: a TAB b LF c TAB d TAB e gives 2, whatever the later
    // lines hold.
    int columns = 1;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\n') || ch.isNull())
            break;
        if (ch == QLatin1Char('\t'))
            ++columns;
    }
    return columns;
}

void KQTableWidget::copySelected()
{
    if (selectedRanges().isEmpty()) {
        // Nothing selected: the current cell's text, or an empty text when
        // there is no current item.
        const QTableWidgetItem *current = item(currentRow(), currentColumn());
        QApplication::clipboard()->setText(current ? current->text() : QString(), QClipboard::Clipboard);
        return;
    }
    int top, bottom, left, right;
    // Once this check passes, every cell of the rectangle has an item, so the loop below uses
    // item() without a null test.
    if (!selectionIsRectangular(top, bottom, left, right)) {
        showTableWarning(this, QT_tr("Warning"), QT_tr("Selection is not rectangular."));
        return;
    }
    const WaitCursor wait;
    QString text;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            text += item(row, column)->text();
            if (column < right)
                text += QLatin1Char('\t');
        }
        if (row < bottom)
            text += QLatin1Char('\n');
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void KQTableWidget::pasteSelected()
{
    const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    // An empty clipboard changes nothing and shows no warning.
    if (text.isEmpty())
        return;
    // Pasted values are not propagated; other receivers still see each cell.
    const ScopedDisconnect pause(this, &QTableWidget::cellChanged, this, &KQTableWidget::changeSelected);

    int top, bottom, left, right;
    if (!selectionIsRectangular(top, bottom, left, right)) {
        // A non-rectangular or empty selection falls back to the current cell as a one-cell
        // target.
        top = bottom = currentRow();
        left = right = currentColumn();
    }
    // A single value with no TAB or LF fills every editable cell of the target; cells that are not
    // editable keep their text.
    if (rowSize(text) == 1 && colSize(text) == 1) {
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column) {
                QTableWidgetItem *cell = item(row, column);
                if (!isEditable(cell))
                    continue;
                cell->setText(text);
                setFocus(Qt::OtherFocusReason);
            }
        }
        return;
    }
    const bool singleCell = top == bottom && left == right;
    // A block needs a target of its exact shape, except that a single target cell anchors a block
    // of any size. A 2x3 text on a 2x2 selection warns; on one cell it writes from that cell down
    // and right.
    if (!singleCell && (bottom - top + 1 != rowSize(text) || right - left + 1 != colSize(text))) {
        showTableWarning(this, QT_tr("Warning"), QT_tr("Selection does not match the pasted text."));
        return;
    }
    pasteBlock(text, top, left);
}

// Writes the block with its top-left corner at (top, left); fields that fall
// outside the table or on cells that are not editable are dropped.
void KQTableWidget::pasteBlock(const QString &text, int top, int left)
{
    const WaitCursor wait;
    QString buffer;
    int row = top;
    int offset = 0;
    const qsizetype length = text.size();
    // Runs one step past the end so that the last field, which has no trailing separator, is
    // written too.
    for (qsizetype i = 0; i <= length; ++i) {
        // Past the end, ch is a null QChar, which is neither TAB nor LF, so neither the row nor
        // the offset moves after the last field. A null character inside the text also ends a
        // field.
        const QChar ch = i < length ? text.at(i) : QChar();
        const bool end = i == length;
        if (!end && ch != QLatin1Char('\n') && ch != QLatin1Char('\t') && !ch.isNull()) {
            buffer += ch;
            continue;
        }
        const int column = left + offset;
        // A field outside the table is dropped but still advances the position. A three-column
        // block anchored at the last column writes only the first field of each row.
        if (row >= 0 && column >= 0 && row < rowCount() && column < columnCount()) {
            QTableWidgetItem *cell = item(row, column);
            if (isEditable(cell))
                cell->setText(buffer);
        }
        buffer = QString();
        if (ch == QLatin1Char('\t')) {
            ++offset;
        } else if (ch == QLatin1Char('\n')) {
            ++row;
            offset = 0;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

void KQTableWidget::deleteSelected()
{
    // Raised for the whole clearing; changeSelected reads it and writes empty text instead of the
    // changed cell's text.
    m_clearing = true;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) {
        QTableWidgetItem *current = item(currentRow(), currentColumn());
        // Without a selection, only the current cell is cleared, and only when it is editable.
        if (isEditable(current))
            current->setText(QString());
    } else {
        const WaitCursor wait;
        // Each range is cleared on its own, so unlike copy and paste the selection need not be
        // rectangular here.
        for (const QTableWidgetSelectionRange &range : ranges) {
            for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
                for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
                    QTableWidgetItem *cell = item(row, column);
                    if (isEditable(cell))
                        cell->setText(QString());
                }
            }
        }
    }
    m_clearing = false;
}

void KQTableWidget::changeSelected(int row, int col)
{
    const QTableWidgetItem *changed = item(row, col);
    if (!changed)
        return;
    // Paused for the whole propagation so the setText calls below do not re-enter this slot cell
    // by cell. The destructor reconnects, even on the early return.
    const ScopedDisconnect pause(this, &QTableWidget::cellChanged, this, &KQTableWidget::changeSelected);
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    const QString text = changed->text();
    // An emptied cell is not propagated.
    if (text.isEmpty())
        return;
    // A receiver of the cellChanged emitted below may delete the item.
    const bool changedIsPlain = changed->type() == QTableWidgetItem::Type;
    if (!editEnabled()) {
        m_editEnabled = true;
    } else {
        const WaitCursor wait;
        for (const QTableWidgetSelectionRange &range : ranges) {
            // Once the stop flag is set, for example by a cellChanged receiver, the rest of the
            // current range and every later range are skipped.
            for (int r = range.topRow(); r <= range.bottomRow() && !m_stopRequested; ++r) {
                for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
                    QTableWidgetItem *cell = item(r, c);
                    // Cells with other flags are skipped. A position without an item passes here
                    // and is filtered by the null test below.
                    if (hasOtherFlags(cell))
                        continue;
                    if (m_stopRequested)
                        break;
                    // Only plain QTableWidgetItem cells receive the text, and only when the edited
                    // cell is plain too; cells of subclassed item types are left alone.
                    if (cell && cell->type() == QTableWidgetItem::Type && changedIsPlain)
                        cell->setText(m_clearing ? QString() : text);
                }
            }
        }
    }
    // Cleared after the loops, so a stop request ends only this propagation.
    m_stopRequested = false;
}

QSize KQTableWidget::minimumSizeHint() const
{
    if (!m_showAll)
        return QTableWidget::minimumSizeHint();
    // The hint adds an 8-pixel margin to the header and sums every column width. A 30-pixel
    // vertical header with columns of 100 and 80 gives a width of 218.
    int width = verticalHeader()->width() + 8;
    for (int column = 0; column < columnCount(); ++column)
        width += columnWidth(column);
    int height = horizontalHeader()->height() + 8;
    for (int row = 0; row < rowCount(); ++row)
        height += rowHeight(row);
    return QSize(width, height);
}

QSize KQTableWidget::sizeHint() const
{
    return m_showAll ? minimumSizeHint() : QTableWidget::sizeHint();
}
