// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqdesignviewtreechildlist_p.h"

#include <algorithm>

// Finds the block by walking forward, starting from the hint when the hint is usable and from
// block 0 otherwise. The walk stops at the last block, so an index at or past the end lands there.
// Example: with blocks of 256 and 128 entries, index 300 gives block 1 with *blockStart 256.
qsizetype KQDesignViewTreeChildList::blockFor(qsizetype index, qsizetype *blockStart) const
{
    qsizetype block = 0;
    qsizetype start = 0;
    // The hint only helps going forward: an index before the hinted block's start restarts the
    // walk at block 0.
    if (m_hintBlock < m_blocks.size() && m_hintStart <= index) {
        block = m_hintBlock;
        start = m_hintStart;
    }
    while (block + 1 < m_blocks.size() && index >= start + qsizetype(m_blocks[block].size())) {
        start += qsizetype(m_blocks[block].size());
        ++block;
    }
    // Remembering where this lookup ended lets the next one with a nearby or larger index skip the
    // blocks before it.
    m_hintBlock = qint32(block);
    m_hintStart = qint32(start);
    *blockStart = start;
    return block;
}

KQDesignViewTreeChildList::Item *KQDesignViewTreeChildList::at(qsizetype index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    qsizetype start = 0;
    const qsizetype block = blockFor(index, &start);
    return m_blocks[block][size_t(index - start)];
}

void KQDesignViewTreeChildList::insert(qsizetype index, Item *item)
{
    // Indices out of range are clamped, so insertion goes to the front or the back.
    index = qBound<qsizetype>(0, index, m_count);
    if (m_blocks.isEmpty())
        m_blocks.append(Block());
    qsizetype start = 0;
    const qsizetype block = blockFor(index, &start);
    Block &entries = m_blocks[block];
    const qsizetype offset = index - start;
    if (entries.capacity() == 0)
        entries.reserve(8); // most parents hold a handful of children
    entries.insert(entries.begin() + offset, item);
    // The name copies mirror the entries position for position, so nameAt() can read either array
    // at the same offsets.
    if (m_names) {
        BlockNames &names = (*m_names)[size_t(block)];
        names.insert(names.begin() + offset, item->m_name);
    }
    ++m_count;

    // A block that grows to 257 entries is split into 128 and 129, and the upper half goes right
    // after it. The hinted block keeps its start either way.
    if (qsizetype(entries.size()) > MaxBlock) {
        Block upper(entries.begin() + MaxBlock / 2, entries.end());
        entries.resize(MaxBlock / 2);
        m_blocks.insert(m_blocks.cbegin() + block + 1, std::move(upper));
        if (m_names) {
            BlockNames &names = (*m_names)[size_t(block)];
            BlockNames upperNames(names.begin() + MaxBlock / 2, names.end());
            names.resize(MaxBlock / 2);
            m_names->insert(m_names->begin() + block + 1, std::move(upperNames));
        }
    }
    // Name copies are made once, when the count passes 64; removals never drop them.
    if (!m_names && m_count > LargeList)
        nameAllEntries();
}

void KQDesignViewTreeChildList::removeAt(qsizetype index)
{
    if (index < 0 || index >= m_count)
        return;
    qsizetype start = 0;
    const qsizetype block = blockFor(index, &start);
    Block &entries = m_blocks[block];
    entries.erase(entries.begin() + (index - start));
    if (m_names) {
        BlockNames &names = (*m_names)[size_t(block)];
        names.erase(names.begin() + (index - start));
    }
    --m_count;
    // An emptied block is erased unless it is the only one, so last() and blockFor() always have a
    // block after the first insertion. The hint is reset because the block indices after it shift.
    if (entries.empty() && m_blocks.size() > 1) {
        m_blocks.erase(m_blocks.cbegin() + block);
        if (m_names)
            m_names->erase(m_names->begin() + block);
        m_hintBlock = 0;
        m_hintStart = 0;
    }
}

void KQDesignViewTreeChildList::nameAllEntries()
{
    m_names = std::make_unique<std::vector<BlockNames>>();
    m_names->reserve(size_t(m_blocks.size()));
    for (const Block &block : m_blocks) {
        BlockNames names;
        names.reserve(block.capacity());
        for (const Item *item : block)
            names.push_back(item->m_name);
        m_names->push_back(std::move(names));
    }
}

// For small lists this does nothing, because nameAt() reads names from the items themselves.
void KQDesignViewTreeChildList::nameChanged(const Item *item)
{
    if (!m_names)
        return;
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        const Block &block = m_blocks[b];
        const auto found = std::find(block.begin(), block.end(), item);
        if (found != block.end()) {
            (*m_names)[size_t(b)][size_t(found - block.begin())] = item->m_name;
            return;
        }
    }
}

// Linear scan over all blocks; returns -1 when `item` is not an entry.
qsizetype KQDesignViewTreeChildList::indexOf(const Item *item) const
{
    qsizetype start = 0;
    for (const Block &block : m_blocks) {
        const auto found = std::find(block.begin(), block.end(), item);
        if (found != block.end())
            return start + (found - block.begin());
        start += qsizetype(block.size());
    }
    return -1;
}
