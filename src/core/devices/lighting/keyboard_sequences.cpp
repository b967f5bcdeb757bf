// The staged sequences: the opening show of mode 13 and the sparkle-and-ripple
// loop of mode 43. Each stage runs a number of frames, or until a key has
// gone dark or lit, then hands over to the next.
#include <algorithm>

#include "core/devices/lighting/keyboard_effect_frame.h"
#include "core/devices/lighting/keyboard_ripple.h"

namespace pinecrest::devices {

namespace {

constexpr int kSweepLength = static_cast<int>(kSweep.size());
constexpr int kSweepShrink = 22;
constexpr uint8_t kSweepGlow = 254;
constexpr uint8_t kCentre = 51;
constexpr int kInnerPulses = 3;
constexpr int kInnerFlips = 10;
constexpr int kClosingRippleFrames = 21;

constexpr int kSparkleFrames = 20;
constexpr int kSparklesPerFrame = 6;
constexpr int kPairFrames = 31;
constexpr uint8_t kPairsEndKey = 72;
constexpr uint8_t kRippleKey = 52;
constexpr uint8_t kRippleEndKey = 125;
// A stage that waits on a key gives up after this many frames, so that a
// sequence cannot stall.
constexpr int kWaitFrames = 120;

// Six keys per frame, spread over the key order by a step prime to its length.
constexpr auto kSparklePattern = [] {
    std::array<std::array<uint8_t, kSparklesPerFrame>, kSparkleFrames> t{};
    for (int f = 0; f < kSparkleFrames; ++f)
        for (int i = 0; i < kSparklesPerFrame; ++i)
            t[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)] =
                kKeyOrder[static_cast<std::size_t>((f * kSparklesPerFrame + i) * 37 % kKeyOrderPositions)];
    return t;
}();

// Pairs on the home row closing in from both ends towards keys 72 and 73.
constexpr auto kClosingPairs = [] {
    std::array<std::array<uint8_t, 2>, 16> t{};
    for (int j = 0; j < 16; ++j) {
        t[static_cast<std::size_t>(j)] = {kKeyMatrix[static_cast<std::size_t>(j * 10 / 15)][3],
                                          kKeyMatrix[static_cast<std::size_t>(22 - j * 11 / 15)][3]};
    }
    return t;
}();
static_assert(kClosingPairs[15][0] == kPairsEndKey);

void ForEachKeyInOrder(auto&& fn) {
    for (std::size_t i = 0; i < kKeyOrderPositions; ++i) fn(static_cast<std::size_t>(kKeyOrder[i]));
}

void DecayKeyOrder(KeyboardEffectState& s, int mode) {
    ForEachKeyInOrder([&](std::size_t p) { s.glow[p] = StepKeyGlow(s.glow[p], mode); });
}

void SetRing(KeyboardEffectState& s, int ring, auto&& value) {
    for (uint8_t p : kRings[static_cast<std::size_t>(ring)])
        if (p != kNoRingLight) s.glow[p] = value(s.glow[p]);
}

void Restart(KeyboardEffectState& s) {
    s.stage = 0;
    s.counterP = 0;
    s.counterQ = 0;
    s.limit = kSweepLength;
    s.ClearWaves();
    s.sequenceStarted = true;
}

}  // namespace

