// SPDX-License-Identifier: BSD-3-Clause
// Rebuilding Qt events from "QT" records.
#include "macroengine_p.h"

#include "eventrecord/macroplayevent.h"
#include "kqtlogging.h"
#include "macro/eventnames_p.h"
#include "macro/macrocontroller_p.h"
#include "macro/replayevents_p.h"
#include "macro/widgetkinds/eventparameters_p.h"
#include "text/permanenttexts_p.h"

#include <QContextMenuEvent>
#include <QKeySequence>
#include <QWidget>

namespace KQtMacroReplay {

// Only the four client-area mouse types; the non-client ones that rebuildQtEvent also builds give
// false here.
bool isMouseEvent(int type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick
        || type == QEvent::MouseMove;
}

// True for exactly the listed types; every other type, including those rebuildQtEvent builds,
// gives false.
bool isDroppedType(int type)
{
    switch (type) {
    case QEvent::Timer:
    case QEvent::Paint:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::MetaCall:
    case QEvent::UpdateLater: // its region class is private to Qt
    case QEvent::DeferredDelete: // would delete the target
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::ActionChanged:
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
    case QEvent::FileOpen:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        return true;
    default:
        return false;
    }
}

namespace {

// What QString::toInt() makes of the text once trimmed; the usual case, a
// few digits and maybe a sign, is read without the locale's number parser.
int toNumber(QStringView text, bool *ok)
{
    // A text found in smallNumberTexts() is read as its position there, with no parsing at all.
    if (const qsizetype small = smallNumberTexts().indexOfStored(text); small >= 0) {
        *ok = true;
        return int(small);
    }
    // Surrounding white space is ignored here, as toInt would ignore it.
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
        text = text.trimmed();
    qsizetype i = 0;
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+')))
        ++i;
    // Nine digits (at most 999999999) always fit in an int. Longer texts, a bare sign and an empty
    // text are left to toInt, which reports overflow and bad input through ok.
    if (i == text.size() || text.size() - i > 9)
        return text.toInt(ok);
    int value = 0;
    for (qsizetype at = i; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        // Any non-digit, for example in "1e3" or "0x10", also leaves the whole text to toInt.
        if (c < '0' || c > '9')
            return text.toInt(ok);
        value = value * 10 + (c - '0');
    }
    *ok = true;
    // Example: "-42" skips the sign, builds 4 and then 42, and returns -42; "+7" returns 7.
    return text.front() == QLatin1Char('-') ? -value : value;
}

} // namespace

// A missing key gives `fallback`, but a present value that is not a number gives 0. Example: a key
// record without "count" reads 1, while a count of "abc" reads 0, which rebuildQtEvent then raises
// to 1.
int intParam(const macroplayEvent &record, QLatin1String key, int fallback)
{
    const QString *value = record.paramValue(key);
    if (!value)
        return fallback;
    bool ok = false;
    const int number = toNumber(*value, &ok);
    return ok ? number : 0;
}

void warnAboutNonNumbers(const macroplayEvent &record, const KQMacroController &run)
{
    // Only keys that isNumericKey names are checked. Each bad value is warned about with its
    // script line, event number and file, and the record itself is left as it is.
    for (const macroplayEvent::Param &param : record.params()) {
        if (!KQtEventParameters::isNumericKey(param.key))
            continue;
        bool ok = false;
        toNumber(param.value, &ok);
        if (!ok) {
            qCWarning(lcMacroReplay).noquote().nospace()
                << "parameter '" << param.key << "' is not a number: '" << param.value << "', read as 0 (line "
                << run.currentScriptLine() << " event " << run.playEventNum() << " file " << run.fileName() << ")";
        }
    }
}

// Maps a widget-local point to screen coordinates; for a null or non-widget target the point is
// used unchanged.
QPointF globalPosition(const QObject *target, const QPointF &pos)
{
    if (target && target->isWidgetType())
        return static_cast<const QWidget *>(target)->mapToGlobal(pos);
    return pos;
}

// Returns a new event that the caller owns. It copies the type, button, buttons and modifiers from
// `model` and changes only the position.
QMouseEvent *mouseEventAt(const QMouseEvent *model, const QPointF &pos, const QObject *target)
{
    return new QMouseEvent(
        model->type(), pos, globalPosition(target, pos), model->button(), model->buttons(), model->modifiers());
}

void moveMouseEvent(QEvent **event, const QPointF &pos, const QObject *target)
{
    // The replacement is built from *event before *event is deleted. *event must hold a
    // QMouseEvent, because the static_cast does not check.
    QMouseEvent *moved = mouseEventAt(static_cast<QMouseEvent *>(*event), pos, target);
    delete *event;
    *event = moved;
}

} // namespace KQtMacroReplay

using namespace KQtMacroReplay;

namespace {

Qt::MouseButton buttonParam(const macroplayEvent &record, const QString &key)
{
    int button = Qt::NoButton;
    // A missing or unknown name leaves NoButton.
    if (!KQtMacroNames::mouseButtonFromName(record.param(key), &button))
        button = Qt::NoButton;
    return Qt::MouseButton(button);
}

Qt::KeyboardModifiers modifiersParam(const macroplayEvent &record)
{
    // A missing "modifiers" reads as 0, which is Qt::NoModifier.
    return Qt::KeyboardModifiers(intParam(record, QLatin1String("modifiers")));
}

} // namespace

// Gives the position for events whose record carries none. When the target is m_lastMouseTarget it
// is the last mouse position, otherwise the widget's centre, otherwise (0, 0) for a null or
// non-widget target.
QPoint KQMacroEngine::neutralPosition(QObject *target) const
{
    if (target && target == m_lastMouseTarget)
        return m_lastMousePos;
    if (target && target->isWidgetType())
        return static_cast<QWidget *>(target)->rect().center();
    return QPoint();
}

