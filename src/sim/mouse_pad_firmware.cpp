/*
 * FillLightingBlocks sets up the parameter memory that the pad and the headset share: 1024 bytes,
 * eight profiles, read stride 33 and write stride 64, with factory blocks placed at p x 64.
 * MousePadTraits adds only the info block. MakeMousePadFirmware wraps the traits in a plain
 * CommandFirmware.
 */
#include "sim/mouse_pad_firmware.h"

namespace pinecrest::sim {

namespace {
constexpr uint16_t kReadStride = 33;
constexpr uint16_t kWriteStride = 64;
constexpr uint8_t kProfiles = 8;
constexpr uint8_t kFactoryBlock[21] = {0, 0x01, 4, 2, 0, 1, 0x00, 0xFF, 0xFF};
}  // namespace

void FillLightingBlocks(FirmwareTraits& t) {
    t.parameterBytes = 1024;
    t.profileCount = kProfiles;
    t.blockStrides = {kReadStride, kWriteStride};
    t.factoryParameters.assign(t.parameterBytes, 0);
    for (size_t p = 0; p < kProfiles; ++p) {
        // Byte 0 of each block is skipped. Profile 7 fills bytes 449..468, inside the 1024 bytes.
        for (size_t i = 1; i < sizeof kFactoryBlock; ++i) t.factoryParameters[p * kWriteStride + i] = kFactoryBlock[i];
    }
}

FirmwareTraits MousePadTraits() {
    FirmwareTraits t;
    t.commandCollection = 4;
    t.infoBlock[0] = 0x01;
    t.infoBlock[1] = 0x01;
    t.infoBlock[info_byte::kLinkState] = kLinkStateConnected;
    FillLightingBlocks(t);
    return t;
}

std::shared_ptr<CommandFirmware> MakeMousePadFirmware() {
    return std::make_shared<CommandFirmware>(MousePadTraits());
}

}  // namespace pinecrest::sim
