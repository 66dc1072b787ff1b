// SPDX-License-Identifier: BSD-3-Clause
// Property records of live widgets for test scripts: one record per visible
// widget of a dialog, per table cell or per tab.
#include "keltaqtmacro.h"

#include "macro/widgetinspection_p.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>

using KQInspection::trueFalse;

namespace {

// Qt 6 splits the old tristate flag into an automatic and a user variant.
bool allowsChecking(Qt::ItemFlags flags)
{
    // Any of the three flags counts. An item that is only tristate is still reported with its
    // check state.
    return flags & (Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate | Qt::ItemIsUserTristate);
}

QString listWidgetItems(const QListWidget *list)
{
    QStringList items;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        QString prefix;
        // Checkable items always get a prefix, unchecked ones too. For example, checked "A" and
        // non-checkable "B" give "*checked* A, B".
        if (allowsChecking(item->flags())) {
            switch (item->checkState()) {
            case Qt::Checked:
                prefix = QStringLiteral("*checked* ");
                break;
            case Qt::PartiallyChecked:
                prefix = QStringLiteral("*partially checked* ");
                break;
            case Qt::Unchecked:
                prefix = QStringLiteral("*unchecked* ");
                break;
            }
        }
        items << prefix + item->text();
    }
    return items.join(QLatin1String(", "));
}

QString comboBoxItems(const QComboBox *comboBox)
{
    QStringList items;
    for (int index = 0; index < comboBox->count(); ++index) {
        const QString text = comboBox->itemText(index);
        // For example, "Red" and "Green" with current index 1 give "Red, *selected* Green". At
        // index -1 nothing is marked.
        items << (index == comboBox->currentIndex() ? QStringLiteral("*selected* ") + text : text);
    }
    return items.join(QLatin1String(", "));
}

QString checkStateText(const QVariant &state)
{
    // An invalid variant converts to 0, which is Qt::Unchecked. So a cell without check data reads
    // "unchecked", and any other number reads as an empty string.
    switch (state.toInt()) {
    case Qt::Unchecked:
        return QStringLiteral("unchecked");
    case Qt::PartiallyChecked:
        return QStringLiteral("partiallyChecked");
    case Qt::Checked:
        return QStringLiteral("checked");
    default:
        return QString();
    }
}

// Item roles usually hold a QBrush for colours; plain QColor values count too.
QString colourName(const QVariant &value)
{
    // Only an exact QBrush is read as a brush. Any other value is converted to a QColor before it
    // is named.
    if (value.metaType() == QMetaType::fromType<QBrush>())
        return value.value<QBrush>().color().name();
    return value.value<QColor>().name();
}

// What the widget shows beyond the classic keys: "label" (a button's,
// label's or action's text), "value" (spin boxes, sliders, text edits) and, for an
// unnamed widget, its "path".
void addShownFacts(QObject *child, QHash<QString, QString> *record)
{
    const bool action = qobject_cast<QAction *>(child);
    // Objects that are neither widgets nor actions get none of these keys.
    if (!child->isWidgetType() && !action)
        return;
    if (child->objectName().isEmpty())
        record->insert(QStringLiteral("path"), KeltaQtMacro::convertQTObjectToString(child));
    // For these three, "label" is what visibleText shows, with mnemonic ampersands removed from
    // button and action texts.
    if (action || qobject_cast<QAbstractButton *>(child) || qobject_cast<QLabel *>(child))
        record->insert(QStringLiteral("label"), KQInspection::visibleText(child));
    // A combo box already has its items and current entry under "comboBox", so it gets no "value".
    // An empty value, such as an empty text edit's, is left out.
    if (!qobject_cast<QComboBox *>(child)) {
        if (const QString value = KQInspection::valueText(child); !value.isEmpty())
            record->insert(QStringLiteral("value"), value);
    }
}

} // namespace

KeltaQtMacro::PropertyRecords KeltaQtMacro::dumpDlgStatus(const char *path)
{
    PropertyRecords records;
    // A path that finds nothing, or finds a widget that is neither a dialog nor a main window,
    // gives no records.
    if (QWidget *window = KQInspection::dialogOrMainWindow(KQInspection::findObject(path)))
        getDialogProperties(window, &records);
    return records;
}

