// A stand-in for the headset's audio configuration library, so the headset
// works in the simulator and the demo mode through the real loading path. It
// keeps the driver's properties as texts in memory, per endpoint.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "core/audio/audio_properties.h"
#include "core/audio/conf_lib_abi.h"
#include "sim/audio_stub/audio_stub_hooks.h"

#if defined(_WIN32)
// C linkage keeps the names unmangled, so a loader can find these functions by their plain names.
#define STUB_EXPORT extern "C" __declspec(dllexport)
#else
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

using pinecrest::audio::EndpointRecord;
namespace property = pinecrest::audio::property;
namespace stub = pinecrest::sim::audio_stub;

// Status codes returned through the library interface. Zero is success, and every other value
// tells the caller why the call was refused.
constexpr int32_t kOk = 0;
constexpr int32_t kUnknownProperty = 1;
constexpr int32_t kUnknownEndpoint = 2;
constexpr int32_t kBadArgument = 3;
constexpr int32_t kReadOnly = 4;

// Playback: an inactive endpoint of the preferred type first, so a caller must
// pass over it; then the headset's active one. Recording: the headset's
// microphone.
constexpr EndpointRecord kPlayback[] = {{stub::kInactivePlaybackId, 1, 0, 0}, {stub::kPlaybackId, 12, 0, 1}};
constexpr EndpointRecord kRecording[] = {{stub::kRecordingId, 2, 0, 1}};

// Property names that exist only when the driver has microphone monitoring. kMonitorVolume is not
// seeded by Reset, so reading it fails until it is written.
bool IsMonitoring(const std::wstring& name) {
    return name == property::kMonitorMaxVolume || name == property::kMonitorVolume ||
           name == property::kMonitorMute || name == property::kMonitorLevel;
}

// Writes to these names return kReadOnly, but reads still work.
bool IsReadOnly(const std::wstring& name) {
    return name == property::kSupportFeature || name == property::kMonitorMaxVolume;
}

// Holds every property as its text, keyed by endpoint identifier and property name. One mutex
// guards both the flags and the map, because the library entry points and the test hooks may
// arrive from different threads.
class Store {
public:
    // The environment variable is read once, when the store is first built. After that, only Reset
    // changes the flags.
    Store() {
        const char* env = std::getenv(stub::kNoMonitoringVariable);
        Reset(env && std::strcmp(env, "1") == 0 ? stub::kStubNoMonitoring : 0);
    }

    // Discards all texts, including ones added through SetText, and seeds the starting values
    // again for the given flags.
    void Reset(int32_t flags) {
        std::lock_guard lock(mutex_);
        flags_ = flags;
        texts_.clear();
        Put(stub::kPlaybackId, property::kSupportFeature, "0,0,0,0,0,0,0");
        // Voice changer available (feature bit 0x20000 in item 0).
        Put(stub::kRecordingId, property::kSupportFeature, "131072,0,0,0,1,0,2");
        Put(stub::kRecordingId, property::kMicMute, "0");
        Put(stub::kRecordingId, property::kMicLevel, "0.800000");
        Put(stub::kRecordingId, property::kVoiceChangerSelection, "0");
        // Without monitoring, the monitoring properties are not seeded at all. Control also
        // refuses them by name, so a SetText cannot make them visible to the program.
        if (!(flags_ & stub::kStubNoMonitoring)) {
            Put(stub::kRecordingId, property::kMonitorMaxVolume, "100");
            Put(stub::kRecordingId, property::kMonitorMute, "1");
            Put(stub::kRecordingId, property::kMonitorLevel, "0.300000");
        }
    }

    int32_t Control(const EndpointRecord& endpoint, const wchar_t* name, char** value, int32_t set) {
        // The caller's buffer pointer must be non-null for both reading and writing.
        if (!name || !value || !*value) return kBadArgument;
        std::lock_guard lock(mutex_);
        // The whole record must equal one of the listed endpoints, so an identifier alone is not
        // enough.
        if (!Known(endpoint)) return kUnknownEndpoint;
        const std::wstring key(name);
        // This check runs before the read-only check, so writing kMonitorMaxVolume without
        // monitoring returns kUnknownProperty rather than kReadOnly.
        if ((flags_ & stub::kStubNoMonitoring) && IsMonitoring(key)) return kUnknownProperty;
        if (set == pinecrest::audio::kPropertyRead) {
            auto it = texts_.find({endpoint.identifier, key});
            if (it == texts_.end()) return kUnknownProperty;
            // The text is copied into the caller's buffer, truncated to kPropertyBufferBytes and
            // always NUL-terminated.
            std::snprintf(*value, pinecrest::audio::kPropertyBufferBytes, "%s", it->second.c_str());
            return kOk;
        }
        if (IsReadOnly(key)) return kReadOnly;
        char text[32];
        // A write passes a binary value through the buffer. Level properties arrive as a float and
        // are stored with "%f", so 0.8f becomes "0.800000". Other properties arrive as an int32
        // stored in decimal.
        if (property::IsScalarLevel(key)) {
            float level;
            std::memcpy(&level, *value, sizeof level);
            std::snprintf(text, sizeof text, "%f", static_cast<double>(level));
        } else {
            int32_t number;
            std::memcpy(&number, *value, sizeof number);
            std::snprintf(text, sizeof text, "%d", number);
        }
        // Writing a name that has no text yet creates it, so any writable name is accepted.
        texts_[{endpoint.identifier, key}] = text;
        return kOk;
    }

