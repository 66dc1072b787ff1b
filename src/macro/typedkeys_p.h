// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "eventrecord/macroplayevent.h"

// Recorded key presses read as what they typed: a run of keys that only
// type into one object becomes one text (Backspace, Delete, Left and Right
// inside it folded in, a paste into a text field taken as its clipboard
// text), and every other key a key sequence of its own ('Ctrl+S',
// 'Return'). Calls come out through `emitCall(function, keyPress, argument)`,
// with the key press that names the target (the first of a typed text).
// A key whose meaning platforms bind to different keys (Ctrl+K deleting to
// the end of the line under X11) stays as recorded, since its recorded
// meaning is what replay maps.
class KQtTypedKeys
{
public:
    using CallSink
        = std::function<void(const QString &function, const macroplayEvent &keyPress, const QString &argument)>;
    // A key event to keep as recorded, and why.
    using KeptSink = std::function<void(const macroplayEvent &record, const QString &reason)>;
    KQtTypedKeys(CallSink emitCall, KeptSink emitKept)
        : m_emitCall(std::move(emitCall))
        , m_emitKept(std::move(emitKept))
    {
    }

    enum Reading {
        NotAKey,
        Read, // taken in
        KeepRaw, // a key press to keep as recorded, for keepReason()
    };
    Reading take(const macroplayEvent &record);
    QString keepReason() const { return m_keepReason; }
    // Ends the run of typed text and writes a key a shortcut took, before an
    // action of another kind.
    void flush();

private:
    void typeInto(const macroplayEvent &keyPress, const QString &text);
    void press(const macroplayEvent &keyPress, const QString &sequence);
    void flushText();
    // The key of a shortcut override that no key press followed.
    void resolveShortcut();

    CallSink m_emitCall;
    KeptSink m_emitKept;
    std::optional<macroplayEvent> m_shortcut;
    QString m_path; // where the run types
    std::optional<macroplayEvent> m_runStart;
    // The key press that typed last, into the field a completer list serves.
    std::optional<macroplayEvent> m_lastTyped;
    QString m_text;
    qsizetype m_cursor = 0;
    // The key press last read, to tell the copies Qt hands to the parents
    // of its receiver from a second press.
    QString m_lastPressPath;
    int m_lastPressKey = 0;
    QString m_keepReason;
};
