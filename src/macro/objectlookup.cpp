// SPDX-License-Identifier: BSD-3-Clause
#include "keltaqtmacro.h"

#include "app/kq8bittext.h"
#include "app/kqapplication.h"
#include "kqtlogging.h"
#include "macro/objectlookup_p.h"
#include "macro/toplevelwindows_p.h"
#include "macro/widgetkinds/widgetkindregistry_p.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QVarLengthArray>
#include <QWidget>

#include <cstdarg>
#include <cstdio>

using KQT::Lookup::PathComponent;

namespace {

// Mirrors "qt_macros_debug"; process-wide like the variable it comes from.
int s_debugLevel = 0;

// What widened the most recent lookup beyond exact names and classes.
QStringList s_lastMatchRules;

void noteRule(const char *rule)
{
    const QString name = QString::fromLatin1(rule);
    if (!s_lastMatchRules.contains(name))
        s_lastMatchRules.append(name);
}

// Whether the lookup traces. Callers ask before they build the arguments of
// a trace line: a lookup makes several per child it looks at, and building
// their texts costs far more than the comparisons they describe.
bool tracing()
{
    return s_debugLevel >= 2 && lcMacroLookup().isDebugEnabled();
}

void trace(const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);

void trace(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    QString text = QString::vasprintf(format, args);
    va_end(args);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1); // the logging framework ends the line itself
    qCDebug(lcMacroLookup).noquote() << text;
}

const char *classOf(const QObject *object)
{
    return object->metaObject()->className();
}

bool hasClass(const QObject *object, const char *className)
{
    return qstrcmp(classOf(object), className) == 0;
}

bool isNamed(const QObject *object, const char *name)
{
    return object->objectName() == QLatin1String(name);
}

bool matchesNameAndClass(const QObject *object, const PathComponent &wanted)
{
    return object->objectName() == wanted.name && wanted.className == QLatin1String(classOf(object));
}

// The exact class test of a walk over siblings. Siblings mostly share a few
// classes, so the class names are compared once per run of siblings of one
// class, not once per sibling.
class ClassNameTest
{
public:
    explicit ClassNameTest(const QString &className)
        : m_className(className)
    {
    }

    bool matches(const QObject *object)
    {
        const QMetaObject *metaObject = object->metaObject();
        if (metaObject != m_lastMetaObject) {
            m_lastMetaObject = metaObject;
            m_lastVerdict = m_className == QLatin1String(metaObject->className());
        }
        return m_lastVerdict;
    }

private:
    const QString &m_className;
    const QMetaObject *m_lastMetaObject = nullptr;
    bool m_lastVerdict = false;
};

bool isEventType(const QEvent *event, std::initializer_list<QEvent::Type> types)
{
    for (QEvent::Type type : types) {
        if (event->type() == type)
            return true;
    }
    return false;
}

// The application object, whatever its class where the script was recorded:
// "[1]:QApplication" in a program the library is attached to,
// "[1]:KQApplication" in one that links it, or the program's own subclass.
bool isApplicationObject(const PathComponent &component)
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    // Scripts name the library's application object by its class alone.
    if (component.className == QLatin1String("KQApplication"))
        return application->inherits("QApplication");
    if (component.name != application->objectName())
        return false;
    // Any class from the application's own down to QCoreApplication.
    for (const QMetaObject *meta = application->metaObject(); meta; meta = meta->superClass()) {
        if (component.classLatin1 == meta->className())
            return true;
        if (meta == &QCoreApplication::staticMetaObject)
            break;
    }
    return false;
}

// What a special-case rule makes of one child.
enum class RuleEffect { NoRule, Qualifies, QualifiesLookThrough, IgnoreEvent };

// One lookup of a parsed path in modes 1 to 3.
//
// Each level of the path has its slots: the object found there, the last
// like siblings met while counting towards the wanted ordinal (the fallbacks
// when the ordinal is never reached), the remaining count and the
// look-through flag of the rules that map a child which used to be direct
// onto a container that now holds it.
class PathLookup
{
    Q_DISABLE_COPY(PathLookup)

public:
    PathLookup(const QList<PathComponent> &path, const QEvent *event, int mode)
        : m_path(path)
        , m_slots(path.size())
        , m_event(event)
        , m_mode(mode)
        , m_tracing(tracing())
    {
    }

