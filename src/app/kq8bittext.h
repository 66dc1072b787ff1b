// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "kqt_export.h"

class QTextCodec;

// The library-wide codec for 8-bit text: every string that crosses into
// scripts, script files and C callers goes through it. Latin-1 unless the
// application runs in Japanese mode, where it is Shift-JIS.
class KQT_EXPORT KQ8BitText
{
public:
    static QTextCodec *codec();
    static void setCodec(QTextCodec *codec); // null restores Latin-1
    // Whether every byte is the character of the same number.
    static bool isLatin1();

    static QByteArray fromUnicode(const QString &text);
    static QString toUnicode(const QByteArray &bytes);
    static QString toUnicode(QByteArrayView bytes);
    static QString toUnicode(const char *bytes);
    // Whether the text is written and read back unchanged; some codecs
    // accept characters they read back as others (Shift-JIS: U+F86F).
    static bool canEncode(QStringView text);
};
