// SPDX-License-Identifier: BSD-3-Clause
// Recording: turning the events that pass the application-wide filter into
// "QT" macro events.
#include "macroengine_p.h"

#include "app/kqapplication.h"
#include "eventrecord/macroplayevent.h"
#include "macro/deliverygate_p.h"
#include "macro/editeffects_p.h"
#include "macro/eventnames_p.h"
#include "macro/keltaqteventfilter.h"
#include "macro/keyscheme_p.h"
#include "macro/macrocontroller_p.h"
#include "macro/macrosession_p.h"
#include "macro/widgetkinds/widgetkindregistry_p.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

using namespace KQtMacroNames;

void addButtons(macroplayEvent &record, Qt::MouseButtons buttons)
{
    // More than one button held cannot be named.
    const int value = int(buttons);
    if (value & (value - 1))
        return;
    const QString name = mouseButtonName(value);
    if (!name.isEmpty())
        record.addParam(QStringLiteral("buttons"), name);
}

void addKeyParams(macroplayEvent &record, const QKeyEvent *key)
{
    record.addParam(QStringLiteral("key"), key->key());
    record.addParam(QStringLiteral("modifiers"), int(key->modifiers()));
    // The legacy state word of a key event is its modifier flags.
    record.addParam(QStringLiteral("state"), int(key->modifiers()));
    record.addParam(QStringLiteral("text"), key->text());
    record.addParam(QStringLiteral("isAutoRepeat"), key->isAutoRepeat() ? 1 : 0);
    record.addParam(QStringLiteral("count"), key->count());
}

// What a paste will insert comes from outside the application; the record
// carries it so replay can put it back first. A key pastes when one of the
// standard keys it means is Paste (QKeyEvent::matches(QKeySequence::Paste)
// would ask the platform theme for every key again).
void addPastedText(macroplayEvent &record, const QString &meaning)
{
    if (!meaning.isEmpty() && QStringView(meaning).split(u',').contains(u"Paste"))
        record.addParam(QStringLiteral("clipboardText"), QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void addPastedSelection(macroplayEvent &record, const QMouseEvent *mouse)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (mouse->type() == QEvent::MouseButtonPress && mouse->button() == Qt::MiddleButton
        && clipboard->supportsSelection())
        record.addParam(QStringLiteral("selectionText"), clipboard->text(QClipboard::Selection));
}

void addMouseParams(macroplayEvent &record, const QMouseEvent *mouse)
{
    const QString button = mouseButtonName(int(mouse->button()));
    if (!button.isEmpty())
        record.addParam(QStringLiteral("button"), button);
    addButtons(record, mouse->buttons());
    const QPoint pos = mouse->position().toPoint();
    record.addParam(QStringLiteral("x"), pos.x());
    record.addParam(QStringLiteral("y"), pos.y());
    record.addParam(QStringLiteral("modifiers"), int(mouse->modifiers()));
}

void addWheelParams(macroplayEvent &record, const QWheelEvent *wheel)
{
    addButtons(record, wheel->buttons());
    const QPoint pos = wheel->position().toPoint();
    record.addParam(QStringLiteral("x"), pos.x());
    record.addParam(QStringLiteral("y"), pos.y());
    // Scripts carry one distance and its orientation; the larger component
    // of the angle delta wins, as it did for single-axis wheels.
    const QPoint angle = wheel->angleDelta();
    const bool horizontal = qAbs(angle.x()) > qAbs(angle.y());
    record.addParam(QStringLiteral("delta"), horizontal ? angle.x() : angle.y());
    if (!angle.isNull())
        record.addParam(QStringLiteral("orientation"), orientationName(horizontal ? Qt::Horizontal : Qt::Vertical));
    record.addParam(QStringLiteral("modifiers"), int(wheel->modifiers()));
}

} // namespace

int KQMacroEngine::logQTEvent(QObject *receiver, QEvent *event)
{
    if (!receiver || !event)
        return 0;
    const QEvent::Type type = event->type();
    // Qt hands window-system input to the QWindow first and forwards it to
    // the widget underneath; only the widget's copy can be found again.
    bool write = event->spontaneous() && type != QEvent::Paint && !receiver->isWindowType();
    if (type == QEvent::MouseMove && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton) {
        const QWidget *widget = receiver->isWidgetType() ? static_cast<QWidget *>(receiver) : nullptr;
        write = widget && widget->hasMouseTracking();
    }

    // Of the facts, only the kinds that deliver the event themselves (scroll
    // bars, line edits) matter for an event that is not written; skipping
    // the rest keeps the filter cheap for the many events that pass it.
    if (!write && !KQWidgetKinds::deliveringKindFor(receiver))
        return 0;
    macroplayEvent record(QStringLiteral("QT"));
    const bool delivered = deduceHighLevelEventInformation(&record, receiver, event) == 2;
    if (!write)
        return delivered ? 1 : 0;

    record.addParam(QStringLiteral("object"), KeltaQtMacro::convertQTObjectToString(receiver));
    record.addParam(QStringLiteral("eventName"), eventTypeName(type));
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        addKeyParams(record, static_cast<QKeyEvent *>(event));
        // Where a key press went by the focus, replay checks that it would
        // go there from a keyboard too.
        if (type == QEvent::KeyPress && receiver->isWidgetType()
            && KQtDeliveryGate::hasKeyboardFocus(static_cast<QWidget *>(receiver)))
            record.addParam(QStringLiteral("hadFocus"), 1);
        if (type != QEvent::KeyRelease) {
            const QString meaning = KQtKeyScheme::meaningOf(static_cast<QKeyEvent *>(event));
            record.addParam(QStringLiteral("standardKey"), meaning);
            addPastedText(record, meaning);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        addMouseParams(record, static_cast<QMouseEvent *>(event));
        addPastedSelection(record, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::Wheel:
        addWheelParams(record, static_cast<QWheelEvent *>(event));
        break;
    default:
        break;
    }
    record.addParam(QStringLiteral("delay"), int(qMin<qint64>(m_eventTimer.restart(), INT_MAX)));
    if (!m_editRun)
        m_editRun = std::make_unique<KQtEditEffects::EditRun>();
    m_editRun->note(record, receiver, type);
    m_session.controller().writeEvent(&record);
    return delivered ? 1 : 0;
}

int KQMacroEngine::logFILEBROWSERInfo(QString path)
{
    macroplayEvent record(QStringLiteral("FILEBROWSER"));
    record.addParam(QStringLiteral("path"), path);
    m_session.controller().writeEvent(&record);
    return 1;
}

bool KQMacroEngine::guardedSendEvent(QObject *receiver, QEvent *event)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || !receiver || !event)
        return false;
    // The filter sits out the delivery so the event is not logged twice; it
    // stays alive, since its own callback is further up this call stack.
    const QPointer<KeltaQtEventFilter> filter = m_eventFilter;
    if (filter)
        application->removeEventFilter(filter);
    // sendEvent() clears the spontaneous flag.
    const bool result = QCoreApplication::sendEvent(receiver, event);
    // Put it back unless recording stopped, or restarted with a fresh filter,
    // during the delivery. No filter is left behind when there was none, as
    // when a replay is being regenerated.
    if (filter && filter == m_eventFilter)
        application->installEventFilter(filter);
    return result;
}
