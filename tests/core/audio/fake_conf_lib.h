#pragma once
// An in-process audio library for the binding's tests: endpoints and property
// texts set by the test, every property call recorded with its arguments as
// the library received them.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/audio/conf_lib_abi.h"
#include "core/audio/shared_library.h"

namespace pinecrest::audio::testing {

struct PropertyCall {
    int32_t endpoint = 0;  // identifier
    std::wstring name;
    int32_t set = 0;
    bool hasChannel = false;
    std::array<int32_t, 3> channel{};  // first twelve bytes of the channel buffer
    std::array<uint8_t, 4> value{};    // first four bytes of the value buffer (writes)
};

struct FakeLibraryState {
    int32_t initResult = 0;
    std::vector<EndpointRecord> playback;
    std::vector<EndpointRecord> recording;
    // (endpoint identifier, name) -> text; a read of anything else fails.
    std::map<std::pair<int32_t, std::wstring>, std::string> texts;
    std::vector<PropertyCall> calls;
    int initCalls = 0;
    int listCalls = 0;

    std::string Text(int32_t endpoint, const std::wstring& name) const;
    bool Has(int32_t endpoint, const std::wstring& name) const { return texts.count({endpoint, name}) != 0; }
    std::vector<PropertyCall> CallsOf(const std::wstring& name) const;
};

// The one state behind the fake's entry points (they carry no context).
FakeLibraryState& FakeLibrary();
void ResetFakeLibrary();

class FakeLoader : public ISharedLibraryLoader {
public:
    std::unique_ptr<ISharedLibrary> Load(const std::filesystem::path& path, std::string& error) override;

    bool available = true;
    std::set<std::string> missingSymbols;
    int loads = 0;
    std::filesystem::path lastPath;
};

}  // namespace pinecrest::audio::testing
