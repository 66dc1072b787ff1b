// SPDX-License-Identifier: BSD-3-Clause
#include "python/kqtfacts_p.h"

#include "app/kqapplication.h"
#include "macro/keltaqtmacro.h"
#include "macro/scriptfiber_p.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace KQtFacts {

bool isVisible(const QObject *object)
{
    // An object that is neither a widget nor an action counts as not visible. isEnabled does the
    // same.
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
    // The walk starts at the object itself, so a widget answers its own window. An action answers
    // the window of its nearest widget ancestor.
    for (const QObject *at = object; at; at = at->parent()) {
        if (const auto *widget = qobject_cast<const QWidget *>(at))
            return widget->window();
    }
    return nullptr;
}

namespace {

// This callback keeps only widgets and actions, in the order the enumeration visits them.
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
    // Negative times count as zero. In the fiber, a false answer from suspend means the run has
    // ended.
    if (KQtScriptFiber *fiber = KQtScriptFiber::current()) {
        // The script waits where it is; the event loop that runs goes on.
        if (!fiber->suspend(qMax(0, ms)))
            throw std::runtime_error("kqt: the run has ended");
        return;
    }
    // Outside the fiber, a nested loop runs for the time given. After it, the hooks delete objects
    // whose deletion was deferred.
    QEventLoop loop;
    QTimer::singleShot(qMax(0, ms), &loop, &QEventLoop::quit);
    loop.exec();
    if (KQApplicationHooks *hooks = KQApplicationHooks::instance())
        hooks->deleteDeferredObjects();
}

QString runUntrapped(const std::function<void()> &work, int trapMs)
{
    // In the script's fiber a modal dialog runs its loop below the script,
    // which answers it from there: nothing is trapped.
    if (KQtScriptFiber::current()) {
        work();
        return QString();
    }
    const QPointer<QWidget> modalBefore = QApplication::activeModalWidget();
    QString trapped;
    // The single-shot watchdog can fire only while `work` runs an event loop, such as a modal
    // dialog's exec. It acts only on a modal widget other than the one active before.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&modalBefore, &trapped] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == modalBefore)
            return;
        // The trapped modal is named by class and window title before it is rejected or closed.
        trapped = QStringLiteral("%1 '%2'").arg(
            QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    watchdog.start(qMax(0, trapMs));
    work();
    return trapped;
}

} // namespace KQtFacts
