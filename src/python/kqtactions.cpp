// SPDX-License-Identifier: BSD-3-Clause
#include "python/kqtactions_p.h"

#include "python/kqtfacts_p.h"

#include "macro/inputdelivery.h"
#include "macro/widgetkinds/kqwidgetkind.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>

#include <functional>

using KQtFacts::withoutMnemonic;

namespace {

// Steps inside one action (a pop-up that opens, an editor that appears) take
// a moment of the event loop; longer means the step did not happen.
constexpr int kStepTimeoutMs = 2000;

bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kStepTimeoutMs)
{
    // Queued input is flushed before the first test, so the condition sees the effects of input
    // posted just before the wait. The condition is tested before the deadline, so one that
    // already holds returns true even with a timeout of zero.
    KQInputDelivery::flush();
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Polls in 10 ms slices. Inside the script's fiber this can throw std::runtime_error once
        // the run has ended, and the error leaves waitUntil.
        KQtFacts::runEventLoop(10);
    }
    return true;
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A QComboBox named "size" reads as QComboBox 'size', and one without a name reads as QComboBox
// alone.
QString describe(const QObject *object)
{
    const QString name = object->objectName();
    return QString::fromLatin1(object->metaObject()->className())
        + (name.isEmpty() ? QString() : QLatin1Char(' ') + quoted(name));
}

QString choices(const QStringList &texts)
{
    // For the list a, b this gives 'a', 'b'. An empty list gives (none), so error messages never
    // end blank.
    return texts.isEmpty() ? QStringLiteral("(none)")
                           : QLatin1Char('\'') + texts.join(QLatin1String("', '")) + QLatin1Char('\'');
}

// Check boxes and radio buttons only take clicks on their indicator and label.
QPoint clickPoint(QWidget *widget)
{
    QStyle::SubElement clickRect;
    if (qobject_cast<QCheckBox *>(widget))
        clickRect = QStyle::SE_CheckBoxClickRect;
    else if (qobject_cast<QRadioButton *>(widget))
        clickRect = QStyle::SE_RadioButtonClickRect;
    else
        return widget->rect().center();
    // The option carries the widget's text so the style computes the rectangle of the indicator
    // and the label together. The static_cast below holds because only a QCheckBox or a
    // QRadioButton reaches this point.
    QStyleOptionButton option;
    option.initFrom(widget);
    option.text = static_cast<QAbstractButton *>(widget)->text();
    return widget->style()->subElementRect(clickRect, &option, widget).center();
}

void giveFocus(QWidget *widget)
{
    QWidget *window = widget->window();
    // The window is activated only when it is not already active and no pop-up is open. After at
    // most 500 ms focus is set whether or not the activation took.
    if (QApplication::activeWindow() != window && !QApplication::activePopupWidget()) {
        window->activateWindow();
        waitUntil([window] { return QApplication::activeWindow() == window; }, 500);
    }
    widget->setFocus(Qt::OtherFocusReason);
}

void clickAction(
    QAction *action, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick, QString *error)
{
    // The action is clicked in the first visible menu, menu bar or tool bar that shows it. Hidden
    // holders, and tool bars with no widget for the action, fall through to the next holder.
    const QList<QObject *> shownIn = action->associatedObjects();
    for (QObject *holder : shownIn) {
        auto *widget = qobject_cast<QWidget *>(holder);
        if (!widget || !widget->isVisible())
            continue;
        if (auto *menu = qobject_cast<QMenu *>(widget)) {
            // The click lands at the centre of the action's own rectangle in the open menu, not at
            // the centre of the menu.
            KQInputDelivery::postClick(menu, menu->actionGeometry(action).center(), button, modifiers, doubleClick);
            return;
        }
        if (auto *menuBar = qobject_cast<QMenuBar *>(widget)) {
            KQInputDelivery::postClick(
                menuBar, menuBar->actionGeometry(action).center(), button, modifiers, doubleClick);
            return;
        }
        if (auto *toolBar = qobject_cast<QToolBar *>(widget)) {
            if (QWidget *toolButton = toolBar->widgetForAction(action)) {
                KQInputDelivery::postClick(toolButton, toolButton->rect().center(), button, modifiers, doubleClick);
                return;
            }
        }
    }
    *error = QStringLiteral("the action %1 is in no open menu or visible tool bar (menus open with activate_menu)")
                 .arg(quoted(withoutMnemonic(action->text())));
}

