#pragma once
// Readies the C run time's heap for a burst of many small allocations that
// together take about `bytes` (for instance a file loaded as one string per
// line), for as long as the object lives.
//
// Touching fresh memory one 4 KiB page at a time is slow (a fault per page);
// the heap's next `bytes` are therefore asked to be backed by 2 MiB pages, and
// large blocks are kept on the heap meanwhile so they share that memory. Only
// speed changes: any step that cannot be taken is skipped, and on systems
// without such a heap the object does nothing.
#include <cstddef>

namespace win
{

class HeapPrepare
{
  public:
    explicit HeapPrepare(std::size_t bytes);
    ~HeapPrepare();
    HeapPrepare(const HeapPrepare&) = delete;
    HeapPrepare& operator=(const HeapPrepare&) = delete;

  private:
    bool active_ = false;
};

} // namespace win