// Returns a new event owned by the caller, or null for a child event whose child cannot be
// resolved. Parameters the record lacks take the defaults of intParam and of the name lookups.
std::unique_ptr<QEvent> KQMacroEngine::rebuildQtEvent(const macroplayEvent &record, int type, QObject *target) const
{
    const QEvent::Type qtType = QEvent::Type(type);
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick: {
        // A missing "x" or "y" reads as 0, so such a record lands at the target's top-left corner.
        const QPointF pos(intParam(record, QLatin1String("x")), intParam(record, QLatin1String("y")));
        return std::make_unique<QMouseEvent>(qtType, pos, globalPosition(target, pos),
            buttonParam(record, QStringLiteral("button")),
            Qt::MouseButtons(buttonParam(record, QStringLiteral("buttons"))), modifiersParam(record));
    }
    // "count" is bounded to 1..65535 so that it fits the ushort, and any non-zero "isAutoRepeat"
    // counts as true.
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        // "state" is part of every recorded key event but carries nothing
        // that the modifiers do not. A shortcut override stays one: replaying
        // it as a key press would type every recorded key twice.
        return std::make_unique<QKeyEvent>(qtType, intParam(record, QLatin1String("key")), modifiersParam(record),
            record.param(QStringLiteral("text")), intParam(record, QLatin1String("isAutoRepeat")) != 0,
            ushort(qBound(1, intParam(record, QLatin1String("count"), 1), 0xffff)));
    case QEvent::Wheel: {
        const QPointF pos(intParam(record, QLatin1String("x")), intParam(record, QLatin1String("y")));
        // A wheel record without "delta" turns one notch (120), and the orientation defaults to
        // vertical. Example: "Horizontal" with delta -240 gives an angle delta of (-240, 0). The
        // pixel delta stays empty.
        const int delta = intParam(record, QLatin1String("delta"), 120);
        int orientation = Qt::Vertical;
        if (!KQtMacroNames::orientationFromName(record.param(QStringLiteral("orientation")), &orientation))
            orientation = Qt::Vertical;
        const QPoint angle = orientation == Qt::Horizontal ? QPoint(delta, 0) : QPoint(0, delta);
        return std::make_unique<QWheelEvent>(pos, globalPosition(target, pos), QPoint(), angle,
            Qt::MouseButtons(buttonParam(record, QStringLiteral("buttons"))), modifiersParam(record), Qt::NoScrollPhase,
            false);
    }
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
    case QEvent::ChildRemoved: {
        // A child event needs a child object: a record without "child", or a lookup whose result
        // is not 1, yields no event.
        if (!record.hasParam(QStringLiteral("child")))
            return nullptr;
        QEvent none(QEvent::None);
        QObject *child = nullptr;
        if (KeltaQtMacro::convertStringToQTObject(record.param(QStringLiteral("child")), &none, 1, &child) != 1)
            return nullptr;
        return std::make_unique<QChildEvent>(qtType, child);
    }
    // Close, Show and Hide events read no recorded parameters.
    case QEvent::Close:
        return std::make_unique<QCloseEvent>();
    case QEvent::Show:
        return std::make_unique<QShowEvent>();
    case QEvent::Hide:
        return std::make_unique<QHideEvent>();
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The record gives no focus reason, so OtherFocusReason is used for both directions.
        return std::make_unique<QFocusEvent>(qtType, Qt::OtherFocusReason);
    case QEvent::Enter: {
        const QPointF pos = neutralPosition(target);
        // The neutral position serves as both the local and the scene position.
        return std::make_unique<QEnterEvent>(pos, pos, globalPosition(target, pos));
    }
    case QEvent::ContextMenu: {
        const QPoint pos = neutralPosition(target);
        // The menu opens at the neutral position, with the reason Mouse and the recorded
        // modifiers.
        return std::make_unique<QContextMenuEvent>(
            QContextMenuEvent::Mouse, pos, globalPosition(target, pos).toPoint(), modifiersParam(record));
    }
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
    case QEvent::QueryWhatsThis: {
        const QPoint pos = neutralPosition(target);
        return std::make_unique<QHelpEvent>(qtType, pos, globalPosition(target, pos).toPoint());
    }
    // These events are built with an empty text or false; no recorded parameter is read for them.
    case QEvent::StatusTip:
        return std::make_unique<QStatusTipEvent>(QString());
    case QEvent::WhatsThisClicked:
        return std::make_unique<QWhatsThisClickedEvent>(QString());
    case QEvent::ToolBarChange:
        return std::make_unique<QToolBarChangeEvent>(false);
    case QEvent::IconDrag:
        return std::make_unique<QIconDragEvent>();
    case QEvent::DragLeave:
        return std::make_unique<QDragLeaveEvent>();
    case QEvent::InputMethod:
        return std::make_unique<QInputMethodEvent>();
    case QEvent::Shortcut:
        // The key sequence is built from the single recorded "key" number.
        return std::make_unique<QShortcutEvent>(QKeySequence(intParam(record, QLatin1String("key"))),
            intParam(record, QLatin1String("shortcutId")), intParam(record, QLatin1String("isAmbiguous")) != 0);
    case QEvent::WindowStateChange: {
        // The window keeps its state: the record does not say what it was.
        const Qt::WindowStates state = target && target->isWidgetType() ? static_cast<QWidget *>(target)->windowState()
                                                                        : Qt::WindowStates(Qt::WindowNoState);
        return std::make_unique<QWindowStateChangeEvent>(state);
    }
    default:
        // Any other type, such as WindowActivate or LanguageChange, is sent as a plain QEvent that
        // carries only its type.
        return std::make_unique<QEvent>(qtType);
    }
}
