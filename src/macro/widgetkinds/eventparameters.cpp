// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/eventparameters_p.h"

#include "text/permanenttexts_p.h"

namespace KQtEventParameters {

// Returns the one parameter table, built on first use and kept for the program's life. Its row
// order is the order keysWhere keeps and the order in which keyTable lines up each key with its
// numeric flag.
const QList<Parameter> &all()
{
    // Each row is key, unit, regenerated flag, meaning. Rows flagged true (scrollValue through
    // menuPath) describe what the pointer or key hit in the recorded layout; every other row is
    // kept through regeneration.
    static const QList<Parameter> table {
        { "object", Unit::ObjectPath, false, "the receiver of the event" },
        { "eventName", Unit::Name, false, "the event's type name, or UNKNOWN: and its number" },
        { "delay", Unit::Milliseconds, false, "time since the previous written event" },
        { "child", Unit::ObjectPath, false, "the child of a child event" },
        { "button", Unit::Name, false, "the mouse button that caused the event" },
        { "buttons", Unit::Name, false, "the one mouse button held" },
        { "x", Unit::Pixels, false, "horizontal position in the receiver" },
        { "y", Unit::Pixels, false, "vertical position in the receiver" },
        { "modifiers", Unit::Flags, false, "keyboard modifier flags" },
        { "key", Unit::Integer, false, "the Qt key code" },
        { "state", Unit::Unused, false, "legacy state word of a key event, read and not used" },
        { "text", Unit::Text, false, "the text a key produced" },
        { "isAutoRepeat", Unit::Integer, false, "1 for an auto-repeated key" },
        { "count", Unit::Integer, false, "repeat count of a key event" },
        { "standardKey", Unit::Text, false,
            "the standard keys (QKeySequence::StandardKey names joined by ,) a key meant where it was recorded" },
        { "delta", Unit::Integer, false, "wheel distance" },
        { "orientation", Unit::Name, false, "wheel orientation" },
        { "shortcutId", Unit::Integer, false, "id of the shortcut that fired" },
        { "isAmbiguous", Unit::Integer, false, "1 for an ambiguous shortcut" },
        { "scrollValue", Unit::Integer, true, "a scroll bar's value after the event" },
        { "tabText", Unit::Text, true, "text of the tab that was hit" },
        { "buttonText", Unit::Text, true, "text of the button" },
        { "lineEditCursor", Unit::Integer, true, "a line edit's cursor position after the event" },
        { "fieldLabel", Unit::Text, true,
            "the label, placeholder text or accessible name of the unnamed input field the event went to" },
        { "headerIndex", Unit::Integer, true, "logical header section hit, -1 for none" },
        { "headerText", Unit::Text, true, "text of that header section" },
        { "viewX", Unit::Pixels, true, "left of the item rectangle hit, in the viewport" },
        { "viewY", Unit::Pixels, true, "top of the item rectangle" },
        { "viewW", Unit::Pixels, true, "width of the item rectangle" },
        { "viewH", Unit::Pixels, true, "height of the item rectangle" },
        { "viewRow", Unit::Integer, true, "row of the item hit, -1 for none" },
        { "viewCol", Unit::Integer, true, "column of the item hit, -1 for none" },
        { "viewParent", Unit::Text, true, "rows of the item's ancestors, nearest first" },
        { "viewParentText", Unit::Text, true, "texts of the item's ancestors joined by #@@#, nearest first" },
        { "viewText", Unit::Text, true, "display text of the item hit" },
        { "viewColHead", Unit::Text, true, "horizontal header text of the item's column" },
        { "viewRowHead", Unit::Text, true, "vertical header text of the item's row" },
        { "menuAction", Unit::Text, true, "text of the menu or menu bar entry hit" },
        { "menuPath", Unit::Text, true, "titles of the menus above that entry joined by #@@#, nearest first" },
        { "clipboardText", Unit::Text, false, "the clipboard's text when a paste key was pressed" },
        { "selectionText", Unit::Text, false, "the selection buffer's text when the middle button was pressed" },
        { "usegap", Unit::Presence, false, "sleep the recorded delay before this event" },
        { "linkName", Unit::Text, false, "link to activate in a browser offering activateLinkByName" },
        { "Q3ListBoxRow", Unit::Integer, false, "row of a legacy list box item to click" },
        { "outsideCheckBox", Unit::Presence, false, "aim at the whole check box, not its indicator" },
        { "hadFocus", Unit::Presence, false,
            "the key press went to the widget through the keyboard focus; on replay another widget that has the "
            "focus fails it" },
        { "path", Unit::Text, false, "the file a file dialog returned (FILEBROWSER)" },
        { "editedObject", Unit::ObjectPath, false,
            "the widget the key events before this one went to, checked before this event plays" },
        { "editedValue", Unit::Text, false,
            "that widget's value then (its text, current item or checked state; a long text as its length and "
            "digest)" },
        { "editedBeforeLastKey", Unit::Presence, false,
            "editedValue is what the widget held before the run's last key event, which closed or hid it" },
    };
    return table;
}

namespace {

// Filters the table by `wanted`, keeping table order. Each QLatin1String views a key literal from
// the table, so no text is copied.
QList<QLatin1String> keysWhere(bool (*wanted)(const Parameter &))
{
    QList<QLatin1String> keys;
    for (const Parameter &parameter : all()) {
        if (wanted(parameter))
            keys.append(QLatin1String(parameter.key));
    }
    return keys;
}

// Every key as a shared text, and whether it is numeric.
struct KeyTable
{
    // Built from the keys in table order; `numeric` has one entry per table row, and isNumericKey
    // reads it at the position `texts.indexOf` returns.
    PermanentTexts texts;
    // numeric.at(i) is true when the i-th key has a unit in numericKeys().
    QList<bool> numeric;
};

const KeyTable &keyTable()
{
    // Built once on first lookup. The lambda calls numericKeys(), which is a separate
    // function-local static, so it is ready whenever this one is built.
    static const KeyTable table = [] {
        QList<QByteArrayView> keys;
        QList<bool> numeric;
        for (const Parameter &parameter : all()) {
            keys.append(QByteArrayView(parameter.key));
            // A linear search of numericKeys() for each row; this runs only once, while the static
            // is built.
            numeric.append(numericKeys().contains(QLatin1String(parameter.key)));
        }
        // Texts and flags are handed over together, so the positions of the two stay paired.
        return KeyTable { PermanentTexts(keys), numeric };
    }();
    return table;
}

} // namespace

// Integer, Pixels, Milliseconds and Flags are numeric. For example, "delay" (Milliseconds) and "x"
// (Pixels) are in the list, while "text" (Text), "usegap" (Presence) and "state" (Unused) are not.
const QList<QLatin1String> &numericKeys()
{
    static const QList<QLatin1String> keys = keysWhere([](const Parameter &p) {
        return p.unit == Unit::Integer || p.unit == Unit::Pixels || p.unit == Unit::Milliseconds
            || p.unit == Unit::Flags;
    });
    return keys;
}

// Looks the key up in the shared texts, then reads the numeric flag at that position. Any key not
// in the table gives false, so `at` is never used when it is -1.
bool isNumericKey(QStringView key)
{
    // Found once and reused for the flag lookup below.
    const qsizetype at = keyTable().texts.indexOf(key);
    return at >= 0 && keyTable().numeric.at(at);
}

// Wraps the bytes as a QLatin1String view, with no conversion, for the lookup. A match returns the
// table's shared QString; an unknown spelling returns a null QString.
QString knownKey(QByteArrayView latin1)
{
    const qsizetype at = keyTable().texts.indexOf(QLatin1String(latin1.data(), latin1.size()));
    return at >= 0 ? keyTable().texts.at(at) : QString();
}

// Keys of the rows whose `regenerated` flag is true, in table order. For example, "viewText" and
// "menuPath" are included; "clipboardText" and "hadFocus" are not.
const QList<QLatin1String> &regeneratedKeys()
{
    static const QList<QLatin1String> keys = keysWhere([](const Parameter &p) { return p.regenerated; });
    return keys;
}

} // namespace KQtEventParameters
