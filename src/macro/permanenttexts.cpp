#include "permanenttexts_p.h"

QList<QString> permanentTexts(const QList<QByteArrayView> &latin1)
{
    qsizetype total = 0;
    for (QByteArrayView text : latin1)
        total += text.size() + 1;
    // Never released: the texts are views of it.
    auto *storage = new char16_t[size_t(total)];
    QList<QString> texts;
    texts.reserve(latin1.size());
    char16_t *at = storage;
    for (QByteArrayView text : latin1) {
        for (char c : text)
            *at++ = static_cast<unsigned char>(c);
        *at++ = u'\0';
        texts.append(QString::fromRawData(reinterpret_cast<const QChar *>(at - text.size() - 1), text.size()));
    }
    return texts;
}
