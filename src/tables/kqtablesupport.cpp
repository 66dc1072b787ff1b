// SPDX-License-Identifier: BSD-3-Clause
#include "tables/kqtablesupport_p.h"

#include "app/kq8bittext.h"
#include "app/kqapplication.h"
#include "app/kqrunenvironment.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <cstdio>

namespace KQTableSupport {

bool selectionIsRectangular(const QTableWidget *table, int &top, int &bottom, int &left, int &right)
{
    top = bottom = left = right = -1;
    const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    // Widens the bounding box over every range; the -1 tests take the first range's bounds as they
    // are. Ranges covering rows 0..1 of column 0 and row 3 of column 2 give rows 0..3, columns
    // 0..2.
    for (const QTableWidgetSelectionRange &range : ranges) {
        if (top == -1 || range.topRow() < top)
            top = range.topRow();
        if (bottom == -1 || range.bottomRow() > bottom)
            bottom = range.bottomRow();
        if (left == -1 || range.leftColumn() < left)
            left = range.leftColumn();
        if (right == -1 || range.rightColumn() > right)
            right = range.rightColumn();
    }
    if (ranges.isEmpty())
        return false;
    // Every cell inside the box must hold a selected item. The two ranges above fail at row 0,
    // column 1, which lies in the box but in neither range.
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            if (!item || !item->isSelected())
                return false;
        }
    }
    return true;
}

void setCurrentCellKeepingSelection(QTableWidget *table, int row, int column)
{
    // NoUpdate moves only the current index; the selection model keeps its ranges unchanged.
    table->selectionModel()->setCurrentIndex(table->model()->index(row, column), QItemSelectionModel::NoUpdate);
}

void showTableWarning(QWidget *parent, const QString &title, const QString &text)
{
    if (!parent)
        return;
    // Created on the heap so that each path decides when the box dies: closing deletes it in
    // automated runs, and the guard deletes it otherwise.
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setIcon(QMessageBox::Warning);
    box->setText(text);
    box->setStandardButtons(QMessageBox::Ok);
    box->button(QMessageBox::Ok)->setText(QT_tr("OK"));
    if (KQRunEnvironment::automated()) {
        // A recorded script may still press OK on it, so the box is shown,
        // but the table does not wait for an answer nobody may give.
        std::fprintf(
            stderr, "%s: %s\n", KQ8BitText::fromUnicode(title).constData(), KQ8BitText::fromUnicode(text).constData());
        std::fflush(stderr);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    // The parent may die while the box runs (its dialog closed by a script).
    QPointer<QMessageBox> guard(box);
    box->exec();
    // The guarded pointer is null when the parent's deletion already took the box with it, and
    // deleting null does nothing.
    delete guard.data();
}

WaitCursor::WaitCursor()
{
    // Each construction pushes one override cursor and each destruction pops one, so nested
    // WaitCursors unwind in order.
    KQApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    KQApplication::restoreOverrideCursor();
}

bool preprocessTableEvent(QEvent *event, bool *controlHeld, const std::function<bool(QKeyEvent *)> &handleKey)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The handler's answer becomes the result, so a false lets the caller pass the key on to
        // QTableWidget as usual.
        return handleKey(static_cast<QKeyEvent *>(event));
    case QEvent::FocusOut:
        *controlHeld = false;
        return false;
    default:
        return false;
    }
}

} // namespace KQTableSupport
