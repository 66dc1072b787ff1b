// SPDX-License-Identifier: BSD-3-Clause
#include "tables/kqitemdelegate.h"

#include "tables/kqtablecombobox.h"
#include "tables/kqtablesupport_p.h"
#include "tables/kqtablewidgetplus.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include <optional>

namespace {

// The cell whose editor was last given its data. Shared by all delegates:
// with a single GUI thread only one cell is edited through a delegate at a
// time.
struct EditingCell
{
    // -1 marks no cell yet; indexChanged then writes nothing and emits no signal.
    int row = -1;
    int column = -1;
};
EditingCell s_editingCell;

// Widens a spin box's range only as far as needed to show the start value.
template <typename SpinBox, typename Value> void startSpinBoxAt(SpinBox *spin, Value value)
{
    // Example: range 0 to 99 with value 150 becomes 0 to 150; value 5 leaves the range as it was.
    spin->setRange(qMin(spin->minimum(), value), qMax(spin->maximum(), value));
    spin->setValue(value);
}

// Marks the editors made here. A declaration changed while an editor is open,
// or a standard editor that happens to be a spin box (cells holding numbers),
// must not be taken for one of them.
const char ownEditorProperty[] = "kqDelegateEditor";

bool isOwnEditor(const QWidget *editor)
{
    // A widget without the property reads as false.
    return editor->property(ownEditorProperty).toBool();
}

} // namespace

KQItemDelegate::KQItemDelegate(QObject *parent, KQTableWidgetPlus *table)
    : QItemDelegate(parent)
    , m_table(table)
{
}

void KQItemDelegate::replaceDeclaration(QList<Declaration> &list, const Declaration &declaration)
{
    // Removing first keeps at most one declaration per key in each list; the new one goes to the
    // end.
    removeDeclaration(list, declaration.row, declaration.column);
    list.append(declaration);
}

void KQItemDelegate::removeDeclaration(QList<Declaration> &list, int row, int column)
{
    // Only the first match is removed, which suffices because replaceDeclaration never stores
    // duplicates.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).row == row && list.at(i).column == column) {
            list.removeAt(i);
            return;
        }
    }
}

void KQItemDelegate::addRowToHaveItemRowList(int row, const QStringList &items, int type)
{
    // Row declarations carry column -1, column declarations row -1.
    replaceDeclaration(m_rowDeclarations, { row, -1, items, type });
}

void KQItemDelegate::addColumnToHaveItemColumnList(int column, const QStringList &items, int type)
{
    replaceDeclaration(m_columnDeclarations, { -1, column, items, type });
}

void KQItemDelegate::addRowColumnToHaveItemRowColumnList(int row, int column, const QStringList &items, int type)
{
    replaceDeclaration(m_cellDeclarations, { row, column, items, type });
}

void KQItemDelegate::removeRowFromHaveItemRowList(int row)
{
    removeDeclaration(m_rowDeclarations, row, -1);
}

void KQItemDelegate::removeColumnFromHaveItemColumnList(int column)
{
    removeDeclaration(m_columnDeclarations, -1, column);
}

void KQItemDelegate::removeRowColumnFromHaveItemRowColumnList(int row, int column)
{
    removeDeclaration(m_cellDeclarations, row, column);
}

// A cell declaration wins over a row declaration, which wins over a column declaration. Example:
// row 2 declared a combo and column 3 a spin box: cell (2, 3) gets the combo.
const KQItemDelegate::Declaration *KQItemDelegate::findDeclaration(int row, int column) const
{
    for (const Declaration &declaration : m_cellDeclarations) {
        if (declaration.row == row && declaration.column == column)
            return &declaration;
    }
    for (const Declaration &declaration : m_rowDeclarations) {
        if (declaration.row == row)
            return &declaration;
    }
    for (const Declaration &declaration : m_columnDeclarations) {
        if (declaration.column == column)
            return &declaration;
    }
    return nullptr;
}

bool KQItemDelegate::rowColumnHasListItems(int row, int column, int &type) const
{
    const Declaration *declaration = findDeclaration(row, column);
    if (!declaration)
        return false;
    // type is written only when a declaration exists; otherwise the caller's value is left
    // unchanged.
    type = declaration->type;
    return true;
}

QString KQItemDelegate::currentCellText(const QModelIndex &index) const
{
    const QTableWidgetItem *cell = m_table->item(index.row(), index.column());
    // In hierarchy mode a hierarchical cell offers empty text, so the combo below finds no match.
    if (!cell || (m_hierarchyValueMode && m_table->isHierarchicalCell(index.row(), index.column())))
        return QString();
    return cell->text();
}

