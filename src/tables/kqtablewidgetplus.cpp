// SPDX-License-Identifier: BSD-3-Clause
#include "tables/kqtablewidgetplus.h"

#include "app/kqapplication.h"
#include "tables/kqitemdelegate.h"
#include "tables/kqtablesupport_p.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

using namespace KQTableSupport;

namespace {

// Width of the dummy button in pixels; the button sits flush with the right edge of its cell.
constexpr int dummyButtonWidth = 20;

template <typename T> void appendUnique(QList<T> &list, const T &value)
{
    // Keeps the lists free of duplicates, so the single removeOne() in the show functions fully
    // undoes an entry.
    if (!list.contains(value))
        list.append(value);
}

} // namespace

KQTableWidgetPlus::KQTableWidgetPlus(int rows, int columns, QWidget *parent, bool defaultFunctionPushButton)
    : QTableWidget(rows, columns, parent)
{
    initializeTable();
    // Decides whether cells show the dummy button at all, unless a row, column or cell exclusion
    // says otherwise.
    m_defaultFunctionPushButton = defaultFunctionPushButton;
}

KQTableWidgetPlus::KQTableWidgetPlus(QWidget *parent, bool defaultFunctionPushButton)
    : QTableWidget(parent)
{
    initializeTable();
    m_defaultFunctionPushButton = defaultFunctionPushButton;
}

KQTableWidgetPlus::~KQTableWidgetPlus()
{
    deleteDummyButton();
}

void KQTableWidgetPlus::initializeTable()
{
    createDummyButton();
    // Kept in m_delegate and installed as the view's delegate. itemKQDelegate() reads it back from
    // the view, so it returns null once another delegate is set.
    m_delegate = new KQItemDelegate(this, this);
    setItemDelegate(m_delegate);

    // itemEntered, which places the dummy button, needs move events without
    // a pressed button.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    const QList<QPair<QWidget *, const char *>> parts = {
        { viewport(), "KQTableViewPort" },
        { horizontalHeader(), "KQTableHHeader" },
        { verticalHeader(), "KQTableVHeader" },
        { horizontalScrollBar(), "KQTableHScroll" },
        { verticalScrollBar(), "KQTableVScroll" },
    };
    for (const auto &part : parts) {
        // Each watched part gets hover events, so HoverEnter reaches eventFilter, and a fixed
        // object name by which eventFilter tells the parts apart.
        part.first->setAttribute(Qt::WA_Hover);
        part.first->setObjectName(QLatin1String(part.second));
        part.first->installEventFilter(this);
    }
    setWordWrap(false);

    // The four actions serve only the context menu, which contextMenuEvent shows only when all of
    // them exist.
    m_cutAction = createAction("C&ut", QKeySequence::Cut, "Cut the selection", &KQTableWidgetPlus::cutSelected);
    m_copyAction = createAction("&Copy", QKeySequence::Copy, "Copy the selection", &KQTableWidgetPlus::copySelected);
    m_pasteAction
        = createAction("&Paste", QKeySequence::Paste, "Paste into the selection", &KQTableWidgetPlus::pasteSelected);
    m_deleteAction
        = createAction("&Delete", QKeySequence::Delete, "Delete the selection", &KQTableWidgetPlus::deleteSelected);

    connect(this, &QTableWidget::cellChanged, this, &KQTableWidgetPlus::changeSelected, Qt::UniqueConnection);
    // A double click on a cell runs the button hiding logic, and so does the cellDoubleClicked
    // emitted for a dummy-button click.
    connect(this, &QTableWidget::cellDoubleClicked, this, &KQTableWidgetPlus::hideDummyPushButtonComplex);
    connect(this, &QTableWidget::itemEntered, this, &KQTableWidgetPlus::tableItemEntered);
}

KQItemDelegate *KQTableWidgetPlus::itemKQDelegate() const
{
    // Null when the view's delegate is not a KQItemDelegate.
    return qobject_cast<KQItemDelegate *>(itemDelegate());
}

// A new editing session starts: no value has been picked yet.
void KQTableWidgetPlus::resetDelegateIndexChanged()
{
    if (m_delegate)
        m_delegate->resetIndexChanged();
}

