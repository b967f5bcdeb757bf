/*
 * The four audio styles are stored as "AudioLightInfo" inside the "Device" member of a JSON file.
 * The store keeps that member in document_, loads it from the user file, and falls back to copying
 * the installed default. Set edits it in memory and Save writes it back, while Get rereads it into
 * current_.
 */
#include "core/features/lighting/audio_styles.h"

#include <system_error>

#include "core/profiles/json_file.h"

namespace pinecrest::features::lighting {
namespace {

constexpr char kDevice[] = "Device";
constexpr char kAudioLightInfo[] = "AudioLightInfo";
constexpr char kStyle[] = "nAudioStyle";
constexpr const char* kNameKeys[kAudioStyleCount] = {"nStyleName1", "nStyleName2", "nStyleName3", "nStyleName4"};
constexpr const char* kColourKeys[kAudioStyleCount][3] = {{"nStyleR0", "nStyleG0", "nStyleB0"},
                                                          {"nStyleR1", "nStyleG1", "nStyleB1"},
                                                          {"nStyleR2", "nStyleG2", "nStyleB2"},
                                                          {"nStyleR3", "nStyleG3", "nStyleB3"}};

// The low 8 bits of an integer member; 0 when missing or not a number.
uint8_t LowByte(const Json::Value& object, const char* key) {
    // Both signed and unsigned reads are tried, so negatives and large values keep their low byte:
    // 300 gives 44, and -1 gives 255.
    const Json::Value& v = object[key];
    if (v.isInt64()) return static_cast<uint8_t>(v.asInt64() & 0xFF);
    if (v.isUInt64()) return static_cast<uint8_t>(v.asUInt64() & 0xFF);
    return 0;
}

std::string Text(const Json::Value& object, const char* key) {
    const Json::Value& v = object[key];
    return v.isString() ? v.asString() : std::string{};
}

Json::Value DeviceOf(const Json::Value& file) {
    // A non-object file, or one without "Device", gives null, and Load takes that as the cue to
    // copy the default.
    if (!file.isObject() || !file.isMember(kDevice)) return Json::Value::null;
    return file[kDevice];
}

}  // namespace

std::string DefaultAudioStyleName(int index) {
    static const char* const kNames[kAudioStyleCount] = {"第一组", "第二组", "第三组", "第四组"};
    return index >= 0 && index < kAudioStyleCount ? kNames[index] : std::string{};
}

AudioStyleSet AudioStyleSetOf(const Json::Value& device) {
    AudioStyleSet set;
    // Missing parts leave the default-constructed set: style 0, empty names, black.
    if (!device.isObject()) return set;
    const Json::Value& info = device[kAudioLightInfo];
    if (!info.isObject()) return set;
    set.style = LowByte(info, kStyle);
    for (int i = 0; i < kAudioStyleCount; ++i) {
        set.names[i] = Text(info, kNameKeys[i]);
        for (int c = 0; c < 3; ++c) set.colours[i][c] = LowByte(info, kColourKeys[i][c]);
    }
    return set;
}

void PutAudioStyleSet(Json::Value& device, const AudioStyleSet& set) {
    // Anything that is not an object is replaced, and what it held is dropped.
    if (!device.isObject()) device = Json::Value(Json::objectValue);
    Json::Value info(Json::objectValue);
    info[kStyle] = set.style;
    for (int i = 0; i < kAudioStyleCount; ++i) {
        info[kNameKeys[i]] = set.names[i];
        for (int c = 0; c < 3; ++c) info[kColourKeys[i][c]] = set.colours[i][c];
    }
    device[kAudioLightInfo] = std::move(info);
}

std::array<int32_t, 3> AudioStyleColourToSend(const AudioStyleSet& set) {
    // A style of 4 or more falls back to style 0's colour. For example, style 7 sends colours[0],
    // and a green of 0 goes out as 1.
    const auto& c = set.colours[set.style < kAudioStyleCount ? set.style : 0];
    return {c[0], c[1] == 0 ? 1 : c[1], c[2]};
}

AudioStyleStore::AudioStyleStore(std::filesystem::path defaultFile, std::filesystem::path userFile,
                                 IAudioStyleSink* sink)
    : defaultFile_(std::move(defaultFile)), userFile_(std::move(userFile)), sink_(sink) {}

void AudioStyleStore::CopyDefault() {
    const profiles::CJsonFile json;
    const Json::Value file = json.ReadJson(defaultFile_);
    std::error_code ec;
    // An error from creating the folder is ignored here.
    std::filesystem::create_directories(userFile_.parent_path(), ec);
    // A default file that reads as null is not written, yet document_ is still reset from it, so
    // the store is left empty.
    if (!file.isNull()) json.WriteJson(userFile_, file);
    document_ = DeviceOf(file);
}

void AudioStyleStore::Load() {
    document_ = DeviceOf(profiles::CJsonFile{}.ReadJson(userFile_));
    if (document_.isNull()) CopyDefault();
    // Get refreshes current_ before its colour is sent.
    Send(Get());
}

AudioStyleSet AudioStyleStore::Get() {
    current_ = AudioStyleSetOf(document_);
    return current_;
}

void AudioStyleStore::Set(const AudioStyleSet& set) {
    current_ = set;
    PutAudioStyleSet(document_, set);
}

bool AudioStyleStore::Save() {
    const profiles::CJsonFile json;
    Json::Value file = json.ReadJson(userFile_);
    // A user file that is not an object holds nothing worth keeping.
    if (!file.isObject()) file = Json::Value(Json::objectValue);
    // Only "Device" is replaced, so the user file's other members survive.
    file[kDevice] = document_;
    std::error_code ec;
    std::filesystem::create_directories(userFile_.parent_path(), ec);
    return json.WriteJson(userFile_, file);
}

bool AudioStyleStore::Confirm(const AudioStyleSet& set) {
    // The colour is sent before the set is kept and saved, so it goes out even when Save returns
    // false.
    Send(set);
    Set(set);
    return Save();
}

void AudioStyleStore::Restore() {
    CopyDefault();
    // Only current_ is refreshed, and nothing reaches the sink.
    Get();
}

void AudioStyleStore::Send(const AudioStyleSet& set) {
    // Without a sink the set is dropped silently.
    if (sink_) sink_->SendAudioStyleColour(set);
}

}  // namespace pinecrest::features::lighting
