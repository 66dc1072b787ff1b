// SPDX-License-Identifier: BSD-3-Clause
// Clipboard and multi-cell editing of KQTableWidgetPlus.

#include "tables/kqtablewidgetplus.h"

#include "app/kqapplication.h"
#include "tables/kqtablesupport_p.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalBlocker>

using namespace KQTableSupport;

namespace {

// A null QChar also ends a field; pasteBlock feeds one after the last character so that a final
// field with no trailing separator is still written.
bool isSeparator(QChar ch)
{
    return ch == QLatin1Char('\n') || ch == QLatin1Char('\t') || ch.isNull();
}

// Lines of pasted text. Every row of the table's own format ends in LF; text
// from elsewhere may lack the final one, and that last line still counts, or
// a block could pass the shape check and then spill below the selection.
int pastedRowCount(const QString &text)
{
    // Example: "a\tb\nc\td\n" has two LFs and ends in one, giving 2 rows; "a\nb" has one LF and no
    // final one, giving 2.
    if (text.isEmpty())
        return 0;
    const int lineFeeds = int(text.count(QLatin1Char('\n')));
    return text.endsWith(QLatin1Char('\n')) ? lineFeeds : lineFeeds + 1;
}

int pastedColumnCount(const QString &text)
{
    // Only a null string gives 0; an empty but non-null string counts as one column. Only tabs on
    // the first line are counted, so "a\tb\tc\nd" gives 3 however the later lines look.
    if (text.isNull())
        return 0;
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    return 1 + int(QStringView(text).left(lineEnd < 0 ? text.size() : lineEnd).count(QLatin1Char('\t')));
}

} // namespace

// Requires a current item; with no selection at all, only the current cell's text is copied,
// without a trailing LF.
void KQTableWidgetPlus::copySelected()
{
    const QTableWidgetItem *current = item(currentRow(), currentColumn());
    if (!current)
        return;
    if (selectedRanges().isEmpty()) {
        QApplication::clipboard()->setText(current->text(), QClipboard::Clipboard);
        return;
    }
    int top, bottom, left, right;
    if (!selectionIsRectangular(this, top, bottom, left, right)) {
        showTableWarning(this, QT_tr("Warning"), QT_tr("Selection is not rectangular."));
        return;
    }
    const WaitCursor wait;
    QString text;
    for (int row = top; row <= bottom; ++row) {
        if (isRowHidden(row))
            continue;
        bool first = true;
        for (int column = left; column <= right; ++column) {
            if (isColumnHidden(column))
                continue;
            if (!first)
                text += QLatin1Char('\t');
            text += item(row, column)->text();
            first = false;
        }
        // The last row also ends in LF, which pastedRowCount relies on when it counts the rows.
        text += QLatin1Char('\n');
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void KQTableWidgetPlus::cutSelected()
{
    copySelected();
    changeSelectedCells(QString());
}

void KQTableWidgetPlus::deleteSelected()
{
    changeSelectedCells(QString());
}

// A selection that is not rectangular falls back to the current cell alone.
void KQTableWidgetPlus::pasteSelected()
{
    if (!item(currentRow(), currentColumn()))
        return;
    const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    if (text.isEmpty())
        return;
    int top, bottom, left, right;
    if (!selectionIsRectangular(this, top, bottom, left, right)) {
        top = bottom = currentRow();
        left = right = currentColumn();
    }
    const int rows = pastedRowCount(text);
    const int columns = pastedColumnCount(text);
    // A single field is simplified and written into every selected cell. For example, "  x \n"
    // becomes "x".
    if (rows == 1 && columns == 1) {
        pasteSingleValue(text.simplified(), top, bottom, left, right);
        return;
    }
    // A single selected cell accepts a block of any shape, which then extends right and down from
    // it. A larger selection must match exactly: a 2 by 3 selection takes "a\tb\tc\nd\te\tf\n".
    const bool singleCell = top == bottom && left == right;
    if (!singleCell && (bottom - top + 1 != rows || right - left + 1 != columns)) {
        showTableWarning(this, QT_tr("Warning"), QT_tr("Selection does not match the pasted text."));
        return;
    }
    pasteBlock(text, top, left);
}

void KQTableWidgetPlus::pasteSingleValue(const QString &value, int top, int bottom, int left, int right)
{
    // Without this pause the first written cell's propagation would copy the
    // value into every selected cell, also those whose lists refuse it.
    const ScopedDisconnect pause(this, &QTableWidget::cellChanged, this, &KQTableWidgetPlus::changeSelected);
    // m_multiCell is set only when the range holds more than one cell. m_multiCellDone at the end
    // lets the next changeSelected clear it through checkResetMultiSelectFlag.
    if (top != bottom || left != right)
        m_multiCell = true;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            // Refused values are skipped without a message.
            if (!acceptsPastedValue(row, column, value))
                continue;
            QTableWidgetItem *cell = item(row, column);
            if (!isEditable(cell))
                continue;
            {
                // Blocking stops the item's own change signals; the explicit cellChanged after the
                // block then announces each written cell exactly once.
                const QSignalBlocker blocker(this);
                cell->setText(value);
            }
            Q_EMIT cellChanged(row, column);
            setFocus(Qt::OtherFocusReason);
        }
    }
    m_multiCellDone = true;
}