// The actions only appear in the context menu; they are not added to the
// table, so their shortcuts never compete with the keyboard handling.
QAction *KQTableWidgetPlus::createAction(
    const char *text, int standardKey, const char *statusTip, void (KQTableWidgetPlus::*slot)())
{
    auto *action = new QAction(QT_tr(text), this);
    // The int is cast back to a standard key, so callers pass QKeySequence::StandardKey values.
    action->setShortcut(QKeySequence(QKeySequence::StandardKey(standardKey)));
    action->setStatusTip(QT_tr(statusTip));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void KQTableWidgetPlus::setItem(int row, int column, QTableWidgetItem *item)
{
    // Restores the caller's blocking state rather than unblocking for good.
    const QSignalBlocker blocker(this);
    QTableWidget::setItem(row, column, item);
}

// ---- Valid strings ----

void KQTableWidgetPlus::setValidStringList(const QStringList &strings)
{
    // An empty list makes isValidString accept every text.
    m_validStrings = strings;
}

void KQTableWidgetPlus::setValidRowStringList(int row, const QStringList &strings)
{
    // Only one row declaration exists at a time: a new call replaces the old one, and an empty
    // list just removes it.
    m_validRowStrings.reset();
    if (!strings.isEmpty())
        m_validRowStrings = qMakePair(row, strings);
}

void KQTableWidgetPlus::setValidColumnStringList(int column, const QStringList &strings)
{
    m_validColumnStrings.reset();
    if (!strings.isEmpty())
        m_validColumnStrings = qMakePair(column, strings);
}

void KQTableWidgetPlus::setValidRowColumnStringList(int row, int column, const QStringList &strings)
{
    m_validCellStrings.reset();
    if (!strings.isEmpty())
        m_validCellStrings = CellStrings { row, column, strings };
}

bool KQTableWidgetPlus::isValidString(const QString &text) const
{
    // Compares with whitespace runs collapsed and the ends trimmed, so " a  b " matches "a b". The
    // row, column and cell checks below compare exactly.
    return m_validStrings.isEmpty() || m_validStrings.contains(text.simplified());
}

bool KQTableWidgetPlus::isRowValidString(int row, const QString &text) const
{
    // True unless a declaration exists for this very row and lacks the text; every other row is
    // unconstrained.
    return !m_validRowStrings || m_validRowStrings->first != row || m_validRowStrings->second.contains(text);
}

bool KQTableWidgetPlus::isColumnValidString(int column, const QString &text) const
{
    return !m_validColumnStrings || m_validColumnStrings->first != column
        || m_validColumnStrings->second.contains(text);
}

bool KQTableWidgetPlus::isRowColumnValidString(int row, int column, const QString &text) const
{
    return !m_validCellStrings || m_validCellStrings->row != row || m_validCellStrings->column != column
        || m_validCellStrings->strings.contains(text);
}

bool KQTableWidgetPlus::acceptsPastedValue(int row, int column, const QString &value) const
{
    // All three declarations must accept the value; the list of isValidString takes no part here.
    return isRowValidString(row, value) && isColumnValidString(column, value)
        && isRowColumnValidString(row, column, value);
}

// ---- Check boxes and hierarchical cells ----

void KQTableWidgetPlus::setRowCheckBox(int row)
{
    appendUnique(m_checkBoxRows, row);
}

void KQTableWidgetPlus::setColumnCheckBox(int column)
{
    appendUnique(m_checkBoxColumns, column);
}

void KQTableWidgetPlus::setRowColumnCheckBox(int row, int column)
{
    appendUnique(m_checkBoxCells, Cell(row, column));
}

void KQTableWidgetPlus::setRowsCheckBox(const QList<int> &rows)
{
    for (int row : rows)
        setRowCheckBox(row);
}

void KQTableWidgetPlus::setColumnsCheckBox(const QList<int> &columns)
{
    for (int column : columns)
        setColumnCheckBox(column);
}

bool KQTableWidgetPlus::hasCheckBox(int row, int column) const
{
    // A cell has a check box when its row, its column or the cell itself was declared.
    return m_checkBoxRows.contains(row) || m_checkBoxColumns.contains(column)
        || m_checkBoxCells.contains(Cell(row, column));
}

bool KQTableWidgetPlus::isHierarchicalCell(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    // The icon alone decides: an item with any non-null icon is hierarchical, and a position
    // without an item never is.
    return cell && !cell->icon().isNull();
}

// ---- Function push buttons ----

bool KQTableWidgetPlus::hasFunctionPushButton(int row, int column) const
{
    // Exclusions beat the default. A cell shows the button only when the default is on and neither
    // its row, its column nor the cell was hidden.
    return m_defaultFunctionPushButton && !m_rowsWithoutButton.contains(row) && !m_columnsWithoutButton.contains(column)
        && !m_cellsWithoutButton.contains(Cell(row, column));
}

void KQTableWidgetPlus::showRowFunctionPushButton(int row)
{
    // Undoes only a row exclusion; a column or cell exclusion covering the same cells stays in
    // force.
    m_rowsWithoutButton.removeOne(row);
}

void KQTableWidgetPlus::showColumnFunctionPushButton(int column)
{
    m_columnsWithoutButton.removeOne(column);
}

void KQTableWidgetPlus::showRowColumnFunctionPushButton(int row, int column)
{
    m_cellsWithoutButton.removeOne(Cell(row, column));
}

void KQTableWidgetPlus::showRowsFunctionPushButton(const QList<int> &rows)
{
    for (int row : rows)
        showRowFunctionPushButton(row);
}

void KQTableWidgetPlus::showColumnsFunctionPushButton(const QList<int> &columns)
{
    for (int column : columns)
        showColumnFunctionPushButton(column);
}

void KQTableWidgetPlus::hideRowFunctionPushButton(int row)
{
    appendUnique(m_rowsWithoutButton, row);
}

void KQTableWidgetPlus::hideColumnFunctionPushButton(int column)
{
    appendUnique(m_columnsWithoutButton, column);
}

void KQTableWidgetPlus::hideRowColumnFunctionPushButton(int row, int column)
{
    appendUnique(m_cellsWithoutButton, Cell(row, column));
}

void KQTableWidgetPlus::hideRowsFunctionPushButton(const QList<int> &rows)
{
    for (int row : rows)
        hideRowFunctionPushButton(row);
}

void KQTableWidgetPlus::hideColumnsFunctionPushButton(const QList<int> &columns)
{
    for (int column : columns)
        hideColumnFunctionPushButton(column);
}

bool KQTableWidgetPlus::isDummyButtonRequiredForThisItem(QTableWidgetItem *item)
{
    // A position without an item never gets the button.
    return item && hasFunctionPushButton(item->row(), item->column());
}

// ---- Dummy button ----

void KQTableWidgetPlus::createDummyButton()
{
    m_dummyButton = new QPushButton(QStringLiteral("..."), this);
    m_dummyButton->setObjectName(QStringLiteral("dummyButton"));
    // The table keeps the focus: a focused button that hides itself hands the
    // focus back to the table, and the view then selects the current cell,
    // which the click has just left unselected on purpose.
    m_dummyButton->setFocusPolicy(Qt::NoFocus);
    m_dummyButton->hide();
    // Clicking the button replays a double click on the cell the button was last placed over.
    connect(m_dummyButton, &QPushButton::clicked, this, &KQTableWidgetPlus::doubleClickCurrentCell);
    // Any move of the current cell may hide the button, but only while something is selected.
    connect(this, &QTableWidget::currentCellChanged, this, &KQTableWidgetPlus::hideDummyPushButtonAtCellChanged);
}

void KQTableWidgetPlus::deleteDummyButton()
{
    delete m_dummyButton.data();
    m_dummyButton = nullptr;
}

QPushButton *KQTableWidgetPlus::takeDummyButton()
{
    // The caller gets the button without its click connection, so a click no longer replays a
    // double click. The table still places and deletes the button.
    if (m_dummyButton)
        disconnect(m_dummyButton, &QPushButton::clicked, this, &KQTableWidgetPlus::doubleClickCurrentCell);
    return m_dummyButton;
}

void KQTableWidgetPlus::hideDummyButton()
{
    if (m_dummyButton)
        m_dummyButton->hide();
}

void KQTableWidgetPlus::tableItemEntered(QTableWidgetItem *item)
{
    if (!item)
        return;
    const int row = item->row();
    const int column = item->column();
    // Entering any cell forgets the captured selection and repaints the saved cells in normal
    // colours, ending the highlight left by a dummy-button click.
    m_savedSelectionCaptured = false;
    keepHightlightColourDuringDummyButtonEvent(false);
    if (row < 0 || column < 0)
        return;
    // The button is a child of the table, not of the viewport: on a cell cut
    // off by the viewport edge it would lie over the scroll bar.
    if (horizontalScrollBar()->isVisible() && rowViewportPosition(row) + rowHeight(row) > viewport()->height())
        return;
    // With a 300-pixel-wide viewport, a column starting at 280 and 40 wide ends at 320, so it gets
    // no button while the vertical scroll bar shows.
    if (verticalScrollBar()->isVisible() && columnViewportPosition(column) + columnWidth(column) > viewport()->width())
        return;
    // Hides the button from the previous cell even when this cell gets none.
    hideDummyButton();
    if (isDummyButtonRequiredForThisItem(item))
        showDummyButtonAt(row, column);
}

void KQTableWidgetPlus::showDummyButtonAt(int row, int column)
{
    if (!m_dummyButton)
        return;
    // Full row height and fixed width, so the button covers the right end of the cell.
    m_dummyButton->resize(dummyButtonWidth, rowHeight(row));
    // Viewport positions are shifted by the header sizes because the button is a child of the
    // table. A 40-pixel vertical header and a column at 100 and 80 wide give x = 40 + 100 + 80 -
    // 20 = 200.
    m_dummyButton->move(
        verticalHeader()->width() + columnViewportPosition(column) + columnWidth(column) - dummyButtonWidth,
        horizontalHeader()->height() + rowViewportPosition(row) + frameWidth());
    m_dummyButton->show();
    m_dummyRow = row;
    m_dummyColumn = column;
    // Lets eventFilter ignore the viewport hover that comes from this same mouse movement.
    m_dummyJustShown = true;
}

void KQTableWidgetPlus::doubleClickCurrentCell()
{
    const int row = m_dummyRow;
    const int column = m_dummyColumn;
    // Negative coordinates leave no cell to act on.
    if (row < 0 || column < 0)
        return;
    // Read by hideDummyPushButtonComplex during the emitted double click, so it hides the button
    // and puts the current cell back.
    m_dummyClickInProgress = true;
    m_savedSelectionCaptured = true;
    resetDelegateIndexChanged();
    // Clicking the button of a cell outside the selection acts on that cell
    // alone. A cell without an item counts as not selected.
    const QTableWidgetItem *cell = item(row, column);
    if (!cell || !cell->isSelected()) {
        // Blocked so the host gets no signals from this clear.
        const QSignalBlocker blocker(this);
        clearSelection();
    }
    // After the possible clear, this holds either the whole selection that contains the cell, or
    // nothing.
    m_savedSelection = selectedRanges();
    // Paints the saved cells in highlight colours, so they still look selected after the real
    // selection is cleared next.
    keepHightlightColourDuringDummyButtonEvent(true);
    {
        const QSignalBlocker blocker(this);
        // Blocked so the clear emits no signals to the host.
        clearSelection();
    }
    setCurrentCellKeepingSelection(this, row, column);
    // The host gets the same signal as for a real double click, with the click flag still raised.
    Q_EMIT cellDoubleClicked(row, column);
    m_dummyClickInProgress = false;
}

void KQTableWidgetPlus::keepHightlightColourDuringDummyButtonEvent(bool keep)
{
    const QSignalBlocker blocker(this);
    // A default-constructed QPalette holds the application's colours, not the table's own palette.
    const QPalette palette;
    for (const QTableWidgetSelectionRange &range : std::as_const(m_savedSelection)) {
        for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
            if (isRowHidden(row))
                continue;
            for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
                // When used with a fixed tree view, column 0 keeps its colours.
                if (isColumnHidden(column) || (column == 0 && m_usedWithFixedTreeView))
                    continue;
                QTableWidgetItem *cell = item(row, column);
                // Only editable cells are recoloured, the same cells that edits reach.
                if (!isEditable(cell))
                    continue;
                if (keep) {
                    cell->setForeground(palette.brush(QPalette::HighlightedText));
                    cell->setBackground(palette.brush(QPalette::Highlight));
                } else {
                    // Hierarchical cells return to dark gray text, not the palette's text colour.
                    cell->setForeground(
                        isHierarchicalCell(row, column) ? QBrush(Qt::darkGray) : palette.brush(QPalette::Text));
                    cell->setBackground(palette.brush(QPalette::Base));
                }
            }
        }
    }
}

