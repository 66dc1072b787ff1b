#include "designtree/kqdesignviewtreechildlist_p.h"

#include <algorithm>

qsizetype KQDesignViewTreeChildList::blockFor(qsizetype index, qsizetype *blockStart) const
{
    qsizetype block = 0;
    qsizetype start = 0;
    if (m_hintBlock < m_blocks.size() && m_hintStart <= index) {
        block = m_hintBlock;
        start = m_hintStart;
    }
    while (block + 1 < m_blocks.size() && index >= start + qsizetype(m_blocks[block].size())) {
        start += qsizetype(m_blocks[block].size());
        ++block;
    }
    m_hintBlock = block;
    m_hintStart = start;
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
    index = qBound<qsizetype>(0, index, m_count);
    if (m_blocks.isEmpty())
        m_blocks.append(std::vector<Item *>());
    qsizetype start = 0;
    const qsizetype block = blockFor(index, &start);
    std::vector<Item *> &entries = m_blocks[block];
    if (entries.capacity() == 0)
        entries.reserve(8); // most parents hold a handful of children
    const bool newLast = index - start == qsizetype(entries.size());
    entries.insert(entries.begin() + (index - start), item);
    ++m_count;
    if (qsizetype(entries.size()) > MaxBlock) {
        std::vector<Item *> upper(entries.begin() + MaxBlock / 2, entries.end());
        entries.resize(MaxBlock / 2);
        entries.shrink_to_fit();
        m_blocks.insert(m_blocks.cbegin() + block + 1, std::move(upper));
        refreshLastNames();
    } else if (newLast && m_blocks.size() > 1) {
        m_lastNames[size_t(block)] = item->m_name;
    }
}

void KQDesignViewTreeChildList::refreshLastNames()
{
    m_lastNames.clear();
    if (m_blocks.size() < 2)
        return;
    m_lastNames.reserve(size_t(m_blocks.size()));
    for (const std::vector<Item *> &block : m_blocks)
        m_lastNames.push_back(block.back()->m_name);
}

void KQDesignViewTreeChildList::removeAt(qsizetype index)
{
    if (index < 0 || index >= m_count)
        return;
    qsizetype start = 0;
    const qsizetype block = blockFor(index, &start);
    std::vector<Item *> &entries = m_blocks[block];
    const bool wasLast = index - start == qsizetype(entries.size()) - 1;
    entries.erase(entries.begin() + (index - start));
    --m_count;
    if (entries.empty() && m_blocks.size() > 1) {
        m_blocks.erase(m_blocks.cbegin() + block);
        m_hintBlock = 0;
        m_hintStart = 0;
        refreshLastNames();
    } else if (wasLast && m_blocks.size() > 1) {
        m_lastNames[size_t(block)] = entries.back()->m_name;
    }
}

qsizetype KQDesignViewTreeChildList::indexOf(const Item *item) const
{
    qsizetype start = 0;
    for (const std::vector<Item *> &block : m_blocks) {
        const auto found = std::find(block.begin(), block.end(), item);
        if (found != block.end())
            return start + (found - block.begin());
        start += qsizetype(block.size());
    }
    return -1;
}

QList<KQDesignViewTreeChildList::Item *> KQDesignViewTreeChildList::toList() const
{
    QList<Item *> items;
    items.reserve(m_count);
    forEach([&items](Item *item) { items.append(item); });
    return items;
}