    // 1 found (*result set), 2 not found, 3 ignore the event.
    int run(QObject **result);

private:
    struct LevelSlots
    {
        QObject *found = nullptr;
        QObject *lastNameClass = nullptr;
        QObject *lastNameSubclass = nullptr;
        // For an unnamed component: the last child of its exact class that
        // has a name, which it may have been given since the recording.
        QObject *lastNamedSinceRecorded = nullptr;
        int remaining = 0;
        bool lookThrough = false;
    };

    QWidget *findTopLevel();
    QObject *descend(QWidget *topLevel);
    QObject *resolveComponent(int level, QObject *parent);
    QObject *nameClassPass(int level, const QObjectList &children, QObject *parent);
    QObject *nameSubclassPass(int level, const QObjectList &children, QObject *parent);
    QObject *specialCasesPass(int level, const QObjectList &children, QObject *parent);
    RuleEffect specialCase(int level, QObject *child);
    bool deletesInUncreatedCellEditor(int level) const;

    QList<PathComponent> m_path; // a copy: rules may rewrite a component's name and ordinal
    QVarLengthArray<LevelSlots, 8> m_slots; // on the stack: a lookup runs for every replayed event
    const QEvent *m_event;
    int m_mode;
    bool m_tracing;
    bool m_ignoreEvent = false;
};

int PathLookup::run(QObject **result)
{
    QObject *resolved = nullptr;
    if (QWidget *topLevel = findTopLevel()) {
        resolved = descend(topLevel);
        if (m_ignoreEvent)
            return 3;
    } else if (m_path.size() == 1) {
        // Objects that are no widgets but that scripts address all the same.
        const PathComponent &only = m_path.constFirst();
        QObject *special = nullptr;
        if (only.className == QLatin1String("QClipboard") && only.name.isEmpty())
            special = QGuiApplication::clipboard();
        else if (isApplicationObject(only))
            special = QCoreApplication::instance();
        if (special) {
            *result = special;
            return 1;
        }
    }

    // Activation changes of a replay are side effects of the events around
    // them; replaying the recorded ones would only fight the window system.
    if (isEventType(m_event, { QEvent::WindowDeactivate, QEvent::ActivationChange }))
        return 3;
    if (!resolved)
        return 2;
    *result = resolved;
    return 1;
}

QWidget *PathLookup::findTopLevel()
{
    // Only exact name and class at the top: a window is either there or not.
    const PathComponent &wanted = m_path.constFirst();
    LevelSlots &slots = m_slots[0];
    slots.remaining = wanted.ordinal;
    if (!m_tracing) {
        // Which of several like windows an ordinal means follows Qt's order
        // of the top-level widgets, which takes a walk over every widget of
        // the application to learn; a window without like ones needs none.
        const KQT::Lookup::LikeWindows like = KQT::Lookup::parentlessWindowsLike(wanted.name, wanted.className);
        if (like.size() <= 1) {
            slots.found = like.size() == 1 && wanted.ordinal == 1 ? like.first() : nullptr;
            return static_cast<QWidget *>(slots.found);
        }
    }
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevels) {
        if (m_tracing)
            trace("Searching Top Levels %s:%s PARENT=%llx\n", qPrintable(widget->objectName()), classOf(widget),
                static_cast<unsigned long long>(reinterpret_cast<quintptr>(widget->parent())));
        if (widget->parent() || !matchesNameAndClass(widget, wanted))
            continue;
        if (m_tracing)
            trace("Top Level Widget MATCHED\n");
        if (slots.remaining == 1) {
            slots.found = widget;
            return widget;
        }
        --slots.remaining;
    }
    return nullptr;
}

QObject *PathLookup::descend(QWidget *topLevel)
{
    // A failed descent is final: another like top-level window is not tried.
    QObject *parent = topLevel;
    int level = 1;
    while (level < m_path.size()) {
        QObject *taken = resolveComponent(level, parent);
        if (!taken)
            return nullptr;
        parent = taken;
        LevelSlots &slots = m_slots[level];
        if (slots.lookThrough) {
            // The taken object is a container: search it for the same component.
            slots.lookThrough = false;
            continue;
        }
        ++level;
    }
    return parent;
}

