// SPDX-License-Identifier: BSD-3-Clause
#include "widgetmap.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTextStream>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>

namespace {

// `localRect` is in `widget`'s coordinates; its centre is mapped to the screen for the line.
void writeTarget(QTextStream &out, const QString &key, const QWidget *widget, const QRect &localRect)
{
    const QPoint centre = widget->mapToGlobal(localRect.center());
    out << key << '\t' << centre.x() << '\t' << centre.y() << '\n';
}

// Menu titles and entries by their text, without the "&" of their shortcut.
void writeActions(QTextStream &out, const QString &prefix, QWidget *widget, const QList<QAction *> &actions,
    const std::function<QRect(QAction *)> &geometry)
{
    // Hidden actions and separators get no line; "&File" on a menu bar becomes "menu:File".
    for (QAction *action : actions) {
        if (action->isVisible() && !action->isSeparator())
            writeTarget(out, prefix + action->text().remove(QLatin1Char('&')), widget, geometry(action));
    }
}

void writeItems(QTextStream &out, QWidget *widget)
{
    // A widget is written as the first kind it matches; QTreeWidget is tested before QTreeView
    // because it is one.
    if (auto *bar = qobject_cast<QMenuBar *>(widget)) {
        writeActions(
            out, QStringLiteral("menu:"), bar, bar->actions(), [bar](QAction *a) { return bar->actionGeometry(a); });
    } else if (auto *menu = qobject_cast<QMenu *>(widget)) {
        writeActions(out, QStringLiteral("action:"), menu, menu->actions(),
            [menu](QAction *a) { return menu->actionGeometry(a); });
    } else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            writeTarget(out, QStringLiteral("tab:") + tabs->tabText(i), tabs, tabs->tabRect(i));
    } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
        // Every item is written, scrolled out of view or not; its rectangle is in viewport
        // coordinates, so the viewport is the widget mapped from.
        for (int i = 0; i < list->count(); ++i)
            writeTarget(out, QStringLiteral("item:%1:%2").arg(list->objectName(), list->item(i)->text()),
                list->viewport(), list->visualItemRect(list->item(i)));
    } else if (auto *tree = qobject_cast<QTreeWidget *>(widget)) {
        // The iterator visits collapsed children too; items with no valid rectangle or with a
        // centre outside the viewport are skipped.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QRect rect = tree->visualItemRect(*it);
            if (!rect.isValid() || !tree->viewport()->rect().contains(rect.center()))
                continue;
            const QString key = QStringLiteral("tree:%1:%2").arg(tree->objectName(), (*it)->text(0));
            writeTarget(out, key, tree->viewport(), rect);
            // Further columns (a property editor's values) as "<key>@<column>".
            for (int column = 1; column < tree->columnCount(); ++column) {
                const QRect cell = tree->visualRect(tree->indexFromItem(*it, column));
                if (cell.isValid())
                    writeTarget(out, key + QStringLiteral("@%1").arg(column), tree->viewport(), cell);
            }
        }
    } else if (auto *view = qobject_cast<QTreeView *>(widget)) {
        // Model-based trees, unnamed in most programs, by their class.
        const QString name
            = view->objectName().isEmpty() ? QString::fromLatin1(view->metaObject()->className()) : view->objectName();
        // Starts at the row under viewport point (1,1), the top visible one, and walks down
        // through expanded rows until a row's centre leaves the viewport.
        for (QModelIndex index = view->indexAt(QPoint(1, 1)); index.isValid(); index = view->indexBelow(index)) {
            const QRect rect = view->visualRect(index);
            if (!view->viewport()->rect().contains(rect.center()))
                break;
            writeTarget(out, QStringLiteral("view:%1:%2").arg(name, index.data().toString()), view->viewport(), rect);
        }
    } else if (auto *table = qobject_cast<QTableWidget *>(widget)) {
        // Every cell is written, hidden or scrolled away included, keyed "cell:<table
        // name>:<row>:<column>".
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const QRect rect = table->visualRect(table->model()->index(row, column));
                const QString cell = QStringLiteral("%1:%2:%3").arg(table->objectName()).arg(row).arg(column);
                writeTarget(out, QStringLiteral("cell:") + cell, table->viewport(), rect);
                // The check indicator sits at the cell's left edge.
                const QTableWidgetItem *item = table->item(row, column);
                // The check target is 12 pixels wide from 4 pixels in, so its centre lands 9
                // pixels right of the cell's left edge: (left+4 + left+15) / 2.
                if (item && (item->flags() & Qt::ItemIsUserCheckable))
                    writeTarget(out, QStringLiteral("check:") + cell, table->viewport(),
                        QRect(rect.left() + 4, rect.top(), 12, rect.height()));
            }
        }
    }
}

// Where a click acts: a check box only reacts on its box and label.
QRect clickRect(QWidget *widget)
{
    // The style's click rectangle of a check box covers its box and label; any other widget is
    // aimed at its whole rect.
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
    }
    return widget->rect();
}

} // namespace

WidgetMap::WidgetMap(const QString &path)
    : m_path(path)
{
}

void WidgetMap::write()
{
    // QSaveFile replaces the file at `m_path` only on commit, so a reader never sees half a map;
    // if opening fails nothing is written and the generation stays.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    // The number grows with each write, so a driver can tell a fresh map from the last one.
    out << "generation " << ++m_generation << '\n';
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isVisible())
            continue;
        // findChildren() is recursive; the window itself is prepended so it is mapped too.
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *widget : widgets) {
            // A hidden widget and its items get no line.
            if (!widget->isVisible())
                continue;
            // One name line per widget: its object name (skipping Qt's internal "qt_" names), else
            // a push button's text, else a line edit keyed by its parent's name; items are written
            // in every case.
            if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
                writeTarget(out, widget->objectName(), widget, clickRect(widget));
            else if (auto *button = qobject_cast<QPushButton *>(widget))
                writeTarget(out, QStringLiteral("button:") + button->text(), widget, widget->rect());
            else if (qobject_cast<QLineEdit *>(widget) && widget->parentWidget())
                writeTarget(
                    out, QStringLiteral("edit:") + widget->parentWidget()->objectName(), widget, widget->rect());
            writeItems(out, widget);
        }
    }
    out.flush();
    file.commit();
}
