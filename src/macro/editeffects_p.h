#pragma once

#include <QPointer>
#include <QString>

class QObject;
class macroplayEvent;

// What a run of key events left in the widget it went to: the recorder
// writes the widget's value (as its kind names it) on the first event after
// the run, and replay compares it before playing that event, so a key that
// did something else on replay fails at the step after it, not hundreds of
// events later or never.
namespace KQtEditEffects {

// The form a value is written and compared in: a long text (a whole
// document) as its length and a digest, so a recording stays small.
QString storedForm(const QString &value);

// The run of key events the recorder is in, if any.
class EditRun
{
public:
    // Called for each written record before it is written: ends the run
    // when the record is not a key event into the run's object (adding that
    // object's value to it), and starts one at a key event into an object
    // with a value.
    void note(macroplayEvent &record, QObject *receiver, bool keyEvent);

private:
    QPointer<QObject> m_object;
    QString m_path;
};

} // namespace KQtEditEffects