QObject *PathLookup::resolveComponent(int level, QObject *parent)
{
    LevelSlots &slots = m_slots[level];
    slots = LevelSlots();
    const QObjectList children = parent->children();

    QObject *taken = nameClassPass(level, children, parent);
    if (!taken && m_mode >= 2)
        taken = nameSubclassPass(level, children, parent);
    if (!taken && m_mode >= 3) {
        taken = specialCasesPass(level, children, parent);
        if (m_ignoreEvent)
            return nullptr;
    }
    // The ordinal was never reached: the last like sibling stands in, which
    // only the recorded facts of an event may confirm.
    // Last of all, an unnamed component may have been given a name since.
    if (!taken && m_mode >= 3 && !slots.lastNameClass && !slots.lastNameSubclass && slots.lastNamedSinceRecorded) {
        taken = slots.lastNamedSinceRecorded;
        noteRule(KQT::Lookup::nearestSiblingRule);
        if (m_tracing)
            trace("Using a like sibling named since the recording %s:%s\n", qPrintable(taken->objectName()),
                classOf(taken));
    }
    if (!taken && (slots.lastNameClass || slots.lastNameSubclass))
        noteRule(KQT::Lookup::nearestSiblingRule);
    if (!taken && slots.lastNameClass) {
        taken = slots.lastNameClass;
        if (m_tracing)
            trace("Using non-numbered Name+Class match %s:%s\n", qPrintable(taken->objectName()), classOf(taken));
    } else if (!taken && slots.lastNameSubclass) {
        taken = slots.lastNameSubclass;
        if (m_tracing)
            trace("Using non-numbered Name+SubClass match %s:%s\n", qPrintable(taken->objectName()), classOf(taken));
    }
    slots.found = taken;
    return taken;
}

QObject *PathLookup::nameClassPass(int level, const QObjectList &children, QObject *parent)
{
    const PathComponent &wanted = m_path.at(level);
    LevelSlots &slots = m_slots[level];
    if (m_tracing)
        trace("Doing Name+Class match on (%d) children of %s:%s\n", int(children.size()),
            qPrintable(parent->objectName()), classOf(parent));
    slots.remaining = wanted.ordinal;
    ClassNameTest hasWantedClass(wanted.className);
    for (QObject *child : children) {
        if (!child)
            continue;
        if (m_tracing)
            trace("Name+Class: %s:%s = %s:%s ?\n", qPrintable(wanted.name), wanted.classLatin1.constData(),
                qPrintable(child->objectName()), classOf(child));
        const bool sameName = child->objectName() == wanted.name;
        if ((!sameName && !wanted.name.isEmpty()) || !hasWantedClass.matches(child))
            continue;
        if (!sameName) {
            slots.lastNamedSinceRecorded = child;
            continue;
        }
        if (slots.remaining == 1) {
            if (m_tracing)
                trace("NAME+CLASS MATCHED!\n");
            return child;
        }
        slots.lastNameClass = child;
        --slots.remaining;
        if (m_tracing)
            trace("NAME+CLASS matched but waiting for %d more matches\n", slots.remaining);
    }
    return nullptr;
}

QObject *PathLookup::nameSubclassPass(int level, const QObjectList &children, QObject *parent)
{
    const PathComponent &wanted = m_path.at(level);
    LevelSlots &slots = m_slots[level];
    if (m_tracing)
        trace("Doing Name+SUBClass match on (%d) children of %s:%s\n", int(children.size()),
            qPrintable(parent->objectName()), classOf(parent));
    slots.remaining = wanted.ordinal;
    for (QObject *child : children) {
        if (!child)
            continue;
        if (m_tracing)
            trace("Name+SUBClass: %s:%s = %s:%s ?\n", qPrintable(wanted.name), wanted.classLatin1.constData(),
                qPrintable(child->objectName()), classOf(child));
        if (child->objectName() != wanted.name || !child->inherits(wanted.classLatin1.constData()))
            continue;
        if (slots.remaining == 1) {
            noteRule("name+subclass");
            if (m_tracing)
                trace("NAME+SUBCLASS MATCHED!\n");
            return child;
        }
        slots.lastNameSubclass = child;
        --slots.remaining;
        if (m_tracing)
            trace("NAME+SUBCLASS matched but waiting for %d more matches\n", slots.remaining);
    }
    return nullptr;
}

