// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstddef>
#include <new>

// Blocks of one size, taken from chunks and kept on a free list when
// released. Expanding a level makes its widget items by the hundred
// thousand, and removing them frees as many; a pool serves each with a few
// instructions instead of a heap allocation. Chunks stay with the pool for
// the process's life and serve the next level. GUI thread only, like the
// items it serves.
class KQFixedSizePool
{
public:
    // Blocks are rounded up to the strictest fundamental alignment, so that
    // each suits any object of up to `blockSize` bytes.
    explicit KQFixedSizePool(std::size_t blockSize)
        : m_blockSize(
            (blockSize + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t))
    {
    }
    KQFixedSizePool(const KQFixedSizePool &) = delete;
    KQFixedSizePool &operator=(const KQFixedSizePool &) = delete;

    // A block of `size` bytes; sizes other than the pool's go to the heap.
    void *allocate(std::size_t size);
    void release(void *block, std::size_t size);

private:
    struct FreeBlock
    {
        FreeBlock *next;
    };
    static constexpr std::size_t BlocksPerChunk = 1024;

    void addChunk();

    const std::size_t m_blockSize;
    FreeBlock *m_free = nullptr;
};
