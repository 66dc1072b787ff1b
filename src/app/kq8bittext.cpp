// SPDX-License-Identifier: BSD-3-Clause
#include "kq8bittext.h"

#include <QTextCodec>

namespace {
QTextCodec *&currentCodec()
{
    // Null until first use or after setCodec(nullptr); codec() then picks Latin-1 again.
    static QTextCodec *codec = nullptr;
    return codec;
}
} // namespace

QTextCodec *KQ8BitText::codec()
{
    QTextCodec *&c = currentCodec();
    if (!c)
        c = QTextCodec::codecForName("ISO-8859-1");
    return c;
}

void KQ8BitText::setCodec(QTextCodec *codec)
{
    currentCodec() = codec;
}

bool KQ8BitText::isLatin1()
{
    return codec()->mibEnum() == 4; // ISO-8859-1
}

QByteArray KQ8BitText::fromUnicode(const QString &text)
{
    return codec()->fromUnicode(text);
}

QString KQ8BitText::toUnicode(const QByteArray &bytes)
{
    return toUnicode(QByteArrayView(bytes));
}

QString KQ8BitText::toUnicode(QByteArrayView bytes)
{
    return codec()->toUnicode(bytes.data(), int(bytes.size()));
}

// A null pointer gives an empty string without reaching the codec.
QString KQ8BitText::toUnicode(const char *bytes)
{
    return bytes ? codec()->toUnicode(bytes) : QString();
}

bool KQ8BitText::canEncode(QStringView text)
{
    // What the codec cannot encode it replaces, so that fails to come back too.
    QTextCodec *c = codec();
    // Whole strings are compared, so one unencodable character anywhere makes the result false.
    return c->toUnicode(c->fromUnicode(text)) == text;
}
