// SPDX-License-Identifier: BSD-3-Clause
#include "kqsettings.h"

#include "app/kqrunenvironment.h"

#include <QSettings>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The store is process-wide by design: one application, one settings tree.
struct SettingsState
{
    bool initialised = false;
    QByteArray application; // copied: a caller's temporary must not dangle
    int major = 0;
    int minor = 0;
    bool autotest = false;
    // Built on the first path lookup after initialisation and kept from then on.
    QString releasePrefix;
    // The QSettings most recently opened by openSettings(); it stays open until the next access or
    // closeAppSettings().
    std::unique_ptr<QSettings> settings;
};

SettingsState &state()
{
    // A function-local static, so the state is built on first use regardless of static
    // initialisation order.
    static SettingsState s;
    return s;
}

QString settingsPath(const QString &key)
{
    SettingsState &s = state();
    if (!s.initialised) {
        // The warning has no trailing newline. The fallback root keeps early reads and writes out
        // of the versioned tree.
        std::fputs("KQSettings used prior to initialisation", stderr);
        std::fflush(stderr);
        return QStringLiteral("/KQSETTINGS_NOT_INIT/") + key;
    }
    if (s.releasePrefix.isEmpty()) {
        // For example, version 3.1 in an automated run gives "3.1Autotest", so the key "Tables/x"
        // becomes "/3.1Autotest/Tables/x".
        s.releasePrefix = QString::number(s.major) + QLatin1Char('.') + QString::number(s.minor);
        if (s.autotest)
            s.releasePrefix += QStringLiteral("Autotest");
    }
    return QLatin1Char('/') + s.releasePrefix + QLatin1Char('/') + key;
}

// Every access opens a fresh QSettings and releases the previous one, which
// writes its pending changes; the newest stays open until the next access.
QSettings &openSettings()
{
    SettingsState &s = state();
    // The old object is destroyed first, so its pending changes are written before the new object
    // reads the store.
    s.settings.reset();
    s.settings = std::make_unique<QSettings>(QStringLiteral("Kelta"), QString::fromLatin1(s.application));
    return *s.settings;
}

QVariant readValue(const QString &key, const QVariant &def = QVariant())
{
    const QString path = settingsPath(key);
    return openSettings().value(path, def);
}

bool writesSkipped()
{
    // Writes are skipped only after initialisation; before it they go to the fallback root.
    return state().initialised && state().autotest;
}

bool writeValue(const QString &key, const QVariant &value)
{
    const QString path = settingsPath(key);
    QSettings &settings = openSettings();
    settings.setValue(path, value);
    // setValue is written out later. isWritable tells whether the store accepts writes, not that
    // this value has reached disk.
    return settings.isWritable();
}

QString questionKey(const QString &question)
{
    return QStringLiteral("Questions/") + question;
}

QString maskKey(const QString &question)
{
    return questionKey(question) + QStringLiteral("_mask");
}

} // namespace

void KQSettingsInit(const char *const application, int major, int minor)
{
    SettingsState &s = state();
    // A null application name is stored as an empty array instead of being dereferenced.
    s.application = application ? QByteArray(application) : QByteArray();
    s.major = major;
    s.minor = minor;
    s.autotest = KQRunEnvironment::automated();
    s.initialised = true;
}

void closeAppSettings()
{
    // Destroying the open QSettings writes its pending changes. The next access opens a new one.
    state().settings.reset();
}

int KQSettingsReadIntQ(const QString &key, int def)
{
    return readValue(key, def).toInt();
}

bool KQSettingsReadBoolQ(const QString &key, bool def)
{
    return readValue(key, def).toBool();
}

double KQSettingsReadDoubleQ(const QString &key, double def)
{
    return readValue(key, def).toDouble();
}

QString KQSettingsReadStringQ(const QString &key, const QString &def)
{
    return readValue(key, def).toString();
}

QStringList KQSettingsReadStringListQ(const QString &key)
{
    return readValue(key).toStringList();
}

QByteArray KQSettingsReadByteArrayQ(const QString &key)
{
    const QVariant value = readValue(key);
    // Only a stored byte array is returned, so a string value is not converted to bytes.
    if (value.metaType().id() != QMetaType::QByteArray)
        return QByteArray();
    return value.toByteArray();
}

QStringList KQSettingsReadEntryListQ(const QString &key)
{
    const QString path = settingsPath(key);
    QSettings &settings = openSettings();
    // childKeys lists only the direct keys of the group; subgroups are not included.
    settings.beginGroup(path);
    const QStringList keys = settings.childKeys();
    settings.endGroup();
    return keys;
}

bool KQSettingsWriteIntQ(const QString &key, int value)
{
    // In an automated run the test short-circuits to true without writing.
    return writesSkipped() || writeValue(key, value);
}

bool KQSettingsWriteBoolQ(const QString &key, bool value)
{
    return writesSkipped() || writeValue(key, value);
}

bool KQSettingsWriteDoubleQ(const QString &key, double value)
{
    return writesSkipped() || writeValue(key, value);
}

bool KQSettingsWriteStringQ(const QString &key, const QString &value)
{
    // The result of writeValue is dropped, so these writes report true whether or not the store is
    // writable.
    if (!writesSkipped())
        writeValue(key, value);
    return true;
}

bool KQSettingsWriteStringListQ(const QString &key, const QStringList &value)
{
    if (!writesSkipped())
        writeValue(key, value);
    return true;
}

bool KQSettingsWriteByteArrayQ(const QString &key, const QByteArray &value)
{
    if (!writesSkipped())
        writeValue(key, value);
    return true;
}

unsigned long KQSettingsGetAnswer(const QString &question)
{
    // Going through quint32 restores the stored bit pattern. For example, a stored -1 comes back
    // as 0xFFFFFFFF.
    return static_cast<quint32>(KQSettingsReadIntQ(questionKey(question), 0));
}

unsigned long KQSettingsGetQuestionMask(const QString &question)
{
    return static_cast<quint32>(KQSettingsReadIntQ(maskKey(question), 0));
}

void KQSettingsPutAnswer(const QString &question, unsigned long answer, unsigned long mask)
{
    // Only the low 32 bits of the answer are kept, stored as a signed int.
    KQSettingsWriteIntQ(questionKey(question), static_cast<qint32>(static_cast<quint32>(answer)));
    // A zero mask is not written, so any mask stored earlier for this question stays.
    if (mask != 0)
        KQSettingsWriteIntQ(maskKey(question), static_cast<qint32>(static_cast<quint32>(mask)));
}

QStringList KQSettingsGetQuestionList()
{
    QStringList questions;
    const QStringList keys = KQSettingsReadEntryListQ(QStringLiteral("Questions"));
    for (const QString &key : keys) {
        // Mask entries live beside the answers in the same group and are left out of the list.
        if (!key.endsWith(QLatin1String("_mask")))
            questions.append(key);
    }
    return questions;
}
