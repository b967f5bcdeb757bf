#pragma once
// The lighting a profile's "LightInfo" asks for, as the lighting settings every
// family renders from. Families add their own bytes (the keyboard's
// ZZCCLedMode and custom group) on top.
#include "core/devices/lighting/light_record.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::devices {

LightingSettings LightingSettingsOf(const profiles::LightInfo& info);

}  // namespace pinecrest::devices
