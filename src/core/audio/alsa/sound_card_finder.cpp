#include "core/audio/alsa/sound_card_finder.h"

#include <charconv>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

namespace pinecrest::audio::alsa {
namespace {

namespace fs = std::filesystem;

// The cards of /sys/class/sound ("card0", "card1", ...) by number, so the
// search order does not depend on the directory's order.
std::map<int, fs::path> Cards(const fs::path& sysRoot) {
    std::map<int, fs::path> cards;
    std::error_code ec;
    for (fs::directory_iterator it(sysRoot / "class" / "sound", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("card", 0) != 0 || name.size() == 4) continue;
        int number = -1;
        const char* first = name.data() + 4;
        const char* last = name.data() + name.size();
        const auto [ptr, err] = std::from_chars(first, last, number);
        if (err != std::errc() || ptr != last || number < 0) continue;
        cards.emplace(number, it->path());
    }
    return cards;
}

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

std::optional<uint16_t> HexId(const fs::path& file) {
    const std::string text = FirstLine(file);
    unsigned value = 0;
    const auto [ptr, err] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || err != std::errc() || ptr != text.data() + text.size() || value > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(value);
}

// The card's device is a USB interface; its parent directories lead to the
// USB device, the first one holding idVendor and idProduct.
bool BelongsToUsbDevice(const fs::path& card, uint16_t vendorId, uint16_t productId) {
    std::error_code ec;
    fs::path dir = fs::canonical(card / "device", ec);
    if (ec) return false;
    // A sysfs device path is a few levels deep; the bound stops a loop on a
    // strange tree.
    for (int depth = 0; depth < 16 && !dir.empty() && dir != dir.root_path(); ++depth, dir = dir.parent_path()) {
        if (!fs::exists(dir / "idVendor", ec) || !fs::exists(dir / "idProduct", ec)) continue;
        return HexId(dir / "idVendor") == vendorId && HexId(dir / "idProduct") == productId;
    }
    return false;
}

}  // namespace

std::optional<int> FindCardByUsbId(const fs::path& sysRoot, uint16_t vendorId, uint16_t productId) {
    for (const auto& [number, path] : Cards(sysRoot)) {
        if (BelongsToUsbDevice(path, vendorId, productId)) return number;
    }
    return std::nullopt;
}

std::optional<int> FindCardById(const fs::path& sysRoot, std::string_view id) {
    if (id.empty()) return std::nullopt;
    for (const auto& [number, path] : Cards(sysRoot)) {
        if (FirstLine(path / "id") == id) return number;
    }
    return std::nullopt;
}

}  // namespace pinecrest::audio::alsa
