// SPDX-License-Identifier: BSD-3-Clause
#include "permanenttexts_p.h"

// Builds the table in three passes, each relying on the one before. First it copies every Latin-1
// text into one owned block, widened to 16-bit units with a NUL after each, and wraps each copy in
// a raw-data QString. Next it sizes the bucket table to the smallest power of two at least four
// times the text count, and fills it by counting sort. Last it maps each text's start offset to
// its index, so indexOfStored() can know a copy by its address alone.
PermanentTexts::PermanentTexts(const QList<QByteArrayView> &latin1)
{
    qsizetype total = 0;
    for (QByteArrayView text : latin1)
        total += text.size() + 1;
    m_storage = std::make_unique<char16_t[]>(size_t(total));
    m_texts.reserve(latin1.size());
    m_indexAtOffset.assign(size_t(total), -1);
    std::vector<size_t> starts;
    starts.reserve(size_t(latin1.size()));
    char16_t *at = m_storage.get();
    for (QByteArrayView text : latin1) {
        const char16_t *start = at;
        starts.push_back(size_t(start - m_storage.get()));
        for (char c : text)
            *at++ = static_cast<unsigned char>(c);
        *at++ = u'\0';
        m_longest = qMax(m_longest, text.size());
        m_texts.append(QString::fromRawData(reinterpret_cast<const QChar *>(start), text.size()));
    }

    // About four buckets a text keeps most buckets to one text or none.
    size_t buckets = 1;
    while (buckets < size_t(latin1.size()) * 4)
        buckets *= 2;
    m_bucketMask = buckets - 1;
    std::vector<size_t> bucketOfText;
    bucketOfText.reserve(size_t(m_texts.size()));
    m_bucketStart.assign(buckets + 1, 0);
    for (const QString &text : std::as_const(m_texts)) {
        bucketOfText.push_back(bucketOf(QStringView(text)));
        ++m_bucketStart[bucketOfText.back() + 1];
    }
    for (size_t b = 0; b < buckets; ++b)
        m_bucketStart[b + 1] += m_bucketStart[b];
    m_bucketItems.resize(size_t(m_texts.size()));
    // Holds the next free slot of each bucket; filling in text order keeps a bucket's texts in
    // table order, so find() meets the first equal text first.
    std::vector<int> filled(m_bucketStart.cbegin(), m_bucketStart.cend() - 1);
    for (size_t i = 0; i < bucketOfText.size(); ++i)
        m_bucketItems[size_t(filled[bucketOfText[i]]++)] = int(i);

    // Uses find() rather than i, so a repeated text maps to the index of its first copy.
    for (size_t i = 0; i < starts.size(); ++i)
        m_indexAtOffset[starts[i]] = int(find(QStringView(m_texts.at(qsizetype(i)))));
}

const PermanentTexts &smallNumberTexts()
{
    // Most recorded numbers (positions, modifiers, counts, delays) are small.
    static const PermanentTexts small = [] {
        QList<QByteArray> digits;
        for (int i = 0; i < 1024; ++i)
            digits.append(QByteArray::number(i));
        return PermanentTexts(QList<QByteArrayView>(digits.cbegin(), digits.cend()));
    }();
    return small;
}
