// SPDX-License-Identifier: BSD-3-Clause
#include "eventnames_p.h"

#include "text/permanenttexts_p.h"

#include <QHash>
#include <QList>

#include <initializer_list>

namespace {

// One entry of a name table: a Latin-1 name and the number it is written for.
struct NamedNumber
{
    const char *name;
    int number;
};

// Every type a recording can name. Some of them (86, 119, 130, 153) are no
// longer in QEvent::Type; scripts may still carry them.
const NamedNumber recordableTypes[] = {
    { "None", 0 },
    { "Timer", 1 },
    { "MouseButtonPress", 2 },
    { "MouseButtonRelease", 3 },
    { "MouseButtonDblClick", 4 },
    { "MouseMove", 5 },
    { "KeyPress", 6 },
    { "KeyRelease", 7 },
    { "FocusIn", 8 },
    { "FocusOut", 9 },
    { "Enter", 10 },
    { "Leave", 11 },
    { "Paint", 12 },
    { "Move", 13 },
    { "Resize", 14 },
    { "Show", 17 },
    { "Hide", 18 },
    { "Close", 19 },
    { "ParentChange", 21 },
    { "WindowActivate", 24 },
    { "WindowDeactivate", 25 },
    { "ShowToParent", 26 },
    { "HideToParent", 27 },
    { "Wheel", 31 },
    { "WindowTitleChange", 33 },
    { "WindowIconChange", 34 },
    { "ApplicationWindowIconChange", 35 },
    { "ApplicationFontChange", 36 },
    { "ApplicationLayoutDirectionChange", 37 },
    { "ApplicationPaletteChange", 38 },
    { "PaletteChange", 39 },
    { "Clipboard", 40 },
    { "MetaCall", 43 },
    { "SockAct", 50 },
    { "ShortcutOverride", 51 },
    { "DeferredDelete", 52 },
    { "DragEnter", 60 },
    { "DragMove", 61 },
    { "DragLeave", 62 },
    { "Drop", 63 },
    { "ChildAdded", 68 },
    { "ChildPolished", 69 },
    { "ChildRemoved", 71 },
    { "PolishRequest", 74 },
    { "Polish", 75 },
    { "LayoutRequest", 76 },
    { "UpdateRequest", 77 },
    { "UpdateLater", 78 },
    { "ContextMenu", 82 },
    { "InputMethod", 83 },
    { "AccessibilityPrepare", 86 },
    { "TabletMove", 87 },
    { "LocaleChange", 88 },
    { "LanguageChange", 89 },
    { "LayoutDirectionChange", 90 },
    { "TabletPress", 92 },
    { "TabletRelease", 93 },
    { "IconDrag", 96 },
    { "FontChange", 97 },
    { "EnabledChange", 98 },
    { "ActivationChange", 99 },
    { "StyleChange", 100 },
    { "IconTextChange", 101 },
    { "ModifiedChange", 102 },
    { "WindowBlocked", 103 },
    { "WindowUnblocked", 104 },
    { "WindowStateChange", 105 },
    { "MouseTrackingChange", 109 },
    { "ToolTip", 110 },
    { "WhatsThis", 111 },
    { "StatusTip", 112 },
    { "ActionChanged", 113 },
    { "ActionAdded", 114 },
    { "ActionRemoved", 115 },
    { "FileOpen", 116 },
    { "Shortcut", 117 },
    { "WhatsThisClicked", 118 },
    { "AccessibilityHelp", 119 },
    { "ToolBarChange", 120 },
    { "ApplicationActivated", 121 },
    { "ApplicationDeactivated", 122 },
    { "QueryWhatsThis", 123 },
    { "EnterWhatsThisMode", 124 },
    { "LeaveWhatsThisMode", 125 },
    { "ZOrderChange", 126 },
    { "HoverEnter", 127 },
    { "HoverLeave", 128 },
    { "HoverMove", 129 },
    { "AccessibilityDescription", 130 },
    { "ParentAboutToChange", 131 },
    { "WinEventAct", 132 },
    { "MenubarUpdated", 153 },
};

// Known to replay only: hand-written scripts may use them.
const NamedNumber replayOnlyTypes[] = {
    { "NonClientAreaMouseMove", 173 },
    { "NonClientAreaMouseButtonPress", 174 },
    { "NonClientAreaMouseButtonRelease", 175 },
    { "NonClientAreaMouseButtonDblClick", 176 },
};

// Qt::MouseButton flag values, one bit each apart from NoButton; a combination such as 3 (left and
// right together) has no entry.
const NamedNumber mouseButtons[] = {
    { "NoButton", 0 },
    { "LeftButton", 1 },
    { "RightButton", 2 },
    { "MidButton", 4 },
    { "XButton1", 8 },
    { "XButton2", 16 },
};

// The values of Qt::Orientation.
const NamedNumber orientations[] = {
    { "Horizontal", 1 },
    { "Vertical", 2 },
};

// A table's names as shared texts (which also find them) with their
// numbers; the names each number is written with.
struct Table
{
    // Every entry's name, in the order the sources list them, so that position i here matches
    // position i of numbers.
    PermanentTexts names;
    QList<int> numbers;
    // Filled only from nameable sources, so a replay-only number has no name to write.
    QHash<int, QString> byNumber;
};

// Entries, and whether scripts are written with their names (not only read).
struct Source
{
    const NamedNumber *begin;
    const NamedNumber *end;
    bool nameable;
};

// N is deduced from the array, so the end pointer lies one past its last entry without a count
// written by hand.
template <size_t N> Source source(const NamedNumber (&entries)[N], bool nameable)
{
    return { entries, entries + N, nameable };
}

// Two passes over the same sources: the first collects every name and number in order, and the
// second walks them again with a running index i, pairing the shared text at i with entry i's
// number. Replay-only entries take part in the first pass, so their names can be read, but they
// are left out of byNumber.
Table makeTable(std::initializer_list<Source> sources)
{
    QList<QByteArrayView> names;
    QList<int> numbers;
    for (const Source &from : sources) {
        for (const NamedNumber *entry = from.begin; entry != from.end; ++entry) {
            names.append(QByteArrayView(entry->name));
            numbers.append(entry->number);
        }
    }
    Table table { PermanentTexts(names), numbers, {} };
    qsizetype i = 0;
    for (const Source &from : sources) {
        for (const NamedNumber *entry = from.begin; entry != from.end; ++entry, ++i) {
            if (from.nameable)
                table.byNumber.insert(entry->number, table.names.at(i));
        }
    }
    return table;
}

const Table &eventTypes()
{
    // Built once, on first use, as a function-local static; every later lookup reuses it.
    static const Table table = makeTable({ source(recordableTypes, true), source(replayOnlyTypes, false) });
    return table;
}

const Table &buttonTable()
{
    static const Table table = makeTable({ source(mouseButtons, true) });
    return table;
}

const Table &orientationTable()
{
    static const Table table = makeTable({ source(orientations, true) });
    return table;
}

// Finds the name's position and reads the number at that same position. `number` may be null to
// ask only whether the name is known, and on a miss it is left untouched. Example: "Vertical" sits
// at position 1 of orientationTable, so *number becomes 2.
bool lookUp(const Table &table, const QString &name, int *number)
{
    const qsizetype at = table.names.indexOf(name);
    if (at >= 0 && number)
        *number = table.numbers.at(at);
    return at >= 0;
}

} // namespace

