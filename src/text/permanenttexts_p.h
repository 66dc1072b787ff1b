// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArrayView>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

#include "kqt_export.h"

// Texts made once and kept by a table that lives until the program ends.
// Each is raw data (NUL-terminated) in one block the table owns, so copying
// one counts no references: for the keys, numbers and names that every
// replayed event repeats, that spares an atomic operation at every copy and
// every release. Copies must not outlive the table.
//
// A text is found through a bucket chosen by its length and its first and
// last characters: nearly every bucket holds one text or none, and the text
// looked up is read only to compare it with that one. Texts longer than the
// longest one (object paths) are turned away at once.
class KQT_TESTS_EXPORT PermanentTexts
{
public:
    explicit PermanentTexts(const QList<QByteArrayView> &latin1);

    const QString &at(qsizetype i) const { return m_texts.at(i); }
    qsizetype size() const { return m_texts.size(); }

    // The index of the first text equal to `text`, or -1.
    qsizetype indexOf(QStringView text) const
    {
        // A text of this table (the usual case: keys and names read from a
        // script are these texts) is known by where it lies.
        const qsizetype stored = indexOfStored(text);
        return stored >= 0 ? stored : find(text);
    }
    qsizetype indexOf(QLatin1String text) const { return find(text); }
    // The same for a text that is one of this table's own (at() or a copy of
    // it), without reading it; -1 for any other text.
    qsizetype indexOfStored(QStringView text) const
    {
        const quintptr offset = (quintptr(text.data()) - quintptr(m_storage.get())) / sizeof(char16_t);
        if (offset < m_indexAtOffset.size()) {
            const int i = m_indexAtOffset[offset];
            if (i >= 0 && m_texts.at(i).size() == text.size())
                return i;
        }
        return -1;
    }

private:
    template <typename Text> qsizetype find(Text text) const
    {
        if (text.size() > m_longest)
            return -1;
        const size_t bucket = bucketOf(text);
        for (int k = m_bucketStart[bucket]; k < m_bucketStart[bucket + 1]; ++k) {
            const int i = m_bucketItems[size_t(k)];
            const QString &stored = m_texts.at(i);
            if (stored.size() == text.size()
                && sameCharacters(reinterpret_cast<const char16_t *>(stored.constData()), text))
                return i;
        }
        return -1;
    }

    template <typename Text> size_t bucketOf(Text text) const
    {
        const size_t first = text.isEmpty() ? 0 : text.front().unicode();
        const size_t last = text.isEmpty() ? 0 : text.back().unicode();
        return (size_t(text.size()) * 31 + first * 7 + last) & m_bucketMask;
    }

    // Compared here rather than by QString's operator==, whose general
    // comparison costs more than these short texts.
    static bool sameCharacters(const char16_t *stored, QLatin1String text)
    {
        for (const char c : text) {
            if (*stored++ != static_cast<unsigned char>(c))
                return false;
        }
        return true;
    }
    static bool sameCharacters(const char16_t *stored, QStringView text)
    {
        for (const QChar c : text) {
            if (*stored++ != c.unicode())
                return false;
        }
        return true;
    }

    std::unique_ptr<char16_t[]> m_storage; // before the texts, which view it
    QList<QString> m_texts;
    qsizetype m_longest = -1;
    size_t m_bucketMask = 0;
    std::vector<int> m_bucketStart; // bucket b holds m_bucketItems[start[b]] up to start[b + 1]
    std::vector<int> m_bucketItems; // text indexes, in table order within a bucket
    // For the text starting at each offset of the storage, the first text
    // equal to it; -1 at other offsets.
    std::vector<int> m_indexAtOffset;
};

// The decimal texts of 0 to 1023, which macroplayEvent::numberText() hands
// out: the index of such a text is its number.
const PermanentTexts &smallNumberTexts();
