/*
 * Drives the audio configuration library loaded at run time: it is loaded once, its five entry
 * points are resolved, and every later call goes through them. InitAudio runs the full sequence of
 * load, library start, device list, endpoint choice, feature words (recording endpoint first),
 * defaults and state read. Public methods take `mutex_` and call the `...Locked` helpers, which
 * assume the lock is already held. Every property call passes through CallLocked. CallLocked
 * clears and refills the caller's value and channel buffers, so after each call those buffers hold
 * only that call's data.
 */
#include "core/audio/audio_binding.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/audio/alsa/audio_backend_choice.h"
#include "core/audio/audio_library_path.h"
#include "core/audio/audio_properties.h"
#include "core/platform/debug_log.h"

namespace pinecrest::audio {

namespace {

constexpr std::string_view kDebugCategory = "audio";
// A library that reports absurd endpoint counts is not walked for ever.
constexpr int32_t kMaxEndpoints = 256;
// Feature items 0, 4 and 6 become the feature words.
constexpr std::array<std::size_t, 3> kFeatureItems{0, 4, 6};
// The highest feature item read is index 6, so a list needs at least seven items. A shorter list
// raises UpdateApoAvailableFailed.
constexpr std::size_t kMinFeatureItems = 7;

// The caller has already built the line; it is written only when the "audio" category is enabled.
void Trace(const std::string& line) {
    if (DebugEnabled(kDebugCategory)) DebugWrite(kDebugCategory, line);
}

// Playback endpoint types, in order of preference; each must be active.
constexpr std::array<int32_t, 4> kPlaybackTypes{1, 12, 7, 4};
// The recording endpoint is the first of this type, whatever its state.
constexpr int32_t kRecordingType = 2;

// One default: read the property, and only when that fails write 0.
struct DefaultStep {
    // Whose endpoint record is handed to the library for this step.
    Endpoint endpoint;
    std::wstring_view name;
    // The channel used for the read attempt. It differs from the write channel only for the
    // noise-cancelling switch.
    ChannelArg readChannel;
    ChannelArg writeChannel;
};

// A None channel makes CallLocked pass a null channel pointer to the library.
constexpr ChannelArg kNone = ChannelArg::None();
// The noise-cancelling switch is read with the (cleared) channel buffer but
// written without one.
constexpr ChannelArg kClearedChannel = ChannelArg::Number(0);

// Steps run in table order, each one a read followed, only when that read fails, by a write of 0.
// The array size must match the entry count.
constexpr std::array<DefaultStep, 24> kDefaults{{
    {Endpoint::Playback, property::kVirtualSurround, ChannelArg::Surround(), ChannelArg::Surround()},
    {Endpoint::Recording, property::kEnableNoiseCancel, kClearedChannel, kNone},
    {Endpoint::Recording, property::kMicVolume, kAllChannels, kAllChannels},
    {Endpoint::Playback, property::kEnableEq, kNone, kNone},
    {Endpoint::Playback, property::kEqBands[0], kNone, kNone},
    {Endpoint::Playback, property::kEqBands[1], kNone, kNone},
    {Endpoint::Playback, property::kEqBands[2], kNone, kNone},
    {Endpoint::Playback, property::kEqBands[3], kNone, kNone},
    {Endpoint::Playback, property::kEqBands[4], kNone, kNone},
    {Endpoint::Playback, property::kEqBands[5], kNone, kNone},
    {Endpoint::Playback, property::kEqBands[6], kNone, kNone},
    {Endpoint::Playback, property::kEqBands[7], kNone, kNone},
    {Endpoint::Playback, property::kEqBands[8], kNone, kNone},
    {Endpoint::Playback, property::kEqBands[9], kNone, kNone},
    {Endpoint::Playback, property::kEnableRoom, kNone, kNone},
    {Endpoint::Playback, property::kRoomEnvironment, kNone, kNone},
    {Endpoint::Playback, property::kRoomSize, kNone, kNone},
    {Endpoint::Recording, property::kMicMute, kNone, kNone},
    {Endpoint::Recording, property::kMicLevel, kAllChannels, kAllChannels},
    {Endpoint::Recording, property::kMonitorVolume, kMonitorChannel, kMonitorChannel},
    {Endpoint::Recording, property::kMonitorMute, kNone, kNone},
    {Endpoint::Recording, property::kMonitorLevel, kMonitorChannel, kMonitorChannel},
    {Endpoint::Recording, property::kEnableVoiceChanger, kNone, kNone},
    {Endpoint::Recording, property::kVoiceChangerSelection, kNone, kNone},
}};

// Casts the symbol's address to the entry-point type. When the symbol is absent, `out` is null and
// the result is false.
template <typename Fn>
bool Resolve(ISharedLibrary& library, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(library.Symbol(name));
    return out != nullptr;
}

// Copies the value in host byte order. The caller keeps `at + 4` within the buffer; the surround
// layout uses offsets 0, 4 and 8.
void PutInt32(std::array<char, kPropertyBufferBytes>& buffer, std::size_t at, int32_t value) {
    std::memcpy(buffer.data() + at, &value, sizeof value);
}

}  // namespace

// Values outside the enumeration give an empty view.
std::string_view AudioMessageText(AudioMessage message) {
    switch (message) {
        case AudioMessage::ConfLibInitFailed: return "ConfLibInit called failed!";
        case AudioMessage::UpdateApoAvailableFailed: return "UpdateAPOAvailable failed!";
    }
    return {};
}

// Clearing errno first keeps an ERANGE left by an earlier call from rejecting this one.
std::optional<int32_t> ParsePropertyInt(const char* text) {
    if (!text) return std::nullopt;
    errno = 0;
    // Trailing text is ignored: "42abc" gives 42, "abc" gives 0, and "3000000000" is out of range
    // and gives nothing.
    const long long v = std::strtoll(text, nullptr, 10);
    if (errno == ERANGE || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

std::optional<int32_t> ParsePropertyPercent(const char* text) {
    if (!text) return std::nullopt;
    const float level = std::strtof(text, nullptr);
    // In single precision on purpose: a level of 0.57 must give 57 and 0.999
    // must give 99, as the driver's own tools show them.
    const float hundredths = level * 100.0f;
    // The bounds keep the later cast to int32_t within range; infinity and NaN are refused as
    // well.
    if (!std::isfinite(hundredths) || hundredths >= 2147483648.0f || hundredths <= -2147483649.0f)
        return std::nullopt;
    // The cast truncates toward zero: 0.999 gives 99.9 and so 99, and -0.005 gives -0.5 and so 0.
    return static_cast<int32_t>(hundredths);
}

// The loader is held by reference and must outlive the binding.
AudioBinding::AudioBinding(ISharedLibraryLoader& loader, std::filesystem::path libraryPath)
    : loader_(loader), libraryPath_(std::move(libraryPath)) {}

// A function-local static is built once, on the first call, and the language guarantees that this
// initialisation is thread-safe.
AudioBinding& AudioBinding::Process() {
    // The vendor library first, the headset's sound card when it is missing.
    static AudioBinding binding(alsa::ProcessLibraryLoader(), ExecutableFolder() / AudioLibraryRelativePath());
    return binding;
}

bool AudioBinding::LoadAudioLibrary() {
    std::lock_guard lock(mutex_);
    return LoadLocked();
}

// `library_` is set only after all five entry points resolved. On any failure the freshly loaded
// library is released on return and `library_` stays null, so the next call tries again.
bool AudioBinding::LoadLocked() {
    if (library_) return true;
    std::string error;
    std::unique_ptr<ISharedLibrary> library = loader_.Load(libraryPath_, error);
    if (!library) {
        // The loader may fail without giving a reason; the path then stands in the message.
        loadError_ = error.empty() ? "cannot load " + libraryPath_.string() : error;
        Trace("audio library not loaded: " + loadError_);
        return false;
    }
    EntryPoints e;
    // A library without one of the five is not used at all: calling through a
    // missing entry point would crash the program.
    const bool complete = Resolve(*library, kConfLibInitName, e.init) &&
                          Resolve(*library, kCreateDeviceListName, e.createList) &&
                          Resolve(*library, kGetDeviceCountName, e.count) &&
                          Resolve(*library, kGetDeviceByIdName, e.byId) &&
                          Resolve(*library, kPropertyControlName, e.property);
    if (!complete) {
        loadError_ = "an entry point is missing in " + libraryPath_.string();
        Trace(loadError_);
        return false;
    }
    // The library pointer and entry points are stored together, so a non-null `library_` always
    // comes with a complete `entry_`.
    library_ = std::move(library);
    entry_ = e;
    loadError_.clear();
    Trace("audio library loaded from " + libraryPath_.string());
    return true;
}

bool AudioBinding::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return library_ != nullptr;
}

AudioBackendKind AudioBinding::Backend() const {
    std::lock_guard lock(mutex_);
    return library_ ? library_->Kind() : AudioBackendKind::None;
}

std::string AudioBinding::LoadError() const {
    std::lock_guard lock(mutex_);
    return loadError_;
}

EndpointSlot AudioBinding::Slot(Endpoint endpoint) const {
    std::lock_guard lock(mutex_);
    return endpoint == Endpoint::Playback ? playback_ : recording_;
}

bool AudioBinding::VoiceChangerAvailable() const {
    std::lock_guard lock(mutex_);
    // `features` stay 0 until a feature read succeeds, so this is false before InitAudio.
    return (recording_.features[0] & property::kVoiceChangerFeature) != 0;
}

// ---- Initialisation -----------------------------------------------------------

void AudioBinding::InitAudio(PropertyBuffers& buffers, AudioState& state, IAudioObserver* observer) {
    std::lock_guard lock(mutex_);
    // A failed load returns silently; LoadError() tells why.
    if (!LoadLocked()) return;
    // A failed start is only reported, and initialisation carries on.
    if (entry_.init() != 0 && observer) observer->OnAudioMessage(AudioMessage::ConfLibInitFailed);
    entry_.createList();
    // Without playback endpoints, nothing is chosen and `state` is left as it was.
    if (CountLocked(kFlowPlayback) == 0) return;
    ChooseEndpointsLocked();
    // The recording endpoint's features first: they decide about the voice changer.
    if (recording_.record.type >= 1) ReadFeaturesLocked(recording_, observer, buffers);
    if (playback_.record.type >= 1) ReadFeaturesLocked(playback_, observer, buffers);
    EstablishDefaultsLocked(buffers);
    ReadAudioStateLocked(buffers, state);
}

// The count call's return code is not checked. `count` starts at 0, and the result is clamped to
// 0–256, so a negative report reads as none.
int32_t AudioBinding::CountLocked(Flow flow) {
    int32_t count = 0;
    entry_.count(flow, &count);
    return std::clamp<int32_t>(count, 0, kMaxEndpoints);
}

// Each preferred type in turn is searched across the whole list. With playback endpoints [type 12
// active, type 1 inactive, type 1 active], the type-1 pass picks index 2. When nothing matches,
// the slot keeps its earlier record.
void AudioBinding::ChooseEndpointsLocked() {
    const int32_t playbackCount = CountLocked(kFlowPlayback);
    bool chosen = false;
    for (int32_t type : kPlaybackTypes) {
        for (int32_t i = 0; i < playbackCount && !chosen; ++i) {
            EndpointRecord record{};
            entry_.byId(kFlowPlayback, i, &record);
            if (record.type == type && record.state == kEndpointActive) {
                playback_.record = record;
                chosen = true;
            }
        }
        if (chosen) break;
    }
    // The recording endpoint is taken by type alone; its state is not checked.
    const int32_t recordingCount = CountLocked(kFlowRecording);
    for (int32_t i = 0; i < recordingCount; ++i) {
        EndpointRecord record{};
        entry_.byId(kFlowRecording, i, &record);
        if (record.type == kRecordingType) {
            recording_.record = record;
            break;
        }
    }
}

void AudioBinding::ReadFeaturesLocked(EndpointSlot& slot, IAudioObserver* observer, PropertyBuffers& buffers) {
    // The endpoint is told by which member `slot` refers to, so `slot` must be `playback_` or
    // `recording_`.
    const Endpoint endpoint = &slot == &playback_ ? Endpoint::Playback : Endpoint::Recording;
    // A failed read leaves the slot's feature words as they were.
    if (CallLocked(endpoint, property::kSupportFeature, buffers, ChannelArg::None(), kPropertyRead) != 0) return;
    // Items are separated by commas; consecutive commas give no empty item.
    std::array<const char*, kMinFeatureItems> items{};
    std::size_t count = 0;
    const char* text = buffers.Value().data();
    // Only the first seven item starts are stored, but counting goes on. For example,
    // ",5,,1,2,3,4,6,7" gives items 5,1,2,3,4,6,7 and a count of 7.
    for (const char* p = text; *p != '\0';) {
        while (*p == ',') ++p;
        if (*p == '\0') break;
        if (count < items.size()) items[count] = p;
        ++count;
        while (*p != '\0' && *p != ',') ++p;
    }
    if (count < kMinFeatureItems) {
        if (observer) observer->OnAudioMessage(AudioMessage::UpdateApoAvailableFailed);
        return;
    }
    for (std::size_t w = 0; w < kFeatureItems.size(); ++w) {
        // Each item is parsed straight from the buffer; the conversion stops at the next comma.
        // Out-of-range text gives 0.
        slot.features[w] = ParsePropertyInt(items[kFeatureItems[w]]).value_or(0);
    }
}

void AudioBinding::EstablishDefaultsLocked(PropertyBuffers& buffers) {
    auto establish = [&](const DefaultStep& step) {
        // A result of 0 means the property already exists and is left untouched.
        if (CallLocked(step.endpoint, step.name, buffers, step.readChannel, kPropertyRead) == 0) return;
        SetIntLocked(step.endpoint, step.name, 0, buffers, step.writeChannel);
    };
    for (const DefaultStep& step : kDefaults) establish(step);
}

// ---- Reading the state -----------------------------------------------------------

void AudioBinding::ReadAudioState(PropertyBuffers& buffers, AudioState& state) {
    std::lock_guard lock(mutex_);
    // Without a library, `state` keeps all its values.
    if (!library_) return;
    ReadAudioStateLocked(buffers, state);
}

void AudioBinding::ReadAudioStateLocked(PropertyBuffers& buffers, AudioState& state) {
    if (const auto muted = ReadIntLocked(Endpoint::Recording, property::kMicMute, buffers, kNone)) {
        state.micMuted = *muted;
        // The select field is the inverse of the mute flag: 1 when the microphone passes.
        state.MicInSelect = *muted != 0 ? 0 : 1;
    }
    // The level comes back as a fraction: "0.57" gives 57.
    if (const auto level = ReadPercentLocked(Endpoint::Recording, property::kMicLevel, buffers, kAllChannels))
        state.MicInValue = *level;
    // A driver without monitoring has no maximum monitoring volume.
    if (CallLocked(Endpoint::Recording, property::kMonitorMaxVolume, buffers, kNone, kPropertyRead) == 0) {
        if (const auto muted = ReadIntLocked(Endpoint::Recording, property::kMonitorMute, buffers, kNone)) {
            state.monitorMuted = *muted;
            state.MicMonitorSelect = *muted != 0 ? 0 : 1;
        }
        if (const auto level =
                ReadPercentLocked(Endpoint::Recording, property::kMonitorLevel, buffers, kMonitorChannel))
            state.MicMonitorValue = *level;
    }
    // The voice-changer switch is read only when the feature bit is set, whereas the selection
    // below is read in every case.
    if ((recording_.features[0] & property::kVoiceChangerFeature) != 0) {
        if (const auto on = ReadIntLocked(Endpoint::Recording, property::kEnableVoiceChanger, buffers, kNone))
            state.MagicEnable = *on;
    }
    if (const auto selection =
            ReadIntLocked(Endpoint::Recording, property::kVoiceChangerSelection, buffers, kNone)) {
        // Effects 0-3 are the page's types 1-4; anything else is not an effect.
        if (*selection >= 0 && *selection <= 3) state.MagicType = *selection + 1;
    }
}

// ---- Property calls ------------------------------------------------------------------

int32_t AudioBinding::CallLocked(Endpoint endpoint, std::wstring_view name, PropertyBuffers& buffers,
                                 ChannelArg channel, int32_t set) {
    // Without a library, the buffers are not touched.
    if (!library_) return kNoAudioLibrary;
    auto& value = buffers.Value();
    auto& channelBuffer = buffers.Channel();
    // A write keeps the value the caller placed in the buffer; only reads clear it. The channel
    // buffer is rebuilt on every call.
    if (set == kPropertyRead) value.fill(0);
    channelBuffer.fill(0);
    switch (channel.kind) {
        case ChannelArg::Kind::None: break;
        case ChannelArg::Kind::Number: PutInt32(channelBuffer, 0, channel.number); break;
        // The surround layout is 4, -1 and 0 at byte offsets 0, 4 and 8.
        case ChannelArg::Kind::Surround:
            PutInt32(channelBuffer, 0, 4);
            PutInt32(channelBuffer, 4, -1);
            PutInt32(channelBuffer, 8, 0);
            break;
    }
    char* valuePointer = value.data();
    char* channelPointer = channelBuffer.data();
    // A wstring_view need not be zero-terminated, so the name is copied before its pointer is
    // handed over.
    const std::wstring zeroTerminated(name);
    // The library receives the chosen endpoint's record and pointers to the buffer pointers. The
    // channel pointer is null for Kind::None.
    const int32_t result = entry_.property(SlotLocked(endpoint).record, zeroTerminated.c_str(), &valuePointer,
                                           channel.kind == ChannelArg::Kind::None ? nullptr : &channelPointer, set);
    // Whatever the library wrote, the text ends inside the buffer.
    value.back() = '\0';
    return result;
}

int32_t AudioBinding::GetProperty(Endpoint endpoint, std::wstring_view name, PropertyBuffers& buffers,
                                  ChannelArg channel) {
    std::lock_guard lock(mutex_);
    return CallLocked(endpoint, name, buffers, channel, kPropertyRead);
}

int32_t AudioBinding::SetIntLocked(Endpoint endpoint, std::wstring_view name, int32_t value,
                                   PropertyBuffers& buffers, ChannelArg channel) {
    buffers.Value().fill(0);
    // Level properties take the value as a float: 0 is written as 0.0f. Other properties take the
    // raw int32_t bytes.
    if (property::IsScalarLevel(name)) {
        const float level = static_cast<float>(value);
        std::memcpy(buffers.Value().data(), &level, sizeof level);
    } else {
        PutInt32(buffers.Value(), 0, value);
    }
    return CallLocked(endpoint, name, buffers, channel, kPropertyWrite);
}

int32_t AudioBinding::SetInt(Endpoint endpoint, std::wstring_view name, int32_t value, PropertyBuffers& buffers,
                             ChannelArg channel) {
    std::lock_guard lock(mutex_);
    return SetIntLocked(endpoint, name, value, buffers, channel);
}

int32_t AudioBinding::SetFloat(Endpoint endpoint, std::wstring_view name, float value, PropertyBuffers& buffers,
                               ChannelArg channel) {
    std::lock_guard lock(mutex_);
    buffers.Value().fill(0);
    // The float's raw bytes are written whatever the property name.
    std::memcpy(buffers.Value().data(), &value, sizeof value);
    return CallLocked(endpoint, name, buffers, channel, kPropertyWrite);
}

std::optional<int32_t> AudioBinding::ReadIntLocked(Endpoint endpoint, std::wstring_view name,
                                                   PropertyBuffers& buffers, ChannelArg channel) {
    if (CallLocked(endpoint, name, buffers, channel, kPropertyRead) != 0) return std::nullopt;
    // The library's return code decides success; the text is then parsed as an int.
    return ParsePropertyInt(buffers.Value().data());
}

std::optional<int32_t> AudioBinding::ReadPercentLocked(Endpoint endpoint, std::wstring_view name,
                                                       PropertyBuffers& buffers, ChannelArg channel) {
    if (CallLocked(endpoint, name, buffers, channel, kPropertyRead) != 0) return std::nullopt;
    return ParsePropertyPercent(buffers.Value().data());
}

std::optional<int32_t> AudioBinding::ReadInt(Endpoint endpoint, std::wstring_view name, PropertyBuffers& buffers,
                                             ChannelArg channel) {
    std::lock_guard lock(mutex_);
    return ReadIntLocked(endpoint, name, buffers, channel);
}

std::optional<float> AudioBinding::ReadFloat(Endpoint endpoint, std::wstring_view name, PropertyBuffers& buffers,
                                             ChannelArg channel) {
    std::lock_guard lock(mutex_);
    if (CallLocked(endpoint, name, buffers, channel, kPropertyRead) != 0) return std::nullopt;
    // Unlike a percent read, the value is not scaled: "0.57" gives 0.57f, and text without a
    // number gives 0.
    const float v = std::strtof(buffers.Value().data(), nullptr);
    // Infinite or NaN text yields nothing.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace pinecrest::audio
