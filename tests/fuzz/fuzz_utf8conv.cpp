// The utility's strict conversions and the converters beneath them. Every
// string is copied into a buffer of exactly its own size, so that a read past
// its end is caught.
#include "FuzzSupport.h"

#include "UTF8Conv.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win/Utf8.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr std::uint32_t kIllFormed = 0x80070459; // HRESULT of ERROR_NO_UNICODE_TRANSLATION

// The copy is by length, so any zero units inside the string are kept.
std::u16string toU16(const CString& s) { return std::u16string(s.GetString(), s.GetLength()); }

void checkConverters(const std::uint8_t* data, std::size_t size)
{
    // Zero bytes and units count like any other here.
    const int n = static_cast<int>(size);
    const auto* src = reinterpret_cast<const char*>(data);
    const auto expected = fuzzref::strictUtf8ToUtf16(std::string_view(src, size));
    // The error is cleared first, so the later check sees only what this call set.
    win::SetLastError(win::ERROR_SUCCESS);
    // A null buffer of size zero asks only for the number of units needed.
    const int units = win::MultiByteToWideCharUtf8(src, n, nullptr, 0);
    // Empty input is not checked.
    if (size == 0) {
    } else if (expected) {
        FUZZ_CHECK(units == static_cast<int>(expected->size()));
        // The buffer is exactly the reported size, so any write past it is caught.
        std::unique_ptr<char16_t[]> out(new char16_t[units]);
        FUZZ_CHECK(win::MultiByteToWideCharUtf8(src, n, out.get(), units) == units);
        FUZZ_CHECK(std::u16string_view(out.get(), units) == *expected);
        // A buffer one unit short must yield 0, not a partial result.
        if (units > 1) FUZZ_CHECK(win::MultiByteToWideCharUtf8(src, n, out.get(), units - 1) == 0);
    } else {
        FUZZ_CHECK(units == 0);
        FUZZ_CHECK(win::GetLastError() == win::ERROR_NO_UNICODE_TRANSLATION);
    }

    // The same bytes, read as UTF-16 units, feed the other direction. The reference converter
    // replaces what cannot be encoded.
    const std::u16string wide = fuzzref::unitsOf(data, size);
    const std::string utf8 = fuzzref::utf16ToUtf8Replacing(wide);
    if (!wide.empty()) {
        std::unique_ptr<char16_t[]> in(new char16_t[wide.size()]);
        std::copy(wide.begin(), wide.end(), in.get());
        const int m = static_cast<int>(wide.size());
        // Asks for the byte count first, then converts into a buffer of exactly that size.
        const int bytes = win::WideCharToMultiByteUtf8(in.get(), m, nullptr, 0);
        FUZZ_CHECK(bytes == static_cast<int>(utf8.size()));
        std::unique_ptr<char[]> out(new char[bytes]);
        FUZZ_CHECK(win::WideCharToMultiByteUtf8(in.get(), m, out.get(), bytes) == bytes);
        FUZZ_CHECK(std::string_view(out.get(), bytes) == utf8);
    }
}

void checkUtf8ToUtf16(const std::uint8_t* data, std::size_t size)
{
    // The text before the first zero byte, once ended by a zero and once not.
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    // Both copies hold only the bytes before the first zero.
    const std::size_t length = zero ? static_cast<std::size_t>(zero - data) : size;
    std::unique_ptr<char[]> terminated(new char[length + 1]);
    std::memcpy(terminated.get(), data, length);
    terminated[length] = '\0';
    // The bare copy has no terminator, so the counted overload must stop at length. It gets at
    // least one byte even when length is 0.
    std::unique_ptr<char[]> bare(new char[std::max<std::size_t>(length, 1)]);
    std::memcpy(bare.get(), data, length);

    const auto expected = fuzzref::strictUtf8ToUtf16(std::string_view(terminated.get(), length));
    // Form 0 reads up to the terminator and form 1 reads a counted length. Both must agree with
    // the reference.
    for (int form = 0; form < 2; ++form) {
        try {
            const CString text = form == 0 ? UTF8ToUTF16(terminated.get()) : UTF8ToUTF16(bare.get(), length);
            FUZZ_CHECK(expected.has_value());
            FUZZ_CHECK(toU16(text) == *expected);
            // Valid text survives the way back.
            FUZZ_CHECK(std::string_view(UTF16ToUTF8(text.GetString()).GetString()) ==
                       std::string_view(terminated.get(), length));
        } catch (const mfc::COleException& e) {
            // Ill-formed text must throw COleException with this HRESULT, never return a partial
            // string.
            FUZZ_CHECK(!expected.has_value());
            FUZZ_CHECK(static_cast<std::uint32_t>(e.m_sc) == kIllFormed);
        }
    }
}

void checkUtf16ToUtf8(const std::uint8_t* data, std::size_t size)
{
    std::u16string wide = fuzzref::unitsOf(data, size);
    {
        // Counted units: a zero unit is a character like any other.
        std::vector<char> counted;
        // The counted overload returns how many bytes of the vector hold the result.
        const std::size_t got = UTF16ToUTF8(wide.data(), wide.size(), counted);
        FUZZ_CHECK(std::string_view(counted.data(), got) == fuzzref::utf16ToUtf8Replacing(wide));
    }
    // If no zero unit is found, find returns npos and the min keeps the whole string.
    wide.resize(std::min(wide.find(u'\0'), wide.size())); // the text before the first zero unit
    std::unique_ptr<char16_t[]> in(new char16_t[wide.size() + 1]);
    std::copy(wide.begin(), wide.end(), in.get());
    in[wide.size()] = u'\0';

    const std::string expected = fuzzref::utf16ToUtf8Replacing(wide);
    const CStringA utf8 = UTF16ToUTF8(in.get());
    FUZZ_CHECK(std::string_view(utf8.GetString(), utf8.GetLength()) == expected);
    // A starting size of 0 to 6 bytes makes the converter grow the vector. Afterwards it must have
    // room for a terminator whenever the result is not empty.
    std::vector<char> buffer(size % 7); // any size to start from
    const std::size_t got = UTF16ToUTF8(in.get(), buffer);
    FUZZ_CHECK(got == expected.size());
    FUZZ_CHECK(buffer.size() >= got + (got > 0));
    FUZZ_CHECK(std::string_view(buffer.data(), got) == expected);
    // The round trip back to UTF-16 is checked only for nonempty text without surrogates.
    if (!fuzzref::hasSurrogate(wide) && !expected.empty())
        FUZZ_CHECK(toU16(UTF8ToUTF16(utf8.GetString())) == wide);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each check reads the raw input on its own, so their order does not matter.
    checkConverters(data, size);
    checkUtf8ToUtf16(data, size);
    checkUtf16ToUtf8(data, size);
    return 0;
}
