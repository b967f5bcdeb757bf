// The headset's lighting thread sleeps through the clock steps whose frames
// would change nothing. The headset must not notice: after every clock step
// it shows what a loop passing on every step would have sent it, and it gets
// as many reports, while the thread runs fewer passes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/devices/headset/headset_effects.h"
#include "core/devices/headset/headset_frame_player.h"
#include "core/devices/headset/headset_light_passes.h"
#include "core/devices/lighting/base_renderers.h"
#include "core/profiles/json_file.h"
#include "headset_fixture.h"

namespace pinecrest::devices::testing {
namespace {

using Lights = std::array<LightRecord, kHeadsetLights>;
using TimePoint = IClock::TimePoint;

constexpr std::array<uint32_t, 5> kThresholds{8, 6, 4, 2, 1};
constexpr auto kResend = std::chrono::seconds(1);

// The lighting loop as it ran before: a pass on every clock step, a render
// when the step counter reaches the speed's threshold, the per-light passes
// after it, and the twelve reports whenever the records changed or a second
// went by since they were last sent.
class EveryStepLoop {
public:
    EveryStepLoop(const std::vector<profiles::LightListEntry>& entries, TimePoint lastSent) : lastSent_(lastSent) {
        passes_.Reset(entries);
    }

    // The pass at the start of the next clock step.
    void Pass(const LightingSettings& s, TimePoint now) {
        ++counter_;
        const Lights before = lights_;
        if (s.mode == 5 || s.mode > 8) {
            player_.Render(lights_, counter_, s.speed, now);  // no frames: dark
        } else if (counter_ >= kThresholds[std::min<uint8_t>(s.speed, 4)]) {
            counter_ = 0;
            Render(s, now);
        }
        passes_.Run(lights_, now);
        if (lights_ != before || now - lastSent_ >= kResend) {
            reports_ += kHeadsetLightReports;
            lastSent_ = now;
        }
    }

    const Lights& Records() const { return lights_; }
    uint32_t Reports() const { return reports_; }

private:
    void Render(const LightingSettings& s, TimePoint now) {
        switch (s.mode) {
            case 0: RenderHeadsetFlow(lights_, s, animation_); break;
            case 1: RenderSpectrum(lights_, s, animation_); break;
            case 2: RenderBreathing(lights_, s, animation_); break;
            case 3: RenderStatic(lights_, s, animation_); break;
            case 4: RenderBlink(lights_, s, animation_, now); break;
            case 6: RenderHeadsetWave(lights_, s, animation_, glow_); break;
            case 7: RenderHeadsetPairs(lights_, s, animation_, glow_); break;
            case 8: RenderOff(lights_); break;
            default: break;
        }
    }

