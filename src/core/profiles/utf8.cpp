/*
 * Decodes and re-encodes UTF-8 one code point at a time. DecodeUtf8 checks a single sequence, and
 * every other function walks its input with it, so all of them agree on what counts as malformed.
 * ReplaceInvalidUtf8 keeps valid sequences as their original bytes, while the wide conversions
 * pair surrogates where wchar_t is 16 bits.
 */
#include "core/profiles/utf8.h"

#include "core/profiles/json_file.h"

namespace pinecrest::profiles {

// Callers must pass pos < text.size(), because the lead byte is read without a bounds check. Later
// bytes are checked against the view's size before they are read.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // Example: lead 0xC3 gives length 2 and cp 3, and the continuation 0xA9 adds its low six bits:
    // (3 << 6) | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte (10xxxxxx) or any byte from 0xF8 up cannot start a sequence, so it
        // fails here.
        return 0;
    }
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms; for example, C0 80 decodes to 0, which is below 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return length;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const std::size_t used = DecodeUtf8(text, i, cp);
        if (used == 0) {
            out += kReplacement;
            // Only one byte is skipped, so the next byte gets its own chance to start a valid
            // sequence. For example, E2 82 'A' becomes two replacements followed by 'A'.
            ++i;
            continue;
        }
        out.append(text.substr(i, used));
        i += used;
    }
    return out;
}

std::wstring Utf8ToWide(const std::string& utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        std::size_t used = DecodeUtf8(utf8, i, cp);
        if (used == 0) {
            cp = 0xFFFD;  // a stray byte becomes one replacement character
            used = 1;
        }
        i += used;
        // Example: U+1F600 minus 0x10000 is 0xF600, which gives the high surrogate 0xD800 + 0x3D =
        // 0xD83D and the low surrogate 0xDC00 + 0x200 = 0xDE00.
        if constexpr (sizeof(wchar_t) == 2) {
            if (cp >= 0x10000) {
                cp -= 0x10000;
                out += static_cast<wchar_t>(0xD800 + (cp >> 10));
                out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
                continue;
            }
        }
        out += static_cast<wchar_t>(cp);
    }
    return out;
}

std::string WideToUtf8(const std::wstring& wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        auto cp = static_cast<char32_t>(wide[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // A pair is joined only when a high surrogate is directly followed by a low one. A
            // lone surrogate of either kind reaches the next check and becomes U+FFFD.
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size()) {
                const auto low = static_cast<char32_t>(wide[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace pinecrest::profiles
