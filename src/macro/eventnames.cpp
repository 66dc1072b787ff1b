#include "eventnames_p.h"

#include "macro/permanenttexts_p.h"

#include <QHash>
#include <QList>

#include <cstring>
#include <vector>

namespace {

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

const NamedNumber mouseButtons[] = {
    { "NoButton", 0 },
    { "LeftButton", 1 },
    { "RightButton", 2 },
    { "MidButton", 4 },
    { "XButton1", 8 },
    { "XButton2", 16 },
};

const NamedNumber orientations[] = {
    { "Horizontal", 1 },
    { "Vertical", 2 },
};

// Names are found by their length first: most lengths have a handful of
// names, told apart by comparing text, where a hash would hash every name
// looked up and compare it with a key of its own elsewhere in memory.
struct Table
{
    std::vector<QList<NamedNumber>> byLength;
    QHash<int, QString> byNumber;

    template <size_t N> void add(const NamedNumber (&entries)[N], bool nameable)
    {
        for (const NamedNumber &entry : entries) {
            const size_t length = std::strlen(entry.name);
            if (byLength.size() <= length)
                byLength.resize(length + 1);
            byLength[length].append(entry);
            if (nameable)
                byNumber.insert(entry.number, QString::fromLatin1(entry.name));
        }
    }
};

const Table &eventTypes()
{
    static const Table table = [] {
        Table t;
        t.add(recordableTypes, true);
        t.add(replayOnlyTypes, false);
        return t;
    }();
    return table;
}

const Table &buttonTable()
{
    static const Table table = [] {
        Table t;
        t.add(mouseButtons, true);
        return t;
    }();
    return table;
}

const Table &orientationTable()
{
    static const Table table = [] {
        Table t;
        t.add(orientations, true);
        return t;
    }();
    return table;
}

bool lookUp(const Table &table, const QString &name, int *number)
{
    if (size_t(name.size()) >= table.byLength.size())
        return false;
    for (const NamedNumber &entry : table.byLength[size_t(name.size())]) {
        if (QLatin1String(entry.name, name.size()) == name) {
            if (number)
                *number = entry.number;
            return true;
        }
    }
    return false;
}

// Every name of the tables as a permanent text, by its length.
struct NameTexts
{
    PermanentTexts texts; // which the lists below view
    std::vector<QList<std::pair<QByteArrayView, QString>>> byLength;
};

const NameTexts &nameTexts()
{
    static const NameTexts table = [] {
        QList<QByteArrayView> names;
        for (const Table *source : { &eventTypes(), &buttonTable(), &orientationTable() }) {
            for (const QList<NamedNumber> &entries : source->byLength) {
                for (const NamedNumber &entry : entries) {
                    if (!names.contains(QByteArrayView(entry.name)))
                        names.append(QByteArrayView(entry.name));
                }
            }
        }
        NameTexts shared { PermanentTexts(names), {} };
        for (qsizetype i = 0; i < names.size(); ++i) {
            const size_t length = size_t(names.at(i).size());
            if (shared.byLength.size() <= length)
                shared.byLength.resize(length + 1);
            shared.byLength[length].append({ names.at(i), shared.texts.at(i) });
        }
        return shared;
    }();
    return table;
}

} // namespace

namespace KQtMacroNames {

QString sharedName(QByteArrayView latin1)
{
    const auto &byLength = nameTexts().byLength;
    if (size_t(latin1.size()) >= byLength.size())
        return QString();
    for (const auto &[name, text] : byLength[size_t(latin1.size())]) {
        if (name == latin1)
            return text;
    }
    return QString();
}

QString eventTypeName(int type)
{
    const QString name = eventTypes().byNumber.value(type);
    return name.isEmpty() ? QLatin1String("UNKNOWN:") + QString::number(type) : name;
}

bool eventTypeFromName(const QString &name, int *type)
{
    return lookUp(eventTypes(), name, type);
}

QString mouseButtonName(int button)
{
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
