// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>

#include "kqt_export.h"

#include <optional>

class KQItemDelegate;
class QAction;
class QPushButton;

// The rich table of property grids.
//
// On top of QTableWidget it keeps rules per table, row, column and cell:
// lists of valid strings (checked on paste), check-box cells (toggling one
// toggles every selected check box), cells that offer a function button
// (the "dummy button" at the right edge of the hovered cell, whose click acts
// as a double click on the cell while the former selection stays visibly
// highlighted) and hierarchical cells (cells showing an icon).
//
// Clipboard text is TAB separated and every row ends in LF; hidden rows and
// columns are left out. One edit is carried to every selected editable cell
// and each written cell is announced by an explicit cellChanged, so hosts can
// validate it and call stopChanging() to halt the rest of the range.
//
// The object names of the viewport, headers and scroll bars
// ("KQTableViewPort", "KQTableHHeader", ...) and of the dummy button
// ("dummyButton") are part of the macro interface: recorded scripts address
// these widgets by them.
class KQT_EXPORT KQTableWidgetPlus : public QTableWidget
{
    Q_OBJECT
public:
    KQTableWidgetPlus(int rows, int columns, QWidget *parent = nullptr, bool defaultFunctionPushButton = true);
    explicit KQTableWidgetPlus(QWidget *parent = nullptr, bool defaultFunctionPushButton = true);
    ~KQTableWidgetPlus() override;

    // Fills a cell without emitting cellChanged or itemChanged. It hides
    // QTableWidget::setItem(), which a QTableWidget pointer still reaches.
    void setItem(int row, int column, QTableWidgetItem *item);
    // The installed item delegate; null when a host installed another kind.
    KQItemDelegate *itemKQDelegate() const;

    void editEnabled(bool enabled) { m_editEnabled = enabled; }
    void stopChanging() { m_stopRequested = true; }
    // The next propagation writes empty text.
    void enableClearCellFlag() { m_clearCellRequest = true; }
    // Off: the clipboard keys emit copyClipboard() etc. and Delete does nothing.
    void processClipboard(bool process) { m_processClipboard = process; }
    // For good. Also silences cut, delete and values picked in delegate editors.
    void disableDeleteAndBackspaceKeys() { m_deleteKeysEnabled = false; }
    void setDefaultFunctionPushButton(bool on) { m_defaultFunctionPushButton = on; }
    void setIgnoreMouseDoubleClick(bool ignore) { m_ignoreMouseDoubleClick = ignore; }
    void setUsedWithFixedTreeView(bool used) { m_usedWithFixedTreeView = used; }

    // Valid strings. Each setter replaces its whole level; the row, column and
    // cell levels hold one entry at most, and an empty list clears the level.
    void setValidStringList(const QStringList &strings);
    void setValidRowStringList(int row, const QStringList &strings);
    void setValidColumnStringList(int column, const QStringList &strings);
    void setValidRowColumnStringList(int row, int column, const QStringList &strings);
    // Table level compares text.simplified(); the others compare exactly.
    bool isValidString(const QString &text) const;
    bool isRowValidString(int row, const QString &text) const;
    bool isColumnValidString(int column, const QString &text) const;
    bool isRowColumnValidString(int row, int column, const QString &text) const;

    // A hierarchical cell shows an icon (its item has a non-null icon).
    bool isHierarchicalCell(int row, int column) const;

    // Check-box rows, columns and cells (no removal).
    void setRowCheckBox(int row);
    void setColumnCheckBox(int column);
    void setRowColumnCheckBox(int row, int column);
    void setRowsCheckBox(const QList<int> &rows);
    void setColumnsCheckBox(const QList<int> &columns);

    // Function push buttons: offered by default (when the default flag is
    // set) except on the hidden rows, columns and cells.
    bool hasFunctionPushButton(int row, int column) const;
    void showRowFunctionPushButton(int row);
    void showColumnFunctionPushButton(int column);
    void showRowColumnFunctionPushButton(int row, int column);
    void showRowsFunctionPushButton(const QList<int> &rows);
    void showColumnsFunctionPushButton(const QList<int> &columns);
    void hideRowFunctionPushButton(int row);
    void hideColumnFunctionPushButton(int column);
    void hideRowColumnFunctionPushButton(int row, int column);
    void hideRowsFunctionPushButton(const QList<int> &rows);
    void hideColumnsFunctionPushButton(const QList<int> &columns);

