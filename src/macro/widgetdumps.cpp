// SPDX-License-Identifier: BSD-3-Clause
// Plain-text dumps of live widgets for test scripts: the visibility dump of
// a dialog, the tree dump, single property values and combo box selection.
#include "keltaqtmacro.h"

#include "macro/widgetinspection_p.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QMetaProperty>
#include <QTabBar>
#include <QTreeView>

namespace {

// Only properties declared to the meta-object count; dynamic properties set at run time are not
// found by indexOfProperty.
bool hasProperty(const QObject *object, const char *name)
{
    return object->metaObject()->indexOfProperty(name) >= 0;
}

QString className(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

// Empty for an enabled widget, else "disabled".
QString stateWord(QObject *object)
{
    // An object without an "enabled" property reads as an invalid variant, which toBool makes
    // false, so it too is called disabled.
    return object->property("enabled").toBool() ? QString() : QStringLiteral("disabled");
}

// "|" and one hyphen per level plus one.
QString levelPrefix(int level)
{
    // Level 1 gives "|--" and level 2 "|---", so depth shows in the number of hyphens.
    return QLatin1Char('|') + QString(level + 1, QLatin1Char('-'));
}

} // namespace

// Searches every declared property, inherited ones included, by exact case-sensitive name, and
// converts with QVariant::toString, which is empty for types it cannot convert; the warning texts
// come back in place of a value, so callers compare against strings.
QString KeltaQtMacro::getValue(QObject *object, const char *name)
{
    if (!name)
        return QStringLiteral("WARNING: No property name has been passed");
    if (object) {
        const QMetaObject *meta = object->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (qstrcmp(property.name(), name) == 0)
                return property.read(object).toString();
        }
    }
    return QStringLiteral("WARNING: Unable to find the property");
}

QString KeltaQtMacro::getPropertyValue(const char *path, const char *name)
{
    QObject *object = KQInspection::findObject(path);
    // A path naming no live object gives an empty string, whereas a missing property gives a
    // warning text.
    return object ? getValue(object, name) : QString();
}

QString KeltaQtMacro::setComboBox(const char *path, int index)
{
    auto *comboBox = qobject_cast<QComboBox *>(KQInspection::findObject(path));
    // A hidden combo box is refused just like a missing one or an object of another class.
    if (!comboBox || !comboBox->isVisible())
        return KQInspection::trueFalse(false);
    comboBox->setCurrentIndex(index);
    return KQInspection::trueFalse(true);
}

QString KeltaQtMacro::dumpDlg(const char *path)
{
    // The path may name any object; dialogOrMainWindow picks the window that counts, and null ends
    // with an empty dump.
    QWidget *dialog = KQInspection::dialogOrMainWindow(KQInspection::findObject(path));
    if (!dialog)
        return QString();
    // The window itself is level 0 with its class and title; its descendants start at level 1.
    QString out = QStringLiteral("|-(0) DIALOG (%1) Title (%2)\n").arg(className(dialog), dialog->windowTitle());
    dumpVisibilityOfSubObjects(out, dialog, 1);
    return out;
}

