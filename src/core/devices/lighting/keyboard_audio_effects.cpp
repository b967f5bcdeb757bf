// The audio-reactive mode: seven styles of spectrum drawing over the key
// matrix. Every frame takes the latest levels and zeroes them, so a spectrum
// is drawn once and silence follows when no new levels arrive.
#include <algorithm>
#include <cstdlib>

#include "core/devices/lighting/keyboard_effect_frame.h"

namespace pinecrest::devices {

namespace {

using Levels = std::array<int64_t, kAudioLevelCount>;

constexpr int kAudioGlowMode = 29;
constexpr int kOffsetFrames = 31;  // style 0 moves its level offset every this many frames
constexpr std::array<int, 6> kRowGroups{2, 3, 3, 4, 5, 7};
constexpr int64_t kFullScale = 2000;

constexpr auto kOnARing = [] {
    std::array<bool, kMaxLights> t{};
    for (const auto& ring : kRings)
        for (uint8_t p : ring)
            if (p != kNoRingLight) t[p] = true;
    return t;
}();

class AudioPainter {
public:
    explicit AudioPainter(KeyboardEffectFrame& f) : f_(f) {
        background_ = {f.state.audio.background[0], f.state.audio.background[1], f.state.audio.background[2]};
        foreground_ = {f.state.audio.foreground[0], f.state.audio.foreground[1], f.state.audio.foreground[2]};
    }

    Rgb LitColour(int hue) const { return f_.state.audio.sevenColour ? WheelColour(hue) : foreground_; }

    // A lit key flares; an unlit one fades in the lit colour and rests on the
    // background once nearly dark.
    void Show(std::size_t position, bool lit, int hue) {
        if (position >= KeyboardEffectFrame::KeyLights()) return;
        auto& glow = f_.state.glow[position];
        if (lit) {
            glow = 255;
            f_.Put(position, LitColour(hue), glow);
            return;
        }
        glow = StepKeyGlow(glow, kAudioGlowMode);
        if (glow > 9)
            f_.Put(position, LitColour(hue), glow);
        else
            f_.PutPlain(position, background_);
    }

private:
    KeyboardEffectFrame& f_;
    Rgb background_;
    Rgb foreground_;
};

// First row lit by a column bar of level v: rows at or below it light.
int64_t BarTopRow(int64_t v) { return ((600 - v * 600 / kFullScale) + 100) * 6 / 600; }

std::array<int64_t, 6> RowGroupValues(const Levels& levels) {
    std::array<int64_t, 6> groups{};
    std::size_t next = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        int64_t sum = 0;
        for (int i = 0; i < kRowGroups[g]; ++i) sum += levels[next++];
        groups[g] = sum / 3;
    }
    return groups;
}

int64_t Average(const Levels& levels) {
    int64_t sum = 0;
    for (int64_t v : levels) sum += v;
    return sum / static_cast<int64_t>(levels.size());
}

int Hue(int64_t h) { return static_cast<int>(h % static_cast<int64_t>(kWheelSteps)); }

// Style 0: one bar per column, rising from the bottom row; the levels scroll
// across the columns.
void DrawColumns(KeyboardEffectFrame& f, AudioPainter& paint, const Levels& levels) {
    auto& s = f.state;
    s.phase = StepPhase(f.Forwards(), kWheelSteps, s.phase, 1);
    if (++s.audioFrames >= kOffsetFrames) {
        s.audioFrames = 0;
        s.audioOffset = StepPhase(f.Forwards(), kAudioLevelCount, s.audioOffset, 1);
    }
    int hue = s.phase;
    for (int c = 0; c < kMatrixColumns; ++c) {
        const int64_t top = BarTopRow(levels[static_cast<std::size_t>((s.audioOffset + c) % 24)]);
        for (int r = 0; r < kMatrixRows; ++r)
            paint.Show(kKeyMatrix[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)], r >= top, hue);
        hue = Hue(hue + 10);
    }
}

// Style 5: one bar per row, level groups from the bass (bottom row) up.
void DrawRows(KeyboardEffectFrame& f, AudioPainter& paint, const Levels& levels) {
    auto& s = f.state;
    const auto groups = RowGroupValues(levels);
    s.phase = StepPhase(f.Forwards(), kWheelSteps, s.phase, 1);
    s.audioOffset = StepPhase(f.Forwards(), 8, s.audioOffset, 1);
    for (int r = 0; r < kMatrixRows; ++r) {
        const int64_t scaled = groups[static_cast<std::size_t>(5 - r)] * 600 / kFullScale;
        const int64_t x = scaled > 600 ? 500 : 600 - scaled;
        const int64_t first = 23 - (23 * x + 2300) / 600;
        int hue = s.phase;
        for (int c = 0; c < kMatrixColumns; ++c) {
            paint.Show(kKeyMatrix[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)], c > first, hue);
            hue = Hue(hue + 3);
        }
    }
}

