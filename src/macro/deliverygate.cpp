// SPDX-License-Identifier: BSD-3-Clause
#include "deliverygate_p.h"

#include "app/kq8bittext.h"
#include "app/kqapplication.h"
#include "eventrecord/macroplayevent.h"
#include "macro/macrocontroller_p.h"
#include "macro/macroreport_p.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTextDocument>
#include <QWindow>

#include <cstdlib>

using namespace KQtMacroReport;

namespace KQtDeliveryGate {

namespace {

// A report line must stay readable, and a list of thousands of rows must not
// flood the report.
constexpr int kMaxLineLength = 200;
constexpr int kMaxItems = 12;

bool isKeyboardInput(int type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

// Windows that Qt never blocks: pop-ups, tool tips, splash screens.
bool neverBlocked(const QWindow *window)
{
    const Qt::WindowType type = window->type();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop;
}

QWindow *parentOrTransient(const QWindow *window)
{
    return window->parent() ? window->parent() : window->transientParent();
}

// The visible modal windows, newest first as far as Qt tells (it names only
// the newest one). Qt counts a window as modal from when it is shown so:
// while it names none, no window blocks input (a window made modal once
// shown does not) and the windows need no scan, which is nearly every event.
QList<QWindow *> modalWindows()
{
    QList<QWindow *> windows;
    QWindow *newest = QGuiApplication::modalWindow();
    if (!newest)
        return windows;
    windows.append(newest);
    const QWindowList all = QGuiApplication::topLevelWindows();
    for (QWindow *window : all) {
        if (window->isVisible() && window->modality() != Qt::NonModal && !windows.contains(window))
            windows.append(window);
    }
    return windows;
}

// The modal window that most likely keeps input from `window`, for the
// report: the first modal window (newest first) that is neither `window`
// nor one of its ancestors, when it is application modal or shares a parent
// chain with it. Whether input is kept from it at all is Qt's to say.
QWindow *likelyBlocker(QWindow *window)
{
    const QList<QWindow *> modals = modalWindows();
    for (QWindow *modal : modals) {
        if (modal == window || modal->isAncestorOf(window, QWindow::IncludeTransients))
            break;
        if (modal->modality() == Qt::ApplicationModal)
            return modal;
        for (QWindow *own = window; own; own = parentOrTransient(own)) {
            for (QWindow *chain = modal; chain; chain = parentOrTransient(chain)) {
                if (chain == own)
                    return modal;
            }
        }
    }
    return QGuiApplication::modalWindow();
}

// The windows Qt keeps the window system's input from: Qt tells each window
// when a modal window starts or stops blocking it.
class BlockedWindows : public QObject
{
public:
    static BlockedWindows *instance()
    {
        static QPointer<BlockedWindows> watcher;
        if (!watcher && qApp) {
            watcher = new BlockedWindows(qApp);
            qApp->installEventFilter(watcher);
        }
        return watcher;
    }

    bool isBlocked(const QWindow *window) const { return m_blocked.contains(window); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked) || !watched->isWindowType())
            return false;
        const QWindow *window = static_cast<QWindow *>(watched);
        if (type == QEvent::WindowBlocked && !m_blocked.contains(window)) {
            m_blocked.insert(
                window, connect(window, &QObject::destroyed, this, [this, window] { m_blocked.remove(window); }));
        } else if (type == QEvent::WindowUnblocked) {
            disconnect(m_blocked.take(window));
        }
        return false;
    }

private:
    using QObject::QObject;
    QHash<const QWindow *, QMetaObject::Connection> m_blocked;
};

QWidget *widgetOf(const QWindow *window)
{
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevels) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

// While a pop-up is open it takes every click and key. Keys also reach the
// widget a pop-up passes them on to (a completer's line edit).
bool popupTakesInputFor(QWidget *popup, const QWidget *target, int type)
{
    if (target->window() == popup)
        return true;
    if (!isKeyboardInput(type))
        return false;
    for (const QWidget *keys = popup->focusProxy(); keys; keys = keys->focusProxy()) {
        if (keys == target)
            return true;
    }
    return false;
}

QWidget *blockerOf(const QWidget *target, int type)
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popupTakesInputFor(popup, target, type) ? nullptr : popup;
    QWindow *window = target->window()->windowHandle();
    BlockedWindows *blocked = BlockedWindows::instance();
    if (!window || neverBlocked(window) || !blocked || !blocked->isBlocked(window))
        return nullptr;
    QWindow *blocker = likelyBlocker(window);
    // A blocker that is no widget (a native dialog) is named by the window
    // it blocks.
    QWidget *named = blocker ? widgetOf(blocker) : nullptr;
    return named ? named : target->window();
}

