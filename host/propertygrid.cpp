// SPDX-License-Identifier: BSD-3-Clause
#include "propertygrid.h"

#include "dialogs/selectstringdlg.h"
#include "settings/kqtablelayout.h"
#include "tables/kqitemdelegate.h"
#include "tables/kqtablewidgetplus.h"

#include <QHeaderView>

namespace {

// Settings key under which the column layout is restored and stored.
const char kLayoutName[] = "propertyGrid";

struct Component
{
    const char *reference;
    const char *footprint;
    const char *value;
    const char *layer;
    bool locked;
};

// One table row per entry, in this order; the table's row count is this array's size.
const Component kComponents[] = {
    { "R1", "0603", "10k", "Top", false },
    { "R2", "0603", "4k7", "Top", false },
    { "C1", "0402", "100n", "Bottom", true },
    { "U1", "SOIC8", "MCU", "Top", false },
};

const QStringList kFootprints { QStringLiteral("0402"), QStringLiteral("0603"), QStringLiteral("0805"),
    QStringLiteral("1206"), QStringLiteral("SOIC8") };
const QStringList kValues { QStringLiteral("1k"), QStringLiteral("4k7"), QStringLiteral("10k"), QStringLiteral("22k"),
    QStringLiteral("100k"), QStringLiteral("100n"), QStringLiteral("MCU") };

// `editable` decides whether the user may change the cell; only Reference cells pass false.
QTableWidgetItem *textItem(const char *text, bool editable)
{
    auto *item = new QTableWidgetItem(QString::fromLatin1(text));
    item->setFlags(editable ? Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled
                            : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

PropertyGrid::PropertyGrid(QWidget *parent, bool columnsRearranged)
    : m_table(new KQTableWidgetPlus(int(std::size(kComponents)), ColumnCount, parent))
{
    m_table->setObjectName(QStringLiteral("propertyGrid"));
    m_table->setHorizontalHeaderLabels({ QStringLiteral("Reference"), QStringLiteral("Footprint"),
        QStringLiteral("Value"), QStringLiteral("Layer"), QStringLiteral("Locked") });
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const Component &c = kComponents[row];
        m_table->setItem(row, Reference, textItem(c.reference, false));
        m_table->setItem(row, Footprint, textItem(c.footprint, true));
        m_table->setItem(row, Value, textItem(c.value, true));
        m_table->setItem(row, Layer, textItem(c.layer, true));
        // The Locked cell carries no text, only a user-checkable state taken from the component.
        auto *locked = new QTableWidgetItem;
        locked->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        locked->setCheckState(c.locked ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, Locked, locked);
    }
    m_table->itemKQDelegate()->setColumnItems(Footprint, kFootprints, KQItemDelegate::ComboBoxEditor);
    m_table->setValidColumnStringList(Layer, { QStringLiteral("Top"), QStringLiteral("Bottom") });
    m_table->setColumnCheckBox(Locked);
    // Value is the one column left out of this list.
    m_table->hideColumnsFunctionPushButton({ Reference, Footprint, Layer, Locked });
    // The "..." button acts as a double click on its cell.
    QObject::connect(m_table, &QTableWidget::cellDoubleClicked, m_table, [this](int row, int column) {
        // Only a double click raised by the "..." button opens the chooser; a real double click on
        // a cell does not.
        if (m_table->isDummyClickInProgress())
            chooseValue(row, column);
    });

    // The stored layout is restored first, so a rearrangement below is applied on top of it.
    KQSettingsRestoreTableSetup(m_table, QString::fromLatin1(kLayoutName));
    if (columnsRearranged) {
        // moveSection() takes visual positions: position 4 moves to position 0, which with the
        // default order puts Locked first.
        m_table->horizontalHeader()->moveSection(Locked, Reference);
        m_table->setColumnHidden(Layer, true);
    }
}

void PropertyGrid::chooseValue(int row, int column)
{
    QTableWidgetItem *item = m_table->item(row, column);
    // Only Value cells with an item open the dialog.
    if (column != Value || !item)
        return;
    KQT::SelectStringDlg dialog(QStringLiteral("Choose Value"), kValues, item->text(), 0, m_table);
    // A rejected dialog or an empty choice leaves the cell as it was.
    if (dialog.exec() == QDialog::Accepted && !dialog.GetName().isEmpty())
        item->setText(dialog.GetName());
}

QString PropertyGrid::contents() const
{
    QStringList rows;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QStringList cells;
        // Columns are read by logical index, so moved or hidden sections do not change the text;
        // every cell has an item from the constructor.
        for (int column = Reference; column < Locked; ++column)
            cells << m_table->item(row, column)->text();
        cells << (m_table->item(row, Locked)->checkState() == Qt::Checked ? QStringLiteral("locked")
                                                                          : QStringLiteral("free"));
        rows << cells.join(QLatin1Char(' '));
    }
    // For example "R1 0603 10k Top free;C1 0402 100n Bottom locked".
    return rows.join(QLatin1Char(';'));
}

void PropertyGrid::storeLayout() const
{
    KQSettingsStoreTableSetup(m_table, QString::fromLatin1(kLayoutName));
}
