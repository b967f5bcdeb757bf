/*
 * Lays out the keyboard macro image. MacroImageSize computes the byte total, BuildMacroImage fills
 * a zeroed buffer of that size, and MacroOverflow tells how far a total exceeds the device's
 * capacity. Put16 writes every 16-bit field low byte first.
 */
#include "core/devices/common/macro_image.h"

#include <limits>

namespace pinecrest::devices {

namespace {

// Only the low 16 bits are written; BuildMacroImage refuses totals above 65535, so every offset it
// passes fits.
void Put16(std::vector<uint8_t>& image, size_t at, size_t value) {
    image[at] = static_cast<uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

size_t MacroImageSize(std::span<const std::vector<macros::MacroEvent>> macros) {
    size_t total = kMacroImageHeaderSize;
    // Each macro costs its 2-byte offset entry, a 4-byte header and 4 bytes per event: macros of 3
    // and 1 events give 16 + 18 + 10 = 44.
    for (const auto& events : macros) total += 2 + kMacroHeaderSize + kMacroEventSize * events.size();
    return total;
}

std::vector<uint8_t> BuildMacroImage(std::span<const std::vector<macros::MacroEvent>> macros) {
    const size_t total = MacroImageSize(macros);
    // Total and count go into 16-bit fields, so anything larger yields an empty image rather than
    // a truncated one.
    if (total > std::numeric_limits<uint16_t>::max() || macros.size() > std::numeric_limits<uint16_t>::max())
        return {};
    std::vector<uint8_t> image(total, 0);
    Put16(image, 0, kMacroImageMagic);
    Put16(image, 2, total);
    Put16(image, 4, macros.size());
    // The first macro starts right after the offset table: with two macros, at 16 + 4 = 20.
    size_t offset = kMacroImageHeaderSize + 2 * macros.size();
    for (size_t m = 0; m < macros.size(); ++m) {
        const auto& events = macros[m];
        // Each offset entry points at its macro's header, whose first 16 bits hold the event
        // count; the rest of the header stays zero.
        Put16(image, kMacroImageHeaderSize + 2 * m, offset);
        Put16(image, offset, events.size());
        offset += kMacroHeaderSize;
        for (const auto& event : events) {
            const auto bytes = macros::EncodeMacroEvent(event);
            for (size_t i = 0; i < bytes.size(); ++i) image[offset + i] = bytes[i];
            // In the 3-and-1 example, macro 0 sits at 20 with events at 24..35, and macro 1 sits
            // at 36 with its event at 40, ending at the total of 44.
            offset += kMacroEventSize;
        }
    }
    return image;
}

int MacroOverflow(size_t total, size_t capacity) {
    if (total <= capacity) return 0;
    // The excess is counted in whole events plus one: 12 bytes over gives 12/4 + 1 = 4, and 13
    // bytes over gives 3 + 1 = 4.
    const size_t over = (total - capacity) / kMacroEventSize + 1;
    // Clamped so a huge excess still fits an int.
    return over > static_cast<size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                        : static_cast<int>(over);
}

}  // namespace pinecrest::devices