// The nearest of `target` and its ancestors that keeps it from being shown
// or enabled.
const QWidget *nearestHidden(const QWidget *target)
{
    for (const QWidget *widget = target; widget; widget = widget->parentWidget()) {
        if (widget->isHidden() || (widget->isWindow() && !widget->isVisible()))
            return widget;
    }
    return target;
}

const QWidget *nearestDisabled(const QWidget *target)
{
    for (const QWidget *widget = target; widget; widget = widget->parentWidget()) {
        // Qt marks the widget that was disabled itself; its children only
        // follow it.
        if (widget->testAttribute(Qt::WA_ForceDisabled))
            return widget;
    }
    return target;
}

QString oneLine(const QString &text)
{
    const QString line = text.simplified();
    return line.size() > kMaxLineLength ? line.left(kMaxLineLength - 3) + QStringLiteral("...") : line;
}

QString plainText(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

void appendTextLines(QStringList &lines, const QString &text)
{
    const QStringList parts = plainText(text).split(QLatin1Char('\n'));
    for (const QString &part : parts) {
        const QString line = oneLine(part);
        if (!line.isEmpty())
            lines.append(QStringLiteral("TEXT ") + line);
    }
}

QString withoutMnemonic(QString text)
{
    // "&&" is a literal ampersand, a single "&" marks the shortcut letter.
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

QString listed(const QStringList &entries)
{
    QStringList shown = entries.mid(0, kMaxItems);
    if (entries.size() > kMaxItems)
        shown.append(QStringLiteral("... (%1 in all)").arg(entries.size()));
    return oneLine(shown.join(QStringLiteral(", ")));
}

QStringList menuEntries(const QMenu *menu)
{
    QStringList entries;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        if (action->isVisible() && !action->isSeparator())
            entries.append(withoutMnemonic(action->text()));
    }
    return entries;
}

QStringList viewRows(const QAbstractItemView *view)
{
    QStringList rows;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return rows;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root) && rows.size() <= kMaxItems; ++row)
        rows.append(model->index(row, 0, root).data(Qt::DisplayRole).toString());
    if (model->rowCount(root) > rows.size())
        rows.append(QStringLiteral("..."));
    return rows;
}

// Only what is on screen: widgets hidden in a collapsed part or a page
// behind a tab say nothing to the user.
QList<QWidget *> shownChildren(QWidget *window)
{
    QList<QWidget *> shown;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *widget : all) {
        if (widget->isVisibleTo(window))
            shown.append(widget);
    }
    return shown;
}

QByteArray joinedLines(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += bytes(line) + "\n";
    return text;
}

// "Line L Event E File F\nP\nEVENT INFO\nV\n", as every replay failure starts.
QByteArray failureBody(const macroplayEvent &record, const QString &path)
{
    return positionWithFile() + bytes(path) + "\nEVENT INFO\n" + bytes(record.formatEvent()) + "\n";
}

