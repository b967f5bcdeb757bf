#pragma once
// Lighting that follows a game: on a start, end, kill or death event the
// current device shows the lighting mode the game names, and five seconds
// after the last event it goes back to the mode it had before the game
// started ("OldLedmode"). A second event within the five seconds restarts the
// wait.
//
//   wParam 0: the game starts a scene: the mode in use is remembered, then
//             the game's mode is shown.
//   wParam 1, 2: the game's mode is shown; what was remembered stays.
#include <chrono>
#include <optional>
#include <string_view>

#include "core/platform/clock.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::devices {
class CUlviraUSBDevice;
}

namespace pinecrest::features::companion {

enum class GameEvent { Start, End, Kill, Death };

// "start", "end", "kill", "death", or the message names "Game_Start", ...
// (letter case aside).
std::optional<GameEvent> GameEventOf(std::string_view name);
// "Game_Start", "Game_End", "Game_Kill", "Game_Death".
const char* GameEventName(GameEvent event);

inline constexpr int kLowestGameWParam = 0;
inline constexpr int kHighestGameWParam = 2;
inline constexpr std::chrono::milliseconds kGameEventRestoreDelay{5000};

enum class GameEventCheck {
    Accepted,
    BadWParam,         // not 0, 1 or 2
    NoDevice,          // no current device, one that is not connected, or one without lighting
    ModeOutsideTable,  // not a mode of the device's lighting list
};

// Whether `device` can show game mode `mode` for `wParam`; nothing is changed.
GameEventCheck CheckGameEvent(devices::CUlviraUSBDevice* device, long long wParam, long long mode);

// The lighting record while the game's mode is shown: only the mode changes,
// and wParam 0 first remembers the mode in use (1 for mode 0 and modes above
// 20, which are not worth going back to).
profiles::LightInfo GameEventLightInfo(profiles::LightInfo info, int wParam, int mode);
// The record once the wait is over: the remembered mode again.
profiles::LightInfo RestoredLightInfo(profiles::LightInfo info);

// Takes the device out of synchronised lighting and stores `info` in its
// profile (saved, applied to its own rendering). The write to the hardware is
// the caller's (features::lighting::WriteLighting, on the device's worker).
// False when the device has no lighting.
bool StoreGameLighting(devices::CUlviraUSBDevice& device, const profiles::LightInfo& info);
bool ApplyGameEvent(devices::CUlviraUSBDevice& device, int wParam, int mode);
bool RestoreAfterGameEvent(devices::CUlviraUSBDevice& device);

// The wait before the lighting goes back, on an injectable clock. The owner
// asks TakeDue while a wait is pending.
class GameEventRestore {
public:
    explicit GameEventRestore(IClock& clock) : clock_(&clock) {}

    // (Re)starts the wait for `device`; an earlier wait for another device is
    // given up (its lighting stays as the game left it until its own next
    // event), as there is only one wait.
    void Start(devices::CUlviraUSBDevice* device);
    bool Pending() const { return device_ != nullptr; }
    devices::CUlviraUSBDevice* Device() const { return device_; }
    // Time left; zero once due, nothing while no wait is pending.
    std::optional<IClock::Duration> Remaining() const;
    // The device whose wait is over (the wait ends), or null.
    devices::CUlviraUSBDevice* TakeDue();
    // A device that goes away is no longer waited for.
    void Forget(const devices::CUlviraUSBDevice* device);
    void SetClock(IClock& clock) { clock_ = &clock; }

private:
    IClock* clock_;
    devices::CUlviraUSBDevice* device_ = nullptr;
    IClock::TimePoint deadline_{};
};

}  // namespace pinecrest::features::companion
