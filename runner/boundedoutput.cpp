// SPDX-License-Identifier: BSD-3-Clause
#include "boundedoutput.h"

#include <algorithm>

BoundedOutput::BoundedOutput(qsizetype partBytes)
    : m_partBytes(partBytes)
{
}

void BoundedOutput::append(const QByteArray &bytes)
{
    qsizetype offset = 0;
    // The head fills first, up to partBytes: with partBytes 4, appending "abcdef" puts "abcd" in
    // the head and "ef" in the tail.
    if (m_head.size() < m_partBytes) {
        offset = std::min(bytes.size(), m_partBytes - m_head.size());
        m_head += bytes.left(offset);
    }
    if (offset == bytes.size())
        return;
    m_tail += bytes.sliced(offset);
    // Trimmed only once it is twice the limit, so appending stays linear.
    if (m_tail.size() > 2 * m_partBytes) {
        const qsizetype excess = m_tail.size() - m_partBytes;
        m_dropped += excess;
        m_tail.remove(0, excess);
    }
}

QByteArray BoundedOutput::bytes() const
{
    // No note when nothing was dropped and the tail fits.
    if (m_dropped == 0 && m_tail.size() <= m_partBytes)
        return m_head + m_tail;
    // The tail may hold up to twice partBytes; bytes past partBytes are left out here and counted
    // in the note, though not in m_dropped.
    const qsizetype excess = std::max<qsizetype>(0, m_tail.size() - m_partBytes);
    QByteArray note = "\n[kqt-run: " + QByteArray::number(m_dropped + excess) + " bytes dropped here]\n";
    return m_head + note + m_tail.mid(excess);
}
