// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include "kqt_export.h"

// One parameter of a macroplayEvent (macroplayEvent::Param).
struct macroplayEventParam
{
    QString key;
    QString value;

    friend bool operator==(const macroplayEventParam &a, const macroplayEventParam &b)
    {
        return a.key == b.key && a.value == b.value;
    }
};
Q_DECLARE_TYPEINFO(macroplayEventParam, Q_RELOCATABLE_TYPE);

// One recorded or replayed user-interface event: a type ("QT", "QTSIG",
// "FILEBROWSER", "UIC") and named text parameters. Integers are stored as
// decimal text. A value type.
class KQT_EXPORT macroplayEvent
{
public:
    using Param = macroplayEventParam;

    // The parameters in the order of their keys (UTF-16 code units), which
    // is the order a script file lists them in. A recorded event has a
    // dozen or so: the list is written out as it stands, costs one
    // allocation and finds a key by comparing lengths first, where a hash
    // would hash every key, allocate its buckets and entries and be sorted
    // for every block written.
    class Params
    {
    public:
        class const_iterator
        {
        public:
            explicit const_iterator(const Param *at)
                : m_at(at)
            {
            }
            const QString &key() const { return m_at->key; }
            const QString &value() const { return m_at->value; }
            const Param &operator*() const { return *m_at; }
            const Param *operator->() const { return m_at; }
            const_iterator &operator++()
            {
                ++m_at;
                return *this;
            }
            bool operator==(const const_iterator &other) const { return m_at == other.m_at; }
            bool operator!=(const const_iterator &other) const { return m_at != other.m_at; }

        private:
            const Param *m_at;
        };

        bool isEmpty() const { return m_list.isEmpty(); }
        qsizetype size() const { return m_list.size(); }
        const_iterator begin() const { return const_iterator(m_list.constData()); }
        const_iterator end() const { return const_iterator(m_list.constData() + m_list.size()); }
        const_iterator cbegin() const { return begin(); }
        const_iterator cend() const { return end(); }

    private:
        friend class macroplayEvent;
        // The entry of `key`, or where it belongs.
        template <typename Key> QList<Param>::const_iterator lowerBound(const Key &key) const;
        template <typename Key> const Param *find(const Key &key) const;
        template <typename Key> void remove(const Key &key);

        QList<Param> m_list;
    };

    explicit macroplayEvent(const QString &type = QString());
    macroplayEvent(const macroplayEvent &other) = default;
    explicit macroplayEvent(const macroplayEvent *other);
    macroplayEvent &operator=(const macroplayEvent &other) = default;

    QString getType() const { return m_type; }
    const Params &params() const { return m_params; }
    bool hasParam(const QString &key) const;
    QString param(const QString &key) const;
    void removeParam(const QString &key);
    // The same without making a QString of a key the code spells out.
    bool hasParam(QLatin1String key) const;
    QString param(QLatin1String key) const;
    void removeParam(QLatin1String key);
    // The value of `key` without a copy, or null when absent; valid while
    // the event is unchanged.
    const QString *paramValue(QLatin1String key) const;

    int addParam(const QString &key, const QString &value);
    int addParam(const QString &key, int value);
    // Each of `params` added as addParam() adds it. A list in key order,
    // given to an event without parameters, becomes the event's list as it
    // stands.
    void addParams(QList<Param> params);

    // The decimal text of `value`; for the small numbers most events hold,
    // one text shared by all of them.
    static QString numberText(int value);

    // 0 and *value untouched when the key is absent; non-numeric text gives 0.
    int getParam(const QString &key, int *value) const;
    // The value as 8-bit text, valid while this event and the entry are unchanged.
    int getParam(const QString &key, const char **value) const;

    // The Python text `'type', {...}` as written into a script file; the
    // type, keys and values are all escaped with escapeValue().
    QString formatEvent() const;
    // The same text as a script file holds it: ASCII, so that any reader
    // reads it, whatever encoding it assumes.
    QByteArray formatEventAscii() const;
    // formatEventAscii() appended to `out`, so that a block built around the
    // event is made in one buffer.
    void appendFormattedAscii(QByteArray &out) const;

    // A value as the body of a Python string literal, in ASCII: backslash,
    // LF, CR, TAB and apostrophe escaped in that order; other control
    // characters and those up to U+00FF as \xhh, the rest of the BMP as
    // \uhhhh (a lone surrogate too), others as \Uhhhhhhhh.
    static QString escapeValue(const QString &value);

private:
    QString m_type;
    Params m_params;
    mutable QHash<QString, QByteArray> m_8bitCache;
};
