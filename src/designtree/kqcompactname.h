// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "kqt_export.h"

// The name of a design view tree item, kept in 16 bytes.
//
// Design object names are short ASCII texts ("R1234", "3", "GND"); a tree may
// hold a million of them. Such names live inline without a heap block; longer
// ASCII names take one byte block, and names with other characters keep a
// QString. ASCII names also hand out their 8-bit text for the natural order
// without any conversion.
class KQT_EXPORT KQCompactName
{
public:
    KQCompactName() noexcept;
    explicit KQCompactName(const QString &text);
    KQCompactName(const KQCompactName &other);
    KQCompactName &operator=(const KQCompactName &other);
    KQCompactName(KQCompactName &&other) noexcept;
    KQCompactName &operator=(KQCompactName &&other) noexcept;
    ~KQCompactName();

    QString toString() const;
    bool isEmpty() const;
    bool equals(const QString &text) const;
    bool operator==(const KQCompactName &other) const;

    // The name as 8-bit text (KQ8BitText); `scratch` holds it when it had to
    // be converted, so it must outlive the returned view.
    QByteArrayView eightBit(QByteArray &scratch) const
    {
        if (tag() <= InlineCapacity)
            return QByteArrayView(m_bytes, tag());
        return heapEightBit(scratch);
    }

private:
    static constexpr int InlineCapacity = 15;
    enum Tag : unsigned char { HeapAscii = 0x40, HeapUnicode = 0x80 };

    void assign(const QString &text);
    QByteArrayView heapEightBit(QByteArray &scratch) const;
    void release();
    unsigned char tag() const { return static_cast<unsigned char>(m_bytes[InlineCapacity]); }
    void setTag(unsigned char tag) { m_bytes[InlineCapacity] = static_cast<char>(tag); }
    void *heapPointer() const;
    quint32 heapSize() const;
    void setHeap(void *pointer, quint32 size, unsigned char tag);

    // Inline: bytes 0..14 hold the text, byte 15 its length (0..15).
    // Heap: bytes 0..7 hold the pointer, bytes 8..11 the ASCII length,
    // byte 15 the tag.
    alignas(8) char m_bytes[16];
};
