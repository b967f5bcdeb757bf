/*
 * Checks names taken from documents before they are joined into file paths. IsSafeFileName rejects
 * anything that could name a folder or step out of one. IsTimeStampId accepts only the
 * underscore-separated, fixed-width digit layout of profile identifiers.
 */
#include "core/profiles/safe_file_name.h"

#include <array>
#include <cctype>

namespace pinecrest::profiles {

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

bool IsTimeStampId(std::string_view id) {
    // Field widths after the year: month, day, hour, minute, second, millisecond.
    static constexpr std::array<std::size_t, 6> kWidths{2, 2, 2, 2, 2, 3};
    const auto digits = [](std::string_view s) {
        for (const char c : s)
            if (c < '0' || c > '9') return false;
        return !s.empty();
    };
    std::size_t sep = id.find('_');
    // The year must be 4 to 6 digits, since the first '_' has to sit at position 4, 5 or 6; a
    // three-digit year puts it at 3 and fails.
    if (sep == std::string_view::npos || sep < 4 || sep > 6 || !digits(id.substr(0, sep))) return false;
    std::size_t pos = sep + 1;
    for (std::size_t i = 0; i < kWidths.size(); ++i) {
        const std::string_view field = id.substr(pos, kWidths[i]);
        if (field.size() != kWidths[i] || !digits(field)) return false;
        pos += kWidths[i];
        if (i + 1 < kWidths.size()) {
            // Every field but the milliseconds must be followed by '_'. After the milliseconds the
            // id must end exactly, so any trailing text fails the final check.
            if (pos >= id.size() || id[pos] != '_') return false;
            ++pos;
        }
    }
    return pos == id.size();
}

}  // namespace pinecrest::profiles
