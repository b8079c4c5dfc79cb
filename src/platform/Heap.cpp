#include "platform/Heap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>

namespace Heap {

void reserveInHugePages()
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    constexpr std::size_t kReserve = std::size_t(16) << 20;
    // Blocks up to twice the reserve come from the heap, and freed memory stays in it
    // until four times the reserve is free: the limits glibc's own moving thresholds
    // reach. Memory given back to the kernel would be faulted in again page by page.
    // Allocators other than glibc's refuse the options; the heap is then left alone.
    if (mallopt(M_MMAP_THRESHOLD, int(kReserve * 2)) != 1
        || mallopt(M_TRIM_THRESHOLD, int(kReserve * 4)) != 1)
        return;
    void *block = std::malloc(kReserve);
    if (!block)
        return;
    const auto start = std::uintptr_t(block);
    const auto begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (start + kReserve) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
    // Freed, the block joins the heap's free top, from which the next blocks are cut.
    std::free(block);
    // The top below the first huge page goes to a filler that is never touched, so the
    // blocks after it start on the huge page. glibc puts an 8-byte size field before a
    // block and rounds blocks to 16 bytes: this size ends the filler where the huge page
    // begins. The filler is held for the life of the process; volatile, or the compiler
    // drops an allocation that nothing reads.
    static void *volatile filler = nullptr;
    if (begin - start > 64 && !filler)
        filler = std::malloc(begin - start - 8);
}

} // namespace Heap