    Lights lights_{};
    AnimationState animation_{};
    HeadsetGlowState glow_{};
    HeadsetFramePlayer player_;
    HeadsetLightPasses passes_;
    uint32_t counter_ = 0;
    TimePoint lastSent_;
    uint32_t reports_ = 0;
};

LightingSettings Mode(uint8_t mode, uint8_t speed, bool colourful = true) {
    LightingSettings s;
    s.mode = mode;
    s.brightness = 3;
    s.speed = speed;
    s.direction = 1;
    s.colourful = colourful ? 1 : 0;
    s.red = 30;
    s.green = 200;
    s.blue = 90;
    return s;
}

profiles::LightListEntry Entry(uint8_t mode, uint8_t speed, bool multi = false) {
    return {mode, 4, speed, false, multi, 250, 20, 120, true};
}

struct Case {
    const char* name;
    LightingSettings first;
    std::vector<profiles::LightListEntry> lightList;
    int changeAt = -1;  // clock step after which `then` is chosen
    LightingSettings then{};
    int maxPasses = 0;  // of the thread, over the whole run
};

constexpr int kSteps = 256;  // four seconds

const std::vector<profiles::LightListEntry> kNoLightList;

const Case kCases[] = {
    {"FlowTheDemosMode", Mode(0, 2), kNoLightList, -1, {}, kSteps / 4 + 2},
    {"SpectrumAtFullSpeed", Mode(1, 4), kNoLightList, -1, {}, kSteps + 2},
    {"BreathingSlowest", Mode(2, 0), kNoLightList, -1, {}, kSteps / 8 + 2},
    {"StaticThenAnotherColour", Mode(3, 0), kNoLightList, 100, Mode(3, 0, false), 12},
    {"BlinkSlowest", Mode(4, 0), kNoLightList, -1, {}, 12},
    {"BlinkQuick", Mode(4, 3, false), kNoLightList, -1, {}, 24},
    {"Ripple", Mode(6, 1), kNoLightList, -1, {}, kSteps / 6 + 2},
    {"MirrorWave", Mode(7, 3), kNoLightList, -1, {}, kSteps / 2 + 2},
    {"Off", Mode(8, 2), kNoLightList, -1, {}, 8},
    {"UserEffectWithoutFrames", Mode(5, 2), kNoLightList, -1, {}, kSteps + 2},
    {"StaticUnderBlinkingAndStaticLights", Mode(3, 1), {Entry(2, 1), Entry(1, 0), Entry(2, 4, true)}, -1, {}, 40},
    {"FlowUnderABreathingLight", Mode(0, 1), {{}, Entry(0, 2, true)}, -1, {}, kSteps + 2},
    {"AColourCycleLight", Mode(8, 0), {Entry(3, 2)}, -1, {}, kSteps + 2},
    {"StaticThenBlinkBetweenTwoRenders", Mode(3, 0), kNoLightList, 77, Mode(4, 2), 24},
    {"BlinkThenFlow", Mode(4, 1), kNoLightList, 130, Mode(0, 3), 90},
};

class HeadsetLightingSchedule : public HeadsetFixture, public ::testing::WithParamInterface<Case> {
protected:
    // Puts the per-light list into the profile file and loads it.
    void UseLightList(const std::vector<profiles::LightListEntry>& entries) {
        const std::filesystem::path path = device->Profile().GetProfilePath();
        profiles::CJsonFile json;
        Json::Value doc = json.ReadJson(path);
        Json::Value list(Json::arrayValue);
        for (const auto& e : entries) {
            if (!e.valid) {
                list.append(Json::Value());
                continue;
            }
            Json::Value v;
            v["LEDREGMode"] = e.LEDREGMode;
            v["LEDBrightness"] = e.LEDBrightness;
            v["LEDSpeed"] = e.LEDSpeed;
            v["LEDMultiColor"] = e.LEDMultiColor;
            v["LEDDirection"] = e.LEDDirection;
            v["red"] = e.red;
            v["green"] = e.green;
            v["blue"] = e.blue;
            list.append(v);
        }
        doc["Device"][0]["LightList"] = list;
        ASSERT_TRUE(json.WriteJson(path, doc));
        device->LoadProfileToPages();
        ASSERT_EQ(device->Profile().GetLightList(), entries);
    }

    static std::array<std::array<uint8_t, 3>, kHeadsetLights> Shown(const Lights& lights) {
        std::array<std::array<uint8_t, 3>, kHeadsetLights> out{};
        for (size_t i = 0; i < lights.size(); ++i) {
            const LightRecord& r = lights[i];
            out[i] = {HeadsetChannelValue(r.red, r.brightness), HeadsetChannelValue(r.green, r.brightness),
                      HeadsetChannelValue(r.blue, r.brightness)};
        }
        return out;
    }
};

TEST_P(HeadsetLightingSchedule, TheHeadsetGetsTheFramesOfAPassOnEveryStepFromFewerPasses) {
    const Case& c = GetParam();
    Open();
    // The first pass, on the template's flow: nothing rendered yet, the dark
    // records sent.
    ASSERT_TRUE(WaitForPasses(1));
    ASSERT_TRUE(WaitUntilCaughtUp());
    const TimePoint start = workerClock.Now();
    const uint32_t reportsBefore = Firmware().LightReportCount();
    if (!c.lightList.empty()) UseLightList(c.lightList);
    device->SetLightingSettings(c.first);
    const uint64_t passesBefore = device->LightingPassCount();

    EveryStepLoop reference(c.lightList, start);
    LightingSettings settings = c.first;
    for (int step = 1; step <= kSteps; ++step) {
        StepClock();
        reference.Pass(settings, workerClock.Now());
        ASSERT_EQ(Firmware().LightColours(0x22), Shown(reference.Records())) << "step " << step;
        ASSERT_EQ(Firmware().LightColours(0x44), Shown(reference.Records())) << "step " << step;
        ASSERT_EQ(Firmware().LightReportCount() - reportsBefore, reference.Reports()) << "step " << step;
        if (step == c.changeAt) {
            device->SetLightingSettings(c.then);
            settings = c.then;
        }
    }
    const uint64_t passes = device->LightingPassCount() - passesBefore;
    EXPECT_LE(passes, static_cast<uint64_t>(c.maxPasses));
}

INSTANTIATE_TEST_SUITE_P(Modes, HeadsetLightingSchedule, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pinecrest::devices::testing
