/*
 * Builds the table in two passes: it sums every text's length plus one for its NUL, allocates that
 * many UTF-16 units once, then copies each text in and records its index under its length.
 */
#include "permanenttexts_p.h"

PermanentTexts::PermanentTexts(const QList<QByteArrayView> &latin1)
{
    qsizetype total = 0;
    for (QByteArrayView text : latin1)
        total += text.size() + 1;
    m_storage = std::make_unique<char16_t[]>(size_t(total));
    m_texts.reserve(latin1.size());
    char16_t *at = m_storage.get();
    for (QByteArrayView text : latin1) {
        const char16_t *start = at;
        // Going through unsigned char, byte 0xE9 widens to U+00E9 rather than sign-extending.
        for (char c : text)
            *at++ = static_cast<unsigned char>(c);
        *at++ = u'\0';
        const size_t length = size_t(text.size());
        if (m_byLength.size() <= length)
            m_byLength.resize(length + 1);
        m_byLength[length].append(m_texts.size());
        m_texts.append(QString::fromRawData(reinterpret_cast<const QChar *>(start), text.size()));
    }
}
