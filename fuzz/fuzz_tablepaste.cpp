// SPDX-License-Identifier: BSD-3-Clause
// Clipboard paste into both tables: arbitrary clipboard text (NULs, CRs,
// ragged rows, huge blocks) pasted with Ctrl+V over an arbitrary selection of
// a table that holds editable cells, fixed cells, cells without items, hidden
// rows and columns, valid-string lists and check boxes, while the host reacts
// to every written cell (stopping the propagation, or removing a row).
//
// Input: four bytes for the current cell and the selection, one for the
// selection kind, then the clipboard text. Check: cells that are not
// editable keep their text.
#include "fuzzapp.h"

#include "tables/kqtablewidget.h"
#include "tables/kqtablewidgetplus.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <memory>

namespace {

constexpr int rows = 6;
constexpr int columns = 5;
constexpr Qt::ItemFlags editable = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
constexpr int fixedRole = Qt::UserRole + 1;

void fill(QTableWidget *table)
{
    const QSignalBlocker blocker(table);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if ((r + c) % 7 == 3)
                continue; // no item
            auto *item = new QTableWidgetItem(QStringLiteral("%1.%2").arg(r).arg(c));
            if ((r * columns + c) % 5 == 1) {
                item->setData(fixedRole, item->text()); // default flags: not editable for the tables
            } else {
                item->setFlags(editable);
            }
            table->QTableWidget::setItem(r, c, item);
        }
    }
}

// The host's reaction to a written cell.
template <typename Table> void reactToEdits(Table *table)
{
    QObject::connect(table, &QTableWidget::cellChanged, table, [table](int row, int column) {
        const QTableWidgetItem *item = table->item(row, column);
        const QString text = item ? item->text().trimmed() : QString();
        if (text == QLatin1String("stop"))
            table->stopChanging();
        else if (text == QLatin1String("remove"))
            table->removeRow(row);
    });
}

void checkFixedCells(const QTableWidget *table, const char *which, const QString &clipboard)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            if (item && item->data(fixedRole).isValid() && item->text() != item->data(fixedRole).toString())
                KQtFuzz::fail("paste wrote into a cell that is not editable",
                    QLatin1String(which) + QStringLiteral(" cell %1,%2\n").arg(r).arg(c) + clipboard);
        }
    }
}

void pressCtrlV(QWidget *table)
{
    QKeyEvent controlDown(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QKeyEvent vDown(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QKeyEvent vUp(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QKeyEvent controlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    for (QKeyEvent *event : { &controlDown, &vDown, &vUp, &controlUp })
        QApplication::sendEvent(table, event);
}

void paste(QTableWidget *table, const uint8_t *shape, const QString &text)
{
    table->setCurrentCell(shape[0] % rows, shape[1] % columns);
    table->clearSelection();
    switch (shape[4] % 4) {
    case 0: // nothing selected
        break;
    case 1: // one rectangle
        table->setRangeSelected(
            QTableWidgetSelectionRange(qMin(shape[0] % rows, shape[2] % rows),
                qMin(shape[1] % columns, shape[3] % columns), qMax(shape[0] % rows, shape[2] % rows),
                qMax(shape[1] % columns, shape[3] % columns)),
            true);
        break;
    case 2: // two cells: not a rectangle
        table->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
        table->setRangeSelected(
            QTableWidgetSelectionRange(shape[2] % rows, shape[3] % columns, shape[2] % rows, shape[3] % columns), true);
        break;
    default: // everything
        table->selectAll();
        break;
    }
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    pressCtrlV(table);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    KQtFuzz::startApplication({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    const QString text = KQtFuzz::latin1(data + 5, size - 5);
    auto window = std::make_unique<QWidget>();

    auto *table = new KQTableWidget(rows, columns, window.get());
    fill(table);
    reactToEdits(table);
    paste(table, data, text);
    checkFixedCells(table, "KQTableWidget", text);

    auto *plus = new KQTableWidgetPlus(rows, columns, window.get());
    fill(plus);
    plus->setRowHidden(2, true);
    plus->setColumnHidden(3, true);
    plus->setValidColumnStringList(1, { QStringLiteral("yes"), QStringLiteral("no") });
    plus->setValidStringList(
        { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("stop"), QStringLiteral("remove") });
    plus->setColumnCheckBox(4);
    reactToEdits(plus);
    paste(plus, data, text);
    checkFixedCells(plus, "KQTableWidgetPlus", text);

    KQtFuzz::settle(window.get());
    window.reset();
    KQtFuzz::settle();
    return 0;
}
