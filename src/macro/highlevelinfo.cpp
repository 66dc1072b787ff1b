// Layout-independent facts of recorded events: what was hit, not only where.
#include "keltaqtmacro.h"

#include "macro/macroplayevent.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTableView>

namespace {

bool isMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick
        || type == QEvent::MouseMove;
}

QPoint mousePosition(const QEvent *event)
{
    return static_cast<const QMouseEvent *>(event)->position().toPoint();
}

bool isScrollAreaViewport(const QObject *object)
{
    if (object->inherits("QAbstractScrollAreaViewport"))
        return true;
    if (!object->isWidgetType())
        return false;
    const QString name = object->objectName();
    return name == QLatin1String("qt_scrollarea_viewport") || name == QLatin1String("KQTableViewPort");
}

QString displayText(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toString();
}

void addHeaderFacts(macroplayEvent *record, QHeaderView *header, const QPoint &pos)
{
    const int section = header->logicalIndexAt(pos);
    record->addParam(QStringLiteral("headerIndex"), section);
    const QAbstractItemModel *model = header->model();
    const QString text
        = model ? model->headerData(section, header->orientation(), Qt::DisplayRole).toString() : QString();
    record->addParam(QStringLiteral("headerText"), text);
}

int addItemFacts(macroplayEvent *record, QAbstractItemView *view, const QPoint &pos)
{
    const QModelIndex index = view->indexAt(pos);
    const QRect rect = view->visualRect(index);
    record->addParam(QStringLiteral("viewX"), rect.left());
    record->addParam(QStringLiteral("viewY"), rect.top());
    record->addParam(QStringLiteral("viewW"), rect.right() - rect.left() + 1);
    record->addParam(QStringLiteral("viewH"), rect.bottom() - rect.top() + 1);
    record->addParam(QStringLiteral("viewRow"), index.row());
    record->addParam(QStringLiteral("viewCol"), index.column());
    if (index.row() == -1 || index.column() == -1)
        return 1;

    QStringList rows;
    QStringList texts;
    for (QModelIndex ancestor = index.parent(); ancestor.isValid(); ancestor = ancestor.parent()) {
        rows.append(QString::number(ancestor.row()));
        texts.append(displayText(ancestor));
    }
    const QString parentRows = rows.join(QLatin1Char(' '));
    const QString parentTexts = texts.join(QLatin1String("#@@#"));
    if (!parentRows.isEmpty())
        record->addParam(QStringLiteral("viewParent"), parentRows);
    if (!parentTexts.isEmpty())
        record->addParam(QStringLiteral("viewParentText"), parentTexts);
    record->addParam(QStringLiteral("viewText"), displayText(index));

    if (auto *table = qobject_cast<QTableView *>(view)) {
        const QAbstractItemModel *model = index.model();
        if (table->horizontalHeader())
            record->addParam(QStringLiteral("viewColHead"),
                model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
        if (table->verticalHeader())
            record->addParam(QStringLiteral("viewRowHead"),
                model->headerData(index.row(), Qt::Vertical, Qt::DisplayRole).toString());
    }
    return 1;
}

} // namespace

int KeltaQtMacro::deduceHighLevelEventInformation(macroplayEvent *record, QObject *receiver, QEvent *event)
{
    if (!record || !receiver || !event)
        return 0;
    const QEvent::Type type = event->type();

    if (QPointer<QScrollBar> bar = qobject_cast<QScrollBar *>(receiver)) {
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove)
            return 0;
        // The value the click or drag leads to is only known after delivery.
        guardedSendEvent(bar, event);
        if (bar)
            record->addParam(QStringLiteral("scrollValue"), bar->value());
        return 2;
    }

    if (auto *tabBar = qobject_cast<QTabBar *>(receiver)) {
        if (type != QEvent::MouseButtonPress)
            return 0;
        const QPoint pos = mousePosition(event);
        for (int i = 0; i < tabBar->count(); ++i) {
            if (tabBar->tabRect(i).contains(pos)) {
                record->addParam(QStringLiteral("tabText"), tabBar->tabText(i));
                return 1;
            }
        }
        return 0;
    }

    if (isScrollAreaViewport(receiver)) {
        if (!isMouseEvent(type))
            return 0;
        QObject *parent = receiver->parent();
        if (auto *header = qobject_cast<QHeaderView *>(parent)) {
            addHeaderFacts(record, header, mousePosition(event));
            return 0;
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(parent))
            return addItemFacts(record, view, mousePosition(event));
        return 0;
    }

    if (auto *button = qobject_cast<QAbstractButton *>(receiver)) {
        record->addParam(QStringLiteral("buttonText"), button->text());
        return 1;
    }

    if (QPointer<QLineEdit> lineEdit = qobject_cast<QLineEdit *>(receiver)) {
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return 0;
        // The cursor position a click leads to is only known after delivery.
        guardedSendEvent(lineEdit, event);
        if (lineEdit)
            record->addParam(QStringLiteral("lineEditCursor"), lineEdit->cursorPosition());
        return 2;
    }
    return 0;
}
