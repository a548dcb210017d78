#pragma once
// Writing text held as UTF-8 (the editor control's document, lines ending in
// LF) out as the bytes of an 8-bit file, streamed in bounded chunks straight
// from the text, with no copy of it.
//
// Each character is first taken to CP-1250 as the ANSI conversion does (its
// best fit or "?"; a malformed byte gives "?"; U+FEFF is dropped), then
// written as the target's form of that byte; every LF is written as the line
// break asked for. A character that does not come out as itself (a fit, "?",
// dropped, or a form marked lost) is counted. Runs of ASCII are copied as they
// stand, so the forms of the ASCII bytes must be the bytes themselves.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace win
{

// What one CP-1250 byte becomes in the target: one to three bytes, and whether
// the target lacks its character (written as a fit, and counted).
struct ByteForm {
    char bytes[3];
    std::uint8_t length;
    bool lost;
};
using ByteForms = std::array<ByteForm, 256>;

// Every byte written as itself.
const ByteForms& identityForms();

struct AnsiWriteStats {
    std::size_t lost = 0;                           // characters not written as themselves
    std::size_t firstLost = std::string_view::npos; // offset in the text of the first one
};

inline constexpr std::size_t kAnsiWriteChunk = 256 * 1024;

using ChunkSink = std::function<void(std::string_view chunk)>;

// Writes `utf8` through `forms`, every LF as `lineBreak` (at most four bytes),
// then `lineBreak` once more when `breakAtEnd`. `sink` gets the bytes in order,
// in chunks of at most `chunk` bytes (at least 320), none empty. With
// `c1Bytes` the C1 controls U+0080..U+009F are written as the bytes 80..9F
// (a target that has them, as ISO-8859-2 does) instead of through CP-1250.
// A null `sink` writes nothing and only counts.
AnsiWriteStats WriteAnsiText(std::string_view utf8, const ByteForms& forms, std::string_view lineBreak,
                             bool breakAtEnd, const ChunkSink& sink, std::size_t chunk = kAnsiWriteChunk,
                             bool c1Bytes = false);

} // namespace win
