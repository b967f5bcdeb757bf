// The mouse's byte layouts and conversions, without a device.
#include <gtest/gtest.h>

#include "core/devices/mouse/mouse_info.h"
#include "core/devices/mouse/mouse_key_map.h"
#include "core/devices/mouse/mouse_recoil.h"
#include "core/devices/mouse/mouse_settings_block.h"

namespace pinecrest::devices {
namespace {

// One DPI conversion case: the sensor code, the step and the lowest DPI, with a slider position
// and the DPI it must give.
struct DpiCase {
    uint16_t sensor;
    uint8_t step;
    uint16_t lowest;
    int position;
    int dpi;
};

TEST(MouseDpi, PositionAndValueConvertBothWays) {
    // A linear sensor adds one step per position, so 100 + 10 × 50 = 600. Sensor 13093 is linear
    // up to position 48 (4900) and then climbs by twice the step: 5100 at 49 and 5300 at 50.
    const DpiCase cases[] = {
        {0, 50, 100, 10, 600},         // linear sensor
        {13093, 100, 100, 50, 5300},   // coarse upper range: 100 x 48 + 10000 + 100 - 9600
        {13093, 100, 100, 48, 4900},   // the last position of the fine range
        {13093, 100, 100, 49, 5100},   // the first coarse one
        {13093, 100, 100, 0, 100},
        {0, 100, 100, 104, 10500},
    };
    for (const DpiCase& c : cases) {
        // Every case uses 104 slider positions and must convert both ways.
        const MouseDpiFacts facts{c.sensor, c.step, 104, c.lowest};
        EXPECT_EQ(facts.DpiOfPosition(c.position), c.dpi) << c.sensor << " p" << c.position;
        EXPECT_EQ(facts.PositionOfDpi(c.dpi), c.position) << c.sensor << " v" << c.dpi;
    }
}

TEST(MouseDpi, TypedValuesRoundDownAndStayInRange) {
    const MouseDpiFacts linear{0, 50, 104, 100};
    // 610 lies between position 10 (600) and position 11 (650), so it rounds down to 10.
    EXPECT_EQ(linear.PositionOfDpi(610), 10);
    EXPECT_EQ(linear.PositionOfDpiText("610"), 10);
    EXPECT_EQ(linear.PositionOfDpiText(""), 0);        // empty counts as 0, raised to the lowest
    // Text that is not wholly a number gives position 0, as empty text does.
    EXPECT_EQ(linear.PositionOfDpiText("12ab"), 0);
    // 40 is below the lowest DPI of 100, so it gives position 0.
    EXPECT_EQ(linear.PositionOfDpi(40), 0);            // below the lowest
    EXPECT_EQ(linear.PositionOfDpi(1000000), 104);     // beyond the sliders
    const MouseDpiFacts coarse{13093, 100, 104, 100};
    // 5399 lies between 5300 (position 50) and 5500 (position 51), so it gives 50. 5000 lies
    // between 4900 and 5100, so it gives 48.
    EXPECT_EQ(coarse.PositionOfDpi(5399), 50);
    EXPECT_EQ(coarse.PositionOfDpi(5000), 48);
    // A mouse that reports no step must not divide by zero.
    EXPECT_EQ((MouseDpiFacts{0, 0, 10, 100}).PositionOfDpi(5000), 0);
}

TEST(MouseDpi, FactsComeFromInformationBytes) {
    std::array<uint8_t, channel::kDeviceInfoSize> info{};
    // Bytes 9 and 10 hold the sensor code little-endian, byte 11 the step, byte 12 the slider
    // maximum, and bytes 14 and 15 the lowest DPI. 0x25 | 0x33 << 8 is 13093.
    info[9] = 0x25;
    info[10] = 0x33;  // 13093
    info[11] = 50;
    info[12] = 104;
    info[14] = 0x90;
    info[15] = 0x01;  // 400
    const MouseDpiFacts f = MouseDpiFacts::FromInfoBlock(info);
    EXPECT_EQ(f.sensor, 13093);
    EXPECT_EQ(f.step, 50);
    EXPECT_EQ(f.SliderMaximum(), 104);
    // The edit maximum is the slider maximum times the step: 104 × 50 = 5200.
    EXPECT_EQ(f.EditMaximum(), 104 * 50);
    EXPECT_EQ(f.lowest, 400);
}

// Sample input for the settings block: profile 2, light mode 5, two DPI stages with the second
// active, three corrections, value 1 and a 1920 by 1080 screen.
MouseSettingsInput SampleInput() {
    MouseSettingsInput in;
    in.activeProfile = 2;
    in.light = {5, 3, 1, 1, true, 10, 20, 30, 0, 0, 0};
    in.dpiStages = {{1, 0, 0x0102, 0x0304, 255, 0, 0}, {1, 1, 700, 800, 0, 255, 0}};
    in.activeDpiStage = 1;
    in.system.ReportStage = 0x0203;
    in.corrections = {{10, 4, 0, "Low"}, {20, 9, 1, "Medium"}, {40, 16, 1, "High"}};
    in.value = 1;
    in.width = 1920;
    in.height = 1080;
    return in;
}

TEST(MouseSettingsBlock, CarriesEveryFieldAtItsByte) {
    const std::vector<int32_t> modeValues = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10, 11};
    const MouseSettingsBlock b = BuildMouseSettingsBlock(SampleInput(), modeValues);
    // Byte 0 is the active profile. Byte 1 is mode 5 mapped through modeValues to 4. Bytes 6 to 8
    // are the colour, byte 11 is the low byte of ReportStage 0x0203, and byte 12 is the active DPI
    // stage.
    const std::array<uint8_t, 14> head = {2, 4, 3, 3, 1, 1, 10, 20, 30, 0, 0, 0x03, 1, 0};
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(b[i], head[i]) << "byte " << i;
    // Each stage takes 9 bytes from byte 14 on, with 16-bit values little-endian, so 0x0102 lands
    // as 0x02, 0x01.
    const std::array<uint8_t, 18> stages = {1, 0, 0x02, 0x01, 0x04, 0x03, 255, 0, 0,
                                            1, 1, 700 & 0xFF, 700 >> 8, 800 & 0xFF, 800 >> 8, 0, 255, 0};
    for (size_t i = 0; i < stages.size(); ++i) EXPECT_EQ(b[14 + i], stages[i]) << "byte " << 14 + i;
    // Bytes 32 to 58 are three more 9-byte stage slots, which stay empty here.
    for (size_t i = 32; i < 59; ++i) EXPECT_EQ(b[i], 0) << "absent stages are zero, byte " << i;
    // Byte 59 is the value, followed by the width and height as little-endian 16-bit words.
    EXPECT_EQ(b[59], 1);
    EXPECT_EQ(b[60] | (b[61] << 8), 1920);
    EXPECT_EQ(b[62] | (b[63] << 8), 1080);
    EXPECT_EQ(b[64], 9);   // the first selected correction's CorrectMinSq
    EXPECT_EQ(b[65], 20);  // and its CorrectPixThresh
    // Bytes 66 to 70 close the 71-byte block as zeros.
    for (size_t i = 66; i < 71; ++i) EXPECT_EQ(b[i], 0);
}

TEST(MouseSettingsBlock, ModesBeyondTheBuiltInOnesGoAsModeZero) {
    const std::vector<int32_t> modeValues = {42, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    MouseSettingsInput in = SampleInput();
    // SelectItem 12 and SelectItem 200 both have no built-in entry, so byte 1 takes modeValues[0],
    // which is 42.
    in.light.SelectItem = 12;
    EXPECT_EQ(BuildMouseSettingsBlock(in, modeValues)[1], 42);
    in.light.SelectItem = 200;
    EXPECT_EQ(BuildMouseSettingsBlock(in, modeValues)[1], 42);
    in.light.Speed = 9;  // beyond the slowest level: no wrapped byte
    in.corrections.clear();
    const MouseSettingsBlock b = BuildMouseSettingsBlock(in, modeValues);
    // With speed 9, byte 3 stays 0. With no corrections, bytes 64 and 65 stay 0.
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(b[64], 0);
    EXPECT_EQ(b[65], 0);
}

TEST(MouseSettingsBlock, ReadBackMapsModeAndSpeed) {
    const std::vector<int32_t> modeValues = {9, 8, 7};
    MouseSettingsBlock b{};
    // 8 is at index 1 of modeValues, so the mode reads back as 1. Speed byte 3 reads back as speed
    // 1, the reverse of what the block build writes.
    b[1] = 8;
    b[2] = 2;
    b[3] = 3;
    b[4] = 1;
    b[5] = 1;
    b[6] = 1;
    b[7] = 2;
    b[8] = 3;
    const LightingSettings s = MouseLightingOfBlock(b, modeValues);
    EXPECT_EQ(s, (LightingSettings{1, 2, 1, 1, 1, 1, 2, 3, {}}));
    b[1] = 77;  // no mode has it: kept as read
    EXPECT_EQ(MouseLightingOfBlock(b, modeValues).mode, 77);
}

TEST(MouseKeyMap, FindsEachButtonsFirstSlotAndMarksMissingOnes) {
    // Sixteen slots of three bytes each: type, code1 and code2.
    std::vector<uint8_t> table(3 * 16, 0);
    const auto put = [&](size_t slot, const keycodes::LayoutKeyCode& c) {
        table[3 * slot] = c.type;
        table[3 * slot + 1] = c.code1;
        table[3 * slot + 2] = c.code2;
    };
    const auto& layout = keycodes::kMouseLayoutKeyTable;
    put(15, layout[0]);
    put(3, layout[1]);
    put(4, layout[1]);  // a second copy: the first slot wins
    put(0, layout[10]);
    put(12, layout[5]);
    // Only slots below 12 are searched. So layout[5] in slot 12 and layout[0] in slot 15 count as
    // missing, as does layout[2], which is placed nowhere.
    const MouseKeyMap map = BuildMouseKeyMap(table, 12);  // slot 12 and up are not the mouse's
    EXPECT_EQ(map[1], 3);
    EXPECT_EQ(map[10], 0);
    EXPECT_EQ(map[0], kMouseNoSlot);
    EXPECT_EQ(map[5], kMouseNoSlot);
    EXPECT_EQ(map[2], kMouseNoSlot);
    // Widening keeps the slots that were found, and missing buttons such as 0 and 11 become
    // kNoSlot.
    const KeyMap wide = AsKeyMap(map);
    EXPECT_EQ(wide[1], 3);
    EXPECT_EQ(wide[0], kNoSlot);
    EXPECT_EQ(wide[11], kNoSlot);
}

// Builds n vertical-move events on one button, with the flag alternating and values counting up
// from 10.
std::vector<macros::MacroEvent> Events(size_t n, int32_t button) {
    std::vector<macros::MacroEvent> events;
    for (size_t i = 0; i < n; ++i)
        events.push_back({macros::event_type::kMoveVertical, button, i % 2 == 0, static_cast<uint16_t>(10 + i)});
    return events;
}

TEST(MouseRecoilImage, HeaderOffsetsAndPatternsInOrder) {
    const RecoilPatterns patterns = {Events(3, 5), Events(0, 0), Events(5, 7), Events(2, 9)};
    const std::vector<uint8_t> image = BuildRecoilImage(patterns);
    // The size is a 24-byte header and offset table, then for each pattern a 4-byte head and 4
    // bytes per event: 24 + 16 + 4 + 24 + 12 = 80.
    ASSERT_EQ(image.size(), 80u);
    ASSERT_EQ(RecoilImageSize(patterns), 80u);
    const auto u16 = [&](size_t at) { return image[at] | (image[at + 1] << 8); };
    // A fixed first word, then the total size, 80, and the pattern count, 4, then ten zero bytes.
    EXPECT_EQ(u16(0), 0x55AA);
    EXPECT_EQ(u16(2), 80);
    EXPECT_EQ(u16(4), 4);
    for (size_t i = 6; i < 16; ++i) EXPECT_EQ(image[i], 0);
    // The offsets follow from the sizes. The empty pattern 1 takes only its 4-byte head, so
    // pattern 2 starts at 44 and pattern 3 at 44 + 4 + 20 = 68.
    const int offsets[4] = {24, 24 + 4 + 12, 40 + 4, 44 + 4 + 20};
    const int counts[4] = {3, 0, 5, 2};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(u16(16 + 2 * p), offsets[p]) << "pattern " << p;
        // Each pattern begins with its event count, followed by a zero word.
        EXPECT_EQ(u16(offsets[p]), counts[p]);
        EXPECT_EQ(u16(offsets[p] + 2), 0);
    }
    // Events in the macro memory's 4-byte form.
    const auto first = macros::EncodeMacroEvent(patterns[2][0]);
    // The first event of pattern 2 sits just after that pattern's 4-byte head, and the last event
    // of the last pattern ends the image.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), image.begin() + offsets[2] + 4));
    const auto last = macros::EncodeMacroEvent(patterns[3][1]);
    EXPECT_TRUE(std::equal(last.begin(), last.end(), image.end() - 4));
}

TEST(MouseRecoilImage, TooManyEventsForSixteenBitsGiveNoImage) {
    RecoilPatterns patterns;
    // 20000 events need 80000 bytes before any headers, more than a 16-bit size can hold, so the
    // build returns an empty image.
    patterns[0] = Events(20000, 1);
    EXPECT_TRUE(BuildRecoilImage(patterns).empty());
}

}  // namespace
}  // namespace pinecrest::devices