void KeltaQtMacro::getDialogProperties(QObject *object, PropertyRecords *list)
{
    if (!object || !list)
        return;
    const QObjectList children = object->children();
    for (QObject *child : children) {
        // Visibility is compared as the text "true". A child that fails the test gets no record,
        // but it is still walked below, so its own visible children are recorded.
        if (getValue(child, "visible") == QLatin1String("true")) {
            QHash<QString, QString> record;
            if (auto *button = qobject_cast<QAbstractButton *>(child))
                record.insert(QStringLiteral("checkStatus"), trueFalse(button->isChecked()));
            record.insert(QStringLiteral("enabled"), trueFalse(getValue(child, "enabled") == QLatin1String("true")));
            auto *listWidget = qobject_cast<QListWidget *>(child);
            auto *comboBox = qobject_cast<QComboBox *>(child);
            const QMetaObject *meta = child->metaObject();
            const bool hasText = meta->indexOfProperty("text") >= 0 || meta->indexOfProperty("buttonText") >= 0;
            // "text" holds the object name, not the shown text. List widgets and combo boxes get
            // it even when the name is empty.
            if (listWidget || comboBox || (!child->objectName().isEmpty() && hasText))
                record.insert(QStringLiteral("text"), child->objectName());
            if (listWidget)
                record.insert(QStringLiteral("listWidget"), listWidgetItems(listWidget));
            if (auto *lineEdit = qobject_cast<QLineEdit *>(child))
                record.insert(QStringLiteral("content"), lineEdit->displayText());
            if (comboBox) {
                record.insert(QStringLiteral("comboBox"), comboBoxItems(comboBox));
                record.insert(QStringLiteral("editable"), trueFalse(comboBox->isEditable()));
            }
            addShownFacts(child, &record);
            list->append(record);
        }
        // Depth first, in children() order: each record comes before those of the widget's
        // descendants.
        getDialogProperties(child, list);
    }
}

KeltaQtMacro::PropertyRecords KeltaQtMacro::dumpTable(const char *path)
{
    PropertyRecords records;
    if (QObject *object = KQInspection::findObject(path))
        getTableProperties(object, &records);
    return records;
}

void KeltaQtMacro::getTableProperties(QObject *object, PropertyRecords *list)
{
    auto *view = qobject_cast<QTableView *>(object);
    QAbstractItemModel *model = view ? view->model() : nullptr;
    // A view that is not a QTableView, or one without a model, gives no records.
    if (!model || !list)
        return;
    auto *tableWidget = qobject_cast<QTableWidget *>(view);
    // Counts are taken at the root, so only top-level rows and columns are listed.
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column);
            const Qt::ItemFlags flags = model->flags(index);
            QHash<QString, QString> record;
            if (view->horizontalHeader())
                record.insert(QStringLiteral("column"), model->headerData(column, Qt::Horizontal).toString());
            if (view->verticalHeader())
                record.insert(QStringLiteral("row"), model->headerData(row, Qt::Vertical).toString());
            record.insert(QStringLiteral("text"), index.data(Qt::DisplayRole).toString());
            record.insert(QStringLiteral("tooltip"), index.data(Qt::ToolTipRole).toString());
            record.insert(QStringLiteral("backColour"), colourName(index.data(Qt::BackgroundRole)));
            record.insert(QStringLiteral("textColour"), colourName(index.data(Qt::ForegroundRole)));
            record.insert(QStringLiteral("enabled"), trueFalse(flags & Qt::ItemIsEnabled));
            record.insert(QStringLiteral("editable"), trueFalse(flags & Qt::ItemIsEditable));
            if (allowsChecking(flags))
                record.insert(QStringLiteral("checkStatus"), checkStateText(index.data(Qt::CheckStateRole)));
            // A combo box in a cell overrides the item's "editable" and "enabled": insert replaces
            // the key. For example, an editable item under a read-only combo reads "false".
            if (auto *comboBox
                = tableWidget ? qobject_cast<QComboBox *>(tableWidget->cellWidget(row, column)) : nullptr) {
                record.insert(QStringLiteral("comboBox"), comboBoxItems(comboBox));
                record.insert(QStringLiteral("editable"), trueFalse(comboBox->isEditable()));
                record.insert(QStringLiteral("enabled"), trueFalse(comboBox->isEnabled()));
            }
            // One record per cell, row by row. A 2x3 table gives six records in the order (0,0),
            // (0,1), (0,2), (1,0) and so on.
            list->append(record);
        }
    }
}

KeltaQtMacro::PropertyRecords KeltaQtMacro::dumpTabBar(const char *path)
{
    PropertyRecords records;
    if (QObject *object = KQInspection::findObject(path))
        getTabBarProperties(object, &records);
    return records;
}

void KeltaQtMacro::getTabBarProperties(QObject *object, PropertyRecords *list)
{
    // Only a QTabWidget is read; any other object gives no records.
    auto *tabWidget = qobject_cast<QTabWidget *>(object);
    if (!tabWidget || !list)
        return;
    // One record per tab, in index order. Tab visibility is not checked, so every tab is listed.
    for (int tab = 0; tab < tabWidget->count(); ++tab) {
        QHash<QString, QString> record;
        record.insert(QStringLiteral("text"), tabWidget->tabText(tab));
        record.insert(QStringLiteral("tooltip"), tabWidget->tabToolTip(tab));
        record.insert(QStringLiteral("enabled"), trueFalse(tabWidget->isTabEnabled(tab)));
        list->append(record);
    }
}
