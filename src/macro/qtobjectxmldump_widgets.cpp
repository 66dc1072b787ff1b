// SPDX-License-Identifier: BSD-3-Clause
// The XML elements of the other standard widgets: text and value widgets,
// buttons, item views, main windows, menus and their actions, tab widgets and
// the texts of message boxes.
#include "macro/qtobjectxmldump_p.h"

#include "macro/widgetinspection_p.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>

namespace {

// Lists the leaf widgets that get a value element. Any QAbstractButton subclass matches, so a
// check box or push button that reaches writeStandardWidget is written here as a button, with text
// and check state.
bool isValueWidget(const QObject *object)
{
    return qobject_cast<const QLabel *>(object) || qobject_cast<const QLineEdit *>(object)
        || qobject_cast<const QTextEdit *>(object) || qobject_cast<const QPlainTextEdit *>(object)
        || qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object)
        || qobject_cast<const QAbstractSlider *>(object) || qobject_cast<const QAbstractButton *>(object);
}

// Decimal text of an int, used for every numeric element in this file.
QString number(int value)
{
    return QString::number(value);
}

} // namespace

// The order of the tests matters. A QAction is not a QWidget, so it is tested before the cast.
// Value widgets come before item views. Only menu bars, menus, main windows and tab widgets get
// the generic container element below. Any other object returns false, so the caller can fall back
// to its own handling. A QTableWidget matches neither QTreeView nor QListView, so it never gets
// its element here.
bool QtObjectXmlWriter::writeStandardWidget(QObject *object, qtDumpType_t type)
{
    if (qobject_cast<QAction *>(object)) {
        writeAction(object);
        return true;
    }
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return false;
    if (isValueWidget(widget)) {
        writeValueWidget(widget);
        return true;
    }
    if (qobject_cast<QTreeView *>(widget) || qobject_cast<QListView *>(widget)) {
        writeItemView(widget);
        return true;
    }
    // Kept in a variable because it decides both whether the object is handled and whether menu
    // entries are written.
    const bool menuHolder = qobject_cast<QMenuBar *>(widget) || qobject_cast<QMenu *>(widget);
    if (!menuHolder && !qobject_cast<QMainWindow *>(widget) && !qobject_cast<QTabWidget *>(widget))
        return false;
    m_xml.writeStartElement(QStringLiteral("Object"));
    writeIdentity(widget);
    // A menu's title goes through withoutMnemonic. Any other top-level window uses its window
    // title. A tab widget or menu bar inside a window gets no Title element.
    if (auto *menu = qobject_cast<QMenu *>(widget))
        m_xml.writeTextElement(QStringLiteral("Title"), KQInspection::withoutMnemonic(menu->title()));
    else if (widget->isWindow())
        m_xml.writeTextElement(QStringLiteral("Title"), widget->windowTitle());
    writeState(widget);
    if (menuHolder)
        writeMenuEntries(widget);
    if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        // When there are no tabs, currentIndex() is -1 and tabText(-1) is empty, so CurrentTab is
        // written as an empty element.
        m_xml.writeTextElement(QStringLiteral("CurrentTab"), tabs->tabText(tabs->currentIndex()));
        m_xml.writeStartElement(QStringLiteral("Tabs"));
        for (int tab = 0; tab < tabs->count(); ++tab) {
            m_xml.writeStartElement(QStringLiteral("Tab"));
            m_xml.writeTextElement(QStringLiteral("Text"), tabs->tabText(tab));
            writeBool(QStringLiteral("Enabled"), tabs->isTabEnabled(tab));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }
    // Only these containers recurse; writeChildren decides from the dump type how deep to go.
    writeChildren(widget, type);
    m_xml.writeEndElement();
    return true;
}