QWidget *KQItemDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Declaration *declaration = findDeclaration(index.row(), index.column());
    // An empty item list falls back here, which also keeps items.first() below valid.
    if (!declaration || declaration->items.isEmpty())
        return QItemDelegate::createEditor(parent, option, index);
    // createEditor is const, but connecting and installing the event filter need a non-const
    // receiver.
    auto *self = const_cast<KQItemDelegate *>(this);
    QWidget *editor = nullptr;
    switch (declaration->type) {
    case ComboBoxEditor: {
        auto *combo = new KQTableComboBox(parent);
        combo->addItems(declaration->items);
        // findText returns -1 when the text is absent, leaving the combo with no current item.
        combo->setCurrentIndex(combo->findText(currentCellText(index), Qt::MatchCaseSensitive));
        connect(combo, &QComboBox::textActivated, self, &KQItemDelegate::indexChanged);
        if (m_hierarchyValueMode)
            m_table->setCurrentSelectionForItemDelegate(m_table->selectedRanges());
        editor = combo;
        break;
    }
    case DoubleSpinBoxEditor: {
        auto *spin = new QDoubleSpinBox(parent);
        // Spin boxes use the first item as their start value; unparsable text gives 0.
        startSpinBoxAt(spin, declaration->items.first().toDouble());
        connect(spin, &QDoubleSpinBox::textChanged, self, &KQItemDelegate::indexChanged);
        editor = spin;
        break;
    }
    case SpinBoxEditor: {
        auto *spin = new QSpinBox(parent);
        startSpinBoxAt(spin, declaration->items.first().toInt(nullptr, 10));
        connect(spin, &QSpinBox::textChanged, self, &KQItemDelegate::indexChanged);
        editor = spin;
        break;
    }
    default:
        // An unknown type gets a standard editor, which is not marked as own.
        return QItemDelegate::createEditor(parent, option, index);
    }
    editor->setProperty(ownEditorProperty, true);
    // The standard key and focus handling commits and closes the editor.
    editor->installEventFilter(self);
    return editor;
}

void KQItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Recorded before the m_updating check, so indexChanged always knows the cell being edited.
    s_editingCell = { index.row(), index.column() };
    // While indexChanged writes the value, re-entrant calls must not reset or reposition the
    // editor.
    if (m_updating)
        return;
    auto *combo = qobject_cast<KQTableComboBox *>(editor);
    if (!findDeclaration(index.row(), index.column()) || !isOwnEditor(editor)) {
        QItemDelegate::setEditorData(editor, index);
        return;
    }
    m_table->hideDummyButton();
    // The editor is placed over the cell's viewport position and size directly.
    editor->move(m_table->columnViewportPosition(index.column()), m_table->rowViewportPosition(index.row()));
    editor->resize(m_table->columnWidth(index.column()), m_table->rowHeight(index.row()));
    if (combo)
        combo->showPopup(m_table->isDummyClickInProgress());
    else
        editor->show();
}

void KQItemDelegate::indexChanged(const QString &text)
{
    m_updating = true;
    // Tells setModelData that a value was actually picked, so its write is not silenced.
    m_indexChanged = true;
    const EditingCell cell = s_editingCell;
    const bool valid = cell.row >= 0 && cell.column >= 0;
    if (valid) {
        QTableWidgetItem *item = m_table->item(cell.row, cell.column);
        // A non-editable item is not written, but the signal below is still emitted.
        if (KQTableSupport::isEditable(item)) {
            KQTableSupport::setCurrentCellKeepingSelection(m_table, cell.row, cell.column);
            bool done = false;
            if (m_hierarchyValueMode) {
                m_table->changeSelectedCells(text);
                // In hierarchy mode an empty choice ends after changing the selected cells; any
                // other text also goes through the branch below, so the selected cells are changed
                // twice.
                done = text.isEmpty();
            }
            if (!done) {
                // Receivers of the cellChanged above may have replaced the
                // item, so it is looked up again.
                if (QTableWidgetItem *current = m_table->item(cell.row, cell.column))
                    current->setText(text);
                m_table->changeSelectedCells(text);
            }
        }
    }
    if (valid)
        Q_EMIT delegateCellChanged(cell.row, cell.column, text);
    m_updating = false;
}

void KQItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = qobject_cast<KQTableComboBox *>(editor);
    if (!findDeclaration(index.row(), index.column()) || !isOwnEditor(editor)) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Spin boxes store their text without prefix or suffix, as a string.
    if (const auto *doubleSpin = qobject_cast<QDoubleSpinBox *>(editor)) {
        model->setData(index, doubleSpin->cleanText(), Qt::EditRole);
        return;
    }
    if (const auto *intSpin = qobject_cast<QSpinBox *>(editor)) {
        model->setData(index, intSpin->cleanText(), Qt::EditRole);
        return;
    }
    // Own editors that are not spin boxes are always combos made in createEditor, so combo is
    // non-null here.
    QString value = combo->currentText();
    // Nothing picked: the write must not look like an edit to the host.
    std::optional<QSignalBlocker> blocker;
    if (!m_indexChanged) {
        blocker.emplace(model);
        if (m_hierarchyValueMode && m_table->isHierarchicalCell(index.row(), index.column()))
            value = m_table->item(index.row(), index.column())->text();
    }
    model->setData(index, value, Qt::EditRole);
}

void KQItemDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The editor always covers exactly the cell rectangle from the option.
    editor->setGeometry(option.rect);
}
