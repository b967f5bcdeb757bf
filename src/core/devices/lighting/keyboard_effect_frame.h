#pragma once
// One frame of a keyboard effect: the state, the settings and the records it
// draws into, with the output rule every effect shares.
#include <span>

#include "core/devices/lighting/base_renderers.h"
#include "core/devices/lighting/keyboard_effect_state.h"
#include "core/devices/lighting/keyboard_glow.h"
#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {

struct KeyboardEffectFrame {
    KeyboardEffectState& state;
    const LightingSettings& settings;
    std::span<LightRecord> lights;

    bool Forwards() const { return settings.direction != 0; }
    Rgb Fixed() const { return {settings.red, settings.green, settings.blue}; }
    // The fixed colour, or the light's hue on the wheel when colourful.
    Rgb Own(std::size_t position) const {
        return settings.colourful ? WheelColour(state.hue[position]) : Fixed();
    }
    // Light `position` in `colour` at `intensity` (0-255) of the brightness level.
    void Put(std::size_t position, Rgb colour, int intensity) {
        if (position >= lights.size()) return;
        LightRecord& light = lights[position];
        light.red = colour.red;
        light.green = colour.green;
        light.blue = colour.blue;
        light.brightness = ScaledBrightness(settings, intensity);
    }
    // Light `position` in `colour` at the plain brightness level.
    void PutPlain(std::size_t position, Rgb colour) {
        if (position >= lights.size()) return;
        Put(position, colour, 0);
        lights[position].brightness = LevelBrightness(settings.brightness);
    }
    // Every key-light position (below 126).
    static constexpr std::size_t KeyLights() { return kKeyLightCount; }
};

// Effects by family of drawing; each draws one frame.
void RenderColumnWave(KeyboardEffectFrame& f);        // mode 1
void RenderColumnFlash(KeyboardEffectFrame& f);       // mode 2
void RenderRingWave(KeyboardEffectFrame& f);          // mode 3
void RenderSerpentineWave(KeyboardEffectFrame& f);    // mode 4
void RenderColumnGradient(KeyboardEffectFrame& f);    // mode 7
void RenderKeyReactive(KeyboardEffectFrame& f);       // mode 8
void RenderRipple(KeyboardEffectFrame& f, int mode);  // modes 9, 16
void RenderPacedRipple(KeyboardEffectFrame& f);       // mode 14
void RenderTwinkle(KeyboardEffectFrame& f, int step); // modes 15, 20
void RenderRandomSparkle(KeyboardEffectFrame& f);     // mode 17
void RenderStarBreathing(KeyboardEffectFrame& f);     // mode 18
void RenderRowWave(KeyboardEffectFrame& f);           // mode 19
void RenderCustom(KeyboardEffectFrame& f);            // mode 21
void RenderSnake(KeyboardEffectFrame& f);             // mode 24
void RenderEdgeRipple(KeyboardEffectFrame& f);        // mode 28
void RenderHostColour(KeyboardEffectFrame& f);        // mode 30
void RenderRowRainbow(KeyboardEffectFrame& f);        // mode 41
void RenderHueDrift(KeyboardEffectFrame& f);          // mode 42
void RenderHorizontalRipple(KeyboardEffectFrame& f);  // mode 44
void RenderWheelColour(KeyboardEffectFrame& f);       // mode 45
void RenderOpeningSequence(KeyboardEffectFrame& f);   // mode 13
void RenderLoopingSequence(KeyboardEffectFrame& f);   // mode 43
void RenderAudio(KeyboardEffectFrame& f);             // mode 29

// Key events of the key-reactive modes.
void PressKeyReactive(KeyboardEffectState& state, int position);

// Colour of mode 45 for a "ZZCCLedMode" value.
Rgb ZzccColour(int ledMode);

}  // namespace pinecrest::devices