namespace KQtMacroNames {

QString sharedName(QByteArrayView latin1)
{
    const QLatin1String name(latin1.data(), latin1.size());
    // The tables are searched in this order, and a match comes back as the table's own stored text
    // rather than a new string, so equal names share one text.
    for (const Table *table : { &eventTypes(), &buttonTable(), &orientationTable() }) {
        if (const qsizetype at = table->names.indexOf(name); at >= 0)
            return table->names.at(at);
    }
    return QString();
}

QString eventTypeName(int type)
{
    // value() gives an empty text for a number missing from byNumber. For example, 173 is only in
    // replayOnlyTypes, so eventTypeName(173) gives "UNKNOWN:173", while
    // eventTypeFromName("NonClientAreaMouseMove") still yields 173.
    const QString name = eventTypes().byNumber.value(type);
    return name.isEmpty() ? QLatin1String("UNKNOWN:") + QString::number(type) : name;
}

bool eventTypeFromName(const QString &name, int *type)
{
    return lookUp(eventTypes(), name, type);
}

QString mouseButtonName(int button)
{
    // An unlisted value gives the empty text from value(); for example, 3 has no name.
    return buttonTable().byNumber.value(button);
}

bool mouseButtonFromName(const QString &name, int *button)
{
    return lookUp(buttonTable(), name, button);
}

QString orientationName(int orientation)
{
    return orientationTable().byNumber.value(orientation);
}

bool orientationFromName(const QString &name, int *orientation)
{
    return lookUp(orientationTable(), name, orientation);
}

} // namespace KQtMacroNames
