#pragma once
// The lighting page's operations on a device: a change goes into the current
// profile's lighting record, is saved at once and applied to the device's own
// rendering; the write to the hardware is a separate call (WriteLighting) so
// the page can run it on the device's worker. The command-line tool calls the
// same functions.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/devices/common/capabilities.h"
#include "core/devices/common/write_result.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::devices {
class CUlviraUSBDevice;
}

namespace pinecrest::features::lighting {

// One edit of the lighting page; only the fields set change.
struct LightingChange {
    std::optional<int> mode;        // page mode (position in the mode list)
    std::optional<int> brightness;  // level 0-4
    std::optional<int> speed;       // level 0-4
    std::optional<uint32_t> colour; // 0xRRGGBB; choosing one colour ends the seven-colour cycle
    std::optional<bool> multiColour;
    std::optional<int> direction;   // 1 left option, 0 right option
    std::optional<int> zzccMode;
    std::optional<int> customGroup;

    // A change of one field.
    static LightingChange OfMode(int v) { LightingChange c; c.mode = v; return c; }
    static LightingChange OfBrightness(int v) { LightingChange c; c.brightness = v; return c; }
    static LightingChange OfSpeed(int v) { LightingChange c; c.speed = v; return c; }
    static LightingChange OfColour(uint32_t v) { LightingChange c; c.colour = v; return c; }
    static LightingChange OfMultiColour(bool v) { LightingChange c; c.multiColour = v; return c; }
    static LightingChange OfDirection(int v) { LightingChange c; c.direction = v; return c; }
    static LightingChange OfZzccMode(int v) { LightingChange c; c.zzccMode = v; return c; }
    static LightingChange OfCustomGroup(int v) { LightingChange c; c.customGroup = v; return c; }
};

// The record after `change`. Values are clamped to what a record byte holds.
profiles::LightInfo Changed(profiles::LightInfo info, const LightingChange& change);

// The colour of a record as 0xRRGGBB.
uint32_t ColourOf(const profiles::LightInfo& info);

// The device's lighting capability, or null.
devices::Lighting* LightingOf(devices::CUlviraUSBDevice* device);
devices::CustomKeyLighting* CustomKeysOf(devices::CUlviraUSBDevice* device);

// Changes the current profile's lighting: stored, saved and applied to the
// device's rendering. The user chose this device's own lighting, so it leaves
// synchronised lighting. False when the device has no lighting.
bool ChangeLighting(devices::CUlviraUSBDevice& device, const LightingChange& change);

// The same for the audio-reactive lighting record.
bool ChangeAudioLighting(devices::CUlviraUSBDevice& device, const profiles::AudioLightInfo& audio);

// Sends the current profile's settings (lighting included) to the device.
// Device I/O: run it on the device's worker.
devices::WriteResult WriteLighting(devices::CUlviraUSBDevice& device, int screenWidth = 0, int screenHeight = 0);

// ---- Per-key custom colouring (keyboards) -----------------------------------------

// The keyboard's per-key custom mode, and the key positions an entry covers.
inline constexpr int kCustomMode = 21;
inline constexpr int kCustomKeyPositions = 126;

// Shows custom entry `group` on the device's light records: each key its
// stored colour and lit flag. Selected as the profile's custom entry.
bool ShowCustomEntry(devices::CUlviraUSBDevice& device, int group);

// Gives `keys` (positions) the colour `rgb` switched on, or black switched
// off, in the light records. Positions outside the keys are ignored.
// Returns how many records changed.
int PaintCustomKeys(devices::CUlviraUSBDevice& device, std::span<const int> keys, uint32_t rgb, bool on);
// Every key position.
int PaintAllCustomKeys(devices::CUlviraUSBDevice& device, uint32_t rgb, bool on);

// Stores the light records as custom entry `group` in the profile (saved) and
// sends the entry's lit mask. Device I/O: run it on the device's worker. A
// channel code; 0 when the device has no custom colouring.
int StoreCustomEntry(devices::CUlviraUSBDevice& device, int group);

}  // namespace pinecrest::features::lighting
