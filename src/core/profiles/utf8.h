#pragma once
// UTF-8 decoding shared by the JSON reader's validity check and the wide-string
// conversions.
#include <cstddef>
#include <string>
#include <string_view>

namespace pinecrest::profiles {

// Decodes one code point at `pos`. Returns the number of bytes used, or 0 when
// the bytes there are not well-formed UTF-8 (overlong forms, surrogates and
// values above U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& codePoint);

// `text` with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD (one replacement character per byte, as Utf8ToWide does).
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace pinecrest::profiles