// Writes the block with its top-left corner at (top, left). Hidden rows and
// columns are stepped over (the copy left them out), fields outside the table
// are dropped, and an empty field leaves its cell alone.
void KQTableWidgetPlus::pasteBlock(const QString &text, int top, int left)
{
    const ScopedDisconnect pause(this, &QTableWidget::cellChanged, this, &KQTableWidgetPlus::changeSelected);
    // Unlike pasteSingleValue, a block always counts as a multi-cell edit.
    m_multiCell = true;
    {
        const WaitCursor wait;
        QString buffer;
        int rowOffset = 0;
        int columnOffset = 0;
        const qsizetype length = text.size();
        // The loop runs one step past the end, with a null character, so the last field is
        // flushed.
        for (qsizetype i = 0; i <= length; ++i) {
            const QChar ch = i < length ? text.at(i) : QChar();
            if (i < length && !isSeparator(ch)) {
                buffer += ch;
                continue;
            }
            int row = top + rowOffset;
            int column = left + columnOffset;
            // Offsets grow together with the skipped rows and columns, so every later field shifts
            // by the same amount. The row shift lasts for the rest of the block, while the column
            // shift is undone at each LF.
            while (row < rowCount() && isRowHidden(row)) {
                ++row;
                ++rowOffset;
            }
            while (column < columnCount() && isColumnHidden(column)) {
                ++column;
                ++columnOffset;
            }
            if (row < rowCount() && column < columnCount()) {
                QTableWidgetItem *cell = item(row, column);
                // buffer is reset to a null string, and appending a character makes it non-null.
                // An empty field therefore stays null and leaves its cell unchanged, and so does
                // the sentinel step after a final LF.
                if (isEditable(cell) && !buffer.isNull()) {
                    if (acceptsPastedValue(row, column, buffer)) {
                        {
                            const QSignalBlocker blocker(this);
                            cell->setText(buffer + QLatin1Char(' '));
                        }
                        Q_EMIT cellChanged(row, column);
                    } else {
                        // Refused fields are only flagged here; one warning covers the whole block
                        // once it is written.
                        m_refusedCellsPending = true;
                    }
                }
            }
            buffer = QString();
            if (ch == QLatin1Char('\t')) {
                ++columnOffset;
            } else if (ch == QLatin1Char('\n')) {
                ++rowOffset;
                columnOffset = 0;
            }
        }
        setFocus(Qt::OtherFocusReason);
    }
    showMultiWarning();
    m_multiCellDone = true;
}

void KQTableWidgetPlus::showMultiWarning()
{
    // The flag is cleared even when there is no parent widget, so a pending refusal is never
    // reported later.
    const bool pending = m_refusedCellsPending;
    m_refusedCellsPending = false;
    if (pending && parentWidget()) {
        showTableWarning(parentWidget(), QT_tr("Warning"),
            QT_tr("Some cells have not been pasted due to attribute types being different."));
    }
}

void KQTableWidgetPlus::checkResetMultiSelectFlag()
{
    // Both flags are cleared only after a multi-cell operation has finished, so a multi-cell edit
    // still in progress keeps its flag.
    if (m_multiCellDone) {
        m_multiCellDone = false;
        m_multiCell = false;
    }
}

void KQTableWidgetPlus::setCurrentSelectionForItemDelegate(const QList<QTableWidgetSelectionRange> &ranges)
{
    // While a selection is captured, further calls return at once, and changeSelected keeps using
    // the first saved ranges.
    if (m_savedSelectionCaptured)
        return;
    resetDelegateIndexChanged();
    m_savedSelectionCaptured = true;
    m_savedSelection = ranges;
}

