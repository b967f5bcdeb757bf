#pragma once
// Finding a sound card in sysfs: by the USB vendor and product IDs of the
// device it belongs to (the headset's sound card carries the same IDs as its
// HID interfaces), or by its ALSA id ("Dummy", "Headset"). The sysfs root is
// a parameter so tests can lay out their own tree.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace pinecrest::audio::alsa {

inline const std::filesystem::path kSysfsRoot = "/sys";

// The lowest-numbered card whose USB device has these IDs.
std::optional<int> FindCardByUsbId(const std::filesystem::path& sysRoot, uint16_t vendorId, uint16_t productId);
// The lowest-numbered card whose ALSA id is `id` (exact spelling).
std::optional<int> FindCardById(const std::filesystem::path& sysRoot, std::string_view id);

}  // namespace pinecrest::audio::alsa
