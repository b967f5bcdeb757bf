/*
 * Turns game events into lighting changes. GameEventOf maps a name to an event, CheckGameEvent
 * vets a request without changing anything, and GameEventLightInfo builds the record that
 * ApplyGameEvent stores through StoreGameLighting. GameEventRestore keeps one device and one
 * deadline. RestoreAfterGameEvent puts back the mode held in OldLedMode, which only wParam 0
 * writes, so a restore shows whatever that field last held.
 */
#include "core/features/companion/game_event_lighting.h"

#include <cctype>
#include <string>

#include "core/devices/common/usb_device.h"

namespace pinecrest::features::companion {
namespace {

// Lengths must match first, then letters are compared case-blind one by one, so "KILL" equals
// "kill".
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

constexpr struct {
    GameEvent event;
    const char* word;
    const char* message;
} kGameEvents[] = {
    {GameEvent::Start, "start", "Game_Start"},
    {GameEvent::End, "end", "Game_End"},
    {GameEvent::Kill, "kill", "Game_Kill"},
    {GameEvent::Death, "death", "Game_Death"},
};

// Modes worth going back to after a game: the ordinary effects.
constexpr int kHighestRestorableMode = 20;

}  // namespace

std::optional<GameEvent> GameEventOf(std::string_view name) {
    for (const auto& e : kGameEvents) {
        // Either spelling matches, such as "death" or "GAME_DEATH"; the first matching row wins.
        if (SameLetters(name, e.word) || SameLetters(name, e.message)) return e.event;
    }
    return std::nullopt;
}

const char* GameEventName(GameEvent event) {
    for (const auto& e : kGameEvents) {
        if (e.event == event) return e.message;
    }
    // Empty for a value not in the table.
    return "";
}

GameEventCheck CheckGameEvent(devices::CUlviraUSBDevice* device, long long wParam, long long mode) {
    // Checked on the 64-bit value, so a value such as 4294967296 is rejected here rather than
    // wrapping into range when narrowed to int.
    if (wParam < kLowestGameWParam || wParam > kHighestGameWParam) return GameEventCheck::BadWParam;
    // An offline device object (its entry stays in the list) is no device to light.
    if (!device || !device->Channel().IsOpen() || !device->GetLighting()) return GameEventCheck::NoDevice;
    const auto modes = static_cast<long long>(device->NameLists().modeValues.size());
    // The mode is an index into the device's mode list: with 12 entries, only 0 to 11 pass.
    if (mode < 0 || mode >= modes) return GameEventCheck::ModeOutsideTable;
    return GameEventCheck::Accepted;
}

profiles::LightInfo GameEventLightInfo(profiles::LightInfo info, int wParam, int mode) {
    if (wParam == 0) {
        const int previous = info.SelectItem;
        // Mode 0 and modes above 20 are remembered as 1: a previous 7 stays 7, and a previous 25
        // or 0 becomes 1.
        info.OldLedMode = static_cast<uint8_t>(previous == 0 || previous > kHighestRestorableMode ? 1 : previous);
    }
    // Only the low byte is kept, so 258 would become 2; CheckGameEvent bounds the mode by the
    // device's list.
    info.SelectItem = static_cast<uint8_t>(mode & 0xFF);
    return info;
}

profiles::LightInfo RestoredLightInfo(profiles::LightInfo info) {
    info.SelectItem = info.OldLedMode;
    return info;
}

bool StoreGameLighting(devices::CUlviraUSBDevice& device, const profiles::LightInfo& info) {
    devices::Lighting* lighting = device.GetLighting();
    if (!lighting) return false;
    device.SetLightSync(false);
    lighting->SetLightInfo(info);
    device.SaveProfileData();
    device.ApplyProfileLighting();
    return true;
}

bool ApplyGameEvent(devices::CUlviraUSBDevice& device, int wParam, int mode) {
    devices::Lighting* lighting = device.GetLighting();
    if (!lighting) return false;
    // Starts from the device's current record, so every field except the mode (and OldLedMode for
    // wParam 0) is kept.
    return StoreGameLighting(device, GameEventLightInfo(lighting->GetLightInfo(), wParam, mode));
}

bool RestoreAfterGameEvent(devices::CUlviraUSBDevice& device) {
    devices::Lighting* lighting = device.GetLighting();
    if (!lighting) return false;
    return StoreGameLighting(device, RestoredLightInfo(lighting->GetLightInfo()));
}

void GameEventRestore::Start(devices::CUlviraUSBDevice* device) {
    device_ = device;
    // Restarting overwrites both the device and the deadline, so an event 3 s into a wait moves
    // the restore to 8 s after the first event.
    deadline_ = clock_->Now() + kGameEventRestoreDelay;
}

std::optional<IClock::Duration> GameEventRestore::Remaining() const {
    if (!device_) return std::nullopt;
    const auto now = clock_->Now();
    // Never negative: once past the deadline it reports zero until TakeDue ends the wait.
    return now >= deadline_ ? IClock::Duration::zero() : IClock::Duration(deadline_ - now);
}

devices::CUlviraUSBDevice* GameEventRestore::TakeDue() {
    if (!device_ || clock_->Now() < deadline_) return nullptr;
    devices::CUlviraUSBDevice* due = device_;
    // Clearing the device means each wait hands out its device only once.
    device_ = nullptr;
    return due;
}

void GameEventRestore::Forget(const devices::CUlviraUSBDevice* device) {
    // Only the awaited device clears the wait; forgetting any other device leaves the wait
    // pending.
    if (device_ == device) device_ = nullptr;
}

}  // namespace pinecrest::features::companion
