// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QPointer>

#include "kqt_export.h"

class KQFixedListView;
class KQTableWidgetPlus;

// Keeps a KQFixedListView aligned with its table: places the list over the
// table's first column, keeps that column as wide as the list (and the
// list's column as wide as the table's first column when the table changes
// it), and scrolls both vertically in step. Create it once both exist.
class KQT_EXPORT KQFixedListEventFilter : public QObject
{
    Q_OBJECT
public:
    KQFixedListEventFilter(QObject *parent, KQFixedListView *list, KQTableWidgetPlus *table);
    ~KQFixedListEventFilter() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void updateListHeaderSize();
    void updateTableHeaderSize();
    void updateTableAndListHeaderSize();
    void viewScrollValueChanged(int value);
    void tableScrollValueChanged(int value);

private:
    // Places the list; from its own column width (fromList) or from the
    // table's first column.
    void updateListViewSize(bool fromList);

    QPointer<KQFixedListView> m_list;
    QPointer<KQTableWidgetPlus> m_table;
    bool m_scrollGuard = false;
    bool m_sizeGuard = false;
};
