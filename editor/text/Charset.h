#pragma once
// The editor's encodings: their order and names, the charset declaration
// found in a document's lines, and the byte maps between ISO-8859-2 and
// CP-1250.
class QString;
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The order is fixed: wherever an encoding is held as an index, these values.
enum TCharsetKind { ckUtf8 = 0, ckIso88592 = 1, ckCp1250 = 2, ckUnknown = 3 };

namespace charset
{

// "UTF-8", "ISO-8859-2", "CP-1250", "Nieznany", indexed by TCharsetKind.
inline constexpr const char* kNames[4] = {"UTF-8", "ISO-8859-2", "CP-1250", "Nieznany"};
QString Name(TCharsetKind kind);
// The kind whose name is exactly `name` (case counts), or none.
std::optional<TCharsetKind> KindFromName(const QString& name);

// Bytes of A to Z become a to z; every other byte stays.
std::string AsciiLower(std::string_view line);

// The first line that contains "charset" after ASCII lower-casing.
struct CharsetLine {
    int index = 0;       // 0-based index of the line
    std::string lowered; // its text, ASCII lower-cased
};
std::optional<CharsetLine> FindCharsetLine(const std::vector<std::string>& lines);
// The same over a file's bytes, its lines split at CR LF, CR and LF.
std::optional<CharsetLine> FindCharsetLineInFile(std::string_view bytes);
// The same over `count` lines read one at a time by `line(i)`; stops at the first hit.
std::optional<CharsetLine> FindCharsetLine(int count, const std::function<std::string(int)>& line);

// The offset of the first "charset" (A to Z in any case) in `text` at or after
// `from`, or npos. Sixty-four bytes at a time where the processor allows.
std::size_t FindCharsetWord(std::string_view text, std::size_t from);
// The number of line feeds in `text`.
int CountLineFeeds(std::string_view text);
// The first line of a whole text (lines ending in LF) that contains
// "charset": its 0-based index. Nothing but ASCII counts, so the editor's
// buffer, whatever form its non-ASCII characters take there, gives the same
// line as its 8-bit lines.
std::optional<int> FindCharsetLineIndex(std::string_view text);

// The offset of the first "charset" in a text kept across edits, so that a
// big document is searched whole only once. Each edit is reported with the
// text around it after the edit (EditWindow bytes on either side); an edit
// that may have removed the word found makes the offset unknown again.
class FirstCharsetTracker
{
  public:
    static constexpr std::size_t EditWindow = 6; // "charset" is seven bytes
    bool Known() const { return known_; }
    std::optional<std::size_t> Offset() const { return offset_; }
    // The result of a whole search (FindCharsetWord from 0; npos: none).
    void Set(std::size_t offset);
    void Forget() { known_ = false; }
    // `length` bytes inserted at `position`; `around` is the text from
    // `aroundStart` = position - EditWindow (or 0) to position + length +
    // EditWindow (or the end).
    void Inserted(std::size_t position, std::size_t length, std::string_view around, std::size_t aroundStart);
    // `length` bytes deleted at `position`; `around` as above, without the
    // inserted length.
    void Deleted(std::size_t position, std::size_t length, std::string_view around, std::size_t aroundStart);

  private:
    void consider(std::string_view around, std::size_t aroundStart);
    bool known_ = false;
    std::optional<std::size_t> offset_;
};

// The encoding a lower-cased charset line declares. After each "charset" come
// optional blanks, an optional "=" with optional blanks after it and an
// optional quote (" or '), then the value: "win..." declares CP-1250,
// "iso-8859-2" ISO-8859-2, "utf-8" UTF-8. The three are searched
// independently and UTF-8 wins over ISO-8859-2, which wins over CP-1250; none
// when no value is known.
std::optional<TCharsetKind> DeclaredCharset(std::string_view loweredLine);

// Where a line that mentions "charset" (in any case) says it: a <meta>
// element that declares a known encoding, else a style sheet's @charset rule
// that does, else only a mention (the word itself; its line may still declare
// an encoding, as in a <meta> element cut across lines). Columns are byte
// offsets into the line, [begin, end).
struct Declaration {
    enum Kind { MetaElement, CharsetRule, Mention };
    Kind kind;
    std::optional<TCharsetKind> charset;
    std::size_t begin, end;
};
std::optional<Declaration> FindDeclaration(std::string_view line);

// The character of an ISO-8859-2 byte: 00..9F stand for U+0000..U+009F (the
// C1 controls among them), A0..FF by the ISO-8859-2 table.
char16_t IsoToUnicode(unsigned char byte);

// Whether the byte at `offset` of a whole document stands in markup: not in a
// comment, a script or style block, a processing instruction ("<?...?>") or
// inside another tag (its quoted values included). Only ASCII counts.
bool StandsInMarkup(std::string_view text, std::size_t offset);

// The line a whole document declares its charset on: the first line that
// mentions "charset", passing over each line whose <meta> declaration stands
// outside markup (such as one a script writes). `first` is the offset of the
// first "charset" when known. Lines end at CR LF, CR or LF; only ASCII counts.
std::optional<int> FindDeclaredCharsetLineIndex(std::string_view text,
                                                std::size_t first = std::string_view::npos);
// The same with the line's text, ASCII lower-cased.
std::optional<CharsetLine> FindDeclaredCharsetLine(std::string_view text);

// The encoding an XML declaration at the start of `firstLine` names in its
// encoding value ("utf-8", "iso-8859-2", "win...", in any case, as the charset
// values), and where the value stands between its quotes, [begin, end).
struct XmlEncoding {
    TCharsetKind kind;
    std::size_t begin, end;
};
std::optional<XmlEncoding> FindXmlEncoding(std::string_view firstLine);

// The ISO-8859-2 road between the two code pages. Reading: every character that both code pages have
// takes its CP-1250 byte (A1..BE hold the fifteen codes that differ); the C1
// controls CP-1250 lacks stay as they are. Same length.
std::string IsoToCp1250(std::string_view line);
void IsoToCp1250(const char* in, std::size_t n, char* out); // `out` may be `in`
// Writing: every character ISO-8859-2 has takes its byte; the others (the
// typographic quotes, dashes, "€", "…", ...) their nearest plain form ("\"",
// "-", "EUR", "...") or "?", each counted in `replaced` when given. At most
// kIsoFitMax bytes per input byte.
inline constexpr std::size_t kIsoFitMax = 3;
std::string Cp1250ToIso(std::string_view line, std::size_t* replaced = nullptr);
char* Cp1250ToIso(const char* in, std::size_t n, char* out, std::size_t* replaced = nullptr);

// The CP-1250 road's repair: the ISO-8859-2 codes of the six Polish letters
// Ą Ś Ź ą ś ź (A1 A6 AC B1 B6 BC) become their CP-1250 codes (A5 8C 8F B9 9C
// 9F); every other byte stays. Same length.
std::string IsoToCp1250Replace(std::string_view line);
void IsoToCp1250Replace(const char* in, std::size_t n, char* out); // `out` may be `in`

} // namespace charset
