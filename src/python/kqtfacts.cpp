#include "python/kqtfacts_p.h"

#include "app/kqapplication.h"
#include "macro/keltaqtmacro.h"

#include <QAction>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace KQtFacts {

bool isVisible(const QObject *object)
{
    if (const auto *widget = qobject_cast<const QWidget *>(object))
        return widget->isVisible();
    if (const auto *action = qobject_cast<const QAction *>(object))
        return action->isVisible();
    return false;
}

bool isEnabled(const QObject *object)
{
    if (const auto *widget = qobject_cast<const QWidget *>(object))
        return widget->isEnabled();
    if (const auto *action = qobject_cast<const QAction *>(object))
        return action->isEnabled();
    return false;
}

QObject *windowOf(const QObject *object)
{
    for (const QObject *at = object; at; at = at->parent()) {
        if (const auto *widget = qobject_cast<const QWidget *>(at))
            return widget->window();
    }
    return nullptr;
}

namespace {

void collect(void *context, QObject *object, int)
{
    if (object->isWidgetType() || qobject_cast<QAction *>(object))
        static_cast<QList<QObject *> *>(context)->append(object);
}

} // namespace

QList<QObject *> allObjects()
{
    QList<QObject *> objects;
    KeltaQtMacro::enumerateAllQObjects(&collect, &objects);
    return objects;
}

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(qMax(0, ms), &loop, &QEventLoop::quit);
    loop.exec();
    if (theQApp)
        theQApp->deleteDeferredObjects();
}

} // namespace KQtFacts