QObject *PathLookup::specialCasesPass(int level, const QObjectList &children, QObject *parent)
{
    LevelSlots &slots = m_slots[level];
    if (m_tracing)
        trace("Doing SPECIAL CASES match on (%d) children of %s:%s\n", int(children.size()),
            qPrintable(parent->objectName()), classOf(parent));
    slots.remaining = m_path.at(level).ordinal;
    for (QObject *child : children) {
        if (!child)
            continue;
        // Rules may rewrite the component, so it is read afresh for each child.
        const PathComponent &wanted = m_path.at(level);
        if (m_tracing)
            trace("SPECIAL CASES: %s:%s = %s:%s ?\n", qPrintable(wanted.name), wanted.classLatin1.constData(),
                qPrintable(child->objectName()), classOf(child));
        const RuleEffect effect = specialCase(level, child);
        if (effect == RuleEffect::IgnoreEvent) {
            m_ignoreEvent = true;
            return nullptr;
        }
        if (effect == RuleEffect::NoRule)
            continue;
        if (slots.remaining == 1) {
            // Only the child actually taken is looked through; a container
            // that merely counted towards the ordinal is not.
            slots.lookThrough = effect == RuleEffect::QualifiesLookThrough;
            return child;
        }
        --slots.remaining;
    }
    return nullptr;
}

// The rules that map the widget trees of older recordings onto today's, in
// the order they are tried; the first one that holds decides for the child.
RuleEffect PathLookup::specialCase(int level, QObject *child)
{
    PathComponent &wanted = m_path[level];
    const PathComponent &previous = m_path.at(level - 1);
    // The object found for the previous component, and the one before it;
    // a few rules must not look at the top-level window itself.
    QObject *parent = m_slots.at(level - 1).found;
    QObject *grandparent = level >= 2 ? m_slots.at(level - 2).found : nullptr;
    const bool parentBelowTop = level - 1 >= 1;
    const bool grandparentBelowTop = level - 2 >= 1;
    const auto wantedIs = [&](const char *name, const char *className) {
        return (!name || wanted.name == QLatin1String(name)) && wanted.className == QLatin1String(className);
    };
    const auto childIs
        = [&](const char *name, const char *className) { return isNamed(child, name) && hasClass(child, className); };

    // Scroll-area viewports were once of their own class, now plain widgets.
    if (wantedIs(nullptr, "QAbstractScrollAreaViewport") && childIs("qt_scrollarea_viewport", "QWidget")
        && parentBelowTop && KQWidgetKinds::hadViewportClass(parent, grandparentBelowTop ? grandparent : nullptr)) {
        noteRule("#001");
        if (m_tracing)
            trace("MATCHED RULE #001 .. QAbstractScrollAreaViewport class is now a QWidget\n");
        return RuleEffect::Qualifies;
    }
    // The library's table viewport under the names of its former tables.
    if (wantedIs("LayerViewPort", "QAbstractScrollAreaViewport") && childIs("KQTableViewPort", "QWidget")) {
        noteRule("#001A");
        if (m_tracing)
            trace("MATCHED RULE #001A .. LayerViewPort:QAbstractScrollAreaViewport = KQTableViewPort:QWidget\n");
        return RuleEffect::Qualifies;
    }
    if (wantedIs("AttrViewPort", "QAbstractScrollAreaViewport") && childIs("KQTableViewPort", "QWidget")) {
        noteRule("#001B");
        return RuleEffect::Qualifies;
    }
    if (wantedIs("qt_scrollarea_viewport", "QAbstractScrollAreaViewport") && childIs("KQTableViewPort", "QWidget")) {
        noteRule("#001C");
        if (m_tracing)
            trace(
                "MATCHED RULE #001C .. qt_scrollarea_viewport:QAbstractScrollAreaViewport = KQTableViewPort:QWidget\n");
        return RuleEffect::Qualifies;
    }
    // A tab widget's page stack and tab bar gained names.
    if (wantedIs("", "QStackedWidget") && childIs("qt_tabwidget_stackedwidget", "QStackedWidget")) {
        noteRule("#002");
        if (m_tracing)
            trace("MATCHED RULE #002 .. unnamed QStackedWidget objects now named as qt_tabwidget_stackedwidget\n");
        return RuleEffect::Qualifies;
    }
    if (wantedIs("", "QTabBar") && childIs("qt_tabwidget_tabbar", "QTabBar")) {
        noteRule("#002a");
        if (m_tracing)
            trace("MATCHED RULE #002a .. unnamed QTabBar objects now named as qt_tabwidget_tabbar\n");
        return RuleEffect::Qualifies;
    }
    // Item views' scroll bars moved into containers, one bar per container.
    if (wantedIs(nullptr, "QScrollBar") && parent->inherits("QAbstractItemView")
        && (childIs("qt_scrollarea_hcontainer", "QWidget") || childIs("qt_scrollarea_vcontainer", "QWidget"))) {
        wanted.ordinal = 1;
        noteRule("#003");
        if (m_tracing)
            trace("MATCHED RULE #003 .. QAbstractItemView subclasses QScrollbar's are now inside a container widget\n");
        return RuleEffect::QualifiesLookThrough;
    }
    if (wantedIs(nullptr, "KQTableWidget") && hasClass(child, "KQTableWidgetPlus")
        && child->objectName() == wanted.name) {
        noteRule("#004");
        if (m_tracing)
            trace("MATCHED RULE #004 .. KQTableWidget replaced by non-subclass KQTableWidgetPlus\n");
        return RuleEffect::Qualifies;
    }
    if (wantedIs("AttrHScroll", "QScrollBar") && childIs("qt_scrollarea_hcontainer", "QWidget")) {
        wanted.ordinal = 1;
        noteRule("#005");
        if (m_tracing)
            trace("MATCHED RULE #005 .. AttrHScroll:QScrollBar now looks through qt_scrollarea_hcontainer:QWidget "
                  "first\n");
        return RuleEffect::QualifiesLookThrough;
    }
    if (wantedIs("AttrHScroll", "QScrollBar") && childIs("KQTableHScroll", "QScrollBar")) {
        noteRule("#005a");
        if (m_tracing)
            trace("MATCHED RULE #005a .. AttrHScroll:QScrollBar now KQTableHScroll:QScrollBar\n");
        return RuleEffect::Qualifies;
    }
    if (wantedIs("", "QScrollBar") && childIs("KQTableVScroll", "QScrollBar")
        && parent->inherits("KQTableWidgetPlus")) {
        noteRule("#005b");
        if (m_tracing)
            trace("MATCHED RULE #005b .. *:KQTableWidgetPlus/:QScrollBar==KQTableVScroll:QScrollBar\n");
        return RuleEffect::Qualifies;
    }
    // Message box buttons were once named after their text.
    if (wantedIs("&Yes", "QPushButton") && previous.className == QLatin1String("QMessageBox") && previous.name.isEmpty()
        && childIs("qt_msgbox_buttonbox", "QDialogButtonBox")) {
        wanted.name.clear();
        noteRule("#006");
        if (m_tracing)
            trace("MATCHED RULE #006 .. buttons of QMessageBox now inside a button box\n");
        return RuleEffect::QualifiesLookThrough;
    }
    if (deletesInUncreatedCellEditor(level)) {
        noteRule("#007");
        if (m_tracing)
            trace("MATCHED RULE #007 .. ignoring backspace on uncreated QLineEdit\n");
        return RuleEffect::IgnoreEvent;
    }
    return RuleEffect::NoRule;
}

