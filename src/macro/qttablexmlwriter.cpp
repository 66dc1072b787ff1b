// SPDX-License-Identifier: BSD-3-Clause
// The XML elements of a table widget: its shape, headers and every cell with
// text, font, colours, selection, visibility and colour-swatch icon.
#include "macro/qtobjectxmldump_p.h"

#include "macro/keltaqtmacro.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTableWidget>

namespace {

// Hosts store the level of the layer a swatch stands for in this item role.
constexpr int kSwatchLevelRole = 40;
// Only icons whose first available size renders to exactly this many pixels each way at scale 1
// count as swatches.
constexpr int kSwatchSize = 5;

// Any value outside the three enumerators gives an empty element.
QString selectionBehaviorName(QAbstractItemView::SelectionBehavior behavior)
{
    switch (behavior) {
    case QAbstractItemView::SelectItems:
        return QStringLiteral("SelectItems");
    case QAbstractItemView::SelectRows:
        return QStringLiteral("SelectRows");
    case QAbstractItemView::SelectColumns:
        return QStringLiteral("SelectColumns");
    }
    return QString();
}

// Empty when the header has no model.
QString headerText(const QHeaderView *header, int section)
{
    const QAbstractItemModel *model = header->model();
    return model ? model->headerData(section, header->orientation()).toString() : QString();
}

} // namespace

// Writes the shape, Hidden, SelectionBehavior and the column header when shown. Then one RowData
// per row, hidden rows included, each with one Data per column.
void QtObjectXmlWriter::writeTable(QTableWidget *table)
{
    m_xml.writeStartElement(QStringLiteral("Object"));
    writeIdentity(table);
    m_xml.writeTextElement(QStringLiteral("ColumnCount"), QString::number(table->columnCount()));
    m_xml.writeTextElement(QStringLiteral("RowCount"), QString::number(table->rowCount()));
    // isHidden() reflects the table's own hidden flag, not whether a hidden parent keeps it off
    // screen.
    writeBool(QStringLiteral("Hidden"), table->isHidden());
    m_xml.writeTextElement(QStringLiteral("SelectionBehavior"), selectionBehaviorName(table->selectionBehavior()));
    if (!table->horizontalHeader()->isHidden())
        writeColumnHeader(table);

    const QHeaderView *rowHeader = table->verticalHeader();
    for (int row = 0; row < table->rowCount(); ++row) {
        m_xml.writeStartElement(QStringLiteral("RowData"));
        m_xml.writeTextElement(QStringLiteral("Row"), QString::number(row));
        // RowHeader appears only while the vertical header is shown.
        if (!rowHeader->isHidden())
            m_xml.writeTextElement(QStringLiteral("RowHeader"), headerText(rowHeader, row));
        writeBool(QStringLiteral("Hidden"), table->isRowHidden(row));
        for (int column = 0; column < table->columnCount(); ++column) {
            m_xml.writeStartElement(QStringLiteral("Data"));
            m_xml.writeTextElement(QStringLiteral("Column"), QString::number(column));
            // A cell without an item still gets a Data element, holding Item NULL. A 2 x 3 table
            // always yields six Data elements.
            if (QTableWidgetItem *item = table->item(row, column))
                writeItem(table, item, column);
            else
                m_xml.writeTextElement(QStringLiteral("Item"), QStringLiteral("NULL"));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void QtObjectXmlWriter::writeColumnHeader(QTableWidget *table)
{
    const QHeaderView *header = table->horizontalHeader();
    m_xml.writeStartElement(QStringLiteral("ColumnHeader"));
    for (int column = 0; column < table->columnCount(); ++column) {
        m_xml.writeStartElement(QStringLiteral("HeaderLabel"));
        m_xml.writeTextElement(QStringLiteral("Column"), QString::number(column));
        // Keep each label on one line of the file.
        QString label = headerText(header, column);
        // A label "Total\nkg" is written as the text Total\nkg with a literal backslash.
        label.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        m_xml.writeTextElement(QStringLiteral("Label"), label);
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void QtObjectXmlWriter::writeItem(QTableWidget *table, QTableWidgetItem *item, int column)
{
    m_xml.writeTextElement(QStringLiteral("Text"), item->text());
    m_xml.writeTextElement(QStringLiteral("Tooltip"), item->toolTip());

    const QFont font = item->font();
    // Any non-normal style, oblique included, counts as italic. Any weight heavier than Normal,
    // Medium included, counts as bold.
    const bool italic = font.style() != QFont::StyleNormal;
    const bool bold = font.weight() > QFont::Normal;
    // FontNormal is written only when none of the three apply. Otherwise there is one empty
    // element per style present, e.g. FontBold and FontUnderline for a bold underlined item.
    if (!italic && !bold && !font.underline()) {
        m_xml.writeEmptyElement(QStringLiteral("FontNormal"));
    } else {
        if (italic)
            m_xml.writeEmptyElement(QStringLiteral("FontItalic"));
        if (bold)
            m_xml.writeEmptyElement(QStringLiteral("FontBold"));
        if (font.underline())
            m_xml.writeEmptyElement(QStringLiteral("FontUnderline"));
    }

    // An item with no brush set gives a default QBrush whose colour is black, so such cells report
    // #000000.
    m_xml.writeTextElement(QStringLiteral("BGcolor"), item->background().color().name());
    m_xml.writeTextElement(QStringLiteral("FGcolor"), item->foreground().color().name());
    writeBool(QStringLiteral("Selected"), item->isSelected());
    writeBool(QStringLiteral("Editable"), item->flags() & Qt::ItemIsEditable);
    // The column's hidden state is repeated in each cell; the row's is written once in RowData.
    writeBool(QStringLiteral("Hidden"), table->isColumnHidden(column));
    writeSwatchIcon(item);
}

// Colour swatches are 5 x 5 icons of a single colour; any other icon is left out.
void QtObjectXmlWriter::writeSwatchIcon(QTableWidgetItem *item)
{
    const QIcon icon = item->icon();
    if (icon.isNull())
        return;
    // An icon that reports no sizes cannot be checked, so it is skipped.
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        return;
    // Pixmaps with alpha come back premultiplied; compare the colours themselves.
    const QImage image = icon.pixmap(sizes.first(), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    // A swatch rendered at any other size is not written.
    if (image.size() != QSize(kSwatchSize, kSwatchSize))
        return;
    // Every pixel is compared with the top-left one. The first that differs ends the check without
    // writing.
    const QRgb colour = image.pixel(0, 0);
    for (int y = 0; y < kSwatchSize; ++y) {
        for (int x = 0; x < kSwatchSize; ++x) {
            if (image.pixel(x, y) != colour)
                return;
        }
    }
    // Width and Height are always 5, since only 5 x 5 icons reach here.
    m_xml.writeStartElement(QStringLiteral("Icon"));
    m_xml.writeStartElement(QStringLiteral("Inheritance"));
    m_xml.writeTextElement(QStringLiteral("Width"), QString::number(kSwatchSize));
    m_xml.writeTextElement(QStringLiteral("Height"), QString::number(kSwatchSize));
    m_xml.writeTextElement(QStringLiteral("Colour"), QColor(colour).name());
    // Level is written only when the item holds non-empty text in role 40.
    const QString level = item->data(kSwatchLevelRole).toString();
    if (!level.isEmpty())
        m_xml.writeTextElement(QStringLiteral("Level"), level);
    m_xml.writeEndElement();
    m_xml.writeEndElement();
}
