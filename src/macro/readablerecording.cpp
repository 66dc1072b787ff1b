// SPDX-License-Identifier: BSD-3-Clause
#include "macro/readablerecording.h"

#include "eventrecord/macroplayevent.h"
#include "macro/objectmap_p.h"
#include "macro/scriptreader_p.h"
#include "macro/typedkeys_p.h"
#include "macro/wholefile_p.h"
#include "macro/widgetkinds/eventparameters_p.h"
#include "macro/widgetkinds/kqwidgetkind.h"
#include "macro/widgetkinds/recordedevents_p.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

using Action = KQWidgetKind::ReadableAction;
using namespace KQtRecordedEvents;

namespace {

// Widgets that do the same wherever a click lands on them.
bool clickedAnywhere(const QString &className)
{
    // Exact class names are matched, so a subclass registered under another name does not match.
    static const QLatin1String classes[] = {
        QLatin1String("QLabel"),
        QLatin1String("QDialog"),
        QLatin1String("QMainWindow"),
        QLatin1String("QFrame"),
        QLatin1String("QGroupBox"),
        QLatin1String("QStackedWidget"),
        QLatin1String("QMessageBox"),
    };
    return std::find(std::begin(classes), std::end(classes), className) != std::end(classes);
}

// Counts newline characters, so "a\nb\n" gives 2 and text without a newline gives 0.
int lineCount(const QString &text)
{
    return int(text.count(QLatin1Char('\n')));
}

// "Main/Dialog/OK" with 1 level gives "Main/Dialog". The first part is never removed: "Main" with
// 3 levels stays "Main".
QString withoutLevels(const QString &path, int levels)
{
    QStringList parts = path.split(QLatin1Char('/'));
    for (int i = 0; i < levels && parts.size() > 1; ++i)
        parts.removeLast();
    return parts.join(QLatin1Char('/'));
}

// A parameter the library does not write: a fact of a host's own kind.
QString unknownParameter(const macroplayEvent &record)
{
    // Returns the first key, in record order, that the library's parameter list lacks; empty when
    // every key is known.
    for (const macroplayEventParam &param : record.params()) {
        const auto &known = KQtEventParameters::all();
        if (std::none_of(known.cbegin(), known.cend(),
                [&param](const KQtEventParameters::Parameter &p) { return param.key == QLatin1String(p.key); }))
            return param.key;
    }
    return {};
}

// A recorded event as a call of its own, all its parameters kept.
QString rawCall(const macroplayEvent &record)
{
    // Writes the record's type and every parameter in record order as a Python dict literal, so
    // replay gets the event unchanged.
    QStringList params;
    for (const macroplayEventParam &param : record.params())
        params.append(pythonLiteral(param.key) + QLatin1String(": ") + pythonLiteral(param.value));
    return QStringLiteral("macroplay.event(%1, {%2})\n")
        .arg(pythonLiteral(record.getType()), params.join(QLatin1String(", ")));
}

// Where the leading comments and blank lines of the recording end.
qsizetype endOfLeadingComments(const QString &text)
{
    // Skips lines starting with '#' and empty lines, stopping at the first other line, including
    // an indented one. "# a\n\nx = 1\n" gives 5. A final comment without a newline gives the
    // text's size.
    qsizetype at = 0;
    while (at < text.size() && (text.at(at) == QLatin1Char('#') || text.at(at) == QLatin1Char('\n'))) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            return text.size();
        at = end + 1;
    }
    return at;
}

// Collects recorded events until code or the end of the recording arrives, then turns them into
// kqt calls or kept raw events in m_out. m_importsAt marks where the imports go. Typed keys are
// gathered by m_keys, which reports back through two callbacks.
class Converter
{
public:
    // The first callback writes typed text as a kqt call aimed at the key press's object; the
    // second keeps a record raw. m_map is declared before m_keys, so it is bound before the
    // lambdas can use it.
    explicit Converter(KQtObjectMap &map)
        : m_map(map)
        , m_keys([this](const QString &function, const macroplayEvent &keyPress,
                     const QString &argument) { call(function, targetEntry(keyPress), { argument }); },
              [this](const macroplayEvent &record, const QString &reason) { keepRecord(record, reason); })
    {
    }

