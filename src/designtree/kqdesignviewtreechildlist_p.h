#pragma once

#include "designtree/kqcompactname.h"
#include "designtree/kqdesignviewtreeitem.h"

#include <QList>
#include <QVarLengthArray>

#include <vector>

// The ordered children of a design view tree item.
//
// A category may hold a hundred thousand children, and names rarely arrive in
// order, so a flat array would move half of itself on every insertion. The
// entries are kept in blocks of bounded size instead: inserting or removing
// moves at most one block, and a search bisects the blocks, then one block.
// The blocks' last names are copied into one small array, so that the
// bisection over blocks does not visit an item (a cache miss) at each step.
class KQDesignViewTreeChildList
{
public:
    using Item = KQDesignViewTreeItem;

    qsizetype count() const { return m_count; }
    Item *at(qsizetype index) const;
    Item *first() const { return m_blocks.front().front(); }
    Item *last() const { return m_blocks.back().back(); }

    void insert(qsizetype index, Item *item);
    void append(Item *item) { insert(m_count, item); }
    void removeAt(qsizetype index);
    qsizetype indexOf(const Item *item) const;
    QList<Item *> toList() const;

    template <typename Function> void forEach(Function function) const
    {
        for (const std::vector<Item *> &block : m_blocks) {
            for (Item *item : block)
                function(item);
        }
    }

    // Bisection over entries sorted by name: `compare` returns how the sought
    // key relates to an entry's name (negative: before it, 0: equal,
    // positive: after it). Returns the index of the equal entry, stored in
    // *match, or the index where the key belongs (*match null).
    template <typename Compare> qsizetype search(Compare compare, Item **match) const;

    // An entry was renamed.
    void nameChanged() { refreshLastNames(); }

private:
    static constexpr qsizetype MaxBlock = 1024;

    // The block holding `index` (the last block for index == count) and the
    // index of its first entry.
    qsizetype blockFor(qsizetype index, qsizetype *blockStart) const;
    void refreshLastNames();

    // One block lives inline: most parents hold a handful of children.
    QVarLengthArray<std::vector<Item *>, 1> m_blocks;
    qsizetype m_count = 0;
    // Where the previous lookup ended, so that walking the children by index
    // stays linear.
    mutable qsizetype m_hintBlock = 0;
    mutable qsizetype m_hintStart = 0;
    // The last name of each block while there are several blocks.
    std::vector<KQCompactName> m_lastNames;
};

template <typename Compare> qsizetype KQDesignViewTreeChildList::search(Compare compare, Item **match) const
{
    *match = nullptr;
    if (m_count == 0)
        return 0;
    // The first block whose last entry does not sort before the key.
    qsizetype low = 0;
    qsizetype high = m_blocks.size();
    const bool haveNames = qsizetype(m_lastNames.size()) == m_blocks.size();
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        const KQCompactName &last = haveNames ? m_lastNames[size_t(middle)] : m_blocks[middle].back()->m_name;
        if (compare(last) > 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == m_blocks.size())
        return m_count;
    qsizetype start = 0;
    for (qsizetype b = 0; b < low; ++b)
        start += qsizetype(m_blocks[b].size());

    const std::vector<Item *> &block = m_blocks[low];
    qsizetype first = 0;
    qsizetype last = qsizetype(block.size()) - 1;
    while (first <= last) {
        const qsizetype middle = (first + last) / 2;
        const int order = compare(block[size_t(middle)]->m_name);
        if (order == 0) {
            *match = block[size_t(middle)];
            return start + middle;
        }
        if (order < 0)
            last = middle - 1;
        else
            first = middle + 1;
    }
    return start + first;
}