// Leaf widgets: their children (a spin box's line edit, a combo box's pop-up)
// are parts of them, not written on their own.
void QtObjectXmlWriter::writeValueWidget(QWidget *widget)
{
    m_xml.writeStartElement(QStringLiteral("Object"));
    writeIdentity(widget);
    // The four branches are for unrelated classes. The final else catches the remaining classes
    // isValueWidget accepts: labels, line edits, text edits and plain text edits.
    if (auto *comboBox = qobject_cast<QComboBox *>(widget)) {
        m_xml.writeTextElement(QStringLiteral("CurrentText"), comboBox->currentText());
        // -1 when the combo box is empty or nothing is chosen.
        m_xml.writeTextElement(QStringLiteral("CurrentIndex"), number(comboBox->currentIndex()));
        writeBool(QStringLiteral("Editable"), comboBox->isEditable());
        m_xml.writeStartElement(QStringLiteral("Items"));
        for (int i = 0; i < comboBox->count(); ++i)
            m_xml.writeTextElement(QStringLiteral("Item"), comboBox->itemText(i));
        m_xml.writeEndElement();
    } else if (auto *spinBox = qobject_cast<QAbstractSpinBox *>(widget)) {
        m_xml.writeTextElement(QStringLiteral("Text"), spinBox->text());
        // QAbstractSpinBox::text() includes any prefix and suffix. Value holds what naturalValue
        // gives for the same box.
        m_xml.writeTextElement(QStringLiteral("Value"), KQInspection::naturalValue(spinBox).toString());
    } else if (auto *slider = qobject_cast<QAbstractSlider *>(widget)) {
        m_xml.writeTextElement(QStringLiteral("Value"), number(slider->value()));
        m_xml.writeTextElement(QStringLiteral("Minimum"), number(slider->minimum()));
        m_xml.writeTextElement(QStringLiteral("Maximum"), number(slider->maximum()));
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        m_xml.writeTextElement(QStringLiteral("Text"), button->text());
        writeBool(QStringLiteral("Checkable"), button->isCheckable());
        writeBool(QStringLiteral("Checked"), button->isChecked());
    } else {
        // Only the three editors get a ReadOnly element; a label gets Text alone.
        m_xml.writeTextElement(QStringLiteral("Text"), KQInspection::naturalValue(widget).toString());
        if (auto *lineEdit = qobject_cast<QLineEdit *>(widget))
            writeBool(QStringLiteral("ReadOnly"), lineEdit->isReadOnly());
        else if (auto *textEdit = qobject_cast<QTextEdit *>(widget))
            writeBool(QStringLiteral("ReadOnly"), textEdit->isReadOnly());
        else if (auto *plainEdit = qobject_cast<QPlainTextEdit *>(widget))
            writeBool(QStringLiteral("ReadOnly"), plainEdit->isReadOnly());
    }
    // State comes after the type-specific elements for every value widget.
    writeState(widget);
    m_xml.writeEndElement();
}

void QtObjectXmlWriter::writeItemView(QWidget *widget)
{
    // The static_cast holds because writeStandardWidget calls this only for a QTreeView or
    // QListView, both QAbstractItemViews.
    auto *view = static_cast<QAbstractItemView *>(widget);
    QAbstractItemModel *model = view->model();
    m_xml.writeStartElement(QStringLiteral("Object"));
    writeIdentity(view);
    writeState(view);
    // A view without a model gets only its identity and state.
    if (model) {
        const QModelIndex current = view->currentIndex();
        m_xml.writeTextElement(
            QStringLiteral("CurrentText"), current.isValid() ? current.data().toString() : QString());
        // ColumnCount and the header use the columns of the model's top level, while rows start at
        // the view's root index.
        m_xml.writeTextElement(QStringLiteral("ColumnCount"), number(model->columnCount()));
        auto *tree = qobject_cast<QTreeView *>(view);
        // List views never get a ColumnHeader. Tree views get one only while the header is shown.
        if (tree && !tree->isHeaderHidden()) {
            m_xml.writeStartElement(QStringLiteral("ColumnHeader"));
            for (int column = 0; column < model->columnCount(); ++column) {
                m_xml.writeStartElement(QStringLiteral("HeaderLabel"));
                m_xml.writeTextElement(QStringLiteral("Column"), number(column));
                m_xml.writeTextElement(QStringLiteral("Label"), model->headerData(column, Qt::Horizontal).toString());
                m_xml.writeEndElement();
            }
            m_xml.writeEndElement();
        }
        // Starting at rootIndex() writes only the subtree the view displays, not the whole model.
        writeTreeRows(model, view->rootIndex());
    }
    m_xml.writeEndElement();
}