    void addCode(const QString &code)
    {
        // Blank code is dropped without converting, so events on both sides of a blank line still
        // convert as one run.
        if (code.trimmed().isEmpty())
            return; // blank lines between blocks
        // Pending events are written first, so the output keeps the recording's order.
        convertEvents();
        // The first code that has a statement after its leading comments puts the imports just
        // before that statement, unless a call or kept event already set the spot.
        if (m_importsAt < 0 && endOfLeadingComments(code) < code.size())
            m_importsAt = m_out.size() + endOfLeadingComments(code);
        m_out += code;
    }
    void addEvent(macroplayEvent event)
    {
        const QString name = event.param(QLatin1String("eventName"));
        if (name == QLatin1String("WindowActivate") || name == QLatin1String("WindowDeactivate"))
            m_map.addRecordedWindow(event.param(QLatin1String("object")));
        m_events.push_back(std::move(event));
    }
    // The readable script, with `imports` before its first statement.
    QString finish(const QString &imports)
    {
        convertEvents();
        // If nothing ever set the spot, the imports go at the end.
        return m_out.insert(m_importsAt < 0 ? m_out.size() : m_importsAt, imports);
    }
    int calls() const { return m_calls; }
    int kept() const { return m_kept; }

private:
    void call(const QString &function, const QString &target, QStringList arguments)
    {
        // An empty target gives a call with no object argument.
        if (!target.isEmpty())
            arguments.prepend(target);
        markImports();
        m_out += QStringLiteral("kqt.%1(%2)\n").arg(function, arguments.join(QLatin1String(", ")));
        // Cleared so that a kept event after a call repeats its reason comment.
        m_lastReason.clear();
        ++m_calls;
    }

    void markImports()
    {
        if (m_importsAt < 0)
            m_importsAt = m_out.size();
    }

    void keepRecord(const macroplayEvent &record, const QString &reason)
    {
        markImports();
        // Consecutive kept records with the same reason share one comment line.
        if (reason != m_lastReason)
            m_out += QStringLiteral("# kept as recorded: %1\n").arg(reason);
        m_lastReason = reason;
        m_out += rawCall(record);
        ++m_kept;
    }

    void keep(size_t first, int count, const QString &reason)
    {
        for (size_t i = first; i < first + size_t(count); ++i)
            keepRecord(m_events[i], reason);
    }

    // Each record is first checked for an edited value. Key events go to m_keys: ones it reads as
    // KeepRaw are kept with their override and release events, and the others are absorbed.
    // Incidental non-key events may add a wait or a kept hover, then are skipped. Any other event
    // flushes typed keys and starts an action.
    void convertEvents()
    {
        size_t i = 0;
        while (i < m_events.size()) {
            const macroplayEvent &record = m_events[i];
            verifyEdited(record);
            const KQtTypedKeys::Reading reading = m_keys.take(record);
            if (reading == KQtTypedKeys::KeepRaw) {
                i = keepKey(i);
                continue;
            }
            if (reading == KQtTypedKeys::NotAKey && isIncidental(record)) {
                waitForWindow(i);
                keepHover(i);
            }
            if (reading != KQtTypedKeys::NotAKey || isIncidental(record)) {
                ++i;
                continue;
            }
            m_keys.flush();
            // At least one step, so an action that reports zero events cannot stall the loop.
            i += size_t(qMax(1, convertAction(i)));
        }
        m_keys.flush();
        // Keys are flushed before the events are cleared, so text typed at the end of a run is not
        // lost.
        m_events.clear();
    }

    // The entry of the object `record` went to, `levelsUp` above it, named by
    // `text` or else by the facts the record holds (a button's text, a
    // field's label).
    QString targetEntry(const macroplayEvent &record, int levelsUp = 0, QString text = {})
    {
        // With levelsUp above 0 only the given text names the entry. The record's button text and
        // field label describe the clicked child, not the ancestor.
        const QString path = withoutLevels(record.param(QLatin1String("object")), levelsUp);
        if (levelsUp > 0)
            return m_map.entryFor(path, text);
        if (text.isEmpty())
            text = withoutMnemonic(record.param(QLatin1String("buttonText")));
        return m_map.entryFor(path, text, record.param(QLatin1String("fieldLabel")));
    }

