// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/menukind.h"
#include "macro/widgetkinds/recordedevents_p.h"

#include "eventrecord/macroplayevent.h"
#include "macro/inputdelivery.h"
#include "macro/widgetkinds/factmatch_p.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <memory>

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
        KQInputDelivery::post(menu, std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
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

namespace {

bool isMenuClass(const macroplayEvent &record)
{
    const QString className = KQWidgetKinds::recordedClass(record);
    return className == QLatin1String("QMenu") || className == QLatin1String("QMenuBar")
        || record.hasParam(QLatin1String("menuAction"));
}

bool isClass(const macroplayEvent &record, QLatin1String className)
{
    return KQWidgetKinds::recordedClass(record) == className;
}

// Whether the menu clicked at events[entry] was opened from a menu bar (or
// from a submenu entry of such a menu): recorded paths put a menu under
// its menu bar or under the window, as the program made it.
bool openedFromMenuBar(const std::vector<macroplayEvent> &events, size_t entry)
{
    for (size_t i = entry; i-- > 0;) {
        const macroplayEvent &record = events[i];
        const QString name = record.param(QLatin1String("eventName"));
        if (KQtRecordedEvents::isIncidental(record) || name == QLatin1String("MouseButtonRelease"))
            continue;
        if (name != QLatin1String("MouseButtonPress"))
            return false;
        if (isClass(record, QLatin1String("QMenuBar")))
            return true;
        if (!isClass(record, QLatin1String("QMenu")))
            return false;
    }
    return false;
}

// The next action when it is a click on an entry of another menu: what the
// click that opened that menu (on the menu bar, or on a submenu's entry)
// led to.
const macroplayEvent *nextMenuEntry(const std::vector<macroplayEvent> &events, size_t opener, size_t after)
{
    const size_t next = KQtRecordedEvents::nextAction(events, after);
    if (!KQWidgetKinds::recordedClick(events, next) || !isClass(events[next], QLatin1String("QMenu"))
        || events[next].param(QLatin1String("object")) == events[opener].param(QLatin1String("object")))
        return nullptr;
    return &events[next];
}

// The call that activates the entry `chosen` names (its menuAction under
// the menus of its menuPath), covering `events` events.
KQWidgetKind::ReadableAction activateMenuCall(const macroplayEvent &chosen, int events)
{
    QStringList path = chosen.param(QLatin1String("menuPath")).split(QLatin1String("#@@#"), Qt::SkipEmptyParts);
    std::reverse(path.begin(), path.end());
    path.append(chosen.param(QLatin1String("menuAction")));
    for (QString &title : path)
        title = KQtRecordedEvents::withoutMnemonic(title);
    KQWidgetKind::ReadableAction action;
    action.kind = KQWidgetKind::ReadableAction::Call;
    action.events = events;
    action.function = QStringLiteral("activate_menu");
    action.hasTarget = false;
    action.arguments.append(KQtRecordedEvents::pythonLiteral(path.join(QLatin1Char('/'))));
    return action;
}

// The key press that chooses an entry in the menus a menu bar click opened,
// after keys that only move between entries; 0 when the keys do something
// else first.
size_t entryChosenByKey(const std::vector<macroplayEvent> &events, size_t after)
{
    for (size_t i = after; i < events.size(); ++i) {
        const macroplayEvent &record = events[i];
        if (KQtRecordedEvents::isIncidental(record))
            continue;
        if (record.param(QLatin1String("eventName")) != QLatin1String("KeyPress")
            || !isClass(record, QLatin1String("QMenu")))
            return 0;
        const int key = record.param(QLatin1String("key")).toInt();
        const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right
            || key == Qt::Key_Home || key == Qt::Key_End;
        if (record.hasParam(QLatin1String("menuAction")) && key != Qt::Key_Left && key != Qt::Key_Right)
            return i;
        if (!moves)
            return 0;
    }
    return 0;
}

} // namespace

// A click on a menu bar that opens the menu an entry is then chosen in (by
// a click, or by keys), and that choice, read as
// kqt.activate_menu('File/Save As...').
KQWidgetKind::ReadableAction MenuKind::readableAction(const std::vector<macroplayEvent> &events, size_t first) const
{
    const macroplayEvent &press = events[first];
    const auto click = KQWidgetKinds::recordedClick(events, first);
    if (!click || !isMenuClass(press))
        return {};
    const size_t after = first + size_t(click->events);
    const bool onMenuBar = KQWidgetKinds::recordedClass(press) == QLatin1String("QMenuBar");
    if (onMenuBar) {
        if (const size_t chosen = entryChosenByKey(events, after))
            return activateMenuCall(events[chosen], int(chosen - first + 1));
    }
    const QString noEntry = QStringLiteral("the recording names no menu entry (recorded before menus carried their "
                                           "entries' texts)");
    const macroplayEvent *opened = nextMenuEntry(events, first, after);
    if (onMenuBar || opened) {
        if (opened && opened->hasParam(QLatin1String("menuAction"))) {
            ReadableAction implied;
            implied.kind = ReadableAction::Implied;
            implied.events = click->events;
            return implied;
        }
        return KQtRecordedEvents::keptRaw(
            click->events, opened ? noEntry : QStringLiteral("a menu opened without a choice made in it"));
    }
    const macroplayEvent &release = events[after - 1];
    if (!release.hasParam(QLatin1String("menuAction")) || click->button != QLatin1String("LeftButton"))
        return KQtRecordedEvents::keptRaw(click->events, noEntry);
    if (!openedFromMenuBar(events, first))
        return KQtRecordedEvents::keptRaw(click->events,
            QStringLiteral("'%1' is an entry of a menu that no menu bar opens")
                .arg(release.param(QLatin1String("menuAction"))));
    return activateMenuCall(release, click->events);
}
