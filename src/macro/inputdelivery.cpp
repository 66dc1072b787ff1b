// SPDX-License-Identifier: BSD-3-Clause
#include "inputdelivery.h"

#include "macro/deliverygate_p.h"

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

const QEvent::Type kEnvelopeType = QEvent::Type(QEvent::registerEventType());

// Envelopes posted and not yet delivered (Qt deletes each once delivered).
int s_queued = 0;

// A posted envelope, delivered when its turn in the queue comes.
class Envelope : public QEvent
{
public:
    Envelope()
        : QEvent(kEnvelopeType)
    {
        ++s_queued;
    }
    ~Envelope() override { --s_queued; }
    Envelope(const Envelope &) = delete;
    Envelope &operator=(const Envelope &) = delete;
    virtual void deliver() const = 0;
};

// Input built when its turn comes, so it sees the interface as the events
// before it left it.
class DeferredInput : public Envelope
{
public:
    explicit DeferredInput(std::function<void()> deliver)
        : m_deliver(std::move(deliver))
    {
    }
    void deliver() const override { m_deliver(); }

private:
    std::function<void()> m_deliver;
};

// Input built already (not delivered if its receiver is gone by then).
class PostedInput : public Envelope
{
public:
    PostedInput(QObject *receiver, std::unique_ptr<QEvent> event)
        : m_receiver(receiver)
        , m_event(std::move(event))
    {
    }
    void deliver() const override
    {
        if (m_receiver)
            KQInputDelivery::deliver(m_receiver, m_event.get());
    }

private:
    QPointer<QObject> m_receiver;
    std::unique_ptr<QEvent> m_event;
};

class InputCourier : public QObject
{
protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() == kEnvelopeType)
            static_cast<Envelope *>(event)->deliver();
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

// The library's events being delivered, innermost last (a click's
// delivery may open a dialog whose loop delivers more of them).
QList<const QEvent *> &ownEvents()
{
    static QList<const QEvent *> events;
    return events;
}

} // namespace

namespace KQInputDelivery {

void postCall(std::function<void()> deliver)
{
    QCoreApplication::postEvent(courier(), new DeferredInput(std::move(deliver)));
}

void post(QObject *receiver, std::unique_ptr<QEvent> event)
{
    QCoreApplication::postEvent(courier(), new PostedInput(receiver, std::move(event)));
}

void deliver(QObject *receiver, QEvent *event)
{
    if (KQtDeliveryGate::isUserInput(event->type()) && event->type() != QEvent::Close)
        QSpontaneKeyEvent::setSpontaneous(event);
    ownEvents().append(event);
    qApp->notify(receiver, event);
    ownEvents().removeOne(event);
}

bool hasQueued()
{
    return s_queued > 0;
}

bool isOwn(const QEvent *event)
{
    return ownEvents().contains(event);
}

bool sendShortcutOverride(
    QObject *target, int key, Qt::KeyboardModifiers modifiers, const QString &text, bool autoRepeat, int count)
{
    return qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text, autoRepeat, ushort(count));
}

} // namespace KQInputDelivery

namespace {

void deliverMouse(const QPointer<QWidget> &widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    if (!widget)
        return;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, modifiers);
    KQInputDelivery::deliver(widget, &event);
}

void deliverKey(
    const QPointer<QWidget> &widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    if (!widget)
        return;
    QKeyEvent event(type, key, modifiers, text);
    KQInputDelivery::deliver(widget, &event);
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
        postCall([=] { deliverMouse(target, press, pos, button, button, modifiers); });
        postCall([=] { deliverMouse(target, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers); });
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
        // C++17 lambdas cannot capture a structured binding.
        const Qt::Key pressed = modifierKey;
        postCall([=] { deliverKey(target, QEvent::KeyPress, pressed, down, QString()); });
    }
    postCall([=] {
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        if (sendShortcutOverride(target, key, modifiers, text, false, 1))
            return;
        deliver(target, &press);
    });
    postCall([=] { deliverKey(target, QEvent::KeyRelease, key, modifiers, text); });
    for (qsizetype i = held.size() - 1; i >= 0; --i) {
        const Qt::Key modifierKey = held.at(i);
        postCall([=] { deliverKey(target, QEvent::KeyRelease, modifierKey, down, QString()); });
    }
}

void flush()
{
    QCoreApplication::sendPostedEvents();
}

} // namespace KQInputDelivery
