#pragma once
// The driver properties the headset works with, by name. The names are the
// library's, so they are kept exactly as it spells them.
#include <array>
#include <string_view>

namespace pinecrest::audio::property {

inline constexpr std::wstring_view kSupportFeature = L"GetSupportFeature";
inline constexpr std::wstring_view kEnableEq = L"Enable_EQ_GFX";
inline constexpr std::wstring_view kEnableRoom = L"Enable_RFX_GFX";
inline constexpr std::wstring_view kRoomEnvironment = L"RFX_ENVIRONMENT";
inline constexpr std::wstring_view kRoomSize = L"RFX_ROOMSIZE";
inline constexpr std::wstring_view kVirtualSurround = L"VirtualSurroundEffectControl";
inline constexpr std::wstring_view kEnableNoiseCancel = L"Enable_ENC_LFX";
inline constexpr std::wstring_view kMicVolume = L"VolumeControl";
inline constexpr std::wstring_view kMicMute = L"MuteControl";
inline constexpr std::wstring_view kMicLevel = L"VolumeScalarControl";
inline constexpr std::wstring_view kMonitorMaxVolume = L"GetAAMaxVol";
inline constexpr std::wstring_view kMonitorVolume = L"AAVolumeControl";
inline constexpr std::wstring_view kMonitorMute = L"AAMuteControl";
inline constexpr std::wstring_view kMonitorLevel = L"AAVolumeScalarControl";
inline constexpr std::wstring_view kEnableVoiceChanger = L"Enable_MAGICVOICE";
inline constexpr std::wstring_view kVoiceChangerSelection = L"MagicVoice_Selection";
inline constexpr std::wstring_view kEnableMicEcho = L"Enable_MICECHO";

// Equaliser band n (0-9) is "EQ_Slider" followed by n + 1.
inline constexpr std::size_t kEqBandCount = 10;
inline constexpr std::array<std::wstring_view, kEqBandCount> kEqBands{
    L"EQ_Slider1", L"EQ_Slider2", L"EQ_Slider3", L"EQ_Slider4", L"EQ_Slider5",
    L"EQ_Slider6", L"EQ_Slider7", L"EQ_Slider8", L"EQ_Slider9", L"EQ_Slider10"};

// Bit of recording feature word 0 that says the voice changer exists.
inline constexpr int kVoiceChangerFeature = 0x20000;

// Properties that carry a 32-bit float (0.0-1.0) rather than an integer.
constexpr bool IsScalarLevel(std::wstring_view name) { return name == kMicLevel || name == kMonitorLevel; }

}  // namespace pinecrest::audio::property