void KQTableWidgetPlus::hideDummyPushButtonComplex()
{
    if (!m_dummyButton)
        return;
    // Signals are blocked, so moving the current cell below does not come back here through
    // currentCellChanged.
    const QSignalBlocker blocker(this);
    // During a button click the button always hides. Otherwise it stays only while the current
    // cell is the one it was placed on.
    if (m_dummyClickInProgress || currentRow() != m_dummyRow || currentColumn() != m_dummyColumn)
        m_dummyButton->hide();
    if (m_dummyClickInProgress)
        setCurrentCellKeepingSelection(this, m_dummyRow, m_dummyColumn);
}

void KQTableWidgetPlus::hideDummyPushButtonAtCellChanged()
{
    // Without a selection, the button is left as it is.
    if (!selectedRanges().isEmpty())
        hideDummyPushButtonComplex();
}

bool KQTableWidgetPlus::eventFilter(QObject *watched, QEvent *event)
{
    // Runs for every watched event: a button left on a row or column that no longer exists is
    // hidden.
    if (m_dummyButton && m_dummyButton->isVisible() && (m_dummyRow >= rowCount() || m_dummyColumn >= columnCount()))
        m_dummyButton->hide();
    switch (event->type()) {
    case QEvent::Wheel:
        // A wheel scroll moves the cells away from a button placed in table coordinates.
        hideDummyButton();
        break;
    case QEvent::HoverEnter:
        if (watched == viewport()) {
            // The first hover after showing comes from the mouse that just
            // placed the button; it must not hide it again.
            if (m_dummyJustShown)
                m_dummyJustShown = false;
            else
                hideDummyButton();
        } else {
            static const QStringList outerParts = { QStringLiteral("KQTableHHeader"), QStringLiteral("KQTableVHeader"),
                QStringLiteral("KQTableHScroll"), QStringLiteral("KQTableVScroll") };
            // Entering a header or a scroll bar hides the button; the names match those set in
            // initializeTable.
            if (outerParts.contains(watched->objectName()))
                hideDummyButton();
        }
        break;
    default:
        break;
    }
    // Never consumes anything: every event goes on to the watched part.
    return QTableWidget::eventFilter(watched, event);
}

