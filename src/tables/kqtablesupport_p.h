// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QString>
#include <QTableWidgetItem>

#include <functional>

class QKeyEvent;
class QTableWidget;
class QWidget;

// Helpers shared by KQTableWidget and KQTableWidgetPlus. Not installed.
namespace KQTableSupport {

// The only flag combination that makes a cell take part in paste, delete,
// propagation and delegate edits. The QTableWidgetItem default carries more
// flags (drag, drop, check), so hosts opt cells in by setting exactly these.
constexpr Qt::ItemFlags editableFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;

inline bool hasOtherFlags(const QTableWidgetItem *item)
{
    return item && item->flags() != editableFlags;
}

inline bool isEditable(const QTableWidgetItem *item)
{
    return item && item->flags() == editableFlags;
}

// Bounding rectangle of all selected ranges (each bound -1 without a
// selection). True when every cell inside it has an item that is selected;
// an empty selection or a cell without an item makes it false.
bool selectionIsRectangular(const QTableWidget *table, int &top, int &bottom, int &left, int &right);

// Moves the current cell without touching the selection. A plain
// setCurrentCell() would clear the selection and select the cell, and the
// selected cells are exactly what a multi-cell edit still has to visit.
void setCurrentCellKeepingSelection(QTableWidget *table, int row, int column);

// The warning box of both tables. Nothing is shown without a parent. In
// automated runs (AUTOTEST set) the box is opened without waiting for it and
// the text also goes to standard error, so the run never stalls on it.
void showTableWarning(QWidget *parent, const QString &title, const QString &text);

// The keyboard handling both tables put in front of QTableWidget::event():
// key events go to `handleKey` first (true: consumed), and losing the focus
// forgets the Control state, because the release may go to another widget
// and a stale state would turn a later plain X into a cut. True when the
// event was consumed.
bool preprocessTableEvent(QEvent *event, bool *controlHeld, const std::function<bool(QKeyEvent *)> &handleKey);

// Wait cursor for the duration of a bulk operation.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    Q_DISABLE_COPY(WaitCursor)
};

// Disconnects one connection for a scope and makes it again afterwards (once
// only, even if something inside re-made it already).
class ScopedDisconnect
{
public:
    template <typename Sender, typename Signal, typename Receiver, typename Slot>
    ScopedDisconnect(Sender *sender, Signal signal, Receiver *receiver, Slot slot)
        : m_reconnect([=] { QObject::connect(sender, signal, receiver, slot, Qt::UniqueConnection); })
    {
        QObject::disconnect(sender, signal, receiver, slot);
    }
    ~ScopedDisconnect() { m_reconnect(); }
    Q_DISABLE_COPY(ScopedDisconnect)

private:
    std::function<void()> m_reconnect;
};

} // namespace KQTableSupport
