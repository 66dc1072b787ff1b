// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>

// Small fixtures shared by the table tests.
namespace TableTest {

constexpr Qt::ItemFlags editable = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;

// Fills `table` from rows of "|"-separated cells: "#" leaves the cell without
// an item, a leading "!" gives the item QTableWidgetItem's default flags (not
// editable for the tables), anything else is an editable cell with that text.
inline void fill(QTableWidget *table, const QStringList &rows)
{
    const QSignalBlocker blocker(table);
    table->setRowCount(int(rows.size()));
    table->setColumnCount(rows.isEmpty() ? 0 : int(rows.first().split(QLatin1Char('|')).size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows.at(r).split(QLatin1Char('|'));
        for (int c = 0; c < cells.size(); ++c) {
            QString text = cells.at(c);
            if (text == QLatin1String("#"))
                continue;
            auto *item = new QTableWidgetItem;
            if (text.startsWith(QLatin1Char('!')))
                text.remove(0, 1);
            else
                item->setFlags(editable);
            item->setText(text);
            table->QTableWidget::setItem(r, c, item);
        }
    }
}

// The reverse of fill(), rows joined by "/"; cells without an item are "#".
inline QString grid(const QTableWidget *table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            cells << (item ? item->text() : QStringLiteral("#"));
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('/'));
}

// "top,left,bottom,right;..." ranges.
inline QList<QTableWidgetSelectionRange> ranges(const QString &text)
{
    QList<QTableWidgetSelectionRange> result;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList n = part.split(QLatin1Char(','));
        result << QTableWidgetSelectionRange(n.at(0).toInt(), n.at(1).toInt(), n.at(2).toInt(), n.at(3).toInt());
    }
    return result;
}

// Makes (row, column) current, then selects exactly the ranges in `text`.
inline void select(QTableWidget *table, int row, int column, const QString &text)
{
    table->selectionModel()->setCurrentIndex(table->model()->index(row, column), QItemSelectionModel::NoUpdate);
    table->clearSelection();
    for (const QTableWidgetSelectionRange &range : ranges(text))
        table->setRangeSelected(range, true);
}

// Answers every modal message box that opens while it lives and records
// each as "title|text".
class ModalBoxCloser : public QObject
{
public:
    ModalBoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            m_seen << box->windowTitle() + QLatin1Char('|') + box->text();
            m_buttons << (box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text() : QString());
            box->done(QMessageBox::Ok);
        });
        m_timer.start(5);
    }
    QStringList seen() const { return m_seen; }
    QStringList buttonTexts() const { return m_buttons; }

private:
    QTimer m_timer;
    QStringList m_seen;
    QStringList m_buttons;
};

} // namespace TableTest