// Combo boxes take their choice in their pop-up, which ignores the release
// of the click that opened it for a double-click interval.
QString selectInComboBox(QComboBox *comboBox, const QString &text)
{
    QStringList items;
    int found = -1;
    // Items keep their raw text for the error list, but the match ignores mnemonics. With
    // duplicate texts, the first item wins.
    for (int i = 0; i < comboBox->count(); ++i) {
        items << comboBox->itemText(i);
        if (found < 0 && withoutMnemonic(comboBox->itemText(i)) == text)
            found = i;
    }
    if (found < 0)
        return QStringLiteral("no item %1 in %2; its items: %3").arg(quoted(text), describe(comboBox), choices(items));
    QAbstractItemView *view = comboBox->view();
    // A click on the combo box opens its pop-up. Each step after this waits for a visible result,
    // because posted input takes effect only once the event loop runs.
    KQInputDelivery::postClick(comboBox, comboBox->rect().center(), Qt::LeftButton, Qt::NoModifier, false);
    if (!waitUntil([view] { return view->isVisible(); }))
        return QStringLiteral("the pop-up of %1 did not open").arg(describe(comboBox));
    // The extra 50 ms is a margin beyond the double-click interval, so the selecting click is not
    // taken as the release of the opening click.
    KQtFacts::runEventLoop(QApplication::doubleClickInterval() + 50);
    // The model column and root index address the same row that the combo box shows as item
    // `found`.
    const QModelIndex index = view->model()->index(found, comboBox->modelColumn(), comboBox->rootModelIndex());
    view->scrollTo(index);
    KQInputDelivery::postClick(
        view->viewport(), view->visualRect(index).center(), Qt::LeftButton, Qt::NoModifier, false);
    // Success needs both the new current index and the closed pop-up. Either one alone counts as a
    // failed choice.
    if (!waitUntil([comboBox, view, found] { return comboBox->currentIndex() == found && !view->isVisible(); }))
        return QStringLiteral("the pop-up of %1 did not take the choice of %2").arg(describe(comboBox), quoted(text));
    return QString();
}

QString selectTab(QTabBar *tabBar, const QString &text)
{
    QStringList tabs;
    // The first tab whose text, without its mnemonic, matches is clicked. Nothing waits for the
    // switch. On failure the list holds every tab.
    for (int i = 0; i < tabBar->count(); ++i) {
        tabs << withoutMnemonic(tabBar->tabText(i));
        if (tabs.last() == text) {
            KQInputDelivery::postClick(tabBar, tabBar->tabRect(i).center(), Qt::LeftButton, Qt::NoModifier, false);
            return QString();
        }
    }
    return QStringLiteral("no tab %1 in %2; its tabs: %3").arg(quoted(text), describe(tabBar), choices(tabs));
}

// The row below `parent` whose first column (or, at the top of a table, the
// vertical header) reads `text`.
QModelIndex findRow(QAbstractItemView *view, const QModelIndex &parent, const QString &text, QStringList *seen)
{
    QAbstractItemModel *model = view->model();
    auto *table = qobject_cast<QTableView *>(view);
    // Only direct children of `parent` are searched, and only in column 0. A row whose cell and
    // vertical header both fail to match still adds its cell text to `seen`, so the error lists
    // the cells and not the headers.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const QString cell = index.data().toString();
        seen->append(cell);
        if (cell == text)
            return index;
        // Header text is matched only for a QTableView at the top level. A tree's child rows match
        // by cell text alone.
        if (table && !parent.isValid() && model->headerData(row, Qt::Vertical).toString() == text)
            return index;
    }
    return QModelIndex();
}