void RenderOpeningSequence(KeyboardEffectFrame& f) {
    auto& s = f.state;
    // Counters left by another mode (no buffer clear between them) restart
    // the show instead of indexing past its tables.
    if (!s.sequenceStarted || s.limit > kSweepLength) Restart(s);
    switch (s.stage) {
        case 0:  // the sweep, lit entry by entry, each pass 22 entries shorter
            DecayKeyOrder(s, 13);
            if (const uint8_t p = kSweep[static_cast<std::size_t>(std::clamp(s.counterQ, 0, kSweepLength - 1))];
                p != kNoLight)
                s.glow[p] = kSweepGlow;
            if (++s.counterQ >= s.limit) {
                s.counterQ = 0;
                s.limit -= kSweepShrink;
                if (s.limit <= kSweepShrink) {
                    s.stage = 1;
                    s.counterQ = s.limit + kSweepShrink;  // the last pass's length
                }
            }
            break;
        case 1:  // undo the last pass from its end
            if (s.counterQ > 0) {
                --s.counterQ;
                const uint8_t p = kSweep[static_cast<std::size_t>(std::min(s.counterQ, kSweepLength - 1))];
                if (p != kNoLight) s.glow[p] = 0;
            }
            if (s.counterQ == 0) {
                s.stage = 2;
                s.counterP = kRingCount;
            }
            break;
        case 2:  // rings light from the outside in
            DecayKeyOrder(s, 13);
            if (s.counterP > 0) {
                s.counterP = std::min(s.counterP, kRingCount) - 1;
                SetRing(s, s.counterP, [](uint8_t) { return kSweepGlow; });
            } else if (s.glow[kCentre] == 0) {
                s.stage = 3;
                s.counterP = 0;
                s.counterQ = 0;
            }
            break;
        case 3: {  // the inner rings breathe three times
            s.counterP = std::clamp(s.counterP, 0, 127);
            const uint8_t g = kBreathingCurve[static_cast<std::size_t>(s.counterP)];
            SetRing(s, 0, [g](uint8_t) { return g; });
            SetRing(s, 1, [g](uint8_t) { return g; });
            if (++s.counterP > 127) {
                s.counterP = 0;
                if (++s.counterQ >= kInnerPulses) {
                    s.stage = 4;
                    s.counterQ = 0;
                }
            }
            break;
        }
        case 4:  // the inner rings flicker
            SetRing(s, 0, [](uint8_t g) { return static_cast<uint8_t>(255 - g); });
            SetRing(s, 1, [](uint8_t g) { return static_cast<uint8_t>(255 - g); });
            if (++s.counterQ >= kInnerFlips) s.stage = 5;
            break;
        case 5:  // everything flares and a ripple leaves the centre
            s.glow.fill(255);
            StartRipple(s, kCentre);
            s.stage = 6;
            s.counterQ = 0;
            break;
        default:  // the ripple runs out, then the show starts over
            DecayKeyOrder(s, 13);
            LightRippleFronts(s, false);
            SpreadRipple(s);
            if (++s.counterQ >= kClosingRippleFrames) s.sequenceStarted = false;
            break;
    }
    ForEachKeyInOrder([&](std::size_t p) { f.Put(p, f.Fixed(), s.glow[p]); });
}

void RenderLoopingSequence(KeyboardEffectFrame& f) {
    auto& s = f.state;
    if (!s.sequenceStarted) Restart(s);
    const bool colourful = f.settings.colourful != 0;
    auto light = [&](uint8_t p) {
        if (p == kNoLight) return;
        s.glow[p] = 255;
        if (colourful) s.hue[p] = static_cast<uint8_t>(s.Random(kWheelSteps));
    };
    switch (s.stage) {
        case 0:  // sparkles
            for (uint8_t p : kSparklePattern[static_cast<std::size_t>(s.counterQ % kSparkleFrames)]) light(p);
            if (++s.counterQ >= kSparkleFrames) {
                s.stage = 1;
                s.counterQ = 0;
            }
            break;
        case 1:  // pairs closing in, then wait for the last one to fade
            if (s.counterQ < kPairFrames) {
                for (uint8_t p : kClosingPairs[static_cast<std::size_t>(s.counterQ % 16)]) light(p);
                ++s.counterQ;
            } else if (s.glow[kPairsEndKey] == 0 || ++s.counterQ >= kPairFrames + kWaitFrames) {
                s.stage = 2;
            }
            break;
        case 2:
            StartRipple(s, kRippleKey);
            s.stage = 3;
            s.counterQ = 0;
            break;
        case 3:  // the ripple spreads until it reaches the bottom row
            LightRippleFronts(s, colourful);
            SpreadRipple(s);
            if (s.glow[kRippleEndKey] > 0 || ++s.counterQ >= kWaitFrames) {
                s.stage = 4;
                s.counterQ = 0;
            }
            break;
        default:  // let it run out, then loop
            LightRippleFronts(s, colourful);
            SpreadRipple(s);
            if (s.glow[kRippleEndKey] == 0 || ++s.counterQ >= kWaitFrames) s.sequenceStarted = false;
            break;
    }
    for (std::size_t p = 0; p < KeyboardEffectFrame::KeyLights(); ++p) {
        s.glow[p] = StepKeyGlow(s.glow[p], 43);
        f.Put(p, f.Own(p), s.glow[p]);
    }
}

}  // namespace pinecrest::devices
