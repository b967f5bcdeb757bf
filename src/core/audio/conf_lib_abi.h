#pragma once
// The C interface of the headset's audio configuration library, as both sides
// see it: the program that loads the library and any library that stands in
// for the vendor's one. Every entry point returns a 32-bit result.
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define PINECREST_CONF_CALL __stdcall
#else
#define PINECREST_CONF_CALL
#endif

namespace pinecrest::audio {

// Data flow of an endpoint.
enum Flow : int32_t {
    kFlowPlayback = 0,
    kFlowRecording = 1,
};

// One audio endpoint as the library describes it. Only the type and the state
// mean anything to the program; the record goes back to the library unchanged.
struct EndpointRecord {
    int32_t identifier = 0;
    int32_t type = 0;  // 0: no endpoint chosen
    int32_t third = 0;
    int32_t state = 0;  // 1: active
    friend bool operator==(const EndpointRecord&, const EndpointRecord&) = default;
};
static_assert(sizeof(EndpointRecord) == 16);

inline constexpr int32_t kEndpointActive = 1;

// PropertyControl's set flag.
inline constexpr int32_t kPropertyRead = 0;
inline constexpr int32_t kPropertyWrite = 1;

// The value and channel arguments each point to a variable that points to a
// buffer of kPropertyBufferBytes. A read leaves a zero-terminated decimal text
// in the value buffer; a write takes a 32-bit integer or float from its first
// four bytes. The channel buffer starts with a 32-bit channel number (or, for
// the surround control, three of them).
inline constexpr int kPropertyBufferBytes = 1024;

extern "C" {
using ConfLibInitFn = int32_t(PINECREST_CONF_CALL*)();
using CreateDeviceListFn = int32_t(PINECREST_CONF_CALL*)();
using GetDeviceCountFn = int32_t(PINECREST_CONF_CALL*)(int32_t flow, int32_t* count);
using GetDeviceByIdFn = int32_t(PINECREST_CONF_CALL*)(int32_t flow, int32_t index, EndpointRecord* record);
using PropertyControlFn = int32_t(PINECREST_CONF_CALL*)(EndpointRecord endpoint, const wchar_t* name, char** value,
                                                        char** channel, int32_t set);
}

// Names the entry points are exported under.
inline constexpr const char* kConfLibInitName = "ConfLibInit";
inline constexpr const char* kCreateDeviceListName = "CreateDeviceList";
inline constexpr const char* kGetDeviceCountName = "GetDeviceCount";
inline constexpr const char* kGetDeviceByIdName = "GetDeviceById";
inline constexpr const char* kPropertyControlName = "PropertyControl";

}  // namespace pinecrest::audio
