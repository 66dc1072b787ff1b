#include "macro/editeffects_p.h"

#include "macro/macroplayevent.h"
#include "macro/widgetkinds/kqwidgetkind.h"

#include <QCryptographicHash>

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

void EditRun::note(macroplayEvent &record, QObject *receiver, bool keyEvent)
{
    if (!m_path.isEmpty() && (receiver != m_object || !keyEvent)) {
        // An object that died during the run leaves nothing to compare.
        if (m_object) {
            if (const std::optional<QString> value = KQWidgetKinds::editedValue(m_object)) {
                record.addParam(QStringLiteral("editedObject"), m_path);
                record.addParam(QStringLiteral("editedValue"), storedForm(*value));
            }
        }
        m_object.clear();
        m_path.clear();
    }
    if (keyEvent && m_path.isEmpty() && KQWidgetKinds::editedValue(receiver)) {
        m_object = receiver;
        m_path = record.param(QStringLiteral("object"));
    }
}

} // namespace KQtEditEffects