// ---- Input ----

bool KQTableWidgetPlus::event(QEvent *event)
{
    if (KQTableSupport::preprocessTableEvent(event, &m_controlHeld, [this](QKeyEvent *key) { return handleKey(key); }))
        return true;
    return QTableWidget::event(event);
}

// True when the key is consumed.
bool KQTableWidgetPlus::handleKey(QKeyEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    const int key = event->key();
    if (key == Qt::Key_Control) {
        m_controlHeld = press;
        return false;
    }
    // Every other release passes through unconsumed.
    if (!press)
        return false;
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        // Delete and Backspace are always consumed. Only with clipboard processing on do they pass
        // a null string to changeSelectedCells.
        if (m_processClipboard)
            changeSelectedCells(QString());
        return true;
    }
    if (!m_controlHeld || (key != Qt::Key_C && key != Qt::Key_X && key != Qt::Key_V))
        return false;
    // With clipboard processing off, the host receives copyClipboard, cutClipboard or
    // pasteClipboard and does the work itself.
    if (key == Qt::Key_C) {
        if (m_processClipboard)
            copySelected();
        else
            Q_EMIT copyClipboard();
    } else if (key == Qt::Key_X) {
        if (m_processClipboard) {
            copySelected();
            deleteSelected();
        } else {
            Q_EMIT cutClipboard();
        }
    } else {
        if (m_processClipboard)
            pasteSelected();
        else
            Q_EMIT pasteClipboard();
    }
    return true;
}

