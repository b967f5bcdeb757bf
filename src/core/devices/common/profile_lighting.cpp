/*
 * Copies a profile's LightInfo into LightingSettings field by field, turning MultiColor into 0 or
 * 1.
 */
#include "core/devices/common/profile_lighting.h"

namespace pinecrest::devices {

LightingSettings LightingSettingsOf(const profiles::LightInfo& info) {
    LightingSettings s;
    s.mode = info.SelectItem;
    s.brightness = info.Light;
    s.speed = info.Speed;
    s.direction = info.Fx;
    s.colourful = info.MultiColor ? 1 : 0;
    s.red = info.Red;
    s.green = info.Green;
    s.blue = info.Blue;
    return s;
}

}  // namespace pinecrest::devices
