#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include "kqt_export.h"

// One recorded or replayed user-interface event: a type ("QT", "QTSIG",
// "FILEBROWSER", "UIC") and named text parameters. Integers are stored as
// decimal text. A value type.
class KQT_EXPORT macroplayEvent
{
public:
    explicit macroplayEvent(const QString &type = QString());
    macroplayEvent(const macroplayEvent &other) = default;
    explicit macroplayEvent(const macroplayEvent *other);
    macroplayEvent &operator=(const macroplayEvent &other) = default;

    QString getType() const { return m_type; }
    const QHash<QString, QString> &params() const { return m_params; }
    bool hasParam(const QString &key) const { return m_params.contains(key); }
    QString param(const QString &key) const { return m_params.value(key); }
    void removeParam(const QString &key) { m_params.remove(key); }

    int addParam(const QString &key, const QString &value);
    int addParam(const QString &key, int value);

    // 0 and *value untouched when the key is absent; non-numeric text gives 0.
    int getParam(const QString &key, int *value) const;
    // The value as 8-bit text, valid while this event and the entry are unchanged.
    int getParam(const QString &key, const char **value) const;

    // The Python text `'type', {...}` as written into a script file; the
    // type, keys and values are all escaped with escapeValue().
    QString formatEvent() const;
    // The same text in the library's 8-bit codec, as a script file holds it.
    QByteArray formatEvent8Bit() const;

    // A value as the body of a Python string literal: backslash, LF, CR, TAB
    // and apostrophe escaped in that order; other control characters as \xNN;
    // characters the 8-bit codec cannot encode as \uXXXX, so nothing is lost.
    static QString escapeValue(const QString &value);

private:
    QString m_type;
    QHash<QString, QString> m_params;
    mutable QHash<QString, QByteArray> m_8bitCache;
};
