#pragma once
// What a device driver reports to whoever shows it (the device page, the
// device list entry, the main window). Every call has an empty default so an
// observer only overrides what it shows.
//
// Threads: calls marked [worker] arrive on a notification thread of the
// device and must not touch UI objects directly; the rest arrive on the thread
// that called the device operation (the UI thread in the application).
#include <array>
#include <chrono>
#include <cstdint>

namespace pinecrest::devices {

class CUlviraUSBDevice;

// How long the UI waits after a device-side change before it asks the device to
// re-read its settings (several reports within this time cause one re-read).
inline constexpr std::chrono::milliseconds kSyncRequestDelay{50};

// Messages the device page must show to the user.
enum class DeviceMessage {
    // The macros do not fit the device's macro memory; `value` is the number of
    // macro steps to remove plus one.
    MacroMemoryFull,
    // A write to the device did not arrive whole or was not confirmed;
    // `value` is the write's result code. The profile on disk still holds
    // what the user chose; the next successful write sends it.
    WriteFailed,
    // A write to the device was confirmed: an earlier failure shown is over.
    WriteSucceeded,
};

// The six bytes of the power report: byte 3 tells the connection (1 wireless,
// 0 cabled), byte 4 is the charge level the main window shows.
using PowerStatus = std::array<uint8_t, 6>;

class IDeviceObserver {
public:
    virtual ~IDeviceObserver() = default;

    // The opening read-out finished (information block, key table, settings).
    virtual void OnDeviceOpened(CUlviraUSBDevice& /*device*/) {}
    // Settings, profile or key lists changed in the driver: the pages re-read
    // what they show.
    virtual void OnPagesRefresh(CUlviraUSBDevice& /*device*/) {}
    // Link state of the information block (the "no link" notice).
    virtual void OnLinkState(CUlviraUSBDevice& /*device*/, uint8_t /*state*/) {}
    // Power report for the power entry; byte 4 is the charge level.
    virtual void OnPowerStatus(CUlviraUSBDevice& /*device*/, const PowerStatus& /*status*/) {}
    // [worker] The device switched its active hardware profile by itself.
    virtual void OnActiveProfileChanged(CUlviraUSBDevice& /*device*/, int /*profile*/, int /*second*/) {}
    // [worker] A key on the device was pressed or released (layout position).
    virtual void OnKeyEvent(CUlviraUSBDevice& /*device*/, int /*position*/, bool /*pressed*/) {}
    // [worker] The device changed its settings (or, with `profileChanged`, its
    // profile). The UI waits the device's SyncRequestDelay() and then calls the
    // device's OnSyncRequest on its own thread.
    virtual void OnSyncRequested(CUlviraUSBDevice& /*device*/, bool /*profileChanged*/) {}
    // A message for the user.
    virtual void OnDeviceMessage(CUlviraUSBDevice& /*device*/, DeviceMessage /*message*/, int /*value*/) {}
    // The device re-read its settings after a sync request and reports the
    // hardware profile it found active (the main window's message 0xD00).
    virtual void OnSettingsResynced(CUlviraUSBDevice& /*device*/, int /*activeProfile*/) {}
    // The lighting mode changed (a page, a profile, a game, a re-read), on
    // whichever thread changed it: what follows the modes need not poll them.
    virtual void OnLightingModeChanged(CUlviraUSBDevice& /*device*/) {}
};

}  // namespace pinecrest::devices