// The widget that keys into `widget`'s window go to, or null when the focus
// does not decide (a pop-up takes the keys, the window has no focus widget).
// The window's own focus widget, active or not: a window the platform has
// not activated (a display without a window manager) follows Tab and clicks
// all the same.
QWidget *keyboardFocusFor(const QWidget *widget)
{
    if (widget->focusPolicy() == Qt::NoFocus || QApplication::activePopupWidget())
        return nullptr;
    return widget->window()->focusWidget();
}

// Whether `other` is `widget`'s focus proxy, or one of its proxy's.
bool proxiedBy(const QWidget *widget, const QWidget *other)
{
    for (const QWidget *proxy = widget->focusProxy(); proxy; proxy = proxy->focusProxy()) {
        if (proxy == other)
            return true;
    }
    return false;
}

bool holdsFocus(const QWidget *widget, const QWidget *focus)
{
    return focus == widget || widget->isAncestorOf(focus) || focus->isAncestorOf(widget) || proxiedBy(widget, focus)
        || proxiedBy(focus, widget);
}

// The focus widget, where a key press for `widget` goes to it instead.
QWidget *focusElsewhere(const QWidget *widget)
{
    QWidget *focus = keyboardFocusFor(widget);
    return focus && !holdsFocus(widget, focus) ? focus : nullptr;
}

// A widget's path and, for a button, its text: two unnamed siblings have
// paths alike.
QString namedAsSeen(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(gone)");
    QString name = KeltaQtMacro::convertQTObjectToString(const_cast<QWidget *>(widget));
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && !button->text().isEmpty())
        name += QStringLiteral(" '") + oneLine(button->text()) + QLatin1Char('\'');
    return name;
}

// What stood in the way comes right after the title, so that a report cut
// short to one line still names it.
QByteArray refusalReport(const Decision &decision, const macroplayEvent &record)
{
    const QByteArray body = failureBody(record, record.param(QStringLiteral("object")));
    const QString obstacle = decision.obstacle ? KeltaQtMacro::convertQTObjectToString(decision.obstacle) : QString();
    switch (decision.verdict) {
    case Verdict::Blocked: {
        QStringList lines = describeWindow(decision.obstacle);
        if (!lines.isEmpty())
            lines.first().prepend(QStringLiteral("BLOCKED BY "));
        return "QT MACRO: BLOCKED BY A MODAL WINDOW\n" + joinedLines(lines) + body;
    }
    case Verdict::Hidden:
        return "QT MACRO: TARGET HIDDEN\nHIDDEN " + bytes(obstacle) + "\n" + body;
    case Verdict::Disabled:
        // A disabled button has always been reported so: the script waits
        // for the dialog to enable it.
        return "QT MACRO: RETRIES EXHAUSTED\n" + body;
    case Verdict::Unfocused:
        return "QT MACRO: KEY WOULD GO ELSEWHERE\nFOCUS " + bytes(namedAsSeen(decision.obstacle)) + "\nTARGET "
            + bytes(namedAsSeen(decision.target)) + "\n" + body;
    case Verdict::Deliverable:
        break;
    }
    return QByteArray();
}

// Evidence is taken as the failure is noted, while the window is still open.
void report(const QByteArray &text)
{
    fail({ KQ8BitText::toUnicode(text) });
}

} // namespace

void watchModality()
{
    BlockedWindows::instance();
}

bool isUserInput(int eventType)
{
    switch (eventType) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

Decision decide(const QObject *target, int eventType)
{
    Decision decision;
    if (!target || !target->isWidgetType() || !isUserInput(eventType))
        return decision;
    const auto *widget = static_cast<const QWidget *>(target);
    if (QWidget *blocker = blockerOf(widget, eventType)) {
        decision.verdict = Verdict::Blocked;
        decision.obstacle = blocker;
    } else if (isKeyboardInput(eventType)) {
        // Keys go to the focus widget of the window that has the keyboard,
        // and on to its parents, even when the key itself has just hidden
        // them (Return closing a pop-up list): the window decides, not the
        // widget (and the focus, below, for a key recorded through it).
    } else if (!widget->isVisible()) {
        decision.verdict = Verdict::Hidden;
        decision.obstacle = const_cast<QWidget *>(nearestHidden(widget));
    } else if (!widget->isEnabled()) {
        decision.verdict = Verdict::Disabled;
        decision.obstacle = const_cast<QWidget *>(nearestDisabled(widget));
    }
    return decision;
}

QWidget *newestModalWindow()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    const QList<QWindow *> modals = modalWindows();
    for (QWindow *modal : modals) {
        if (QWidget *widget = widgetOf(modal))
            return widget;
    }
    return nullptr;
}

