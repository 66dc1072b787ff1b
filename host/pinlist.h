// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "tables/kqfixedlistview.h"

class QLabel;
class QWidget;

// The "Pins" page: a table of component pins whose first column is a frozen
// list (KQFixedListView). Components are the list's top-level items; opening
// one shows its pin rows. Choosing an item fills the two line edits with its
// component and pin.
class PinList : public KQFixedListView
{
    Q_OBJECT
public:
    // Builds the page: the table, the list over its first column and the two
    // line edits; the page is owned by its Qt parent.
    static QWidget *createPage(QLabel *status);

    // Shown pin rows, component by component: "R1(1,2) C1() ...".
    QString contents() const;

protected:
    void listRowsChanged() override;
    QString columnSettingsKey(KQTableWidgetPlus *table, int column) override;

private:
    PinList(QWidget *parent, KQTableWidgetPlus *table, QLineEdit *component, QLineEdit *pin, QLabel *status);
    QLabel *m_status;
};