    // What the widget held when a run of keys into it ended, as the recording
    // checks it: a line edit's, text editor's or combo box's text, a slider's
    // value, a check box's state. Other values (a view's current row, a long
    // text's digest) have no kqt property to compare with.
    void verifyEdited(const macroplayEvent &record)
    {
        const QString path = record.param(QLatin1String("editedObject"));
        // A record with editedBeforeLastKey is skipped, and no verify call is written for it.
        if (path.isEmpty() || record.hasParam(QLatin1String("editedBeforeLastKey")))
            return;
        const QString value = record.param(QLatin1String("editedValue"));
        macroplayEvent edited(QStringLiteral("QT"));
        edited.addParam(QStringLiteral("object"), path);
        // The class is looked up from a record that holds only the edited object's path.
        const QString className = KQWidgetKinds::recordedClass(edited);
        QStringList arguments;
        if (className.endsWith(QLatin1String("LineEdit")) || className.endsWith(QLatin1String("ComboBox"))
            || className.endsWith(QLatin1String("TextEdit"))) {
            // A value written as a digest (starting with '<' and naming characters and a sha1) has
            // no text to compare with.
            if (value.startsWith(QLatin1Char('<')) && value.contains(QLatin1String(" characters, sha1 ")))
                return;
            arguments = QStringList { pythonLiteral(QStringLiteral("value")), pythonLiteral(value) };
        } else if (className.endsWith(QLatin1String("Slider")) || className.endsWith(QLatin1String("Dial"))
            || className.endsWith(QLatin1String("ScrollBar"))) {
            bool number = false;
            const int position = value.toInt(&number);
            if (!number)
                return;
            arguments = QStringList { pythonLiteral(QStringLiteral("value")), QString::number(position) };
        } else if (value == QLatin1String("checked") || value == QLatin1String("unchecked")) {
            arguments = QStringList { pythonLiteral(QStringLiteral("checked")),
                value == QLatin1String("checked") ? QStringLiteral("True") : QStringLiteral("False") };
        } else {
            return;
        }
        // Typed keys are flushed first, so their text is written before the check on it.
        m_keys.flush();
        call(QStringLiteral("verify"), m_map.entryFor(path), arguments);
    }

    // A window that became active before an action elsewhere: the action
    // comes once the window is there (a message box a timer opens), as the
    // recorded activation made replay wait for it.
    void waitForWindow(size_t activation)
    {
        if (m_events[activation].param(QLatin1String("eventName")) != QLatin1String("WindowActivate"))
            return;
        const size_t next = nextAction(m_events, activation + 1);
        if (next >= m_events.size())
            return;
        const QString window = m_events[activation].param(QLatin1String("object"));
        const QString target = m_events[next].param(QLatin1String("object"));
        // The '/' keeps "Main/Msg2" from counting as inside "Main/Msg". A next action on
        // "Main/Msg/OK" needs no wait; one on "Main/Edit" gets wait_for.
        if (target == window || target.startsWith(window + QLatin1Char('/')))
            return;
        m_keys.flush();
        call(QStringLiteral("wait_for"), m_map.entryFor(window), {});
    }

    // The last move over a widget that tracks the mouse (the only moves
    // without a button that are recorded), when the next action is on
    // another widget: hovering may be what shows that widget (a button a
    // table puts over the cell under the mouse).
    void keepHover(size_t move)
    {
        if (m_events[move].param(QLatin1String("eventName")) != QLatin1String("MouseMove"))
            return;
        const size_t next = nextAction(m_events, move + 1);
        if (next >= m_events.size())
            return;
        // Another move before the next action means this one is not the last, so it is dropped.
        for (size_t i = move + 1; i < next; ++i) {
            if (m_events[i].param(QLatin1String("eventName")) == QLatin1String("MouseMove"))
                return;
        }
        const QString hovered = m_events[move].param(QLatin1String("object"));
        const QString target = m_events[next].param(QLatin1String("object"));
        if (target == hovered || target.startsWith(hovered + QLatin1Char('/'))
            || !m_events[next].param(QLatin1String("eventName")).startsWith(QLatin1String("Mouse")))
            return;
        m_keys.flush();
        keep(move, 1,
            QStringLiteral("the mouse hovered over another widget just before the next click; hovering "
                           "may be what shows its target"));
    }

