#pragma once
// Scans over the text of a whole-file read or of a text cut into lines,
// vectorised where the machine allows, and the backing of fresh memory ahead
// of its first writes.
#include <cstddef>

namespace utf8file
{

// Where the next LF unit stands in [p, end), or end.
const char16_t* findLF(const char16_t* p, const char16_t* end);

// Where the next CR or LF unit stands in [p, end), or end.
const char16_t* findLineEnd(const char16_t* p, const char16_t* end);

// The number of LF bytes among the n bytes at p.
std::size_t countLF(const char* p, std::size_t n);

// Adds up, over n bytes: those that begin a character (all but continuation
// bytes) and those that lead a 4-byte form, which makes two units; and LFs.
void countBounds(const unsigned char* p, std::size_t n, long long& units, long long& lfs);

// Has the system back the whole pages of [p, p + bytes) with memory now, as
// first writes would, where it can. Fresh memory costs most at its first
// touch, and pages touched on several threads at once come in that much
// sooner.
void populate(void* p, std::size_t bytes);

} // namespace utf8file