QString selectInView(QAbstractItemView *view, const QString &text)
{
    if (!view->model())
        return QStringLiteral("%1 has no model").arg(describe(view));
    auto *tree = qobject_cast<QTreeView *>(view);
    // Only tree views split on '/', so in a list "Parent/Child" is one literal text.
    const QStringList steps = tree ? text.split(QLatin1Char('/')) : QStringList { text };
    QModelIndex index;
    for (const QString &step : steps) {
        // Each matched parent is expanded before its children are searched, so the final item is
        // shown and has a real rectangle. For A/B/C, A and B get expanded, but C does not.
        if (index.isValid())
            tree->expand(index);
        QStringList seen;
        const QModelIndex next = findRow(view, index, step, &seen);
        if (!next.isValid())
            return QStringLiteral("no item %1 in %2%3; its items there: %4")
                .arg(quoted(step), describe(view),
                    index.isValid() ? QStringLiteral(" below ") + quoted(index.data().toString()) : QString(),
                    choices(seen));
        index = next;
    }
    // The item is scrolled into view and pending input flushed before its rectangle is read, so
    // the click lands on the item as it is now drawn.
    view->scrollTo(index);
    KQInputDelivery::flush();
    KQInputDelivery::postClick(
        view->viewport(), view->visualRect(index).center(), Qt::LeftButton, Qt::NoModifier, false);
    return QString();
}

// A number or the text of a header (or, for rows, of the first column).
int resolveSection(QTableView *table, const QVariant &section, Qt::Orientation orientation, QString *error)
{
    QAbstractItemModel *model = table->model();
    const int count = orientation == Qt::Vertical ? model->rowCount() : model->columnCount();
    const char *what = orientation == Qt::Vertical ? "row" : "column";
    // Only integer-typed values count as positions. A string such as "3" is matched as header
    // text. With 5 rows, the number 7 gives "row 7 is outside QTableView, which has 5 rows",
    // because %1s pluralises the word.
    if (section.typeId() == QMetaType::Int || section.typeId() == QMetaType::LongLong) {
        const int number = section.toInt();
        if (number >= 0 && number < count)
            return number;
        *error = QStringLiteral("%1 %2 is outside %3, which has %4 %1s")
                     .arg(QLatin1String(what))
                     .arg(number)
                     .arg(describe(table))
                     .arg(count);
        return -1;
    }
    const QString text = section.toString();
    QStringList seen;
    // For each section the header is compared before the first-column cell, which is tried only
    // for rows. The first section that matches wins, and `seen` lists only headers.
    for (int i = 0; i < count; ++i) {
        const QString header = model->headerData(i, orientation).toString();
        seen << header;
        if (header == text)
            return i;
        if (orientation == Qt::Vertical && model->index(i, 0).data().toString() == text)
            return i;
    }
    *error = QStringLiteral("no %1 %2 in %3; its %1 headers: %4")
                 .arg(QLatin1String(what), quoted(text), describe(table), choices(seen));
    return -1;
}

QWidget *openEditor(QTableView *table)
{
    // The editor counts as the focus widget when it lies inside the table and is neither the table
    // nor its viewport. Otherwise the answer is null, meaning no editor is open.
    QWidget *focus = QApplication::focusWidget();
    return focus && focus != table && focus != table->viewport() && table->isAncestorOf(focus) ? focus : nullptr;
}

QMenuBar *menuBarOf(QWidget *window)
{
    if (!window)
        return nullptr;
    // findChildren searches the whole subtree, so the check on window() keeps out bars that belong
    // to nested windows. The first visible bar wins.
    const QList<QMenuBar *> bars = window->findChildren<QMenuBar *>();
    for (QMenuBar *bar : bars) {
        if (bar->window() == window && bar->isVisible())
            return bar;
    }
    return nullptr;
}