// A Delete key aimed at a table cell editor that is not open now: the
// recording caught the editor of the moment, replaying it has no target and
// no purpose.
bool PathLookup::deletesInUncreatedCellEditor(int level) const
{
    if (level < 2 || m_path.at(level).className != QLatin1String("QLineEdit"))
        return false;
    const PathComponent &previous = m_path.at(level - 1);
    if (previous.name != QLatin1String("qt_scrollarea_viewport")
        || previous.className != QLatin1String("QAbstractScrollAreaViewport")
        || m_path.at(level - 2).className != QLatin1String("KQTableWidget"))
        return false;
    if (!isEventType(m_event, { QEvent::KeyPress, QEvent::KeyRelease, QEvent::ShortcutOverride }))
        return false;
    const auto *key = dynamic_cast<const QKeyEvent *>(m_event);
    return key && key->key() == Qt::Key_Delete;
}

struct LikeObjectSearch
{
    PathComponent wanted;
    QString paths;
};

void collectLikeObject(void *context, QObject *object, int)
{
    auto *search = static_cast<LikeObjectSearch *>(context);
    if (matchesNameAndClass(object, search->wanted))
        search->paths += KeltaQtMacro::convertQTObjectToString(object) + QLatin1Char('\n');
}

} // namespace

namespace KQT::Lookup {

namespace {

bool splitObjectPath(const QString &path, QList<PathComponent> *components)
{
    components->clear();
    const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty() || pieces.size() > MaxComponents)
        return false;
    for (const QString &piece : pieces) {
        // "[ordinal]name:Class"; the first ":" ends the name, so the class
        // may itself hold "::".
        const int colon = piece.indexOf(QLatin1Char(':'));
        if (colon < 0 || !piece.startsWith(QLatin1Char('[')))
            return false;
        const QStringView head = QStringView(piece).left(colon);
        const int close = head.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        PathComponent component;
        component.ordinal = head.mid(1, close - 1).toInt();
        QStringView name = head.mid(close + 1);
        const int further = name.indexOf(QLatin1Char(']'));
        if (further >= 0)
            name = name.left(further);
        component.name = name.toString();
        component.className = piece.mid(colon + 1);
        if (component.className.isEmpty() || component.name.size() > MaxNameLength
            || component.className.size() > MaxNameLength)
            return false;
        component.classLatin1 = component.className.toLatin1();
        components->append(component);
    }
    return true;
}

} // namespace

