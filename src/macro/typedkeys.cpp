// SPDX-License-Identifier: BSD-3-Clause
#include "macro/typedkeys_p.h"

#include "eventrecord/macroplayevent.h"
#include "macro/widgetkinds/kqwidgetkind.h"
#include "macro/widgetkinds/recordedevents_p.h"

#include <QKeySequence>

namespace {

constexpr int kTypingModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool isModifierKey(int key)
{
    return (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_AltGr;
}

bool typesOnly(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

// Standard keys every platform binds to the same key with a modifier.
bool isBoundAlike(const QString &meaning)
{
    static const QLatin1String alike[] = { QLatin1String("Copy"), QLatin1String("Cut"), QLatin1String("Paste"),
        QLatin1String("Undo"), QLatin1String("SelectAll"), QLatin1String("Save"), QLatin1String("Open"),
        QLatin1String("New"), QLatin1String("Find"), QLatin1String("Print") };
    return std::find(std::begin(alike), std::end(alike), meaning) != std::end(alike);
}

// The standard key a key press meant where that meaning is bound to
// different keys on different platforms (Ctrl+K deleting to the end of the
// line under X11); empty for other keys.
QString platformMeaning(const macroplayEvent &record)
{
    const QString meaning = record.param(QLatin1String("standardKey"));
    const bool command = record.param(QLatin1String("modifiers")).toInt() & kTypingModifiers;
    return command && !meaning.isEmpty() && !isBoundAlike(meaning) ? meaning : QString();
}

QString keepReasonFor(const QString &meaning)
{
    return QStringLiteral("the key meant %1, which platforms bind to different keys; replay finds the key for that "
                          "meaning")
        .arg(meaning);
}

// A key the window system gave no Qt key for (X11 sends such keys for a
// key sym the keyboard map lacks) has no name that kqt.key() takes.
QString unnamedKeyReason(int key)
{
    return QStringLiteral("the key (code %1) has no name that kqt.key takes").arg(key);
}

// The key's name as kqt.key takes it, or empty for a key that has none.
QString sequenceOf(const macroplayEvent &record)
{
    const int modifiers = record.param(QLatin1String("modifiers")).toInt();
    const auto combination = QKeyCombination(Qt::KeyboardModifiers(modifiers & (kTypingModifiers | Qt::ShiftModifier)),
        Qt::Key(record.param(QLatin1String("key")).toInt()));
    return QKeySequence(combination).toString(QKeySequence::PortableText);
}

bool isTextField(const macroplayEvent &record)
{
    const QString className = KQWidgetKinds::recordedClass(record);
    return className.endsWith(QLatin1String("LineEdit")) || className.endsWith(QLatin1String("TextEdit"));
}

} // namespace

KQtTypedKeys::Reading KQtTypedKeys::take(const macroplayEvent &record)
{
    const QString name = record.param(QLatin1String("eventName"));
    const int key = record.param(QLatin1String("key")).toInt();
    if (name == QLatin1String("ShortcutOverride")) {
        // A shortcut that takes the key leaves no key press behind: the
        // override is all that tells of the key.
        if (!isModifierKey(key) && !(m_shortcut && m_shortcut->param(QLatin1String("key")).toInt() == key)) {
            resolveShortcut();
            m_shortcut = record;
        }
        return Read;
    }
    if (name == QLatin1String("KeyRelease")) {
        if (key == m_lastPressKey)
            m_lastPressKey = 0;
        if (m_shortcut && m_shortcut->param(QLatin1String("key")).toInt() == key)
            resolveShortcut();
        return Read;
    }
    if (name != QLatin1String("KeyPress"))
        return NotAKey;
    if (m_shortcut && m_shortcut->param(QLatin1String("key")).toInt() == key)
        m_shortcut.reset();
    resolveShortcut();
    const QString path = record.param(QLatin1String("object"));
    // A copy handed on to a parent while the key is still down.
    if (key == m_lastPressKey && m_lastPressPath.startsWith(path + QLatin1Char('/')))
        return Read;
    m_lastPressKey = key;
    m_lastPressPath = path;
    if (isModifierKey(key))
        return Read;
    // A key that moved to another item of a view names the item it reached,
    // which replay goes to wherever the rows have moved.
    if (record.hasParam(QLatin1String("viewText"))) {
        flush();
        m_keepReason = QStringLiteral("the key moved to '%1' in a view; replay finds that item wherever it is now")
                           .arg(record.param(QLatin1String("viewText")));
        return KeepRaw;
    }
    const int modifiers = record.param(QLatin1String("modifiers")).toInt();
    const QString text = record.param(QLatin1String("text"));
    // A completer's list, a window of its own, hands what is typed on to
    // the field it completes.
    const bool completerList
        = !path.contains(QLatin1Char('/')) && KQWidgetKinds::recordedClass(record).endsWith(QLatin1String("View"));
    if (completerList && m_lastTyped && !(modifiers & kTypingModifiers) && typesOnly(text)) {
        typeInto(*m_lastTyped, text);
        return Read;
    }
    // Keys into a pop-up go where its keyboard focus is, which may move on
    // as the keys close it; replay follows the recorded ones there.
    if (completerList || path.contains(QLatin1String(":QComboBoxPrivateContainer"))
        || KQWidgetKinds::recordedClass(record) == QLatin1String("QMenu")) {
        flush();
        m_keepReason = QStringLiteral("keys into an open list or menu go where its keyboard focus is, which replay "
                                      "follows");
        return KeepRaw;
    }
    const bool inRun = path == m_path && !m_text.isEmpty();
    if (record.hasParam(QLatin1String("clipboardText")) && isTextField(record)) {
        typeInto(record, record.param(QLatin1String("clipboardText")));
        return Read;
    }
    if (!(modifiers & kTypingModifiers) && typesOnly(text)) {
        typeInto(record, text);
        return Read;
    }
    if (const QString meaning = platformMeaning(record); !meaning.isEmpty()) {
        flush();
        m_keepReason = keepReasonFor(meaning);
        return KeepRaw;
    }
    if (inRun && modifiers == 0) {
        switch (key) {
        case Qt::Key_Backspace:
            if (m_cursor > 0) {
                m_text.remove(--m_cursor, 1);
                return Read;
            }
            break;
        case Qt::Key_Delete:
            if (m_cursor < m_text.size()) {
                m_text.remove(m_cursor, 1);
                return Read;
            }
            break;
        case Qt::Key_Left:
            if (m_cursor > 0) {
                --m_cursor;
                return Read;
            }
            break;
        case Qt::Key_Right:
            if (m_cursor < m_text.size()) {
                ++m_cursor;
                return Read;
            }
            break;
        default:
            break;
        }
    }
    const QString sequence = sequenceOf(record);
    if (sequence.isEmpty()) {
        flush();
        m_keepReason = unnamedKeyReason(key);
        return KeepRaw;
    }
    press(record, sequence);
    return Read;
}

void KQtTypedKeys::resolveShortcut()
{
    if (!m_shortcut)
        return;
    const macroplayEvent shortcut = *m_shortcut;
    m_shortcut.reset();
    if (const QString meaning = platformMeaning(shortcut); !meaning.isEmpty()) {
        flushText();
        m_emitKept(shortcut, keepReasonFor(meaning));
        return;
    }
    const QString sequence = sequenceOf(shortcut);
    if (sequence.isEmpty()) {
        flushText();
        m_emitKept(shortcut, unnamedKeyReason(shortcut.param(QLatin1String("key")).toInt()));
        return;
    }
    press(shortcut, sequence);
}

void KQtTypedKeys::typeInto(const macroplayEvent &keyPress, const QString &text)
{
    const QString path = keyPress.param(QLatin1String("object"));
    if (path != m_path || !m_runStart)
        flushText();
    if (!m_runStart)
        m_runStart = keyPress;
    m_lastTyped = keyPress;
    m_path = path;
    m_text.insert(m_cursor, text);
    m_cursor += text.size();
}

void KQtTypedKeys::press(const macroplayEvent &keyPress, const QString &sequence)
{
    flushText();
    m_emitCall(QStringLiteral("key"), keyPress, KQtRecordedEvents::pythonLiteral(sequence));
}

void KQtTypedKeys::flush()
{
    flushText();
    resolveShortcut();
}

void KQtTypedKeys::flushText()
{
    if (m_runStart && !m_text.isEmpty()) {
        m_emitCall(QStringLiteral("type_text"), *m_runStart, KQtRecordedEvents::pythonLiteral(m_text));
        // Keys that moved the cursor back into the typed text, after it.
        for (qsizetype i = m_cursor; i < m_text.size(); ++i)
            m_emitCall(QStringLiteral("key"), *m_runStart, KQtRecordedEvents::pythonLiteral(QStringLiteral("Left")));
    }
    m_runStart.reset();
    m_path.clear();
    m_text.clear();
    m_cursor = 0;
}
