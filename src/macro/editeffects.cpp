// SPDX-License-Identifier: BSD-3-Clause
#include "macro/editeffects_p.h"

#include "eventrecord/macroplayevent.h"
#include "macro/deliverygate_p.h"
#include "macro/widgetkinds/kqwidgetkind.h"

#include <QCryptographicHash>
#include <QEvent>
#include <QWidget>

namespace KQtEditEffects {

// Values up to 200 characters come back unchanged; a 201-character text becomes "<201 characters,
// sha1 " followed by the first 16 hex digits of the SHA-1 of its UTF-8 bytes and ">", so a long
// value is written and compared in that short form.
QString storedForm(const QString &value)
{
    // Long enough for any field of a form, short enough to read in a script.
    constexpr qsizetype longest = 200;
    if (value.size() <= longest)
        return value;
    const QByteArray digest = QCryptographicHash::hash(value.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("<%1 characters, sha1 %2>").arg(value.size()).arg(QLatin1String(digest));
}

void EditRun::note(macroplayEvent &record, QObject *receiver, int eventType)
{
    const bool keyEvent
        = eventType == QEvent::KeyPress || eventType == QEvent::KeyRelease || eventType == QEvent::ShortcutOverride;
    const bool mouseEvent = eventType == QEvent::MouseButtonPress || eventType == QEvent::MouseButtonRelease
        || eventType == QEvent::MouseButtonDblClick || eventType == QEvent::MouseMove;
    // The input a run is made of: keys, and for a run a click started, the
    // mouse events of that click too.
    const bool ofRun = receiver == m_object && (keyEvent || (m_byClick && mouseEvent));
    // A run ends at the first user input outside it, and events that are not user input, such as
    // focus changes, pass here without ending it. The widget's value goes onto this record, the
    // first one after the run.
    if (!m_path.isEmpty() && KQtDeliveryGate::isUserInput(eventType) && !ofRun) {
        // A deleted widget leaves the QPointer null, so a deleted or hidden widget falls back to
        // the value it held before the run's last key.
        const auto *widget = qobject_cast<const QWidget *>(m_object);
        if (widget && widget->isVisible()) {
            if (const std::optional<QString> value = KQWidgetKinds::editedValue(widget)) {
                record.addParam(QStringLiteral("editedObject"), m_path);
                record.addParam(QStringLiteral("editedValue"), storedForm(*value));
            }
        } else if (m_beforeLastKey) {
            record.addParam(QStringLiteral("editedObject"), m_path);
            record.addParam(QStringLiteral("editedValue"), storedForm(*m_beforeLastKey));
            record.addParam(QStringLiteral("editedBeforeLastKey"), 1);
        }
        // The run is cleared whether or not a value was written, so this same event may start a
        // new run below.
        m_object.clear();
        m_path.clear();
        m_beforeLastKey.reset();
        m_byClick = false;
    }
    const bool startsClick = eventType == QEvent::MouseButtonPress && KQWidgetKinds::clickSetsValue(receiver);
    // Other events, such as a wheel event or a press on a widget whose clicks set nothing, neither
    // start nor extend a run.
    if (!keyEvent && !startsClick && !(ofRun && mouseEvent))
        return;
    if (m_path.isEmpty()) {
        // A key released here was pressed elsewhere.
        if (eventType == QEvent::KeyRelease)
            return;
        // An object for which editedValue gives no value starts no run.
        m_beforeLastKey = KQWidgetKinds::editedValue(receiver);
        if (!m_beforeLastKey)
            return;
        m_object = receiver;
        m_path = record.param(QStringLiteral("object"));
        m_byClick = startsClick;
    } else {
        // Each further event of the run refreshes this, so it always holds the value from before
        // the latest one.
        m_beforeLastKey = KQWidgetKinds::editedValue(receiver);
    }
}

} // namespace KQtEditEffects