    // A key press kept as recorded, with the shortcut overrides before it
    // and its release after it, as replay expects them; where to go on.
    size_t keepKey(size_t press)
    {
        // For ShortcutOverride, ShortcutOverride, KeyPress and KeyRelease of one key, all four are
        // kept and the index after the release is returned. The release also goes through
        // m_keys.take, so its reading stays in step.
        const QString key = m_events[press].param(QLatin1String("key"));
        const auto isKeyEvent = [this, &key](size_t i, QLatin1String name) {
            return m_events[i].param(QLatin1String("eventName")) == name
                && m_events[i].param(QLatin1String("key")) == key;
        };
        size_t first = press;
        while (first > 0 && isKeyEvent(first - 1, QLatin1String("ShortcutOverride")))
            --first;
        size_t end = press + 1;
        if (end < m_events.size() && isKeyEvent(end, QLatin1String("KeyRelease")))
            m_keys.take(m_events[end++]);
        keep(first, int(end - first), m_keys.keepReason());
        return end;
    }

    // Writes the action starting at m_events[first]; how many events it took.
    int convertAction(size_t first)
    {
        const macroplayEvent &record = m_events[first];
        // Call writes a kqt call, KeepRaw keeps the events, Implied uses them up without writing
        // anything, and NoAction falls through to convertUnclaimed.
        const Action action = KQWidgetKinds::readableAction(m_events, first);
        switch (action.kind) {
        case Action::Call:
            call(action.function,
                action.hasTarget ? targetEntry(record, action.targetLevelsUp, action.targetText) : QString(),
                action.arguments);
            return action.events;
        case Action::KeepRaw:
            keep(first, action.events, action.reason);
            return action.events;
        case Action::Implied:
            return action.events;
        case Action::NoAction:
            break;
        }
        return convertUnclaimed(first);
    }

    int convertUnclaimed(size_t first)
    {
        const macroplayEvent &record = m_events[first];
        const QString name = record.param(QLatin1String("eventName"));
        // Events of any type other than "QT" are kept one by one.
        if (record.getType() != QLatin1String("QT")) {
            keep(first, 1, QStringLiteral("a %1 event has no kqt call").arg(record.getType()));
            return 1;
        }
        const QString className = KQWidgetKinds::recordedClass(record);
        // When the record starts a click, the whole click is kept, so its press and release stay
        // together.
        if (const QString fact = unknownParameter(record); !fact.isEmpty()) {
            const auto click = KQWidgetKinds::recordedClick(m_events, first);
            const int count = click ? click->events : 1;
            keep(first, count,
                QStringLiteral("'%1' is a fact of a widget kind this program does not have; the program that "
                               "registers it reads it")
                    .arg(fact));
            return count;
        }
        // Only a click without a drag on one of the clickedAnywhere classes becomes a call. Other
        // clicks and drags are kept raw with a reason saying which case applied.
        if (const auto click = KQWidgetKinds::recordedClick(m_events, first)) {
            if (!click->dragged && clickedAnywhere(className)) {
                const Action action = clickCall(*click);
                call(action.function, targetEntry(record), action.arguments);
            } else {
                keep(first, click->events,
                    click->dragged ? QStringLiteral("a drag on %1, which kqt has no call for").arg(className)
                                   : QStringLiteral("where a click lands on a %1 may matter, and no widget kind "
                                                    "names what it hit")
                                         .arg(className));
            }
            return click->events;
        }
        // Anything else is kept alone, one event at a time.
        keep(first, 1, QStringLiteral("a %1 event has no kqt call").arg(name));
        return 1;
    }

