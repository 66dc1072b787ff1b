// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqcompactname.h"

#include "app/kq8bittext.h"

#include <cstring>

namespace {

// Decides the storage form: any UTF-16 unit at or above 0x80 sends the name to the QString form.
bool isAscii(const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Narrows each UTF-16 unit to one byte and writes no terminator. Callers check isAscii first, so
// no character is lost, and target must hold text.size() bytes.
void copyAscii(const QString &text, char *target)
{
    const QChar *source = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        target[i] = static_cast<char>(source[i].unicode());
}

} // namespace

// All-zero bytes form the inline empty name: tag 0 means inline with length 0.
KQCompactName::KQCompactName() noexcept
{
    std::memset(m_bytes, 0, sizeof m_bytes);
}

KQCompactName::KQCompactName(const QString &text)
{
    // Zeroing first gives assign a valid empty name to overwrite; assign writes over the bytes
    // without releasing anything.
    std::memset(m_bytes, 0, sizeof m_bytes);
    assign(text);
}

KQCompactName::KQCompactName(const KQCompactName &other)
{
    // The bytes start as an empty inline name, so the release inside operator= frees nothing.
    std::memset(m_bytes, 0, sizeof m_bytes);
    *this = other;
}

KQCompactName &KQCompactName::operator=(const KQCompactName &other)
{
    if (this == &other)
        return *this;
    release();
    // Heap forms are deep-copied, so each object owns its own block and can free it alone. Inline
    // names copy all 16 bytes, length tag included.
    if (other.tag() == HeapAscii) {
        char *copy = new char[other.heapSize()];
        std::memcpy(copy, other.heapPointer(), other.heapSize());
        setHeap(copy, other.heapSize(), HeapAscii);
    } else if (other.tag() == HeapUnicode) {
        setHeap(new QString(*static_cast<const QString *>(other.heapPointer())), 0, HeapUnicode);
    } else {
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    }
    return *this;
}

KQCompactName::KQCompactName(KQCompactName &&other) noexcept
{
    // The heap pointer changes owner by copying its bytes. Zeroing the source leaves it an empty
    // inline name whose destructor frees nothing.
    std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    std::memset(other.m_bytes, 0, sizeof other.m_bytes);
}

KQCompactName &KQCompactName::operator=(KQCompactName &&other) noexcept
{
    if (this != &other) {
        release();
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        std::memset(other.m_bytes, 0, sizeof other.m_bytes);
    }
    return *this;
}

KQCompactName::~KQCompactName()
{
    release();
}

// Example: "R1234" is ASCII with size 5, so it is stored inline with tag 5. A 20-character ASCII
// name gets a 20-byte block, tag HeapAscii and size 20. "Ω1" goes to a QString. Length tags 0 to
// 15 never collide with 0x40 or 0x80.
void KQCompactName::assign(const QString &text)
{
    if (!isAscii(text)) {
        setHeap(new QString(text), 0, HeapUnicode);
    } else if (text.size() <= InlineCapacity) {
        copyAscii(text, m_bytes);
        setTag(static_cast<unsigned char>(text.size()));
    } else {
        char *bytes = new char[size_t(text.size())];
        copyAscii(text, bytes);
        setHeap(bytes, quint32(text.size()), HeapAscii);
    }
}

// Frees the block that the tag names, then zeroes every byte. This leaves an empty inline name, so
// calling release a second time is harmless.
void KQCompactName::release()
{
    if (tag() == HeapAscii)
        delete[] static_cast<char *>(heapPointer());
    else if (tag() == HeapUnicode)
        delete static_cast<QString *>(heapPointer());
    std::memset(m_bytes, 0, sizeof m_bytes);
}

void *KQCompactName::heapPointer() const
{
    void *pointer;
    // memcpy reads the pointer out of the char array without relying on aliasing or alignment.
    std::memcpy(&pointer, m_bytes, sizeof pointer);
    return pointer;
}

quint32 KQCompactName::heapSize() const
{
    quint32 size;
    std::memcpy(&size, m_bytes + sizeof(void *), sizeof size);
    return size;
}

void KQCompactName::setHeap(void *pointer, quint32 size, unsigned char tag)
{
    std::memcpy(m_bytes, &pointer, sizeof pointer);
    std::memcpy(m_bytes + sizeof(void *), &size, sizeof size);
    setTag(tag);
}

QString KQCompactName::toString() const
{
    switch (tag()) {
    case HeapAscii:
        // Latin-1 decoding is exact here because the stored bytes are all ASCII.
        return QString::fromLatin1(static_cast<const char *>(heapPointer()), heapSize());
    case HeapUnicode:
        return *static_cast<const QString *>(heapPointer());
    default:
        return QString::fromLatin1(m_bytes, tag());
    }
}

// Empty text is ASCII with size 0, so assign always stores it inline; tag 0 is therefore the only
// empty form.
bool KQCompactName::isEmpty() const
{
    return tag() == 0;
}

namespace {

// Compares the lengths first, then each UTF-16 unit against the byte read as unsigned.
bool equalsAscii(const QString &text, const char *bytes, qsizetype size)
{
    if (text.size() != size)
        return false;
    const QChar *chars = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        if (chars[i].unicode() != static_cast<unsigned char>(bytes[i]))
            return false;
    }
    return true;
}

} // namespace

bool KQCompactName::equals(const QString &text) const
{
    switch (tag()) {
    case HeapAscii:
        return equalsAscii(text, static_cast<const char *>(heapPointer()), qsizetype(heapSize()));
    case HeapUnicode:
        return text == *static_cast<const QString *>(heapPointer());
    default:
        return equalsAscii(text, m_bytes, tag());
    }
}

// Requiring equal tags is sound because assign picks the form from the content alone and copies
// keep it, so one text always has one form. Inline names compare only their first tag() bytes.
bool KQCompactName::operator==(const KQCompactName &other) const
{
    if (tag() != other.tag())
        return false;
    switch (tag()) {
    case HeapAscii:
        return heapSize() == other.heapSize() && std::memcmp(heapPointer(), other.heapPointer(), heapSize()) == 0;
    case HeapUnicode:
        return *static_cast<const QString *>(heapPointer()) == *static_cast<const QString *>(other.heapPointer());
    default:
        return std::memcmp(m_bytes, other.m_bytes, tag()) == 0;
    }
}

// Reached only for heap tags, since inline tags are at most 15. ASCII bytes are viewed in place. A
// Unicode name is converted into scratch, so the view lives only as long as scratch.
QByteArrayView KQCompactName::heapEightBit(QByteArray &scratch) const
{
    if (tag() == HeapAscii)
        return QByteArrayView(static_cast<const char *>(heapPointer()), qsizetype(heapSize()));
    scratch = KQ8BitText::fromUnicode(*static_cast<const QString *>(heapPointer()));
    return QByteArrayView(scratch);
}