QStringList describeWindow(QWidget *window)
{
    QStringList lines;
    if (!window)
        return lines;
    lines.append(KeltaQtMacro::convertQTObjectToString(window));
    if (!window->windowTitle().isEmpty())
        lines.append(QStringLiteral("TITLE ") + oneLine(window->windowTitle()));
    QStringList buttons;
    QStringList items;
    if (const auto *menu = qobject_cast<QMenu *>(window))
        items += menuEntries(menu);
    if (const auto *box = qobject_cast<QMessageBox *>(window)) {
        // Its labels say the same, in an order the style chooses.
        appendTextLines(lines, box->text());
        appendTextLines(lines, box->informativeText());
        const QList<QAbstractButton *> boxButtons = box->buttons();
        for (const QAbstractButton *button : boxButtons)
            buttons.append(withoutMnemonic(button->text()));
    } else {
        const QList<QWidget *> children = shownChildren(window);
        for (QWidget *child : children) {
            if (const auto *label = qobject_cast<QLabel *>(child))
                appendTextLines(lines, label->text());
            else if (const auto *group = qobject_cast<QGroupBox *>(child))
                appendTextLines(lines, group->title());
            else if (const auto *button = qobject_cast<QAbstractButton *>(child)) {
                if (!button->text().isEmpty())
                    buttons.append(withoutMnemonic(button->text()));
            } else if (const auto *view = qobject_cast<QAbstractItemView *>(child))
                items += viewRows(view);
        }
    }
    if (!buttons.isEmpty())
        lines.append(QStringLiteral("BUTTONS ") + listed(buttons));
    if (!items.isEmpty())
        lines.append(QStringLiteral("ITEMS ") + listed(items));
    return lines;
}

bool hasKeyboardFocus(const QWidget *widget)
{
    const QWidget *focus = widget ? keyboardFocusFor(widget) : nullptr;
    return focus && holdsFocus(widget, focus);
}

std::optional<play_result_t> holdBack(
    const macroplayEvent &record, QObject *target, int eventType, retry_allowed_t retry)
{
    Decision decision = decide(target, eventType);
    if (decision.verdict == Verdict::Deliverable && eventType == QEvent::KeyPress && target && target->isWidgetType()
        && record.hasParam(QStringLiteral("hadFocus"))) {
        if (QWidget *focus = focusElsewhere(static_cast<QWidget *>(target)))
            decision = { Verdict::Unfocused, focus, static_cast<QWidget *>(target) };
    }
    if (decision.verdict == Verdict::Deliverable)
        return std::nullopt;
    // The window in the way may close as earlier events take effect.
    if (retry == RETRY_ALLOWED)
        return PLAY_RETRY;
    report(refusalReport(decision, record));
    return PLAY_FATAL;
}

bool reportWindowOpenAtStop(const KQMacroController &run)
{
    if (!unattended() || !run.isPlaying() || run.runFailed())
        return false;
    QWidget *window = newestModalWindow();
    if (!window)
        return false;
    QStringList lines = describeWindow(window);
    lines.first().prepend(QStringLiteral("OPEN "));
    report("QT MACRO: MODAL WINDOW STILL OPEN AT STOP\n" + joinedLines(lines) + positionWithFile());
    return true;
}

} // namespace KQtDeliveryGate
