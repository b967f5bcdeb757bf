#pragma once
// Which kind of device a device object is. Every "which family" question in
// the program is asked with this enum; the numbers devices and stored files
// use for a family (interface type codes, the profile documents' family type)
// are columns of the family traits table (core/devices/common/family_traits.h).
namespace pinecrest::detection {

enum class Family { Keyboard, Mouse, MousePad, Headset };

inline constexpr Family kAllFamilies[] = {Family::Keyboard, Family::Mouse, Family::MousePad, Family::Headset};

}  // namespace pinecrest::detection
