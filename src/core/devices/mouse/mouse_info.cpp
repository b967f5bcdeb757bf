#include "core/devices/mouse/mouse_info.h"

#include <algorithm>
#include <charconv>

namespace pinecrest::devices {

MouseDpiFacts MouseDpiFacts::FromInfoBlock(std::span<const uint8_t, channel::kDeviceInfoSize> info) {
    using namespace mouse_info_byte;
    MouseDpiFacts facts;
    facts.sensor = static_cast<uint16_t>(info[kSensorLow] | (info[kSensorHigh] << 8));
    facts.step = info[kDpiStep];
    facts.positions = info[kSliderPositions];
    facts.lowest = static_cast<uint16_t>(info[kLowestDpiLow] | (info[kLowestDpiHigh] << 8));
    return facts;
}

int MouseDpiFacts::DpiOfPosition(int position) const {
    if (sensor == kCoarseUpperSensor && position > kCoarseFromPosition)
        return step * kCoarseFromPosition + kCoarseDpiPerPosition * position + lowest -
               kCoarseDpiPerPosition * kCoarseFromPosition;
    return position * step + lowest;
}

int MouseDpiFacts::PositionOfDpi(int dpi) const {
    dpi = std::max<int>(dpi, lowest);
    int position;
    // The inverse of DpiOfPosition: a value beyond what position 48 shows lies
    // in the coarse range, so DpiOfPosition(PositionOfDpi(v)) never exceeds v
    // and every shown value maps back to its own position.
    if (sensor == kCoarseUpperSensor && dpi > DpiOfPosition(kCoarseFromPosition)) {
        position = (dpi - lowest - step * kCoarseFromPosition + kCoarseDpiPerPosition * kCoarseFromPosition) /
                   kCoarseDpiPerPosition;
    } else if (step == 0) {
        position = 0;  // a mouse that reports no step has a single position
    } else {
        position = (dpi - lowest) / step;
    }
    return std::clamp(position, 0, static_cast<int>(positions));
}

int MouseDpiFacts::PositionOfDpiText(std::string_view text) const {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) value = 0;
    return PositionOfDpi(value);
}

}  // namespace pinecrest::devices
