#pragma once
// The headset's audio binding: the equaliser, microphone, monitoring and voice
// changer are properties of the audio driver on the PC, reached through the
// audio configuration library that is loaded at run time from the "SDK"
// folder. The binding loads it, chooses the headset's playback and recording
// endpoints, establishes missing properties with 0 and reads the current
// state back into the headset's settings.
//
// The library and the two endpoints are process-wide (AudioBinding::Process());
// tests build their own binding around their own loader. Without a library
// every operation does nothing and reports failure. Calls are serialised by
// the binding's own lock.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/audio/conf_lib_abi.h"
#include "core/audio/shared_library.h"

namespace pinecrest::audio {

// Messages the user is shown; the binding hands them to an observer.
enum class AudioMessage {
    ConfLibInitFailed,         // the library refused to start
    UpdateApoAvailableFailed,  // an endpoint's feature list is too short
};
// "ConfLibInit called failed!" and "UpdateAPOAvailable failed!"
std::string_view AudioMessageText(AudioMessage message);

class IAudioObserver {
public:
    virtual ~IAudioObserver() = default;
    virtual void OnAudioMessage(AudioMessage /*message*/) {}
};

enum class Endpoint { Playback, Recording };

// The value and channel buffers of the property calls. The headset device owns
// them; buffer 0 carries values, buffer 1 channels, the others are spare for
// the pages.
struct PropertyBuffers {
    static constexpr std::size_t kCount = 5;
    std::array<std::array<char, kPropertyBufferBytes>, kCount> buffers{};
    std::array<char, kPropertyBufferBytes>& Value() { return buffers[0]; }
    std::array<char, kPropertyBufferBytes>& Channel() { return buffers[1]; }
};

// The channel argument of one property call.
struct ChannelArg {
    enum class Kind { None, Number, Surround };
    Kind kind = Kind::None;
    int32_t number = 0;

    static constexpr ChannelArg None() { return {}; }
    static constexpr ChannelArg Number(int32_t n) { return {Kind::Number, n}; }
    // The surround control's three numbers: 4, -1, 0.
    static constexpr ChannelArg Surround() { return {Kind::Surround, 0}; }
};
inline constexpr ChannelArg kAllChannels = ChannelArg::Number(-1);
inline constexpr ChannelArg kMonitorChannel = ChannelArg::Number(0);

// What ReadAudioState fills in: the headset's two mute flags and the audio
// fields of its settings (named as in the profile). A value whose read fails
// keeps what it had.
struct AudioState {
    int32_t micMuted = 0;
    int32_t monitorMuted = 0;
    int32_t MicInSelect = 0;
    int32_t MicInValue = 0;
    int32_t MicMonitorSelect = 0;
    int32_t MicMonitorValue = 0;
    int32_t MagicEnable = 0;
    int32_t MagicType = 0;
    friend bool operator==(const AudioState&, const AudioState&) = default;
};

// A chosen endpoint and its feature words (items 0, 4 and 6 of its
// "GetSupportFeature" list).
struct EndpointSlot {
    EndpointRecord record{};
    std::array<int32_t, 3> features{};
    friend bool operator==(const EndpointSlot&, const EndpointSlot&) = default;
};

// Result of a property call when there is no library to ask.
inline constexpr int32_t kNoAudioLibrary = -1;

class AudioBinding {
public:
    // `libraryPath` is the full path of the library to load.
    AudioBinding(ISharedLibraryLoader& loader, std::filesystem::path libraryPath);
    AudioBinding(const AudioBinding&) = delete;
    AudioBinding& operator=(const AudioBinding&) = delete;

    // The process's binding: the system loader and the library beside the
    // executable (ExecutableFolder() / AudioLibraryRelativePath()).
    static AudioBinding& Process();

    // Loads the library and looks up its five entry points; true when all of
    // them are there. Once loaded it stays loaded; a failed load is tried
    // again on the next call.
    bool LoadAudioLibrary();
    bool IsLoaded() const;
    // What the loaded library is (None before a good load).
    AudioBackendKind Backend() const;
    const std::filesystem::path& LibraryPath() const { return libraryPath_; }
    // Why the last load failed (empty after a good one).
    std::string LoadError() const;

    // Loads the library, starts it, chooses the endpoints, establishes the
    // defaults and ends with ReadAudioState. `observer` may be null.
    void InitAudio(PropertyBuffers& buffers, AudioState& state, IAudioObserver* observer);
    void ReadAudioState(PropertyBuffers& buffers, AudioState& state);

    // One property call; 0 on success. A read leaves the zero-terminated text
    // in buffers.Value().
    int32_t GetProperty(Endpoint endpoint, std::wstring_view name, PropertyBuffers& buffers, ChannelArg channel);
    int32_t SetInt(Endpoint endpoint, std::wstring_view name, int32_t value, PropertyBuffers& buffers,
                   ChannelArg channel);
    int32_t SetFloat(Endpoint endpoint, std::wstring_view name, float value, PropertyBuffers& buffers,
                     ChannelArg channel);
    std::optional<int32_t> ReadInt(Endpoint endpoint, std::wstring_view name, PropertyBuffers& buffers,
                                   ChannelArg channel);
    std::optional<float> ReadFloat(Endpoint endpoint, std::wstring_view name, PropertyBuffers& buffers,
                                   ChannelArg channel);

    EndpointSlot Slot(Endpoint endpoint) const;
    // Bit 0x20000 of the recording endpoint's feature word 0.
    bool VoiceChangerAvailable() const;

private:
    struct EntryPoints {
        ConfLibInitFn init = nullptr;
        CreateDeviceListFn createList = nullptr;
        GetDeviceCountFn count = nullptr;
        GetDeviceByIdFn byId = nullptr;
        PropertyControlFn property = nullptr;
    };

    bool LoadLocked();
    int32_t CountLocked(Flow flow);
    void ChooseEndpointsLocked();
    void ReadFeaturesLocked(EndpointSlot& slot, IAudioObserver* observer, PropertyBuffers& buffers);
    void EstablishDefaultsLocked(PropertyBuffers& buffers);
    void ReadAudioStateLocked(PropertyBuffers& buffers, AudioState& state);
    int32_t CallLocked(Endpoint endpoint, std::wstring_view name, PropertyBuffers& buffers, ChannelArg channel,
                       int32_t set);
    int32_t SetIntLocked(Endpoint endpoint, std::wstring_view name, int32_t value, PropertyBuffers& buffers,
                         ChannelArg channel);
    std::optional<int32_t> ReadIntLocked(Endpoint endpoint, std::wstring_view name, PropertyBuffers& buffers,
                                         ChannelArg channel);
    std::optional<int32_t> ReadPercentLocked(Endpoint endpoint, std::wstring_view name, PropertyBuffers& buffers,
                                             ChannelArg channel);
    EndpointSlot& SlotLocked(Endpoint endpoint) { return endpoint == Endpoint::Playback ? playback_ : recording_; }

    ISharedLibraryLoader& loader_;
    const std::filesystem::path libraryPath_;

    mutable std::mutex mutex_;
    std::unique_ptr<ISharedLibrary> library_;
    EntryPoints entry_{};
    std::string loadError_;
    EndpointSlot playback_{};
    EndpointSlot recording_{};
};

// Text-to-number conversions of the values the library reads back. Integers
// follow the C library's decimal conversion (text without digits reads as 0);
// a level is a fraction 0.0-1.0 turned into hundredths, truncated. Nothing for
// text that is not a finite number in range.
std::optional<int32_t> ParsePropertyInt(const char* text);
std::optional<int32_t> ParsePropertyPercent(const char* text);

}  // namespace pinecrest::audio
