#pragma once
// Messages between threads and windows: the fixed custom messages and the
// named ones registered once per process.
namespace pinecrest::ui {

namespace wm {
inline constexpr unsigned kSettingProgress = 0xC00;
inline constexpr unsigned kLanguageChanged = 0xC11;
inline constexpr unsigned kOpenSettings = 0xC15;
inline constexpr unsigned kSettingsBadgeClear = 0xC16;
inline constexpr unsigned kInputHookSwitch = 0x41E;
inline constexpr unsigned kDpiNotice = 0x4C8;
}  // namespace wm

// Registered from the product name: a second start and the first finished
// device scan bring the main window forward.
unsigned UwmInstanceMsg();
unsigned UwmUpdateStatusMsg();
unsigned UwmLightOwnerMsg();
unsigned UwmLightRequestMsg();
unsigned UwmWorktoolQueryMsg();
unsigned UwmAudioRecordMsg();

// Registers the five GUID messages in their fixed order.
void RegisterGuidMessages();

// False while the machine is suspended: device and hook messages are dropped.
bool PowerAwake();
void SetPowerAwake(bool awake);

}  // namespace pinecrest::ui