void KeltaQtMacro::dumpVisibilityOfSubObjects(QString &out, QObject *object, int level)
{
    if (!object)
        return;
    // Prefix and level number are the same for every child at this depth, so they are built once
    // per call.
    const QString prefix = levelPrefix(level);
    const QString levelText = QString::number(level);
    const QObjectList children = object->children();
    for (QObject *child : children) {
        // Visibility is read as text through getValue, so an object with no "visible" property,
        // such as a plain QObject, counts as hidden.
        const bool visible = getValue(child, "visible") == QLatin1String("true");
        // Nested dialogs are listed by object name whether visible or not.
        if (child->inherits("QDialog")) {
            out += QStringLiteral("%1(%2) DIALOG (%3)\n").arg(prefix, levelText, child->objectName());
        } else if (auto *tabBar = qobject_cast<QTabBar *>(child); tabBar && visible) {
            // A visible tab bar is listed as one line per tab, the current one marked, rather than
            // by a text of its own.
            for (int tab = 0; tab < tabBar->count(); ++tab) {
                const QString format = tab == tabBar->currentIndex()
                    ? QStringLiteral("%1(%2) %3 (Tab) <=== current focus\n")
                    : QStringLiteral("%1(%2) %3 (Tab)\n");
                out += format.arg(prefix, levelText, tabBar->tabText(tab));
            }
        } else if (visible) {
            // "text" wins over "buttonText"; an object with neither is shown through
            // KQInspection::valueText instead.
            const char *textProperty = hasProperty(child, "text") ? "text"
                : hasProperty(child, "buttonText")                ? "buttonText"
                                                                  : nullptr;
            if (child->objectName().isEmpty() || !textProperty) {
                // Unnamed widgets by their path, and values that no text
                // property shows (combo boxes, spin boxes, sliders, text edits).
                const QString shown = textProperty ? getValue(child, textProperty) : KQInspection::valueText(child);
                // Only widgets and actions with something to show get a line; an unnamed one is
                // named by the object path convertQTObjectToString builds.
                if ((child->isWidgetType() || qobject_cast<QAction *>(child)) && !shown.isEmpty())
                    out += QStringLiteral("%1(%2) %3 (%4) %5\n")
                               .arg(prefix, levelText, shown,
                                   child->objectName().isEmpty() ? convertQTObjectToString(child) : child->objectName(),
                                   stateWord(child));
            } else {
                const QString state = stateWord(child);
                // A field named descriptionField is listed without its text and a KQTextBrowser by
                // its class name; every other named widget shows its text property.
                if (child->objectName() == QLatin1String("descriptionField"))
                    out += QStringLiteral("%1(%2) (%3) %4\n").arg(prefix, levelText, child->objectName(), state);
                else if (child->inherits("KQTextBrowser"))
                    out += QStringLiteral("%1(%2) %3 (%4) %5a\n")
                               .arg(prefix, levelText, child->objectName(), className(child), state);
                else
                    out += QStringLiteral("%1(%2) %3 (%4) %5\n")
                               .arg(prefix, levelText, getValue(child, textProperty), child->objectName(), state);
            }
        }
        // Hidden widgets are left out, but a dialog or window below them may not be.
        dumpVisibilityOfSubObjects(out, child, level + 1);
    }
}

// Anything but a QTreeView or subclass yields an empty string; the first line holds the class and,
// when there is a header, its column titles, e.g. "|-(0) TREE (QTreeWidget) HEADER Name Size".
QString KeltaQtMacro::dumpTree(const char *path)
{
    auto *view = qobject_cast<QTreeView *>(KQInspection::findObject(path));
    if (!view)
        return QString();
    QString out = QStringLiteral("|-(0) TREE (%1)").arg(className(view));
    if (QHeaderView *header = view->header()) {
        out += QLatin1String(" HEADER");
        if (QAbstractItemModel *headerModel = header->model()) {
            const int columns = headerModel->columnCount();
            for (int column = 0; column < columns; ++column)
                out += QLatin1Char(' ') + headerModel->headerData(column, Qt::Horizontal).toString();
        }
    }
    out += QLatin1Char('\n');
    // Top-level rows hang under the invalid root index and are written at level 1.
    if (QAbstractItemModel *model = view->model())
        dumpTreeViewIndex(out, model, QModelIndex(), 1);
    return out;
}

// Writes every cell of every row, one line each in row-major order with the same prefix for this
// depth, reading the default display role.
void KeltaQtMacro::dumpTreeViewIndex(QString &out, QAbstractItemModel *model, const QModelIndex &parent, int level)
{
    if (!model)
        return;
    const QString head = levelPrefix(level) + QLatin1Char('(') + QString::number(level) + QLatin1String(") ");
    // The column count is the root's and is used at every depth, so child rows are listed with the
    // top level's number of columns.
    const int columns = model->columnCount();
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, parent);
            out += head + index.data().toString() + QLatin1Char('\n');
            // A tree view shows a row's children below its first cell only;
            // item models such as QTreeWidget's report them on every cell.
            if (column == 0 && model->hasChildren(index))
                dumpTreeViewIndex(out, model, index, level + 1);
        }
    }
}
