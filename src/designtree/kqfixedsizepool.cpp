// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqfixedsizepool_p.h"

// Requests larger than a block go straight to the heap. Otherwise the head of the free list is
// popped, adding a chunk first when the list is empty. The block's old bytes, including the stale
// next link, are left as they are.
void *KQFixedSizePool::allocate(std::size_t size)
{
    if (size > m_blockSize)
        return ::operator new(size);
    if (!m_free)
        addChunk();
    FreeBlock *block = m_free;
    m_free = block->next;
    return block;
}

// size must equal the one given to allocate, because it alone decides whether the block was a heap
// block. A freed pool block goes to the front of the list, so it is the next one handed out.
void KQFixedSizePool::release(void *block, std::size_t size)
{
    if (!block)
        return;
    if (size > m_blockSize) {
        ::operator delete(block); // unsized: clang declares the sized form only with -fsized-deallocation
        return;
    }
    auto *freed = static_cast<FreeBlock *>(block);
    freed->next = m_free;
    m_free = freed;
}

void KQFixedSizePool::addChunk()
{
    // ::operator new returns memory aligned for any fundamental type, and m_blockSize is a
    // multiple of that alignment, so every block inside the chunk is aligned as well.
    auto *chunk = static_cast<char *>(::operator new(m_blockSize *BlocksPerChunk));
    // The loop counts down, so block 0 ends up at the head of the list and blocks are handed out
    // in address order.
    for (std::size_t i = BlocksPerChunk; i-- > 0;) {
        auto *block = reinterpret_cast<FreeBlock *>(chunk + i * m_blockSize);
        block->next = m_free;
        m_free = block;
    }
}
