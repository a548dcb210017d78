#include "platform/win/HeapPrepare.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace win
{
namespace
{
// Below this the 4 KiB faults cost little.
constexpr std::size_t kWorthIt = 8u << 20;
constexpr std::uintptr_t kHugePage = 2u << 20;
} // namespace

#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)

HeapPrepare::HeapPrepare(std::size_t bytes)
{
    if (bytes < kWorthIt) return;
    // While active: every block, large ones too, comes from the one growing
    // heap (no separate mappings), and freed memory at its top is kept.
    if (!mallopt(M_MMAP_MAX, 0)) return;
    active_ = true;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<std::size_t>(bytes * 2, 1u << 30)));
    // Grow the heap by `bytes` at once, mark that stretch for 2 MiB pages,
    // and give it back at once: it becomes the free top of the heap, from
    // which the coming small blocks are cut. Untouched, it costs no memory.
    void* block = std::malloc(bytes);
    if (!block) return;
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kHugePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(block);
}

HeapPrepare::~HeapPrepare()
{
    if (!active_) return;
    // The heap's own defaults again.
    mallopt(M_MMAP_MAX, 65536);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
}

#else

HeapPrepare::HeapPrepare(std::size_t) {}
HeapPrepare::~HeapPrepare() = default;

#endif

} // namespace win
