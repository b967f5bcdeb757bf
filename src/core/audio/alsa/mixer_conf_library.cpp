#include "core/audio/alsa/mixer_conf_library.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/audio/audio_properties.h"

namespace pinecrest::audio::alsa {
namespace {

// Record types the binding looks for: an active speaker-type playback
// endpoint and a microphone-type recording endpoint.
constexpr int32_t kPlaybackType = 1;
constexpr int32_t kRecordingType = 2;
// Seven feature items, none set: the card has no voice changer.
constexpr char kNoFeatures[] = "0,0,0,0,0,0,0";
constexpr std::size_t kTextBytes = static_cast<std::size_t>(kPropertyBufferBytes);

void WriteText(char* value, const char* text) {
    std::snprintf(value, kTextBytes, "%s", text);
}

int32_t ReadInt32(const char* value) {
    int32_t v = 0;
    std::memcpy(&v, value, sizeof v);
    return v;
}

float ReadFloat(const char* value) {
    float v = 0;
    std::memcpy(&v, value, sizeof v);
    return v;
}

std::atomic<MixerConfLibrary*> g_active{nullptr};

extern "C" {
int32_t PINECREST_CONF_CALL MixerInit() { return g_active.load() ? 0 : kCardRefused; }
int32_t PINECREST_CONF_CALL MixerCreateList() { return 0; }
int32_t PINECREST_CONF_CALL MixerCount(int32_t flow, int32_t* count) {
    MixerConfLibrary* lib = g_active.load();
    if (!lib) {
        if (count) *count = 0;
        return kCardRefused;
    }
    return lib->DeviceCount(flow, count);
}
int32_t PINECREST_CONF_CALL MixerById(int32_t flow, int32_t index, EndpointRecord* record) {
    MixerConfLibrary* lib = g_active.load();
    return lib ? lib->DeviceById(flow, index, record) : kCardRefused;
}
int32_t PINECREST_CONF_CALL MixerProperty(EndpointRecord endpoint, const wchar_t* name, char** value, char** channel,
                                          int32_t set) {
    MixerConfLibrary* lib = g_active.load();
    return lib ? lib->Property(endpoint, name, value, channel, set) : kCardRefused;
}
}

// Compile-time check that the entry points have the library's signatures.
[[maybe_unused]] constexpr ConfLibInitFn kInitCheck = &MixerInit;
[[maybe_unused]] constexpr CreateDeviceListFn kListCheck = &MixerCreateList;
[[maybe_unused]] constexpr GetDeviceCountFn kCountCheck = &MixerCount;
[[maybe_unused]] constexpr GetDeviceByIdFn kByIdCheck = &MixerById;
[[maybe_unused]] constexpr PropertyControlFn kPropertyCheck = &MixerProperty;

}  // namespace

void FormatLevel(float level, char* out, std::size_t size) {
    // The binding multiplies by 100 in single precision and truncates; a
    // level just on a hundredth would sometimes lose one. Half a
    // ten-thousandth more keeps it on its hundredth, and is far below any
    // card's step.
    const double shown = std::isfinite(level) ? static_cast<double>(level) + 0.00005 : 0.0;
    std::snprintf(out, size, "%.5f", shown);
}

int32_t MixerConfLibrary::DeviceCount(int32_t flow, int32_t* count) const {
    if (!count) return kCardRefused;
    *count = (flow == kFlowPlayback || flow == kFlowRecording) ? 1 : 0;
    return 0;
}

int32_t MixerConfLibrary::DeviceById(int32_t flow, int32_t index, EndpointRecord* record) const {
    if (!record || index != 0) return kCardRefused;
    if (flow != kFlowPlayback && flow != kFlowRecording) return kCardRefused;
    // The identifier is informational: the card is looked up afresh when it
    // comes back, so a record keeps working across a new card number.
    *record = EndpointRecord{mixer_ ? mixer_->CardIndex() : -1,
                             flow == kFlowPlayback ? kPlaybackType : kRecordingType, 0, kEndpointActive};
    return 0;
}

IMixerControls* MixerConfLibrary::Mixer() {
    if (mixer_ && mixer_->Alive()) return mixer_.get();
    if (!reopen_) return mixer_.get();
    std::string why;
    mixer_ = reopen_(why);
    return mixer_.get();
}

int32_t MixerConfLibrary::Property(const EndpointRecord& endpoint, const wchar_t* name, char** value,
                                   char** /*channel: every control is set on all its channels*/, int32_t set) {
    if (!name || !value || !*value) return kCardRefused;
    if (set != kPropertyRead && set != kPropertyWrite) return kCardRefused;
    const std::wstring_view property(name);
    if (property == property::kSupportFeature) {
        if (set != kPropertyRead) return kNotOnThisCard;
        WriteText(*value, kNoFeatures);
        return 0;
    }
    if (!Mixer()) return kCardRefused;
    if (endpoint.type == kRecordingType) return Recording(property, *value, set);
    if (endpoint.type == kPlaybackType) return Playback(property, *value, set);
    return kNotOnThisCard;
}

int32_t MixerConfLibrary::Recording(std::wstring_view name, char* value, int32_t set) {
    if (name == property::kMicMute) return Switch(MixerRole::Capture, value, set);
    if (name == property::kMicLevel) return Level(MixerRole::Capture, value, set);
    if (name == property::kMicVolume) return Hundredths(MixerRole::Capture, value, set);
    if (name == property::kMonitorMute) return Switch(MixerRole::Sidetone, value, set);
    if (name == property::kMonitorLevel) return Level(MixerRole::Sidetone, value, set);
    if (name == property::kMonitorVolume) return Hundredths(MixerRole::Sidetone, value, set);
    if (name == property::kMonitorMaxVolume) {
        if (set != kPropertyRead || !mixer_->HasLevel(MixerRole::Sidetone)) return kNotOnThisCard;
        WriteText(value, "100");
        return 0;
    }
    return kNotOnThisCard;
}

int32_t MixerConfLibrary::Playback(std::wstring_view name, char* value, int32_t set) {
    if (name == property::kMicMute) return Switch(MixerRole::Playback, value, set);
    if (name == property::kMicLevel) return Level(MixerRole::Playback, value, set);
    if (name == property::kMicVolume) return Hundredths(MixerRole::Playback, value, set);
    return kNotOnThisCard;
}

// The library's mute properties say 1 for muted; a mixer switch says 1 for on.
int32_t MixerConfLibrary::Switch(MixerRole role, char* value, int32_t set) {
    if (!mixer_->HasSwitch(role)) return kNotOnThisCard;
    if (set == kPropertyWrite) {
        const int32_t muted = ReadInt32(value);
        if (muted != 0 && muted != 1) return kCardRefused;
        return mixer_->SetSwitch(role, muted == 0) ? 0 : kCardRefused;
    }
    const std::optional<bool> on = mixer_->SwitchOn(role);
    if (!on) return kCardRefused;
    WriteText(value, *on ? "0" : "1");
    return 0;
}

int32_t MixerConfLibrary::Level(MixerRole role, char* value, int32_t set) {
    if (!mixer_->HasLevel(role)) return kNotOnThisCard;
    if (set == kPropertyWrite) {
        const float level = ReadFloat(value);
        // A level outside 0-1 is a caller's fault, not a wish for the
        // control's end: refused rather than clamped.
        if (!std::isfinite(level) || level < 0.0f || level > 1.0f) return kCardRefused;
        return mixer_->SetLevel(role, level) ? 0 : kCardRefused;
    }
    const std::optional<float> level = mixer_->Level(role);
    if (!level) return kCardRefused;
    FormatLevel(*level, value, kTextBytes);
    return 0;
}

// Read-only: the binding only reads these to see whether they exist (and
// writes 0 when they do not, which would silence the microphone).
int32_t MixerConfLibrary::Hundredths(MixerRole role, char* value, int32_t set) {
    if (!mixer_->HasLevel(role) || set != kPropertyRead) return kNotOnThisCard;
    const std::optional<float> level = mixer_->Level(role);
    if (!level) return kCardRefused;
    std::snprintf(value, kTextBytes, "%ld", std::lround(static_cast<double>(*level) * 100.0));
    return 0;
}

std::unique_ptr<MixerSharedLibrary> MixerSharedLibrary::Make(std::unique_ptr<IMixerControls> mixer,
                                                              SoundCardOpener reopen) {
    if (!mixer) return nullptr;
    std::unique_ptr<MixerSharedLibrary> lib(new MixerSharedLibrary(std::move(mixer), std::move(reopen)));
    MixerConfLibrary* expected = nullptr;
    if (!g_active.compare_exchange_strong(expected, &lib->library_)) return nullptr;
    return lib;
}

MixerSharedLibrary::~MixerSharedLibrary() {
    MixerConfLibrary* mine = &library_;
    g_active.compare_exchange_strong(mine, nullptr);
}

void* MixerSharedLibrary::Symbol(const char* name) {
    if (!name) return nullptr;
    const std::string_view n(name);
    if (n == kConfLibInitName) return reinterpret_cast<void*>(&MixerInit);
    if (n == kCreateDeviceListName) return reinterpret_cast<void*>(&MixerCreateList);
    if (n == kGetDeviceCountName) return reinterpret_cast<void*>(&MixerCount);
    if (n == kGetDeviceByIdName) return reinterpret_cast<void*>(&MixerById);
    if (n == kPropertyControlName) return reinterpret_cast<void*>(&MixerProperty);
    return nullptr;
}

}  // namespace pinecrest::audio::alsa
