// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QStringList>

class KQTableWidgetPlus;
class QWidget;

// The host's property grid: one row per component, with a footprint chosen
// from a combo editor, values chosen through the cell's "..." function
// button, a layer column that only takes valid layer names and a check-box
// column. Its column layout is remembered between runs.
class PropertyGrid
{
public:
    enum Column { Reference, Footprint, Value, Layer, Locked, ColumnCount };

    // Builds the table; the table is owned by its Qt parent. Rearranged: the
    // check-box column first and the layer column hidden.
    explicit PropertyGrid(QWidget *parent, bool columnsRearranged);

    KQTableWidgetPlus *table() const { return m_table; }
    // Rows as "R1 0805 10k Top locked", joined by ';'.
    QString contents() const;
    void storeLayout() const;

private:
    void chooseValue(int row, int column);

    KQTableWidgetPlus *m_table;
};