void KQTableWidgetPlus::changeSelectedCells(const QString &text)
{
    QTableWidgetItem *current = item(currentRow(), currentColumn());
    // With the delete keys disabled, a non-empty text is also ignored, not just clearing.
    if (!current || !m_deleteKeysEnabled)
        return;
    if (text.isEmpty()) {
        m_clearing = true;
    } else {
        m_givenTextPresent = true;
        m_givenText = text;
    }
    // A read-only current cell propagates nothing, and the flags below are reset all the same.
    if (isEditable(current)) {
        if (m_clearing) {
            const QSignalBlocker blocker(this);
            // The current cell gets a non-null empty string before propagation; signals are
            // blocked, so this write announces nothing by itself.
            current->setText(QString(QLatin1String("")));
        }
        changeSelected(currentRow(), currentColumn());
    }
    m_clearing = false;
    m_givenTextPresent = false;
}

void KQTableWidgetPlus::changeSelected(int row, int col)
{
    // propagate emits cellChanged itself; disconnecting this slot for its duration keeps those
    // emissions from starting nested propagations.
    const ScopedDisconnect pause(this, &QTableWidget::cellChanged, this, &KQTableWidgetPlus::changeSelected);
    // On the table's first propagation the source cell is announced before
    // the cells it is carried to, and not again among them.
    if (!m_firstPropagationDone)
        Q_EMIT cellChanged(row, col);
    checkResetMultiSelectFlag();
    const QList<QTableWidgetSelectionRange> ranges = m_savedSelectionCaptured ? m_savedSelection : selectedRanges();
    QString text;
    // The text is chosen in this order: the given text, then the source cell's text. Clearing, or
    // a pending clear request, forces empty text.
    if (m_givenTextPresent) {
        text = m_givenText;
    } else if (!m_clearing && !m_clearCellRequest) {
        if (const QTableWidgetItem *source = item(row, col))
            text = source->text();
    }
    if (text.isNull())
        text = QLatin1String("");
    // editEnabled(false) skips exactly one propagation; the flag turns itself back on here.
    if (!m_editEnabled)
        m_editEnabled = true;
    else
        propagate(row, col, text, ranges);
    // A stop request, a clear and a clear request each last for one propagation only.
    m_stopRequested = false;
    m_clearing = false;
    m_clearCellRequest = false;
    m_firstPropagationDone = true;
}

void KQTableWidgetPlus::propagate(
    int row, int col, const QString &text, const QList<QTableWidgetSelectionRange> &ranges)
{
    const bool clearing = m_clearing;
    const bool writeEmpty = m_clearing || m_clearCellRequest;
    const bool firstPropagation = !m_firstPropagationDone;
    {
        const WaitCursor wait;
        const QTableWidgetItem *source = item(row, col);
        const bool checkSource = hasCheckBox(row, col);
        // Only Checked is carried over. A partially checked source, or no source item, spreads
        // Unchecked.
        const Qt::CheckState sourceState = source && source->checkState() == Qt::Checked ? Qt::Checked : Qt::Unchecked;
        for (const QTableWidgetSelectionRange &range : ranges) {
            if (range.rowCount() > 1 || range.columnCount() > 1)
                m_multiCell = true;
            bool abandoned = false;
            for (int r = range.topRow(); r <= range.bottomRow() && !abandoned; ++r) {
                if (isRowHidden(r))
                    continue;
                for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
                    if (isColumnHidden(c))
                        continue;
                    QTableWidgetItem *cell = item(r, c);
                    const bool isSource = r == row && c == col;
                    if (cell && checkSource && hasCheckBox(r, c)) {
                        {
                            const QSignalBlocker blocker(this);
                            cell->setCheckState(sourceState);
                        }
                        if (!isSource)
                            Q_EMIT cellChanged(r, c);
                        continue;
                    }
                    if (hasOtherFlags(cell))
                        continue;
                    // abandoned is reset for each range, but m_stopRequested stays set. Each later
                    // range therefore stops at its first cell that reaches this check, after
                    // handling any check-box or other-flag cells that come before it.
                    if (m_stopRequested) {
                        abandoned = true;
                        break;
                    }
                    if (!cell || checkSource)
                        continue;
                    {
                        const QSignalBlocker blocker(this);
                        // Moving the current cell while signals are blocked keeps the selection
                        // intact and raises no cell signals.
                        setCurrentCellKeepingSelection(this, r, c);
                        cell->setText(writeEmpty ? QString(QLatin1String("")) : text);
                    }
                    // On the first propagation, the source was already announced in
                    // changeSelected. For example, a non-clearing edit at (2,3) emits for (2,3)
                    // only once, there; when clearing, it is announced again here.
                    if (!(isSource && firstPropagation && !clearing))
                        Q_EMIT cellChanged(r, c);
                }
            }
        }
    }
    if (m_multiCell)
        showMultiWarning();
    m_multiCellDone = true;
}
