/*
 * Lays out the four recoil patterns as one little-endian image, and loads and saves each pattern
 * as a JSON file holding an Events array. BuildRecoilImage allocates exactly RecoilImageSize bytes
 * and writes offsets into them, so the two have to agree on the layout.
 */
#include "core/devices/mouse/mouse_recoil.h"

#include <limits>

#include "core/profiles/json_file.h"

namespace pinecrest::devices {

namespace {

constexpr const char* kEventsKey = "Events";

void Put16(std::vector<uint8_t>& image, size_t at, size_t value) {
    image[at] = static_cast<uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

size_t RecoilImageSize(const RecoilPatterns& patterns) {
    // The fixed part is 16 header bytes + 4 offsets of 2 bytes + 4 pattern headers of 4 bytes =
    // 40. Patterns of 3, 0, 2 and 1 events give 40 + 4*6 = 64 bytes.
    size_t total = kRecoilImageHeaderSize + 2 * kRecoilPatterns + kRecoilPatternHeaderSize * kRecoilPatterns;
    for (const auto& events : patterns) total += kRecoilEventSize * events.size();
    return total;
}

std::vector<uint8_t> BuildRecoilImage(const RecoilPatterns& patterns) {
    const size_t total = RecoilImageSize(patterns);
    // An oversized image comes back empty rather than cut short, because the total and the offsets
    // are stored in 16 bits.
    if (total > std::numeric_limits<uint16_t>::max()) return {};
    std::vector<uint8_t> image(total, 0);
    Put16(image, 0, kRecoilImageMagic);
    Put16(image, 2, total);
    Put16(image, 4, kRecoilPatterns);
    // The first pattern starts at byte 24. If pattern 0 holds 3 events, pattern 1 starts at 24 + 4
    // + 12 = 40.
    size_t offset = kRecoilImageHeaderSize + 2 * kRecoilPatterns;
    for (size_t p = 0; p < kRecoilPatterns; ++p) {
        const auto& events = patterns[p];
        Put16(image, kRecoilImageHeaderSize + 2 * p, offset);
        Put16(image, offset, events.size());
        offset += kRecoilPatternHeaderSize;
        for (const auto& event : events) {
            const auto bytes = macros::EncodeMacroEvent(event);
            for (size_t i = 0; i < bytes.size(); ++i) image[offset + i] = bytes[i];
            offset += kRecoilEventSize;
        }
    }
    return image;
}

std::string RecoilFileName(size_t pattern) { return "ShootData_" + std::to_string(pattern) + ".Shoot"; }

std::vector<macros::MacroEvent> LoadRecoilPattern(const std::filesystem::path& folder, size_t pattern) {
    std::vector<macros::MacroEvent> events;
    // An empty folder or a pattern number past 3 gives an empty pattern without reading any file.
    if (folder.empty() || pattern >= kRecoilPatterns) return events;
    const Json::Value document = profiles::CJsonFile().ReadJson(folder / RecoilFileName(pattern));
    if (!document.isObject()) return events;
    const Json::Value& list = document[kEventsKey];
    if (!list.isArray()) return events;
    events.reserve(list.size());
    for (const Json::Value& item : list) events.push_back(macros::MacroEventFromJson(item));
    return events;
}

RecoilPatterns LoadRecoilPatterns(const std::filesystem::path& folder) {
    RecoilPatterns patterns;
    for (size_t p = 0; p < kRecoilPatterns; ++p) patterns[p] = LoadRecoilPattern(folder, p);
    return patterns;
}

bool SaveRecoilPattern(const std::filesystem::path& folder, size_t pattern,
                       std::span<const macros::MacroEvent> events) {
    if (folder.empty() || pattern >= kRecoilPatterns) return false;
    Json::Value document(Json::objectValue);
    Json::Value& list = document[kEventsKey] = Json::Value(Json::arrayValue);
    for (const auto& event : events) list.append(macros::MacroEventToJson(event));
    // The result is whatever WriteJson reports for the whole document.
    return profiles::CJsonFile().WriteJson(folder / RecoilFileName(pattern), document);
}

}  // namespace pinecrest::devices
