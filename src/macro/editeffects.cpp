// SPDX-License-Identifier: BSD-3-Clause
#include "macro/editeffects_p.h"

#include "eventrecord/macroplayevent.h"
#include "macro/deliverygate_p.h"
#include "macro/widgetkinds/kqwidgetkind.h"

#include <QCryptographicHash>
#include <QEvent>
#include <QWidget>

namespace KQtEditEffects {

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
    if (!m_path.isEmpty() && KQtDeliveryGate::isUserInput(eventType) && (receiver != m_object || !keyEvent)) {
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
        m_object.clear();
        m_path.clear();
        m_beforeLastKey.reset();
    }
    if (!keyEvent)
        return;
    if (m_path.isEmpty()) {
        // A key released here was pressed elsewhere.
        if (eventType == QEvent::KeyRelease)
            return;
        m_beforeLastKey = KQWidgetKinds::editedValue(receiver);
        if (!m_beforeLastKey)
            return;
        m_object = receiver;
        m_path = record.param(QStringLiteral("object"));
    } else {
        m_beforeLastKey = KQWidgetKinds::editedValue(receiver);
    }
}

} // namespace KQtEditEffects