void KQTableWidgetPlus::mousePressEvent(QMouseEvent *event)
{
    // A press outside any item empties the selection before the view handles it.
    if (!itemAt(event->position().toPoint()))
        clearSelection();
    QTableWidget::mousePressEvent(event);
}

void KQTableWidgetPlus::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Ignoring only marks the event. The host is still told of the double click, and only the
    // view's own double-click handling is skipped.
    if (m_ignoreMouseDoubleClick)
        event->ignore();
    // Emitted for every double click on an item, whether or not the base handling follows.
    if (const QTableWidgetItem *cell = itemAt(event->position().toPoint()))
        Q_EMIT widgetItemDoubleClicked(cell->row(), cell->column());
    if (!m_ignoreMouseDoubleClick)
        QTableWidget::mouseDoubleClickEvent(event);
}

void KQTableWidgetPlus::contextMenuEvent(QContextMenuEvent *event)
{
    // No menu is shown unless all four actions exist.
    if (!m_cutAction || !m_copyAction || !m_pasteAction || !m_deleteAction)
        return;
    QMenu menu(this);
    menu.addAction(m_cutAction);
    menu.addAction(m_copyAction);
    menu.addAction(m_pasteAction);
    menu.addSeparator();
    menu.addAction(m_deleteAction);
    // exec blocks until an action is chosen or the menu closes; the chosen action's slot then acts
    // on the table.
    menu.exec(event->globalPos());
}