    // Hands the dummy button to the host, which connects its own click
    // handler; the table keeps placing, hiding and finally deleting it.
    QPushButton *takeDummyButton();
    void keepHightlightColourDuringDummyButtonEvent(bool keep);
    bool isDummyClickInProgress() const { return m_dummyClickInProgress; }

    // Multi-cell editing.
    void setCurrentSelectionForItemDelegate(const QList<QTableWidgetSelectionRange> &ranges);
    // Gives every selected editable cell `text`; an empty text clears them.
    void changeSelectedCells(const QString &text);
    void showMultiWarning();

Q_SIGNALS:
    void copyClipboard();
    void cutClipboard();
    void pasteClipboard();
    void widgetItemDoubleClicked(int row, int column);

public Q_SLOTS:
    void hideDummyButton();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    virtual bool isDummyButtonRequiredForThisItem(QTableWidgetItem *item);

private Q_SLOTS:
    void changeSelected(int row, int col);
    void hideDummyPushButtonComplex();
    void hideDummyPushButtonAtCellChanged();
    void tableItemEntered(QTableWidgetItem *item);
    void doubleClickCurrentCell();
    void checkResetMultiSelectFlag();
    void cutSelected();
    void copySelected();
    void deleteSelected();
    void pasteSelected();

private:
    struct CellStrings
    {
        int row;
        int column;
        QStringList strings;
    };
    using Cell = QPair<int, int>;

    void initializeTable();
    void createDummyButton();
    void deleteDummyButton();
    void showDummyButtonAt(int row, int column);
    QAction *createAction(const char *text, int standardKey, const char *statusTip, void (KQTableWidgetPlus::*slot)());
    bool handleKey(QKeyEvent *event);
    bool hasCheckBox(int row, int column) const;
    bool acceptsPastedValue(int row, int column, const QString &value) const;
    void pasteSingleValue(const QString &value, int top, int bottom, int left, int right);
    void pasteBlock(const QString &text, int top, int left);
    void propagate(int row, int col, const QString &text, const QList<QTableWidgetSelectionRange> &ranges);

    void resetDelegateIndexChanged();

    QPointer<KQItemDelegate> m_delegate;
    QPointer<QPushButton> m_dummyButton;
    bool m_dummyClickInProgress = false;
    bool m_dummyJustShown = false;
    int m_dummyRow = -1;
    int m_dummyColumn = -1;

    bool m_editEnabled = true;
    bool m_stopRequested = false;
    bool m_deleteKeysEnabled = true;
    bool m_controlHeld = false;
    bool m_defaultFunctionPushButton = true;
    bool m_processClipboard = true;
    bool m_ignoreMouseDoubleClick = false;
    bool m_usedWithFixedTreeView = false;

    // Multi-cell editing state.
    bool m_multiCell = false;
    bool m_refusedCellsPending = false;
    bool m_multiCellDone = false;
    bool m_clearing = false;
    bool m_clearCellRequest = false;
    bool m_firstPropagationDone = false;
    bool m_givenTextPresent = false;
    QString m_givenText;
    bool m_savedSelectionCaptured = false;
    QList<QTableWidgetSelectionRange> m_savedSelection;

    QList<int> m_rowsWithoutButton;
    QList<int> m_columnsWithoutButton;
    QList<Cell> m_cellsWithoutButton;

    QStringList m_validStrings;
    std::optional<QPair<int, QStringList>> m_validRowStrings;
    std::optional<QPair<int, QStringList>> m_validColumnStrings;
    std::optional<CellStrings> m_validCellStrings;

    QList<int> m_checkBoxRows;
    QList<int> m_checkBoxColumns;
    QList<Cell> m_checkBoxCells;

    QAction *m_cutAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_deleteAction = nullptr;
};
