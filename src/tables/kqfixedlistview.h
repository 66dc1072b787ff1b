// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <QTreeWidget>

#include "kqt_export.h"

class KQTableWidgetPlus;
class QLineEdit;

// A tree list laid over the first column of a KQTableWidgetPlus, so that the
// first column stays in place while the rest of the table scrolls sideways
// (a frozen column). KQFixedListEventFilter keeps the two aligned.
//
// List items name table rows: a table row belongs to the list item whose
// column-0 text equals the text of the row's vertical header item. Expanding
// a top-level item shows the table rows of its children (the rows directly
// below its own), collapsing hides them; a click on either header sorts list
// and table together (natural order, kqNaturalCompare); choosing an item
// selects its table row and can fill two line edits.
//
// The host derives from the list and supplies listRowsChanged() and
// columnSettingsKey().
class KQT_EXPORT KQFixedListView : public QTreeWidget
{
    Q_OBJECT
public:
    KQFixedListView(QWidget *parent, KQTableWidgetPlus *table, QLineEdit *firstEdit, QLineEdit *secondEdit);
    ~KQFixedListView() override;

    KQTableWidgetPlus *table() const { return m_table; }
    // Sorting by header clicks (not QTreeView's own sorting).
    void setSortingEnabled(bool enabled) { m_sortingEnabled = enabled; }
    bool isSortingEnabled() const { return m_sortingEnabled; }
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }

    // Sorts list and table by a table column (0: the list's own texts).
    // Refused unless the list has one top-level item per table row and the
    // column exists. Equal keys are ordered by the list texts, then by
    // their former row (reversed when sorting descending): the order is total.
    void sort(int column, bool ascending);
    // Swaps two top-level list items and the two table rows.
    void swapRows(int a, int b);

public Q_SLOTS:
    void listSelectionChanged(QTreeWidgetItem *currentItem, QTreeWidgetItem *oldItem);
    void listExpanded(QTreeWidgetItem *listItem);
    void listCollapsed(QTreeWidgetItem *listItem);
    void horizontalHeaderSectionClicked(int columnIndex);
    // A flag shared by every list, cleared when a list is constructed; no
    // behaviour of the library depends on it.
    bool isScrolling();
    void setScrolling(bool scroll);
    void colSizeChange(int section, int oldSize, int newSize);
    void setAutoSelect(bool autoFlag);

protected:
    bool event(QEvent *event) override;
    // After an expand or collapse has shown or hidden table rows.
    virtual void listRowsChanged() = 0;
    // The settings key under which the width of a table column is kept.
    virtual QString columnSettingsKey(KQTableWidgetPlus *table, int column) = 0;

private:
    // The first table row whose vertical header text equals `text`, or -1.
    int tableRowFor(const QString &text) const;
    void showChildRows(QTreeWidgetItem *listItem, bool show);

    KQTableWidgetPlus *m_table;
    QLineEdit *m_firstEdit;
    QLineEdit *m_secondEdit;
    bool m_autoSelect = false;
    bool m_sortingEnabled = false;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
};

// False when some top-level item of `tree` shows `text` in column 0.
KQT_EXPORT bool isSubClassTreeWidgetItem(QTreeWidget *tree, const QString &text);
