/*
 * Implements the fake audio library's entry points as free functions over one file-scope
 * FakeLibraryState and hands them out by name through FakeLibraryHandle, which FakeLoader creates
 * unless told the library is unavailable. Property records every call with its endpoint, name,
 * channel words and written bytes before answering: reads copy the stored text into the caller's
 * buffer, writes store the first four value bytes as decimal integer text. ResetFakeLibrary
 * replaces the whole state, counters and recorded calls included.
 */
#include "fake_conf_lib.h"

#include <cstdio>
#include <cstring>

namespace pinecrest::audio::testing {

namespace {

FakeLibraryState state;

int32_t PINECREST_CONF_CALL Init() {
    ++state.initCalls;
    return state.initResult;
}

int32_t PINECREST_CONF_CALL CreateList() {
    ++state.listCalls;
    return 0;
}

// Any flow other than kFlowPlayback counts the recording list.
int32_t PINECREST_CONF_CALL Count(int32_t flow, int32_t* count) {
    *count = static_cast<int32_t>(flow == kFlowPlayback ? state.playback.size() : state.recording.size());
    return 0;
}

int32_t PINECREST_CONF_CALL ById(int32_t flow, int32_t index, EndpointRecord* record) {
    const auto& list = flow == kFlowPlayback ? state.playback : state.recording;
    // An out-of-range index fails with 1 and leaves the record untouched.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return 1;
    *record = list[static_cast<size_t>(index)];
    return 0;
}

int32_t PINECREST_CONF_CALL Property(EndpointRecord endpoint, const wchar_t* name, char** value, char** channel,
                                     int32_t set) {
    PropertyCall call;
    call.endpoint = endpoint.identifier;
    call.name = name;
    call.set = set;
    // Only the first twelve bytes of the channel buffer are kept, and only when a channel pointer
    // is passed.
    if (channel) {
        call.hasChannel = true;
        std::memcpy(call.channel.data(), *channel, sizeof call.channel);
    }
    if (set == kPropertyWrite) std::memcpy(call.value.data(), *value, call.value.size());
    state.calls.push_back(call);
    const auto key = std::make_pair(endpoint.identifier, std::wstring(name));
    if (set == kPropertyRead) {
        auto it = state.texts.find(key);
        // A read of a name never set fails with 1; a stored text is copied with snprintf, cut to
        // fit kPropertyBufferBytes.
        if (it == state.texts.end()) return 1;
        std::snprintf(*value, kPropertyBufferBytes, "%s", it->second.c_str());
        return 0;
    }
    // Any set other than a read is a write: the four bytes are taken as an int32, so SetInt with
    // -6 stores "-6".
    int32_t written;
    std::memcpy(&written, *value, sizeof written);
    state.texts[key] = std::to_string(written);
    return 0;
}

class FakeLibraryHandle : public ISharedLibrary {
public:
    explicit FakeLibraryHandle(std::set<std::string> missing) : missing_(std::move(missing)) {}
    void* Symbol(const char* name) override {
        // Names in missing_ are hidden first, so a test can remove any entry point; unknown names
        // also give null.
        if (missing_.count(name)) return nullptr;
        const std::string n = name;
        if (n == kConfLibInitName) return reinterpret_cast<void*>(&Init);
        if (n == kCreateDeviceListName) return reinterpret_cast<void*>(&CreateList);
        if (n == kGetDeviceCountName) return reinterpret_cast<void*>(&Count);
        if (n == kGetDeviceByIdName) return reinterpret_cast<void*>(&ById);
        if (n == kPropertyControlName) return reinterpret_cast<void*>(&Property);
        return nullptr;
    }

private:
    std::set<std::string> missing_;
};

}  // namespace

std::string FakeLibraryState::Text(int32_t endpoint, const std::wstring& name) const {
    auto it = texts.find({endpoint, name});
    return it == texts.end() ? std::string("<none>") : it->second;
}

std::vector<PropertyCall> FakeLibraryState::CallsOf(const std::wstring& name) const {
    std::vector<PropertyCall> out;
    for (const auto& c : calls)
        if (c.name == name) out.push_back(c);
    return out;
}

FakeLibraryState& FakeLibrary() { return state; }
void ResetFakeLibrary() { state = FakeLibraryState{}; }

std::unique_ptr<ISharedLibrary> FakeLoader::Load(const std::filesystem::path& path, std::string& error) {
    // The load count and path are recorded even when the load fails.
    ++loads;
    lastPath = path;
    if (!available) {
        error = "no such file";
        return nullptr;
    }
    return std::make_unique<FakeLibraryHandle>(missingSymbols);
}

}  // namespace pinecrest::audio::testing