// One "Item" per row, a "Cell" per column, children nested in their parent item.
void QtObjectXmlWriter::writeTreeRows(QAbstractItemModel *model, const QModelIndex &parent)
{
    // Columns are counted once per parent, and rows are counted per parent too. For example, row 0
    // with two children becomes Item(Row 0, its cells, Item(Row 0), Item(Row 1)).
    const int columns = model->columnCount(parent);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        m_xml.writeStartElement(QStringLiteral("Item"));
        m_xml.writeTextElement(QStringLiteral("Row"), number(row));
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, parent);
            m_xml.writeStartElement(QStringLiteral("Cell"));
            m_xml.writeTextElement(QStringLiteral("Column"), number(column));
            m_xml.writeTextElement(QStringLiteral("Text"), index.data().toString());
            // Checked is written only when the model returns a check state. Partially checked is
            // written as false.
            const QVariant check = index.data(Qt::CheckStateRole);
            if (check.isValid())
                writeBool(QStringLiteral("Checked"), check.toInt() == Qt::Checked);
            m_xml.writeEndElement();
        }
        const QModelIndex first = model->index(row, 0, parent);
        // Only children under column 0 are followed, the index tree views expand from.
        if (model->hasChildren(first))
            writeTreeRows(model, first);
        m_xml.writeEndElement();
    }
}

// Only the entry texts are written. Separators are skipped; hidden and disabled actions are still
// listed.
void QtObjectXmlWriter::writeMenuEntries(QWidget *holder)
{
    m_xml.writeStartElement(QStringLiteral("Entries"));
    const QList<QAction *> actions = holder->actions();
    for (QAction *action : actions) {
        if (!action->isSeparator())
            m_xml.writeTextElement(QStringLiteral("Entry"), KQInspection::withoutMnemonic(action->text()));
    }
    m_xml.writeEndElement();
}

void QtObjectXmlWriter::writeAction(QObject *object)
{
    auto *action = static_cast<QAction *>(object);
    m_xml.writeStartElement(QStringLiteral("Object"));
    writeIdentity(action);
    m_xml.writeTextElement(QStringLiteral("Text"), KQInspection::withoutMnemonic(action->text()));
    // PortableText gives the same shortcut text whatever the system language.
    m_xml.writeTextElement(QStringLiteral("Shortcut"), action->shortcut().toString(QKeySequence::PortableText));
    writeBool(QStringLiteral("Checkable"), action->isCheckable());
    writeBool(QStringLiteral("Checked"), action->isChecked());
    writeBool(QStringLiteral("Enabled"), action->isEnabled());
    // Hidden is the inverse of isVisible(), matching the Hidden elements written elsewhere.
    writeBool(QStringLiteral("Hidden"), !action->isVisible());
    m_xml.writeEndElement();
}

// A message box's question and answers, which its unnamed children hide.
void QtObjectXmlWriter::writeMessageBox(QObject *object)
{
    // Any other object writes nothing.
    auto *box = qobject_cast<QMessageBox *>(object);
    if (!box)
        return;
    m_xml.writeTextElement(QStringLiteral("Text"), box->text());
    m_xml.writeTextElement(QStringLiteral("InformativeText"), box->informativeText());
    m_xml.writeStartElement(QStringLiteral("Buttons"));
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons)
        m_xml.writeTextElement(QStringLiteral("Button"), KQInspection::withoutMnemonic(button->text()));
    m_xml.writeEndElement();
}
