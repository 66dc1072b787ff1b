// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "kqt_export.h"

// Persistent settings of the library and its hosts.
//
// Every key lives under "/<major>.<minor>/" of organisation "Kelta" and the
// application given to KQSettingsInit(). When AUTOTEST is defined at
// initialisation the prefix gains "Autotest" and every write is skipped (and
// reported as successful), so automated runs never change a user's settings.

KQT_EXPORT void KQSettingsInit(const char *const application, int major, int minor);
KQT_EXPORT void closeAppSettings();

KQT_EXPORT int KQSettingsReadIntQ(const QString &key, int def);
KQT_EXPORT bool KQSettingsReadBoolQ(const QString &key, bool def);
KQT_EXPORT double KQSettingsReadDoubleQ(const QString &key, double def);
KQT_EXPORT QString KQSettingsReadStringQ(const QString &key, const QString &def);
KQT_EXPORT QStringList KQSettingsReadStringListQ(const QString &key);
// A null array unless the stored value really is a byte array.
KQT_EXPORT QByteArray KQSettingsReadByteArrayQ(const QString &key);
// Child keys (not child groups) of the group `key`.
KQT_EXPORT QStringList KQSettingsReadEntryListQ(const QString &key);

// Int, bool and double writes report QSettings::isWritable(); the others
// always succeed.
KQT_EXPORT bool KQSettingsWriteIntQ(const QString &key, int value);
KQT_EXPORT bool KQSettingsWriteBoolQ(const QString &key, bool value);
KQT_EXPORT bool KQSettingsWriteDoubleQ(const QString &key, double value);
KQT_EXPORT bool KQSettingsWriteStringQ(const QString &key, const QString &value);
KQT_EXPORT bool KQSettingsWriteStringListQ(const QString &key, const QStringList &value);
KQT_EXPORT bool KQSettingsWriteByteArrayQ(const QString &key, const QByteArray &value);

// Remembered answers under "Questions/<question>" and "<question>_mask". The
// bits are the host's; they are stored as signed 32-bit values and come back
// unchanged (bit 31 included).
KQT_EXPORT unsigned long KQSettingsGetAnswer(const QString &question);
KQT_EXPORT unsigned long KQSettingsGetQuestionMask(const QString &question);
KQT_EXPORT void KQSettingsPutAnswer(const QString &question, unsigned long answer, unsigned long mask);
KQT_EXPORT QStringList KQSettingsGetQuestionList();