QAction *findEntry(QWidget *holder, const QString &text, QStringList *seen)
{
    const QList<QAction *> actions = holder->actions();
    for (QAction *action : actions) {
        // Separators and hidden actions are skipped and left out of `seen`. Texts are compared and
        // listed without mnemonics.
        if (action->isSeparator() || !action->isVisible())
            continue;
        seen->append(withoutMnemonic(action->text()));
        if (seen->last() == text)
            return action;
    }
    return nullptr;
}

QWidget *windowWithMenu(const QString &first)
{
    // The active window wins as soon as it has any menu bar, even one that lacks the first entry;
    // activateMenu then reports the missing entry there. Otherwise the first visible top-level
    // window whose bar has the entry is chosen.
    if (QWidget *active = QApplication::activeWindow(); menuBarOf(active))
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        QStringList seen;
        if (window->isVisible() && menuBarOf(window) && findEntry(menuBarOf(window), first, &seen))
            return window;
    }
    return nullptr;
}

} // namespace

namespace KQtActions {

Qt::KeyboardModifiers parseModifiers(const QString &text, QString *error)
{
    Qt::KeyboardModifiers modifiers;
    // Empty parts are skipped, so "" gives no modifiers and no error. Names are trimmed and
    // compared without case, so "ctrl + Shift" gives Control|Shift.
    const QStringList names = text.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        const QString lower = name.trimmed().toLower();
        if (lower == QLatin1String("ctrl") || lower == QLatin1String("control"))
            modifiers |= Qt::ControlModifier;
        else if (lower == QLatin1String("shift"))
            modifiers |= Qt::ShiftModifier;
        else if (lower == QLatin1String("alt"))
            modifiers |= Qt::AltModifier;
        else if (lower == QLatin1String("meta"))
            modifiers |= Qt::MetaModifier;
        else
            *error = QStringLiteral("unknown modifier %1 (Ctrl, Shift, Alt or Meta)").arg(quoted(name));
    }
    return modifiers;
}

Qt::MouseButton parseButton(const QString &text, QString *error)
{
    // The comparison ignores case but does not trim, so " left" is unknown and gives NoButton.
    const QString lower = text.toLower();
    if (lower == QLatin1String("left"))
        return Qt::LeftButton;
    if (lower == QLatin1String("right"))
        return Qt::RightButton;
    if (lower == QLatin1String("middle"))
        return Qt::MiddleButton;
    *error = QStringLiteral("unknown mouse button %1 (left, right or middle)").arg(quoted(text));
    return Qt::NoButton;
}

QString click(QObject *target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick)
{
    QString error;
    // An action is clicked where it is shown. A widget is clicked at clickPoint. Nothing waits for
    // the click to take effect, and an empty answer means the input was posted.
    if (auto *action = qobject_cast<QAction *>(target))
        clickAction(action, button, modifiers, doubleClick, &error);
    else if (auto *widget = qobject_cast<QWidget *>(target))
        KQInputDelivery::postClick(widget, clickPoint(widget), button, modifiers, doubleClick);
    else
        error = QStringLiteral("%1 is neither a widget nor an action").arg(describe(target));
    return error;
}

QString typeText(QObject *target, const QString &text)
{
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget)
        return QStringLiteral("%1 is not a widget and takes no typing").arg(describe(target));
    giveFocus(widget);
    for (int i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is one key press with two UTF-16 units.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const QString character = text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        // A newline is sent as Return with the text "\r", and a tab as the Tab key.
        if (character == QLatin1String("\n"))
            KQInputDelivery::postKey(widget, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        else if (character == QLatin1String("\t"))
            KQInputDelivery::postKey(widget, Qt::Key_Tab, Qt::NoModifier, character);
        else
            KQInputDelivery::postKey(widget, pair ? int(Qt::Key_unknown) : int(character.at(0).toUpper().unicode()),
                Qt::NoModifier, character);
    }
    return QString();
}

