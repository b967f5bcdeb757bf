/*
 * Builds the mouse's traits and wraps them in a plain CommandFirmware. The info block carries
 * sensor code, DPI step, slider positions and lowest DPI. Eight 128-byte profile blocks hold
 * lighting, report rate and five DPI stages. The 16-slot key table holds each button's factory
 * code at a permuted slot. Key attributes are zero and 4096 bytes of recoil memory are set.
 */
#include "sim/mouse_firmware.h"

namespace pinecrest::sim {

namespace {

constexpr size_t kSettingsStride = 128;
constexpr uint8_t kProfiles = 8;
// Each stage's DPI is stored twice, little-endian, in its stage record.
constexpr uint16_t kFactoryDpi[5] = {400, 800, 1600, 3200, 6400};
constexpr uint8_t kFactoryStageColour[5][3] = {
    {0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}, {0xFF, 0xFF, 0}, {0xFF, 0, 0xFF}};

}  // namespace

// Example: position 0 goes to slot 2, position 1 to slot 9, position 10 to 72 % 16 = 8. Slots that
// no button maps to keep all-zero codes.
size_t MouseFactorySlotOfButton(size_t position) {
    // 7 and 16 are coprime: every button lands in its own slot.
    return (position * 7 + 2) % kMouseSlots;
}

FirmwareTraits MouseTraits() {
    FirmwareTraits t;
    t.commandCollection = 4;
    t.infoBlock[0] = 0x01;
    t.infoBlock[1] = 0x05;
    t.infoBlock[info_byte::kKeySlots] = kMouseSlots;
    t.infoBlock[info_byte::kMacroCapacity] = 16;
    t.infoBlock[info_byte::kLinkState] = kLinkStateConnected;
    // The sensor code and the lowest DPI are split into low and high bytes.
    t.infoBlock[mouse_info_byte::kSensorLow] = kMouseSensorCode & 0xFF;
    t.infoBlock[mouse_info_byte::kSensorHigh] = kMouseSensorCode >> 8;
    t.infoBlock[mouse_info_byte::kDpiStep] = kMouseDpiStep;
    t.infoBlock[mouse_info_byte::kSliderPositions] = kMouseSliderPositions;
    t.infoBlock[mouse_info_byte::kLowestDpiLow] = kMouseLowestDpi & 0xFF;
    t.infoBlock[mouse_info_byte::kLowestDpiHigh] = kMouseLowestDpi >> 8;
    // 128 x 8 = 1024 bytes, so each profile owns its block and the blocks never overlap.
    t.parameterBytes = kSettingsStride * kProfiles;
    t.profileCount = kProfiles;
    t.blockStrides = {kSettingsStride, 0};
    t.factoryParameters.assign(t.parameterBytes, 0);
    for (size_t p = 0; p < kProfiles; ++p) {
        uint8_t* b = &t.factoryParameters[p * kSettingsStride];
        b[1] = 0;     // lighting mode
        b[2] = 4;     // brightness
        b[3] = 2;     // 4 - speed
        b[5] = 1;     // colourful
        b[6] = 0xFF;  // red
        b[11] = 3;    // report-rate stage
        b[12] = 1;    // active DPI stage
        for (size_t i = 0; i < 5; ++i) {
            // Stage i is a 9-byte record at block byte 14 + 9i, so stage 0 is 14..22 and stage 4
            // is 50..58. Byte 1 stays zero. Example: 1600 = 0x0640 gives 0x40 in bytes 2 and 4 and
            // 0x06 in bytes 3 and 5.
            uint8_t* s = b + 14 + 9 * i;
            s[0] = 1;
            s[2] = kFactoryDpi[i] & 0xFF;
            s[3] = kFactoryDpi[i] >> 8;
            s[4] = kFactoryDpi[i] & 0xFF;
            s[5] = kFactoryDpi[i] >> 8;
            s[6] = kFactoryStageColour[i][0];
            s[7] = kFactoryStageColour[i][1];
            s[8] = kFactoryStageColour[i][2];
        }
    }
    t.factoryParameters[0] = 0;
    // Start from zeros so that slots with no button read back as zero codes.
    t.factoryKeyTable.assign(3 * kMouseSlots, 0);
    for (size_t pos = 0; pos < kMouseButtons; ++pos) {
        const size_t slot = MouseFactorySlotOfButton(pos);
        t.factoryKeyTable[3 * slot] = kMouseFactoryButtonCodes[pos].type;
        t.factoryKeyTable[3 * slot + 1] = kMouseFactoryButtonCodes[pos].code1;
        t.factoryKeyTable[3 * slot + 2] = kMouseFactoryButtonCodes[pos].code2;
    }
    t.factoryKeyAttributes.assign(kMouseSlots, 0);
    t.recoilBytes = kMouseRecoilBytes;
    t.powerStatus = {80, 0, 0, 0, 80, 0};
    return t;
}

std::shared_ptr<CommandFirmware> MakeMouseFirmware() { return std::make_shared<CommandFirmware>(MouseTraits()); }

}  // namespace pinecrest::sim
