// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QItemDelegate>
#include <QList>
#include <QStringList>

#include "kqt_export.h"

class KQTableWidgetPlus;

// The item delegate of every KQTableWidgetPlus.
//
// The host declares, per row, per column or per cell (a cell declaration
// beats a row declaration, which beats a column declaration), a list of
// strings and an editor type:
//   0  a KQTableComboBox offering the strings, opened on the cell's text;
//   1  a QDoubleSpinBox starting at the first string;
//   2  a QSpinBox starting at the first string.
// Every value the user picks is written into the cell at once, carried to all
// selected cells and announced by delegateCellChanged. Cells without a
// declaration, and declarations with an empty list or another type, get the
// standard QItemDelegate editing.
//
// In hierarchy value mode cells that show an icon (hierarchical cells) count
// as empty when an editor opens and keep their own text when the editor is
// closed without a pick.
class KQT_EXPORT KQItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    enum EditorType { ComboBoxEditor = 0, DoubleSpinBoxEditor = 1, SpinBoxEditor = 2 };

    KQItemDelegate(QObject *parent, KQTableWidgetPlus *table);

    // Each row, column or cell has one declaration at most; the latest wins.
    void addRowToHaveItemRowList(int row, const QStringList &items, int type);
    void addColumnToHaveItemColumnList(int column, const QStringList &items, int type);
    void addRowColumnToHaveItemRowColumnList(int row, int column, const QStringList &items, int type);
    void setRowItems(int row, const QStringList &items, int type) { addRowToHaveItemRowList(row, items, type); }
    void setColumnItems(int column, const QStringList &items, int type)
    {
        addColumnToHaveItemColumnList(column, items, type);
    }
    void setRowColumnItems(int row, int column, const QStringList &items, int type)
    {
        addRowColumnToHaveItemRowColumnList(row, column, items, type);
    }
    void removeRowFromHaveItemRowList(int row);
    void removeColumnFromHaveItemColumnList(int column);
    void removeRowColumnFromHaveItemRowColumnList(int row, int column);

    void setDelegateItemForHierarchyValue(bool on) { m_hierarchyValueMode = on; }
    // Forget that a value was picked (before a new editing session starts).
    void resetIndexChanged() { m_indexChanged = false; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(
        QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

Q_SIGNALS:
    void delegateCellChanged(int row, int col, QString text);

private Q_SLOTS:
    void indexChanged(const QString &text);

private:
    struct Declaration
    {
        int row;
        int column;
        QStringList items;
        int type;
    };

    bool rowColumnHasListItems(int row, int column, int &type) const;
    const Declaration *findDeclaration(int row, int column) const;
    static void replaceDeclaration(QList<Declaration> &list, const Declaration &declaration);
    static void removeDeclaration(QList<Declaration> &list, int row, int column);
    QString currentCellText(const QModelIndex &index) const;

    KQTableWidgetPlus *m_table;
    // Row declarations use column -1, column declarations row -1.
    QList<Declaration> m_rowDeclarations;
    QList<Declaration> m_columnDeclarations;
    QList<Declaration> m_cellDeclarations;
    bool m_updating = false;
    bool m_indexChanged = false;
    bool m_hierarchyValueMode = false;
};
