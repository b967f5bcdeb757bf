// The keyboard's pattern effects: waves over columns, rows, rings and the key
// order, glow-driven sparkles and the key-press ripples.
#include <algorithm>

#include "core/devices/lighting/keyboard_effect_frame.h"
#include "core/devices/lighting/keyboard_ripple.h"

namespace pinecrest::devices {

namespace {

// Mode 17 picks only among the first 104 entries of kKeyOrder.
constexpr std::size_t kModeSparkleKeys = 104;  // first key-order entries mode 17 picks from
constexpr int kSparklesPerFrame = 6;
// Mode 18 counters run from 0 to 111 and are read from kCurve2 starting at 192, so they cover
// entries 192 to 303.
constexpr int kBreathCounterLimit = 112;
// Mode 14 starts a ripple of its own at a random key every this many frames.
constexpr int kPacedRippleFrames = 48;

// Matrix holes marked kNoLight are skipped, so `fn` sees only real positions.
template <typename Fn>
void ForEachInColumn(int column, Fn&& fn) {
    for (uint8_t position : kKeyMatrix[static_cast<std::size_t>(column)])
        if (position != kNoLight) fn(static_cast<std::size_t>(position));
}

template <typename Fn>
void ForEachInRow(int row, Fn&& fn) {
    // Takes row `row` of each column in column order, skipping holes.
    for (const auto& column : kKeyMatrix) {
        const uint8_t position = column[static_cast<std::size_t>(row)];
        if (position != kNoLight) fn(static_cast<std::size_t>(position));
    }
}

template <typename Fn>
void ForEachKeyInOrder(Fn&& fn) {
    // Entries are passed on as positions without a hole check.
    for (std::size_t i = 0; i < kKeyOrderPositions; ++i) fn(static_cast<std::size_t>(kKeyOrder[i]));
}

// Decay every key light and show it in its own colour at its glow.
void DecayAndShow(KeyboardEffectFrame& f, int mode) {
    // The glow is decayed before drawing, so a key set to 255 this frame is shown after one decay
    // step.
    for (std::size_t p = 0; p < KeyboardEffectFrame::KeyLights(); ++p) {
        f.state.glow[p] = StepKeyGlow(f.state.glow[p], mode);
        f.Put(p, f.Own(p), f.state.glow[p]);
    }
}

}  // namespace

void RenderColumnWave(KeyboardEffectFrame& f) {
    f.state.phase = StepPhase(f.Forwards(), 96, f.state.phase, 1);
    // The curve index starts one ahead of the phase, and each column is 7 entries further on; at
    // phase 0, columns 0, 1 and 2 read kCurve96 at 1, 8 and 15.
    int k = (f.state.phase + 1) % 96;
    for (int c = 0; c < kMatrixColumns; ++c) {
        ForEachInColumn(c, [&](std::size_t p) {
            if (p < KeyboardEffectFrame::KeyLights()) f.Put(p, f.Fixed(), kCurve96[static_cast<std::size_t>(k)]);
        });
        k = (k + 7) % 96;
    }
}

void RenderColumnFlash(KeyboardEffectFrame& f) {
    f.state.phase = StepPhase(f.Forwards(), 96, f.state.phase, 1);
    // Adjacent columns are 25 entries apart on the first 96 entries of kCurve2, which gives a
    // flashing look rather than a smooth roll.
    int k = f.state.phase % 96;
    for (int c = 0; c < kMatrixColumns; ++c) {
        ForEachInColumn(c, [&](std::size_t p) {
            if (p < KeyboardEffectFrame::KeyLights()) f.Put(p, f.Fixed(), kCurve2[static_cast<std::size_t>(k)]);
        });
        k = (k + 25) % 96;
    }
}

void RenderRingWave(KeyboardEffectFrame& f) {
    constexpr Rgb kRingColour{0, 180, 255};
    // Moves 2 per frame and restarts on leaving 0 to 95: forwards 94 gives 96 and resets to 0,
    // backwards 1 gives -1 and resets to 95.
    int next = f.state.phase2 + (f.Forwards() ? 2 : -2);
    if (next < 0 || next > 95) next = f.Forwards() ? 0 : 95;
    f.state.phase2 = static_cast<uint8_t>(next);
    // Each ring sits 11 curve entries behind the one before it, and its glow is stored as well as
    // drawn.
    int k = next;
    for (const auto& ring : kRings) {
        const uint8_t intensity = kCurve96[static_cast<std::size_t>(k)];
        for (uint8_t position : ring) {
            if (position == kNoRingLight) continue;
            f.state.glow[position] = intensity;
            f.Put(position, kRingColour, intensity);
        }
        k = (k + 11) % 96;
    }
}

void RenderSerpentineWave(KeyboardEffectFrame& f) {
    f.state.phase = StepPhase(f.Forwards(), 96, f.state.phase, 1);
    // Each key along kKeyOrder sits 5 curve entries after the previous one, so the wave travels
    // along the key order.
    int k = f.state.phase % 96;
    ForEachKeyInOrder([&](std::size_t p) {
        f.Put(p, f.Fixed(), kCurve96[static_cast<std::size_t>(k)]);
        k = (k + 5) % 96;
    });
}

// Holds no state; each column's intensity comes straight from kColumnFade.
void RenderColumnGradient(KeyboardEffectFrame& f) {
    for (int c = 0; c < kMatrixColumns; ++c)
        ForEachInColumn(c, [&](std::size_t p) { f.Put(p, f.Fixed(), kColumnFade[static_cast<std::size_t>(c)]); });
}

void PressKeyReactive(KeyboardEffectState& state, int position) {
    // Positions outside [0, kMaxLights) are ignored.
    if (position < 0 || position >= kMaxLights) return;
    const auto p = static_cast<std::size_t>(position);
    state.keyState[p] = 1;
    state.glow[p] = 255;
    // A random hue is chosen only when the last rendered frame was colourful.
    if (state.colourful) state.hue[p] = static_cast<uint8_t>(state.Random(kWheelSteps));
    // The matrix neighbours catch part of the light and fade with the key's
    // release curve.
    const MatrixCell cell = kMatrixCellOf[p];
    // A key with no matrix cell lights up without spilling onto any neighbour.
    if (cell.column >= kMatrixColumns) return;
    constexpr int kSpill = 160;
    const int offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& o : offsets) {
        const int c = cell.column + o[0];
        const int r = cell.row + o[1];
        if (c < 0 || c >= kMatrixColumns || r < 0 || r >= kMatrixRows) continue;
        const uint8_t n = kKeyMatrix[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
        // Neighbours that are held down are left alone; the others rise to at least 160 without
        // being dimmed, take the pressed key's hue and are marked released so RenderKeyReactive
        // fades them.
        if (n == kNoLight || state.keyState[n] == 1) continue;
        state.glow[n] = std::max<uint8_t>(state.glow[n], kSpill);
        state.hue[n] = state.hue[p];
        state.keyState[n] = 2;
    }
}

void RenderKeyReactive(KeyboardEffectFrame& f) {
    auto& s = f.state;
    for (std::size_t p = 0; p < KeyboardEffectFrame::KeyLights(); ++p) {
        // Pressed keys climb 15 per frame up to 255, and released keys fall 5 per frame and go
        // idle at 0; for example, a spill of 160 fades out in 32 frames. Idle keys keep their
        // glow.
        if (s.keyState[p] == 1) {
            s.glow[p] = static_cast<uint8_t>(std::min(255, s.glow[p] + 15));
        } else if (s.keyState[p] == 2) {
            s.glow[p] = static_cast<uint8_t>(std::max(0, s.glow[p] - 5));
            if (s.glow[p] == 0) s.keyState[p] = 0;
        }
        f.Put(p, f.Own(p), s.glow[p]);
    }
}

void RenderRipple(KeyboardEffectFrame& f, int mode) {
    // The fronts are lit before they spread; every key's hue then moves 7 wheel steps per frame.
    LightRippleFronts(f.state, f.settings.colourful != 0);
    SpreadRipple(f.state);
    for (std::size_t p = 0; p < KeyboardEffectFrame::KeyLights(); ++p) {
        f.state.glow[p] = StepKeyGlow(f.state.glow[p], mode);
        f.state.hue[p] = StepPhase(true, kWheelSteps, f.state.hue[p], 7);
        f.Put(p, f.Own(p), f.state.glow[p]);
    }
}

void RenderPacedRipple(KeyboardEffectFrame& f) {
    auto& s = f.state;
    // A new ripple starts at a random key once every 48 frames, the fronts move only on even
    // frames, and the glow decays on every frame.
    if (s.frameCounter == 0)
        StartRipple(s, kKeyOrder[s.Random(static_cast<uint32_t>(kKeyOrderPositions))]);
    if (s.frameCounter % 2 == 0) {
        LightRippleFronts(s, f.settings.colourful != 0);
        SpreadRipple(s);
    }
    s.frameCounter = static_cast<uint8_t>((s.frameCounter + 1) % kPacedRippleFrames);
    DecayAndShow(f, 14);
}

void RenderTwinkle(KeyboardEffectFrame& f, int step) {
    auto& s = f.state;
    ForEachKeyInOrder([&](std::size_t p) {
        // The glow climbs by `step` and wraps to 0 with a new random hue on reaching 192, which
        // keeps the kCurve2 index below 192; for example, with step 10, 185 goes to 195 and then
        // becomes 0.
        int g = s.glow[p] + step;
        if (g >= 192) {
            g = 0;
            s.hue[p] = static_cast<uint8_t>(s.Random(kWheelSteps));
        }
        s.glow[p] = static_cast<uint8_t>(g);
        f.Put(p, f.Own(p), kCurve2[static_cast<std::size_t>(g)]);
    });
}

void RenderRandomSparkle(KeyboardEffectFrame& f) {
    auto& s = f.state;
    // Six random picks are made per frame; the same key may be picked twice, which only relights
    // it.
    for (int i = 0; i < kSparklesPerFrame; ++i) {
        const uint8_t p = kKeyOrder[s.Random(static_cast<uint32_t>(kModeSparkleKeys))];
        s.glow[p] = 255;
        s.hue[p] = static_cast<uint8_t>(s.Random(kWheelSteps));
    }
    DecayAndShow(f, 17);
}

void RenderStarBreathing(KeyboardEffectFrame& f) {
    auto& s = f.state;
    if (!s.breathSeeded) {
        // Each key starts at its own point of the breath, so the keyboard
        // shimmers instead of breathing as one.
        ForEachKeyInOrder([&](std::size_t p) { s.breathCounter[p] = static_cast<uint8_t>(s.Random(kBreathCounterLimit)); });
        s.breathSeeded = true;
    }
    ForEachKeyInOrder([&](std::size_t p) {
        const int counter = (s.breathCounter[p] + 1) % kBreathCounterLimit;
        s.breathCounter[p] = static_cast<uint8_t>(counter);
        // Each key's counter wraps at 112, and its glow comes from kCurve2 past entry 192 through
        // StepKeyGlow for mode 18.
        s.glow[p] = StepKeyGlow(kCurve2[192 + static_cast<std::size_t>(counter)], 18);
        f.Put(p, f.Fixed(), s.glow[p]);
    });
}

void RenderRowWave(KeyboardEffectFrame& f) {
    // The phase stays in [0, 23), but rows after the first step their index by 4 modulo 24; at
    // phase 0 the rows read kRowFade at 1, 5, 9 and so on.
    f.state.phase = StepPhase(f.Forwards(), 23, f.state.phase, 1);
    int k = (f.state.phase + 1) % 23;
    for (int r = 0; r < kMatrixRows; ++r) {
        ForEachInRow(r, [&](std::size_t p) { f.Put(p, f.Fixed(), kRowFade[static_cast<std::size_t>(k)]); });
        k = (k + 4) % 24;
    }
}

void RenderCustom(KeyboardEffectFrame& f) {
    // Sets only the brightness of the key lights and leaves their colours as they already are in
    // the records; records past the key lights are untouched.
    const uint8_t level = LevelBrightness(f.settings.brightness);
    const std::size_t count = std::min(f.lights.size(), KeyboardEffectFrame::KeyLights());
    for (std::size_t p = 0; p < count; ++p) f.lights[p].brightness = level;
}

void RenderSnake(KeyboardEffectFrame& f) {
    auto& s = f.state;
    // The head moves one entry of kSnake per frame and is set to 254; earlier heads decay through
    // StepKeyGlow for mode 13, which leaves a trail behind it.
    s.phase = StepPhase(f.Forwards(), static_cast<int>(kSnake.size()), s.phase, 1);
    const uint8_t head = kSnake[s.phase % kSnake.size()];
    if (head != kNoLight) s.glow[head] = 254;
    ForEachKeyInOrder([&](std::size_t p) {
        s.glow[p] = StepKeyGlow(s.glow[p], 13);
        f.Put(p, f.Own(p), s.glow[p]);
    });
}

void RenderEdgeRipple(KeyboardEffectFrame& f) {
    auto& s = f.state;
    // A new ripple leaves each corner once the last one has moved on.
    auto reseed = [&s](std::size_t column, uint8_t bit) {
        // A column whose fronts hold any bit other than the corner bit still has a ripple passing
        // through, so nothing is reseeded there.
        const uint8_t held = s.waveA[column] | s.waveB[column] | s.waveC[column] | s.waveD[column];
        if ((held & static_cast<uint8_t>(~bit)) != 0) return;
        s.waveA[column] |= bit;
        s.waveB[column] |= bit;
        s.waveC[column] |= bit;
        s.waveD[column] |= bit;
    };
    // Corners are row 0 of column 1 and row 6 (bit 0x40) of the last column.
    reseed(1, 0x01);
    reseed(kMatrixColumns - 1, 0x40);
    LightRippleFronts(s, f.settings.colourful != 0);
    SpreadRipple(s);
    ForEachKeyInOrder([&](std::size_t p) {
        s.glow[p] = StepKeyGlow(s.glow[p], 28);
        f.Put(p, f.Own(p), s.glow[p]);
    });
}

void RenderHostColour(KeyboardEffectFrame& f) {
    // Uses the low byte of the first three audio params as red, green and blue; for example, 0x1FF
    // gives 255. Every record is drawn, not only the key lights.
    const Rgb colour{static_cast<uint8_t>(f.state.audioParams[0] & 0xFF),
                     static_cast<uint8_t>(f.state.audioParams[1] & 0xFF),
                     static_cast<uint8_t>(f.state.audioParams[2] & 0xFF)};
    for (std::size_t p = 0; p < f.lights.size(); ++p) f.PutPlain(p, colour);
}

void RenderRowRainbow(KeyboardEffectFrame& f) {
    f.state.phase = StepPhase(f.Forwards(), kWheelSteps, f.state.phase, 1);
    // Every row is drawn at full intensity, 7 wheel steps after the row above it.
    int b = (f.state.phase + 1) % static_cast<int>(kWheelSteps);
    for (int r = 0; r < kMatrixRows; ++r) {
        ForEachInRow(r, [&](std::size_t p) {
            if (p < KeyboardEffectFrame::KeyLights()) f.Put(p, WheelColour(b), 255);
        });
        b = (b + 7) % static_cast<int>(kWheelSteps);
    }
}

void RenderHueDrift(KeyboardEffectFrame& f) {
    for (std::size_t p = 0; p < KeyboardEffectFrame::KeyLights(); ++p) {
        // Each key's own hue moves 1 step per frame, so keys keep whatever offsets earlier modes
        // left between them.
        f.state.hue[p] = StepPhase(true, kWheelSteps, f.state.hue[p], 1);
        f.Put(p, WheelColour(f.state.hue[p]), 255);
    }
}

void RenderHorizontalRipple(KeyboardEffectFrame& f) {
    // Like RenderRipple, but the fronts spread sideways and decay through mode 44.
    LightRippleFronts(f.state, f.settings.colourful != 0);
    SpreadRippleSideways(f.state);
    DecayAndShow(f, 44);
}

Rgb ZzccColour(int ledMode) {
    // Values 1 to 3 give fixed wheel positions, and any other value, 0 included, gives 174.
    switch (ledMode) {
        case 1: return WheelColour(25);
        case 2: return WheelColour(70);
        case 3: return WheelColour(95);
        default: return WheelColour(174);
    }
}

void RenderWheelColour(KeyboardEffectFrame& f) {
    const Rgb colour = ZzccColour(f.state.zzccLedMode);
    for (std::size_t p = 0; p < f.lights.size(); ++p) f.Put(p, colour, 255);
}

}  // namespace pinecrest::devices