    // A test hook that does not check whether the endpoint is known or whether monitoring is
    // enabled, so it reads exactly what is stored.
    int32_t Text(int32_t identifier, const wchar_t* name, char* out, int32_t size) {
        if (!name || !out || size <= 0) return kBadArgument;
        std::lock_guard lock(mutex_);
        auto it = texts_.find({identifier, name});
        if (it == texts_.end()) return kUnknownProperty;
        std::snprintf(out, static_cast<size_t>(size), "%s", it->second.c_str());
        return kOk;
    }

    // A null text erases the entry, so later reads of that property return kUnknownProperty.
    void SetText(int32_t identifier, const wchar_t* name, const char* text) {
        if (!name) return;
        std::lock_guard lock(mutex_);
        if (text) {
            texts_[{identifier, name}] = text;
        } else {
            texts_.erase({identifier, name});
        }
    }

private:
    static bool Known(const EndpointRecord& endpoint) {
        for (const auto& e : kPlayback)
            if (e == endpoint) return true;
        for (const auto& e : kRecording)
            if (e == endpoint) return true;
        return false;
    }
    // Does not lock the mutex; it is called only from Reset, which already holds it.
    void Put(int32_t identifier, std::wstring_view name, const char* text) {
        texts_[{identifier, std::wstring(name)}] = text;
    }

    std::mutex mutex_;
    int32_t flags_ = 0;
    std::map<std::pair<int32_t, std::wstring>, std::string> texts_;
};

// A function-local static, so the store is built on first use, with thread-safe initialisation.
Store& TheStore() {
    static Store store;
    return store;
}

// Copies the indexed record out of a fixed table. A null record or an index outside [0, N) returns
// kBadArgument.
template <size_t N>
int32_t Pick(const EndpointRecord (&list)[N], int32_t index, EndpointRecord* record) {
    if (!record || index < 0 || static_cast<size_t>(index) >= N) return kBadArgument;
    *record = list[index];
    return kOk;
}

}  // namespace

// Calling TheStore here builds the store, so the environment variable is read at initialisation
// rather than on the first property call.
STUB_EXPORT int32_t PINECREST_CONF_CALL ConfLibInit() {
    TheStore();
    return kOk;
}

// The device tables are fixed, so building the list has nothing to do.
STUB_EXPORT int32_t PINECREST_CONF_CALL CreateDeviceList() { return kOk; }

// An unknown flow reports zero devices instead of an error, while GetDeviceById rejects the same
// flow with kBadArgument.
STUB_EXPORT int32_t PINECREST_CONF_CALL GetDeviceCount(int32_t flow, int32_t* count) {
    if (!count) return kBadArgument;
    *count = flow == pinecrest::audio::kFlowPlayback    ? static_cast<int32_t>(std::size(kPlayback))
             : flow == pinecrest::audio::kFlowRecording ? static_cast<int32_t>(std::size(kRecording))
                                                        : 0;
    return kOk;
}

STUB_EXPORT int32_t PINECREST_CONF_CALL GetDeviceById(int32_t flow, int32_t index, EndpointRecord* record) {
    if (flow == pinecrest::audio::kFlowPlayback) return Pick(kPlayback, index, record);
    if (flow == pinecrest::audio::kFlowRecording) return Pick(kRecording, index, record);
    return kBadArgument;
}

STUB_EXPORT int32_t PINECREST_CONF_CALL PropertyControl(EndpointRecord endpoint, const wchar_t* name, char** value,
                                                        char** /*channel*/, int32_t set) {
    return TheStore().Control(endpoint, name, value, set);
}

// A test hook that restores the starting texts with the given flags.
STUB_EXPORT void PinecrestAudioStubReset(int32_t flags) { TheStore().Reset(flags); }

STUB_EXPORT int32_t PinecrestAudioStubText(int32_t identifier, const wchar_t* name, char* out, int32_t size) {
    return TheStore().Text(identifier, name, out, size);
}

STUB_EXPORT void PinecrestAudioStubSetText(int32_t identifier, const wchar_t* name, const char* text) {
    TheStore().SetText(identifier, name, text);
}
