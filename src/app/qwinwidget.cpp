// SPDX-License-Identifier: BSD-3-Clause
#include "qwinwidget.h"

#include "kqtlogging.h"

#include <QApplication>
#include <QChildEvent>
#include <QWindow>

QWinWidget::QWinWidget(WId nativeParent, Qt::WindowFlags flags)
    : QWidget(nullptr, flags)
    , m_nativeParent(nativeParent)
    , m_foreign(QWindow::fromWinId(nativeParent))
{
    // The native attribute gives the widget its own window handle, which it needs before it can be
    // parented into the foreign window.
    setAttribute(Qt::WA_NativeWindow);
    // QWindow::fromWinId can return null where the platform has no foreign windows; the widget
    // then stays an unparented native widget.
    if (m_foreign) {
        create();
        windowHandle()->setParent(m_foreign);
    }
    QEvent embedding(QEvent::EmbeddingControl);
    QApplication::sendEvent(this, &embedding);
}

QWinWidget::~QWinWidget()
{
    // The widget's window is detached first, so that deleting the foreign QWindow below does not
    // take this widget's own window with it as a child.
    if (QWindow *handle = windowHandle())
        handle->setParent(nullptr);
    delete m_foreign.data();
}

void QWinWidget::show()
{
    QWidget::show();
}

void QWinWidget::showCentered()
{
    center();
    show();
}

void QWinWidget::center()
{
    const QObjectList children = this->children();
    for (const QObject *child : children) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (widget && !widget->isWindow()) {
            qCWarning(lcApp, "QWinWidget::center: Call this function only for QWinWidgets with toplevel children");
            break;
        }
    }
    if (!m_foreign)
        return;
    const QRect parentRect = m_foreign->geometry();
    // Coordinates are relative to the foreign window the widget lives in: a 400-wide host and a
    // 100-wide widget give x = 200 - 50 = 150.
    move(parentRect.width() / 2 - width() / 2, parentRect.height() / 2 - height() / 2);
}

void QWinWidget::childEvent(QChildEvent *event)
{
    if (auto *widget = qobject_cast<QWidget *>(event->child())) {
        // Every widget child is filtered so that its Show, Hide and Close events reach
        // eventFilter; children that are not windows are passed straight through there.
        if (event->added())
            widget->installEventFilter(this);
        else if (event->removed())
            widget->removeEventFilter(this);
    }
    QWidget::childEvent(event);
}

bool QWinWidget::eventFilter(QObject *watched, QEvent *event)
{
    auto *child = qobject_cast<QWidget *>(watched);
    if (!child || !child->isWindow())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        // Qt would make the dialog transient for this embedded child window;
        // the window manager needs the host's top-level window instead.
        if (m_foreign && child->windowHandle())
            child->windowHandle()->setTransientParent(m_foreign);
        break;
    case QEvent::Hide:
    case QEvent::Close:
        // Hiding or closing a delete-on-close dialog schedules this widget's own deletion as well.
        if (child->testAttribute(Qt::WA_DeleteOnClose))
            deleteLater();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
