// SPDX-License-Identifier: BSD-3-Clause
#include "pinlist.h"

#include "tables/kqfixedlisteventfilter.h"
#include "tables/kqtablewidgetplus.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace {

// Each part has a name, a pin count and each pin's net, where nets[p - 1] is pin p's net. Entries
// past the pin count stay null.
struct Part
{
    const char *name;
    int pins;
    const char *nets[4];
};

const Part kParts[] = {
    { "R1", 2, { "VCC", "N1" } },
    { "R2", 2, { "N1", "GND" } },
    { "C1", 2, { "VCC", "GND" } },
    { "U1", 4, { "VCC", "N1", "CLK", "GND" } },
};

// The cell is selectable and enabled but not editable, because ItemIsEditable is left out of the
// flags.
QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

// The status label is not owned here; listRowsChanged writes to it.
PinList::PinList(QWidget *parent, KQTableWidgetPlus *table, QLineEdit *component, QLineEdit *pin, QLabel *status)
    : KQFixedListView(parent, table, component, pin)
    , m_status(status)
{
}

QWidget *PinList::createPage(QLabel *status)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pinsPage"));
    // The table starts with no rows and three columns: Part, Net and Pins.
    auto *table = new KQTableWidgetPlus(0, 3, page, false);
    table->setObjectName(QStringLiteral("pinTable"));
    table->setHorizontalHeaderLabels({ QStringLiteral("Part"), QStringLiteral("Net"), QStringLiteral("Pins") });
    auto *component = new QLineEdit(page);
    component->setObjectName(QStringLiteral("pinComponent"));
    auto *pin = new QLineEdit(page);
    pin->setObjectName(QStringLiteral("pinName"));
    auto *list = new PinList(page, table, component, pin, status);
    list->setObjectName(QStringLiteral("pinList"));
    list->setHeaderLabels({ QStringLiteral("Part") });

    // One table row per list entry, named by its vertical header text.
    for (const Part &part : kParts) {
        const QString name = QString::fromLatin1(part.name);
        auto *top = new QTreeWidgetItem(QStringList { name });
        // A part's row shows its pin count in column 2. Each pin row, named like "U1<3", shows
        // that pin's net in column 1. U1 gives rows U1 and U1<1 to U1<4, with nets VCC, N1, CLK
        // and GND. Table rows follow kParts order.
        int row = table->rowCount();
        table->insertRow(row);
        table->setVerticalHeaderItem(row, new QTableWidgetItem(name));
        table->setItem(row, 2, cell(QString::number(part.pins)));
        for (int p = 1; p <= part.pins; ++p) {
            const QString pinName = QStringLiteral("%1<%2").arg(name).arg(p);
            top->addChild(new QTreeWidgetItem(QStringList { pinName }));
            row = table->rowCount();
            table->insertRow(row);
            table->setVerticalHeaderItem(row, new QTableWidgetItem(pinName));
            table->setItem(row, 1, cell(QString::fromLatin1(part.nets[p - 1])));
        }
        list->addTopLevelItem(top);
    }
    // Sorting is turned on only after all items are in the list. It reorders the list, while the
    // table rows keep their insertion order.
    list->setSortingEnabled(true);
    // Rows of the table line up with the list's rows beside them; pin rows
    // are shown when their part is opened.
    table->verticalHeader()->setMinimumSectionSize(1);
    const int rowHeight = list->sizeHintForRow(0);
    for (int row = 0; row < table->rowCount(); ++row) {
        table->setRowHeight(row, rowHeight);
        // Pin rows are recognised by the '<' in their header and start hidden. Only the four part
        // rows show at first.
        table->setRowHidden(row, table->verticalHeaderItem(row)->text().contains(QLatin1Char('<')));
    }
    // The filter is created with the page as its parent, so the page owns and deletes it.
    new KQFixedListEventFilter(page, list, table);

    auto *layout = new QGridLayout(page);
    layout->addWidget(table, 0, 0, 1, 2);
    layout->addWidget(component, 1, 0);
    layout->addWidget(pin, 1, 1);
    return page;
}

// Goes through the top-level items in list order and collects the visible table rows whose header
// starts with the part name plus '<', stripping that prefix. An opened R1 gives "R1(1,2)", a
// closed one "R1()". The '<' in the prefix keeps "R1" from matching "R10<1".
QString PinList::contents() const
{
    QStringList parts;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = topLevelItem(i);
        QStringList shown;
        for (int r = 0; r < table()->rowCount(); ++r) {
            const QString header = table()->verticalHeaderItem(r)->text();
            if (!table()->isRowHidden(r) && header.startsWith(top->text(0) + QLatin1Char('<')))
                shown << header.mid(top->text(0).size() + 1);
        }
        parts << QStringLiteral("%1(%2)").arg(top->text(0), shown.join(QLatin1Char(',')));
    }
    return parts.join(QLatin1Char(' '));
}

void PinList::listRowsChanged()
{
    // The status shows the same text as contents(), e.g. "Pins: C1() R1(1,2) ...".
    m_status->setText(QStringLiteral("Pins: ") + contents());
}

QString PinList::columnSettingsKey(KQTableWidgetPlus *table, int column)
{
    // The key is built from the table's object name and the column, e.g. "PinList/pinTable/2" for
    // the table made in createPage.
    return QStringLiteral("PinList/%1/%2").arg(table->objectName()).arg(column);
}
