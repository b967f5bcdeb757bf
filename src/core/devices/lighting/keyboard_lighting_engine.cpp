/*
 * Drives the keyboard lighting by looking each mode up in the mode table and calling that effect's
 * renderer once per frame, with all effect state held in one KeyboardEffectState behind a
 * unique_ptr. RenderFrame, RunOverlays, OverlaysMove, OnKeyEvent and the setters each take the
 * state's mutex, so key events, audio feeds and setting changes from other threads wait for a
 * frame instead of racing it. RenderFrame stores the mode, colour flag and frame time that
 * OnKeyEvent and the time-less RunOverlays read later. The overlays are a separate call, made
 * after the effect frame.
 */
#include "core/devices/lighting/keyboard_lighting_engine.h"

#include <algorithm>

#include "core/devices/lighting/base_renderers.h"
#include "core/devices/lighting/keyboard_effect_frame.h"
#include "core/devices/lighting/keyboard_effect_state.h"
#include "core/devices/lighting/keyboard_mode_table.h"
#include "core/devices/lighting/keyboard_ripple.h"

namespace pinecrest::devices {

namespace {

// Modes whose key presses start a ripple at the pressed key: 9 and 16 (Ripple), 14 (PacedRipple)
// and 44 (HorizontalRipple).
bool RipplesOnKeys(int mode) { return mode == 9 || mode == 16 || mode == 14 || mode == 44; }

}  // namespace

// A mode outside 0-45, or a gap in the table such as mode 10, comes back with effect None and so
// reports PresetPlayback.
ModeDispatch DispatchOf(int mode) {
    return KeyboardModeOf(mode).effect == KeyboardEffect::None ? ModeDispatch::PresetPlayback
                                                                : ModeDispatch::Effect;
}

// Audio is tested first because mode 29 sits on timing row 0, which is all zeros. Example: mode 2
// at speed 1 reads the quick row {12, 8, 5, 0, 0} and returns 8; a speed of 7 is clamped to 4 and
// returns 0.
int RenderThreshold(int mode, int speedLevel) {
    const KeyboardModeEntry entry = KeyboardModeOf(mode);
    if (entry.effect == KeyboardEffect::Audio) return kAudioModeThreshold;
    if (entry.effect == KeyboardEffect::None) return 0;
    const int speed = std::clamp(speedLevel, 0, kSpeedLevels - 1);
    return kTimingRows[entry.timingRow][static_cast<std::size_t>(speed)];
}

void KeyboardEffectState::ClearWaves() {
    waveA.fill(0);
    waveB.fill(0);
    waveC.fill(0);
    waveD.fill(0);
}

// Resets everything the renderers build up, including wave bitmasks, audio levels, sequence
// progress and press highlights. Overrides, masks, the marked key, the cap, audio settings and
// params, the animation state and currentMode are left as they are.
void KeyboardEffectState::ClearEffectBuffers() {
    glow.fill(0);
    hue.fill(0);
    keyState.fill(0);
    phase = 0;
    phase2 = 0;
    frameCounter = 0;
    ClearWaves();
    audioLevels.fill(0);
    audioOffset = 0;
    audioFrames = 0;
    sequenceStarted = false;
    stage = 0;
    counterP = 0;
    counterQ = 0;
    limit = 0;
    breathCounter.fill(0);
    breathSeeded = false;
    overlay.ClearPresses();
}

KeyboardLightingEngine::KeyboardLightingEngine(uint32_t randomSeed)
    : state_(std::make_unique<KeyboardEffectState>(randomSeed)) {}

// Defined here rather than in the header because KeyboardEffectState is only forward-declared
// there, and unique_ptr needs the complete type to delete it.
KeyboardLightingEngine::~KeyboardLightingEngine() = default;

void KeyboardLightingEngine::RenderFrame(const LightingSettings& settings, std::span<LightRecord> lights,
                                         std::chrono::steady_clock::time_point now) {
    KeyboardEffectState& s = *state_;
    std::lock_guard lock(s.mutex);
    // These are stored before rendering so that key events arriving between frames apply this
    // mode's rules and colour choice, and so that the time-less RunOverlays has a time to use.
    s.currentMode = settings.mode;
    s.colourful = settings.colourful != 0;
    s.lastFrameTime = now;
    // Family renderers take this bundle of state, settings and lights; the base renderers below
    // take the lights, the settings and the shared animation state directly.
    KeyboardEffectFrame f{s, settings, lights};
    using E = KeyboardEffect;
    // Each KeyboardEffect value has a case. None draws nothing and leaves the records untouched.
    switch (KeyboardModeOf(settings.mode).effect) {
        case E::None: break;
        case E::ColumnWave: RenderColumnWave(f); break;
        case E::ColumnFlash: RenderColumnFlash(f); break;
        case E::RingWave: RenderRingWave(f); break;
        case E::SerpentineWave: RenderSerpentineWave(f); break;
        case E::Static: RenderStatic(lights, settings, s.animation); break;
        case E::Breathing: RenderBreathing(lights, settings, s.animation); break;
        case E::ColumnGradient: RenderColumnGradient(f); break;
        case E::KeyReactive: RenderKeyReactive(f); break;
        case E::Ripple: RenderRipple(f, settings.mode); break;
        case E::OpeningSequence: RenderOpeningSequence(f); break;
        case E::PacedRipple: RenderPacedRipple(f); break;
        // Twinkle serves two modes: mode 15 passes 2 and mode 20 passes 1.
        case E::Twinkle: RenderTwinkle(f, settings.mode == 15 ? 2 : 1); break;
        case E::RandomSparkle: RenderRandomSparkle(f); break;
        case E::StarBreathing: RenderStarBreathing(f); break;
        case E::RowWave: RenderRowWave(f); break;
        case E::Custom: RenderCustom(f); break;
        case E::Off: pinecrest::devices::RenderOff(lights); break;
        case E::Blink: RenderBlink(lights, settings, s.animation, now); break;
        case E::Snake: RenderSnake(f); break;
        case E::BreathingCycle: RenderBreathingCycle(lights, settings, s.animation); break;
        case E::BlinkCycle: RenderBlinkCycle(lights, settings, s.animation, now); break;
        case E::EdgeRipple: RenderEdgeRipple(f); break;
        case E::Audio: RenderAudio(f); break;
        case E::HostColour: RenderHostColour(f); break;
        case E::Spectrum: RenderSpectrum(lights, settings, s.animation); break;
        case E::RowRainbow: RenderRowRainbow(f); break;
        case E::HueDrift: RenderHueDrift(f); break;
        case E::LoopingSequence: RenderLoopingSequence(f); break;
        case E::HorizontalRipple: RenderHorizontalRipple(f); break;
        case E::WheelColour: RenderWheelColour(f); break;
    }
}

// Uses lastFrameTime, so between effect frames the highlights and the marker do not advance; use
// the other overload to animate them on every clock step.
void KeyboardLightingEngine::RunOverlays(const LightingSettings& settings, std::span<LightRecord> lights) {
    std::lock_guard lock(state_->mutex);
    RunKeyboardOverlays(state_->overlay, settings, lights, state_->lastFrameTime);
}

void KeyboardLightingEngine::RunOverlays(const LightingSettings& settings, std::span<LightRecord> lights,
                                         std::chrono::steady_clock::time_point now) {
    std::lock_guard lock(state_->mutex);
    RunKeyboardOverlays(state_->overlay, settings, lights, now);
}

bool KeyboardLightingEngine::OverlaysMove(std::chrono::steady_clock::time_point now) const {
    std::lock_guard lock(state_->mutex);
    const KeyboardOverlayState& overlay = state_->overlay;
    // A marked key blinks for as long as it is set. Highlights move until highlightsEndAt, which
    // is the latest press plus 400 ms.
    return overlay.markedPosition >= 0 || (overlay.highlightEnabled && now < overlay.highlightsEndAt);
}

void KeyboardLightingEngine::OnKeyEvent(int position, bool pressed) {
    // Out-of-range positions are dropped before the lock is taken.
    if (position < 0 || position >= kMaxLights) return;
    KeyboardEffectState& s = *state_;
    std::lock_guard lock(s.mutex);
    const auto p = static_cast<std::size_t>(position);
    // A release only sets keyState to 2, whatever the mode, and adds no highlight.
    if (!pressed) {
        s.keyState[p] = 2;
        return;
    }
    // The highlight is stamped with the last frame's time, not the wall clock, so its fade counts
    // from that frame.
    s.overlay.NotePress(position, s.lastFrameTime);
    // Mode 8 sets no keyState here; the press goes to PressKeyReactive instead.
    if (s.currentMode == 8) {
        PressKeyReactive(s, position);
    } else if (RipplesOnKeys(s.currentMode)) {
        // Ripple modes set the key's cell in all four wave bitmasks and light the fronts straight
        // away, so the press shows before the next spread.
        s.keyState[p] = 1;
        StartRipple(s, position);
        LightRippleFronts(s, s.colourful);
    } else {
        s.keyState[p] = 1;
    }
}

void KeyboardLightingEngine::ClearEffectBuffers() {
    std::lock_guard lock(state_->mutex);
    state_->ClearEffectBuffers();
}

void KeyboardLightingEngine::FeedAudioLevels(std::span<const int32_t> levels) {
    std::lock_guard lock(state_->mutex);
    auto& target = state_->audioLevels;
    const std::size_t n = std::min(levels.size(), target.size());
    std::copy_n(levels.begin(), n, target.begin());
    // Bands not supplied are zeroed. A feed of 10 levels leaves the remaining bands at 0 rather
    // than at old values.
    std::fill(target.begin() + static_cast<std::ptrdiff_t>(n), target.end(), 0);
}

void KeyboardLightingEngine::SetAudioParams(std::span<const int32_t> values) {
    std::lock_guard lock(state_->mutex);
    // Unlike the levels, params that are not supplied keep their earlier values.
    const std::size_t n = std::min(values.size(), state_->audioParams.size());
    std::copy_n(values.begin(), n, state_->audioParams.begin());
}

void KeyboardLightingEngine::SetAudioSettings(const AudioLightSettings& audio) {
    std::lock_guard lock(state_->mutex);
    state_->audio = audio;
}

void KeyboardLightingEngine::SetZzccLedMode(int value) {
    std::lock_guard lock(state_->mutex);
    state_->zzccLedMode = value;
}

void KeyboardLightingEngine::SetKeyOverride(int position, Rgb colour) {
    std::lock_guard lock(state_->mutex);
    state_->overlay.SetOverride(position, colour);
}

void KeyboardLightingEngine::ClearKeyOverride(int position) {
    std::lock_guard lock(state_->mutex);
    state_->overlay.ClearOverride(position);
}

void KeyboardLightingEngine::ClearKeyOverrides() {
    std::lock_guard lock(state_->mutex);
    state_->overlay.ClearOverrides();
}

void KeyboardLightingEngine::SetPressHighlight(bool enabled, Rgb colour) {
    std::lock_guard lock(state_->mutex);
    state_->overlay.highlightEnabled = enabled;
    state_->overlay.highlightColour = colour;
    // Turning the highlight off also drops pending presses, so turning it back on shows no old
    // fades.
    if (!enabled) state_->overlay.ClearPresses();
}

void KeyboardLightingEngine::SetMarkedKey(int position) {
    std::lock_guard lock(state_->mutex);
    // An out-of-range position clears the mark rather than being ignored.
    state_->overlay.markedPosition = position >= 0 && position < kMaxLights ? position : -1;
}

void KeyboardLightingEngine::SetKeyMasked(int position, bool masked) {
    std::lock_guard lock(state_->mutex);
    state_->overlay.SetMasked(position, masked);
}

void KeyboardLightingEngine::SetBrightnessCap(uint8_t cap) {
    std::lock_guard lock(state_->mutex);
    state_->overlay.brightnessCap = cap;
}

// This reference, and the one from State, is returned without taking the mutex, so access through
// it is not guarded by the lock.
AnimationState& KeyboardLightingEngine::Animation() { return state_->animation; }

KeyboardEffectState& KeyboardLightingEngine::State() { return *state_; }

}  // namespace pinecrest::devices