// Style 1: bars mirrored about the centre column; the lowest levels in the
// middle, the highest at both ends.
void DrawMirroredColumns(KeyboardEffectFrame& f, AudioPainter& paint, const Levels& levels) {
    auto& s = f.state;
    s.phase = StepPhase(f.Forwards(), kWheelSteps, s.phase, 1);
    constexpr int kCentreColumn = kMatrixColumns / 2;
    for (int c = 0; c < kMatrixColumns; ++c) {
        const int distance = std::abs(c - kCentreColumn);
        const int64_t top = BarTopRow(levels[static_cast<std::size_t>(std::min(distance * 2, kAudioLevelCount - 1))]);
        const int hue = Hue(s.phase + distance * 12);
        for (int r = 0; r < kMatrixRows; ++r)
            paint.Show(kKeyMatrix[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)], r >= top, hue);
    }
}

// Style 2: column bars hanging from the top row.
void DrawHangingColumns(KeyboardEffectFrame& f, AudioPainter& paint, const Levels& levels) {
    auto& s = f.state;
    s.phase = StepPhase(f.Forwards(), kWheelSteps, s.phase, 1);
    int hue = s.phase;
    for (int c = 0; c < kMatrixColumns; ++c) {
        const int64_t top = BarTopRow(levels[static_cast<std::size_t>(c % 24)]);
        for (int r = 0; r < kMatrixRows; ++r)
            paint.Show(kKeyMatrix[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)], r <= 5 - top, hue);
        hue = Hue(hue + 10);
    }
}

// Style 3: the whole keyboard pulses with the overall loudness.
void DrawPulse(KeyboardEffectFrame& f, AudioPainter& paint, const Levels& levels) {
    auto& s = f.state;
    s.phase = StepPhase(f.Forwards(), kWheelSteps, s.phase, 1);
    const int64_t loudness = std::clamp<int64_t>(Average(levels) * 255 / kFullScale, 0, 255);
    for (std::size_t p = 0; p < KeyboardEffectFrame::KeyLights(); ++p) {
        const int hue = Hue(s.phase + static_cast<int>(p) * 2);
        if (loudness > 0 && loudness >= s.glow[p]) {
            s.glow[p] = static_cast<uint8_t>(loudness);
            f.Put(p, paint.LitColour(hue), s.glow[p]);
        } else {
            paint.Show(p, false, hue);
        }
    }
}

// Style 4: rings spread from the centre as far as the loudness reaches.
void DrawRings(KeyboardEffectFrame& f, AudioPainter& paint, const Levels& levels) {
    auto& s = f.state;
    s.phase = StepPhase(f.Forwards(), kWheelSteps, s.phase, 1);
    const int64_t reach = std::clamp<int64_t>(Average(levels) * kRingCount / kFullScale, 0, kRingCount);
    for (std::size_t p = 0; p < KeyboardEffectFrame::KeyLights(); ++p)
        if (!kOnARing[p]) paint.Show(p, false, s.phase);
    for (int ring = 0; ring < kRingCount; ++ring) {
        const int hue = Hue(s.phase + ring * 16);
        for (uint8_t p : kRings[static_cast<std::size_t>(ring)])
            if (p != kNoRingLight) paint.Show(p, ring < reach, hue);
    }
}

// Style 6: one bar per row growing from the left edge, bass at the bottom.
void DrawRowsFromLeft(KeyboardEffectFrame& f, AudioPainter& paint, const Levels& levels) {
    auto& s = f.state;
    const auto groups = RowGroupValues(levels);
    s.phase = StepPhase(f.Forwards(), kWheelSteps, s.phase, 1);
    for (int r = 0; r < kMatrixRows; ++r) {
        const int64_t length = groups[static_cast<std::size_t>(5 - r)] * kMatrixColumns / kFullScale;
        int hue = s.phase;
        for (int c = 0; c < kMatrixColumns; ++c) {
            paint.Show(kKeyMatrix[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)], c < length, hue);
            hue = Hue(hue + 3);
        }
    }
}

}  // namespace

void RenderAudio(KeyboardEffectFrame& f) {
    Levels levels{};
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = f.state.audioLevels[i];
    f.state.audioLevels.fill(0);

    AudioPainter paint(f);
    switch (f.state.audio.audioMode) {
        case 1: DrawMirroredColumns(f, paint, levels); break;
        case 2: DrawHangingColumns(f, paint, levels); break;
        case 3: DrawPulse(f, paint, levels); break;
        case 4: DrawRings(f, paint, levels); break;
        case 5: DrawRows(f, paint, levels); break;
        case 6: DrawRowsFromLeft(f, paint, levels); break;
        default: DrawColumns(f, paint, levels); break;
    }
}

}  // namespace pinecrest::devices