    KQtObjectMap &m_map;
    KQtTypedKeys m_keys;
    std::vector<macroplayEvent> m_events;
    QString m_out;
    QString m_lastReason;
    // -1 until a statement, call or kept event fixes where the imports go.
    qsizetype m_importsAt = -1;
    int m_calls = 0;
    int m_kept = 0;
};

// The sys.path lines are added only when the map lies in a folder other than the script's, e.g. a
// map in /a with a script in /b.
QString imports(const QString &output, const QString &mapFile)
{
    QString text = QStringLiteral("import kqt\n");
    const QString mapFolder = QFileInfo(mapFile).absolutePath();
    if (mapFolder != QFileInfo(output).absolutePath())
        text += QStringLiteral("import sys\nsys.path.insert(0, %1)\n").arg(pythonLiteral(mapFolder));
    return text + QStringLiteral("from %1 import *\n").arg(KQtObjectMap::moduleName(mapFile));
}

// The name a file has once its folders' links are resolved; that of the file
// itself too when it exists.
QString resolvedName(const QString &name)
{
    // An existing file gives its canonical path. Otherwise an existing folder is resolved and the
    // name appended. If the folder is missing too, the path is made absolute but left unresolved.
    const QFileInfo info(name);
    if (const QString existing = info.canonicalFilePath(); !existing.isEmpty())
        return existing;
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

} // namespace

bool KQtReadableRecording::sameFile(const QString &first, const QString &second)
{
    return resolvedName(first) == resolvedName(second);
}

// Checks come before any file is written: three distinct files, an importable map name, a loaded
// map, a readable recording and every line read. Only then are the map and the script written.
KQtReadableRecording::Result KQtReadableRecording::convert(
    const QString &recording, const QString &output, const QString &mapFile)
{
    Result result;
    // Each is written or read whole: one file in two roles would lose the
    // recording or the map.
    if (sameFile(recording, output) || sameFile(recording, mapFile) || sameFile(output, mapFile)) {
        result.problem = QStringLiteral("the recording %1, the readable script %2 and the object map %3 must be three "
                                        "files, and two of them are one")
                             .arg(recording, output, mapFile);
        return result;
    }
    const QString module = KQtObjectMap::moduleName(mapFile);
    // A module name with a hyphen or a leading digit fails this pattern.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z_0-9]*$"));
    if (!identifier.match(module).hasMatch() || !mapFile.endsWith(QLatin1String(".py"))) {
        result.problem
            = QStringLiteral("the object map %1 is no Python module a script can import (NAME.py)").arg(mapFile);
        return result;
    }
    KQtObjectMap map;
    if (!map.load(mapFile, &result.problem))
        return result;
    KQtScriptReader reader;
    if (!reader.open(recording)) {
        result.problem = QStringLiteral("cannot read %1: %2").arg(recording, reader.problem());
        return result;
    }
    reader.keepComments();
    Converter converter(map);
    KQtScriptReader::Step step = reader.next();
    // An unreadable line stops the conversion before anything is written.
    for (; step.kind != KQtScriptReader::Step::End; step = reader.next()) {
        if (step.kind == KQtScriptReader::Step::Unreadable) {
            result.problem
                = QStringLiteral("cannot read line %1 of %2: %3").arg(step.line).arg(recording, step.problem);
            return result;
        }
        if (step.kind == KQtScriptReader::Step::Event) {
            macroplayEvent event(step.type);
            event.addParams(std::move(step.params));
            converter.addEvent(std::move(event));
        } else {
            converter.addCode(step.code);
        }
    }
    // The End step's line number is taken as the recording's line count.
    result.recordedLines = step.line;
    const QString text = converter.finish(imports(output, mapFile));
    // The map first: a script is never left naming entries no map holds.
    if (!map.save(&result.problem))
        return result;
    QString error;
    // The script replaces the output file as a whole, written in UTF-8.
    if (!KQtWholeFile::replace(output, text.toUtf8(), &error)) {
        result.problem = QStringLiteral("cannot write %1: %2").arg(output, error);
        return result;
    }
    result.converted = true;
    result.readableLines = lineCount(text);
    result.calls = converter.calls();
    result.keptEvents = converter.kept();
    result.newMapEntries = map.addedEntries();
    return result;
}