QString key(QObject *target, const QString &sequence)
{
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget)
        return QStringLiteral("%1 is not a widget and takes no keys").arg(describe(target));
    // PortableText takes names such as "Ctrl+S". The sequence may hold several keys, and each is
    // sent in turn.
    const QKeySequence keys = QKeySequence::fromString(sequence, QKeySequence::PortableText);
    // Only the first key is checked. Later keys of the sequence are sent as parsed.
    if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown)
        return QStringLiteral("%1 is not a key sequence (examples: 'Ctrl+S', 'Return', 'Alt+F4')")
            .arg(quoted(sequence));
    giveFocus(widget);
    for (int i = 0; i < keys.count(); ++i) {
        const Qt::Key keyCode = keys[i].key();
        const Qt::KeyboardModifiers modifiers = keys[i].keyboardModifiers();
        QString text;
        // Text is attached only to printable keys without Ctrl, Alt or Meta. The 0x110000 bound
        // keeps out Qt's special keys, whose codes lie far above the Unicode range. So "Ctrl+S"
        // sends no text.
        const bool commandKey = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!commandKey && keyCode < 0x110000 && QChar::isPrint(char32_t(keyCode))) {
            const char32_t character = char32_t(keyCode);
            text = QString::fromUcs4(&character, 1);
        }
        if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter)
            text = QStringLiteral("\r");
        // Without Shift the text is lowered: "S" sends "s", while "Shift+A" sends "A". Return and
        // Enter send "\r" even with a command modifier.
        if (!(modifiers & Qt::ShiftModifier))
            text = text.toLower();
        KQInputDelivery::postKey(widget, keyCode, modifiers, text);
    }
    return QString();
}

QString select(QObject *target, const QString &text)
{
    // Each kind of widget is tried in turn, and anything else falls back to the host's widget
    // kind.
    if (auto *comboBox = qobject_cast<QComboBox *>(target))
        return selectInComboBox(comboBox, text);
    if (auto *tabs = qobject_cast<QTabWidget *>(target))
        return selectTab(tabs->tabBar(), text);
    if (auto *tabBar = qobject_cast<QTabBar *>(target))
        return selectTab(tabBar, text);
    if (auto *view = qobject_cast<QAbstractItemView *>(target))
        return selectInView(view, text);
    // A host's widget whose kind knows where its items are drawn.
    const KQWidgetKind *kind = KQWidgetKinds::kindFor(target);
    // itemPosition is asked only for widgets that have a kind. No answer falls through to the
    // error.
    if (const auto at = kind && target->isWidgetType() ? kind->itemPosition(target, text) : std::nullopt) {
        KQInputDelivery::postClick(static_cast<QWidget *>(target), *at, Qt::LeftButton, Qt::NoModifier, false);
        return QString();
    }
    return QStringLiteral("%1 has no item %2 to select (combo boxes, tabs, lists, trees, tables and widgets "
                          "whose kind knows their items have)")
        .arg(describe(target), quoted(text));
}

QString check(QObject *target, bool checked)
{
    bool current = false;
    // Only checkable buttons and actions qualify, and the current state is read first.
    if (auto *button = qobject_cast<QAbstractButton *>(target); button && button->isCheckable())
        current = button->isChecked();
    else if (auto *action = qobject_cast<QAction *>(target); action && action->isCheckable())
        current = action->isChecked();
    else
        return QStringLiteral("%1 cannot be checked").arg(describe(target));
    // A click happens only when the state differs, so a repeated call with the same state does
    // nothing. An action must be visible in a menu or tool bar for the click to reach it.
    return current == checked ? QString() : click(target, Qt::LeftButton, Qt::NoModifier, false);
}

