// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "designtree/kqcompactname.h"
#include "designtree/kqdesignviewtreeitem.h"

#include <QVarLengthArray>

#include <memory>
#include <vector>

// The ordered children of a design view tree item.
//
// A category may hold a hundred thousand children, and names rarely arrive in
// order, so a flat array would move half of itself on every insertion. The
// entries are kept in blocks of bounded size instead: inserting or removing
// moves at most one block, and a search bisects the blocks, then one block.
//
// Large lists also keep a copy of each entry's name beside it: a search then
// reads a few contiguous arrays instead of visiting an item, scattered in
// memory, at every step. Small lists (most parents hold a handful of
// children) do without.
class KQDesignViewTreeChildList
{
public:
    using Item = KQDesignViewTreeItem;

    qsizetype count() const { return m_count; }
    Item *at(qsizetype index) const;
    Item *last() const { return m_blocks.back().back(); }

    void insert(qsizetype index, Item *item);
    void removeAt(qsizetype index);
    qsizetype indexOf(const Item *item) const;
    // `item`, one of the entries, was renamed.
    void nameChanged(const Item *item);

    // Visits the entries in order. The items lie scattered in memory: each is
    // fetched a few entries ahead, so that a walk over a large level does not
    // wait for memory at every item.
    template <typename Function> void forEach(Function function) const
    {
        for (const Block &block : m_blocks) {
            const size_t size = block.size();
            for (size_t i = 0; i < size; ++i) {
                if (i + PrefetchDistance < size)
                    prefetch(block[i + PrefetchDistance]);
                function(block[i]);
            }
        }
    }

    // Bisection over entries sorted by name: `compare` returns how the sought
    // key relates to an entry's name (negative: before it, 0: equal,
    // positive: after it). Returns the index of the equal entry, stored in
    // *match, or the index where the key belongs (*match null).
    template <typename Compare> qsizetype search(Compare compare, Item **match) const;

private:
    using Block = std::vector<Item *>;
    using BlockNames = std::vector<KQCompactName>;

    static constexpr qsizetype MaxBlock = 256;
    static constexpr qsizetype LargeList = 64;

    static constexpr size_t PrefetchDistance = 8;

    // Both cache lines an item may span.
    static void prefetch(const Item *item)
    {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(item);
        __builtin_prefetch(reinterpret_cast<const char *>(item) + sizeof(Item) - 1);
#else
        Q_UNUSED(item);
#endif
    }

    const KQCompactName &nameAt(qsizetype block, qsizetype offset) const
    {
        return m_names ? (*m_names)[size_t(block)][size_t(offset)] : m_blocks[block][size_t(offset)]->m_name;
    }
    // The block holding `index` (the last block for index == count) and the
    // index of its first entry.
    qsizetype blockFor(qsizetype index, qsizetype *blockStart) const;
    void nameAllEntries();

    // One block lives inline.
    QVarLengthArray<Block, 1> m_blocks;
    // The names of the entries, block by block, once the list is large.
    std::unique_ptr<std::vector<BlockNames>> m_names;
    qsizetype m_count = 0;
    // Where the previous lookup ended, so that walking the children by index
    // stays linear and an insertion finds the block its search found.
    mutable qint32 m_hintBlock = 0;
    mutable qint32 m_hintStart = 0;
};

template <typename Compare> qsizetype KQDesignViewTreeChildList::search(Compare compare, Item **match) const
{
    *match = nullptr;
    if (m_count == 0)
        return 0;
    // The first block whose last entry does not sort before the key.
    qsizetype low = 0;
    qsizetype high = m_blocks.size();
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        if (compare(nameAt(middle, qsizetype(m_blocks[middle].size()) - 1)) > 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == m_blocks.size())
        return m_count;
    qsizetype start = 0;
    for (qsizetype b = 0; b < low; ++b)
        start += qsizetype(m_blocks[b].size());
    m_hintBlock = qint32(low);
    m_hintStart = qint32(start);

    qsizetype first = 0;
    qsizetype last = qsizetype(m_blocks[low].size()) - 1;
    while (first <= last) {
        const qsizetype middle = (first + last) / 2;
        const int order = compare(nameAt(low, middle));
        if (order == 0) {
            *match = m_blocks[low][size_t(middle)];
            return start + middle;
        }
        if (order < 0)
            last = middle - 1;
        else
            first = middle + 1;
    }
    return start + first;
}