bool parseObjectPath(const QString &path, QList<PathComponent> *components)
{
    // A script names the same few paths event after event.
    constexpr qsizetype kKept = 256;
    thread_local QHash<QString, QList<PathComponent>> parsed;
    if (const auto found = parsed.constFind(path); found != parsed.constEnd()) {
        *components = *found;
        return true;
    }
    if (!splitObjectPath(path, components))
        return false;
    if (parsed.size() >= kKept)
        parsed.clear();
    parsed.insert(path, *components);
    return true;
}

QString pathsOfObjectsNamed(const QString &name, const QString &className)
{
    LikeObjectSearch search;
    search.wanted.name = name;
    search.wanted.className = className;
    KeltaQtMacro::enumerateAllQObjects(collectLikeObject, &search);
    return search.paths;
}

QStringList lastMatchRules()
{
    return s_lastMatchRules;
}

bool tookNearestSibling()
{
    return s_lastMatchRules.contains(QLatin1String(nearestSiblingRule));
}

QString likelyAlternatives(const QString &path)
{
    QList<PathComponent> components;
    if (!parseObjectPath(path, &components))
        return QString();
    return pathsOfObjectsNamed(components.last().name, components.last().className);
}

} // namespace KQT::Lookup

void KeltaQtMacro::setDebugLevel(int level)
{
    s_debugLevel = level;
}

int KeltaQtMacro::debugLevel()
{
    return s_debugLevel;
}

int KeltaQtMacro::convertStringToQTObject(QString path, QEvent *event, int mode, QObject **result)
{
    if (mode < 1 || mode > 4)
        return 2;
    QList<PathComponent> components;
    const bool parsed = KQT::Lookup::parseObjectPath(path, &components);
    if (mode == 4) {
        if (parsed)
            findQObjectByNameAndClass(components.last().name, components.last().className);
        return 2;
    }
    const bool traced = tracing();
    if (traced)
        trace("\n\n------------------------------------------------\nConvert %s to a live object\n"
              "------------------------------------------------\n%s%s",
            qPrintable(path), mode >= 2 ? "will also accept Name + Subclas matches\n" : "",
            mode >= 3 ? "will also accept Special Cases\n" : "");
    if (!parsed) {
        if (traced)
            trace("Not an object path\n");
        return 2;
    }
    const QEvent none(QEvent::None);
    QObject *found = nullptr;
    s_lastMatchRules.clear();
    const int outcome = PathLookup(components, event ? event : &none, mode).run(&found);
    if (outcome == 1 && result)
        *result = found;
    return outcome;
}

bool KeltaQtMacro::convertStringToQTObject(QString path, QObject **result)
{
    QEvent none(QEvent::None);
    QObject *found = nullptr;
    int outcome = convertStringToQTObject(path, &none, 1, &found);
    for (int mode = 2; outcome == 2 && mode <= 3; ++mode)
        outcome = convertStringToQTObject(path, &none, mode, &found);
    if (outcome != 1 || KQT::Lookup::tookNearestSibling())
        return false;
    if (result)
        *result = found;
    return true;
}

void KeltaQtMacro::findQObjectByNameAndClass(QString name, QString className)
{
    const QString paths = KQT::Lookup::pathsOfObjectsNamed(name, className);
    if (paths.isEmpty())
        return;
    std::fputs(KQ8BitText::fromUnicode(paths).constData(), stderr);
    std::fflush(stderr);
}
