// SPDX-License-Identifier: BSD-3-Clause
#include "inputdelivery.h"

#include "macro/keltaqtmacro.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

// QEvent befriends a class of this name so that input can be marked as coming
// from the window system; QtTest and the application object use it alike.
class QSpontaneKeyEvent
{
public:
    static inline void setSpontaneous(QEvent *ev) { ev->setSpontaneous(); }
};

// Exported by QtGui for QtTest: runs the shortcut map for a key press.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
    const QString &text = QString(), bool autorep = false, ushort count = 1);

namespace {

const QEvent::Type kDeferredInputType = QEvent::Type(QEvent::registerEventType());

// A posted envelope: the input inside is built and delivered when the
// envelope's turn comes, so it sees the interface as the events before it
// left it.
class DeferredInput : public QEvent
{
public:
    explicit DeferredInput(std::function<void()> deliver)
        : QEvent(kDeferredInputType)
        , m_deliver(std::move(deliver))
    {
    }
    void deliver() const { m_deliver(); }

private:
    std::function<void()> m_deliver;
};

class InputCourier : public QObject
{
protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() == kDeferredInputType)
            static_cast<DeferredInput *>(event)->deliver();
    }
};

// One courier serves the whole process: posted input has one queue.
InputCourier *courier()
{
    static QPointer<InputCourier> instance;
    if (!instance) {
        instance = new InputCourier;
        instance->setParent(qApp);
    }
    return instance;
}

void post(std::function<void()> deliver)
{
    QCoreApplication::postEvent(courier(), new DeferredInput(std::move(deliver)));
}

// While the engine plays, the application object marks input spontaneous
// itself (and would swallow input that already is, as a user's); otherwise
// the mark is set here.
void deliver(QObject *receiver, QEvent *event)
{
    const KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    if (!engine || !engine->isPlaying())
        QSpontaneKeyEvent::setSpontaneous(event);
    qApp->notify(receiver, event);
}

void deliverMouse(const QPointer<QWidget> &widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    if (!widget)
        return;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, modifiers);
    deliver(widget, &event);
}

void deliverKey(
    const QPointer<QWidget> &widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    if (!widget)
        return;
    QKeyEvent event(type, key, modifiers, text);
    deliver(widget, &event);
}

} // namespace

namespace KQInputDelivery {

void postClick(
    QWidget *widget, const QPoint &pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick)
{
    const QPointer<QWidget> target(widget);
    const QEvent::Type presses[] = { QEvent::MouseButtonPress, QEvent::MouseButtonDblClick };
    for (int i = 0; i < (doubleClick ? 2 : 1); ++i) {
        const QEvent::Type press = presses[i];
        post([=] { deliverMouse(target, press, pos, button, button, modifiers); });
        post([=] { deliverMouse(target, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers); });
    }
}

void postKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    const QPointer<QWidget> target(widget);
    // As on a keyboard, the modifier keys go down before the key and come up
    // after it: widgets that track a held Ctrl themselves see it.
    const std::pair<Qt::KeyboardModifier, Qt::Key> modifierKeys[] = { { Qt::ControlModifier, Qt::Key_Control },
        { Qt::ShiftModifier, Qt::Key_Shift }, { Qt::AltModifier, Qt::Key_Alt }, { Qt::MetaModifier, Qt::Key_Meta } };
    QList<Qt::Key> held;
    Qt::KeyboardModifiers down;
    for (const auto &[modifier, modifierKey] : modifierKeys) {
        if (!(modifiers & modifier) || key == modifierKey)
            continue;
        down |= modifier;
        held.append(modifierKey);
        post([=] { deliverKey(target, QEvent::KeyPress, modifierKey, down, QString()); });
    }
    post([=] {
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        if (qt_sendShortcutOverrideEvent(target, press.timestamp(), key, modifiers, text))
            return;
        deliver(target, &press);
    });
    post([=] { deliverKey(target, QEvent::KeyRelease, key, modifiers, text); });
    for (qsizetype i = held.size() - 1; i >= 0; --i) {
        const Qt::Key modifierKey = held.at(i);
        post([=] { deliverKey(target, QEvent::KeyRelease, modifierKey, down, QString()); });
    }
}

void flush()
{
    QCoreApplication::sendPostedEvents();
}

} // namespace KQInputDelivery
