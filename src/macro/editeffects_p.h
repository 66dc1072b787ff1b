// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QPointer>
#include <QString>

#include <optional>

class QObject;
class macroplayEvent;

// What a run of key events left in the widget it went to, or a click on a
// widget whose clicks set its value (a check box): the recorder writes the
// widget's value (as its kind names it) on the first event after the run,
// and replay compares it before playing that event, so a key or click that
// did something else on replay fails at the step after it, not hundreds of
// events later or never. A widget the run's last key closed or hid (Return
// in a dialog) is checked by the value it held before that key instead
// (`editedBeforeLastKey`).
namespace KQtEditEffects {

// The form a value is written and compared in: a long text (a whole
// document) as its length and a digest, so a recording stays small.
QString storedForm(const QString &value);

// The run of key events the recorder is in, if any.
class EditRun
{
public:
    // Called for each written record before it is written: ends the run at
    // the first user input that is not a key event into the run's object
    // (adding that object's value to it; focus and activation changes end
    // nothing), and starts one at a key press into an object with a value
    // or a mouse press on one whose kind says clicks set it.
    void note(macroplayEvent &record, QObject *receiver, int eventType);

private:
    QPointer<QObject> m_object;
    QString m_path;
    // The value before the latest key event of the run.
    std::optional<QString> m_beforeLastKey;
    // The run began with a click: the click's mouse events belong to it.
    bool m_byClick = false;
};

} // namespace KQtEditEffects
