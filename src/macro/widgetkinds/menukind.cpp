// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/menukind.h"

#include "macro/macroplayevent.h"
#include "macro/widgetkinds/factmatch_p.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

using namespace KQtWidgetKindSupport;

namespace {

QAction *actionAt(const QWidget *widget, const QPoint &pos)
{
    if (auto *menu = qobject_cast<const QMenu *>(widget))
        return menu->actionAt(pos);
    return static_cast<const QMenuBar *>(widget)->actionAt(pos);
}

QRect actionGeometry(const QWidget *widget, QAction *action)
{
    if (auto *menu = qobject_cast<const QMenu *>(widget))
        return menu->actionGeometry(action);
    return static_cast<const QMenuBar *>(widget)->actionGeometry(action);
}

// The titles of `widget` and the menus that opened it, nearest first.
QString menuPath(const QWidget *widget)
{
    QStringList titles;
    const QMenu *menu = qobject_cast<const QMenu *>(widget);
    while (menu) {
        titles.append(menu->title());
        const QMenu *above = nullptr;
        for (QObject *container : menu->menuAction()->associatedObjects()) {
            if (auto *parentMenu = qobject_cast<QMenu *>(container)) {
                above = parentMenu;
                break;
            }
        }
        menu = above;
    }
    return titles.join(QLatin1String("#@@#"));
}

bool isClick(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick;
}

// The one entry whose mnemonic is the letter a key typed, as QMenu picks it.
QAction *entryWithMnemonic(const QMenu *menu, const QKeyEvent *key)
{
    const QString text = key->text();
    if (text.size() != 1 || (key->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier | Qt::KeypadModifier)))
        return nullptr;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(text.at(0).toUpper().unicode())));
    QAction *found = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || QKeySequence::mnemonic(action->text()) != wanted)
            continue;
        if (found)
            return nullptr; // several: the letter only moves the highlight
        found = action;
    }
    return found;
}

bool isActivationKey(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
    case Qt::Key_Right:
    case Qt::Key_Left:
        return true;
    default:
        return false;
    }
}

// The entry a key press in a menu acts on: the highlighted one, for the keys
// that trigger it or open its submenu, or the one a mnemonic letter names.
// Other keys only move the highlight.
QAction *entryActedOn(const QObject *receiver, const QEvent *event)
{
    const auto *menu = qobject_cast<const QMenu *>(receiver);
    if (!menu || event->type() != QEvent::KeyPress)
        return nullptr;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (!isActivationKey(key))
        return entryWithMnemonic(menu, key);
    QAction *active = menu->activeAction();
    if (!active || ((key->key() == Qt::Key_Right || key->key() == Qt::Key_Left) && !active->menu()))
        return nullptr;
    return active;
}

bool isMenuKey(const QObject *target, const QEvent *event)
{
    return qobject_cast<const QMenu *>(target) && event->type() == QEvent::KeyPress;
}

} // namespace

const char *MenuKind::name() const
{
    return "menu";
}

bool MenuKind::claims(const QObject *object) const
{
    return qobject_cast<const QMenu *>(object) || qobject_cast<const QMenuBar *>(object);
}

void MenuKind::describe(Recording &recording) const
{
    // Hovering moves carry no facts: only clicks and the keys that trigger
    // an entry choose one.
    const auto *widget = static_cast<const QWidget *>(recording.receiver);
    QAction *action = isClick(recording.event) ? actionAt(widget, mousePosition(recording.event))
                                               : entryActedOn(recording.receiver, recording.event);
    if (!action)
        return;
    recording.record.addParam(QStringLiteral("menuAction"), action->text());
    const QString path = menuPath(widget);
    if (!path.isEmpty())
        recording.record.addParam(QStringLiteral("menuPath"), path);
}

KQWidgetKind::Identity MenuKind::identify(const macroplayEvent &record, QObject *target, const QEvent *event) const
{
    const bool key = isMenuKey(target, event);
    if ((!isMouseEvent(event) && !key) || !record.hasParam(QStringLiteral("menuAction")))
        return KQWidgetKind::identify(record, target, event);
    auto *widget = static_cast<QWidget *>(target);
    if (record.hasParam(QStringLiteral("menuPath"))) {
        const QString recordedPath = record.param(QStringLiteral("menuPath"));
        const QString livePath = menuPath(widget);
        if (livePath != recordedPath)
            return missing(target, "menuPath", recordedPath, livePath);
    }
    const QList<QAction *> actions = widget->actions();
    const QString wanted = record.param(QStringLiteral("menuAction"));
    QAction *atPosition = key ? static_cast<QMenu *>(widget)->activeAction() : actionAt(widget, mousePosition(event));
    Identity identity;
    if (atPosition && atPosition->text() == wanted) {
        identity = confirmed(target, int(actions.indexOf(atPosition)));
        identity.fact = QStringLiteral("menuAction");
        identity.recorded = identity.live = wanted;
    } else {
        FactMatch match("menuAction", wanted);
        for (int i = 0; i < actions.size(); ++i) {
            if (!actions.at(i)->isSeparator())
                match.consider(i, actions.at(i)->text(), QStringLiteral("entry %1").arg(i));
        }
        identity = match.decide(target, int(actions.indexOf(atPosition)), atPosition ? atPosition->text() : QString());
    }
    if (!identity.identified())
        return identity;
    QAction *action = actions.at(identity.index);
    if (!action->isVisible() || !action->isEnabled()) {
        identity.status = Identity::Missing;
        identity.live = action->isVisible() ? QStringLiteral("(disabled)") : QStringLiteral("(hidden)");
    }
    return identity;
}

KQWidgetKind::Correction MenuKind::correct(
    const macroplayEvent & /*record*/, const Identity &identity, const QEvent *event) const
{
    auto *widget = qobject_cast<QWidget *>(identity.target);
    if (!widget || identity.index < 0)
        return {};
    const QList<QAction *> actions = widget->actions();
    if (identity.index >= actions.size())
        return {};
    if (isMenuKey(widget, event)) {
        // The key then acts on the recorded entry wherever it is now.
        auto *menu = static_cast<QMenu *>(widget);
        menu->setActiveAction(actions.at(identity.index));
        if (isActivationKey(static_cast<const QKeyEvent *>(event)))
            return {};
        // A mnemonic letter may name another entry here, or several: the
        // entry it named is triggered as Return triggers the highlighted one,
        // from the event loop like any replayed key (it may open a dialog).
        QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        return { Correction::Performed, {} };
    }
    if (!isMouseEvent(event))
        return {};
    const QRect rect = actionGeometry(widget, actions.at(identity.index));
    // A point inside the entry that stays where it was when the entry did
    // not move.
    const QPoint recorded = mousePosition(event);
    if (rect.contains(recorded))
        return {};
    return { Correction::MoveTo, centreOf(rect) };
}
