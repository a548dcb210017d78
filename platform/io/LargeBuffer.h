#pragma once
// Memory for the big buffers of a load. Each fresh 4 KiB page costs a page
// fault when first written, which for a file of many megabytes adds up to a
// large part of its load; and the allocator keeps what a load freed unless
// told otherwise.
#include <cstddef>
#include <string>

namespace io
{

// Asks the system to back the whole 2 MiB pages inside [block, block + bytes)
// with huge pages where it offers them; only speed changes.
void PreferHugePages(void* block, std::size_t bytes);

// Makes `text` hold `size` bytes (zeros, to be overwritten), asking the
// system for huge pages for a big one, so that filling it takes few faults.
void ResizeLarge(std::string& text, std::size_t size);

// Gives the pages the allocator holds free back to the system (after a big
// load, whose buffers are gone). Takes a few milliseconds.
void ReleaseFreedMemory();

} // namespace io
