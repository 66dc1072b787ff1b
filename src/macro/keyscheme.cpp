// SPDX-License-Identifier: BSD-3-Clause
#include "macro/keyscheme_p.h"

#include "eventrecord/macroplayevent.h"
#include "macro/macroreport_p.h"
#include "macro/widgetkinds/kqwidgetkind.h"

#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMetaEnum>
#include <QSet>

namespace KQtKeyScheme {

namespace {

using StandardKey = QKeySequence::StandardKey;

int combinedKey(const QKeyEvent *event)
{
    // As QKeyEvent::matches(): keypad and group switch make no difference.
    return (int(event->modifiers()) | event->key()) & ~int(Qt::KeypadModifier | Qt::GroupSwitchModifier);
}

// Key combination -> the standard keys it means on this platform. The
// bindings do not change while the application runs.
const QHash<int, QList<StandardKey>> &bindings()
{
    static const QHash<int, QList<StandardKey>> table = [] {
        QHash<int, QList<StandardKey>> keys;
        const QMetaEnum names = QMetaEnum::fromType<StandardKey>();
        for (int i = 0; i < names.keyCount(); ++i) {
            const auto standard = StandardKey(names.value(i));
            for (const QKeySequence &sequence : QKeySequence::keyBindings(standard)) {
                if (sequence.count() == 1)
                    keys[sequence[0].toCombined()].append(standard);
            }
        }
        return keys;
    }();
    return table;
}

// The standard keys text editors act on; the others (Back, Close, Quit ...)
// are the application's business, and a key that means one of them on one
// platform only keeps its ordinary meaning for an editor.
bool isEditingKey(StandardKey key)
{
    switch (key) {
    case QKeySequence::Delete:
    case QKeySequence::Cut:
    case QKeySequence::Copy:
    case QKeySequence::Paste:
    case QKeySequence::Undo:
    case QKeySequence::Redo:
    case QKeySequence::SelectAll:
    case QKeySequence::Deselect:
    case QKeySequence::DeleteStartOfWord:
    case QKeySequence::DeleteEndOfWord:
    case QKeySequence::DeleteEndOfLine:
    case QKeySequence::DeleteCompleteLine:
    case QKeySequence::InsertParagraphSeparator:
    case QKeySequence::InsertLineSeparator:
    case QKeySequence::Backspace:
        return true;
    default:
        return key >= QKeySequence::MoveToNextChar && key <= QKeySequence::SelectEndOfDocument;
    }
}

QSet<StandardKey> editingMeaning(const QList<StandardKey> &keys)
{
    QSet<StandardKey> editing;
    for (StandardKey key : keys) {
        if (isEditingKey(key))
            editing.insert(key);
    }
    return editing;
}

QList<StandardKey> parseMeaning(const QString &names)
{
    QList<StandardKey> keys;
    const QMetaEnum meta = QMetaEnum::fromType<StandardKey>();
    for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = meta.keyToValue(name.trimmed().toLatin1().constData(), &ok);
        if (ok)
            keys.append(StandardKey(value));
    }
    return keys;
}

// A live key combination whose editing meaning is exactly `wanted`.
int liveKeyFor(const QSet<StandardKey> &wanted)
{
    for (StandardKey key : wanted) {
        for (const QKeySequence &sequence : QKeySequence::keyBindings(key)) {
            if (sequence.count() != 1)
                continue;
            const int combined = sequence[0].toCombined();
            if (editingMeaning(bindings().value(combined)) == wanted)
                return combined;
        }
    }
    return 0;
}

// The editing actions some platforms bind no key to, done the way the
// target's own kind of widget does them where a key is bound.
bool perform(StandardKey key, QObject *target)
{
    const KQWidgetKind *kind = KQWidgetKinds::kindFor(target);
    return kind && kind->performEditingKey(key, target);
}

} // namespace

QString meaningOf(const QKeyEvent *event)
{
    const QList<StandardKey> keys = bindings().value(combinedKey(event));
    if (keys.isEmpty())
        return QString();
    const QMetaEnum names = QMetaEnum::fromType<StandardKey>();
    QStringList out;
    for (StandardKey key : keys)
        out.append(QLatin1String(names.valueToKey(key)));
    return out.join(QLatin1Char(','));
}

Translation translate(const macroplayEvent &record, QObject *target, std::unique_ptr<QEvent> &event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        || !record.hasParam(QStringLiteral("standardKey")))
        return Translation::Unchanged;
    const auto *key = static_cast<const QKeyEvent *>(event.get());
    const QSet<StandardKey> recorded = editingMeaning(parseMeaning(record.param(QStringLiteral("standardKey"))));
    const QSet<StandardKey> live = editingMeaning(bindings().value(combinedKey(key)));
    if (recorded == live)
        return Translation::Unchanged;
    const bool shortcutOverride = record.param(QStringLiteral("eventName")) == QLatin1String("ShortcutOverride");
    if (recorded.isEmpty()) {
        KQtMacroReport::trace(1, "QT MACRO : IGNORING THIS KEY - it meant no editing key where it was recorded\n");
        return Translation::Dropped;
    }
    if (const int combined = liveKeyFor(recorded)) {
        const QKeyCombination liveKey = QKeyCombination::fromCombined(combined);
        event = std::make_unique<QKeyEvent>(
            type, liveKey.key(), liveKey.keyboardModifiers(), QString(), key->isAutoRepeat(), key->count());
        return Translation::Replaced;
    }
    // The override only asks whether the editor wants the key; the press
    // does the work.
    if (recorded.size() == 1 && (shortcutOverride || perform(*recorded.cbegin(), target)))
        return Translation::Performed;
    return Translation::Unchanged;
}

QList<QKeyCombination> liveApplicationKeys(const macroplayEvent &record, const QKeyEvent *event)
{
    QList<QKeyCombination> keys;
    const int recorded = combinedKey(event);
    for (StandardKey key : parseMeaning(record.param(QStringLiteral("standardKey")))) {
        if (isEditingKey(key))
            continue;
        // An action given the standard key listens to its first binding only.
        for (const QKeySequence &sequence : QKeySequence::keyBindings(key)) {
            if (sequence.count() == 1 && sequence[0].toCombined() != recorded && !keys.contains(sequence[0]))
                keys.append(sequence[0]);
        }
    }
    return keys;
}

} // namespace KQtKeyScheme