QString activateMenu(const QString &path, QObject *windowObject)
{
    const QStringList steps = path.split(QLatin1Char('/'));
    auto *window = qobject_cast<QWidget *>(windowObject);
    // A window that is given but is not a widget is refused. With no window given, one is chosen
    // by the first entry of the path.
    if (windowObject && !window)
        return QStringLiteral("%1 is not a window").arg(describe(windowObject));
    if (!window)
        window = windowWithMenu(steps.first());
    QMenuBar *menuBar = menuBarOf(window);
    if (!menuBar)
        return window ? QStringLiteral("%1 has no menu bar").arg(describe(window))
                      : QStringLiteral("no visible window has a menu %1").arg(quoted(steps.first()));
    QWidget *holder = menuBar;
    // Each step is searched in the current holder: the menu bar first, then each sub-menu opened
    // by the step before.
    for (int i = 0; i < steps.size(); ++i) {
        QStringList seen;
        QAction *entry = findEntry(holder, steps.at(i), &seen);
        if (!entry)
            return QStringLiteral("no entry %1 in %2; its entries: %3")
                .arg(quoted(steps.at(i)), describe(holder), choices(seen));
        // A disabled entry stops the path. The message names the path up to and including that
        // entry.
        if (!entry->isEnabled())
            return QStringLiteral("the entry %1 is disabled").arg(quoted(steps.mid(0, i + 1).join(QLatin1Char('/'))));
        const QRect geometry
            = holder == menuBar ? menuBar->actionGeometry(entry) : static_cast<QMenu *>(holder)->actionGeometry(entry);
        KQInputDelivery::postClick(holder, geometry.center(), Qt::LeftButton, Qt::NoModifier, false);
        // The last entry is clicked and the call returns without waiting for its effect.
        if (i == steps.size() - 1)
            return QString();
        QMenu *menu = entry->menu();
        if (!menu)
            return QStringLiteral("the entry %1 opens no menu").arg(quoted(steps.mid(0, i + 1).join(QLatin1Char('/'))));
        // Each sub-menu must become visible within kStepTimeoutMs before its entries are searched.
        if (!waitUntil([menu] { return menu->isVisible(); }))
            return QStringLiteral("the menu %1 did not open").arg(quoted(steps.mid(0, i + 1).join(QLatin1Char('/'))));
        holder = menu;
    }
    return QString();
}

QString setCell(QObject *target, const QVariant &rowKey, const QVariant &columnKey, const QString &text)
{
    auto *table = qobject_cast<QTableView *>(target);
    if (!table || !table->model())
        return QStringLiteral("%1 is not a table").arg(describe(target));
    QString error;
    const int row = resolveSection(table, rowKey, Qt::Vertical, &error);
    // The column is resolved only when the row was found, so `error` holds the one failure that
    // happened.
    const int column = row < 0 ? -1 : resolveSection(table, columnKey, Qt::Horizontal, &error);
    if (column < 0)
        return error;
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    KQInputDelivery::flush();
    const QPoint centre = table->visualRect(index).center();
    KQInputDelivery::postClick(table->viewport(), centre, Qt::LeftButton, Qt::NoModifier, false);
    // F2 is used when the table edits on that key. Otherwise a double-click is used, and it still
    // depends on the table's other triggers.
    if (table->editTriggers() & QAbstractItemView::EditKeyPressed)
        KQInputDelivery::postKey(table, Qt::Key_F2, Qt::NoModifier, QString());
    else
        KQInputDelivery::postClick(table->viewport(), centre, Qt::LeftButton, Qt::NoModifier, true);
    // The editor is found by focus. A trigger that opens none within the step timeout ends the
    // call here.
    if (!waitUntil([table] { return openEditor(table) != nullptr; }))
        return QStringLiteral("cell (%1, %2) of %3 opened no editor").arg(row).arg(column).arg(describe(table));
    QWidget *editor = openEditor(table);
    // A combo-box editor that cannot be typed into gets its choice through its pop-up. Any other
    // editor has its text selected with Ctrl+A, so the typing replaces it.
    if (auto *comboBox = qobject_cast<QComboBox *>(editor); comboBox && !comboBox->isEditable()) {
        error = selectInComboBox(comboBox, text);
    } else {
        KQInputDelivery::postKey(editor, Qt::Key_A, Qt::ControlModifier, QString());
        error = typeText(editor, text);
    }
    // Return commits the edit only if the editor is still open, because a choice in a combo box
    // may already have closed it.
    if (error.isEmpty() && openEditor(table))
        KQInputDelivery::postKey(openEditor(table), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    return error;
}

} // namespace KQtActions
