#pragma once
// The four named audio light styles: each a colour, one of them selected, its
// colour handed to the audio-capture program. Kept in "AudioFile.json" in the
// user's data folder, which is made from the installed default on first start
// and again on a profile reset.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include <json/value.h>

namespace pinecrest::features::lighting {

inline constexpr int kAudioStyleCount = 4;
// The window edits each colour component in this range.
inline constexpr int kAudioStyleComponentMax = 9;

struct AudioStyleSet {
    uint8_t style = 0;
    std::array<std::string, kAudioStyleCount> names;  // UTF-8; names[0] is style 1's
    std::array<std::array<uint8_t, 3>, kAudioStyleCount> colours{};  // red, green, blue
    friend bool operator==(const AudioStyleSet&, const AudioStyleSet&) = default;
};

// What stands in for an empty name of style `index` (0-3).
std::string DefaultAudioStyleName(int index);

// The set held by a "Device" member of the file; a null or partial document
// gives style 0, empty names and black where members are missing.
AudioStyleSet AudioStyleSetOf(const Json::Value& device);
// Makes `set` the "AudioLightInfo" member of `device`; its other members stay.
void PutAudioStyleSet(Json::Value& device, const AudioStyleSet& set);

// The colour sent for the selected style: red, green, blue, where a green of
// 0 goes out as 1 (the receiving program reads 0 as "no colour").
std::array<int32_t, 3> AudioStyleColourToSend(const AudioStyleSet& set);

// Where the selected style's colour goes: the audio-capture program. Does
// nothing until a connection to that program is given.
class IAudioStyleSink {
public:
    virtual ~IAudioStyleSink() = default;
    virtual void SendAudioStyleColour(const AudioStyleSet& /*set*/) {}
};

// The main window's set and the file it lives in.
class AudioStyleStore {
public:
    AudioStyleStore(std::filesystem::path defaultFile, std::filesystem::path userFile, IAudioStyleSink* sink = nullptr);

    // Start-up: the user file's "Device", or (when it has none) a copy of the
    // default file written to the user file. Then the set is read and sent.
    void Load();
    // The set in the document (kept and returned).
    AudioStyleSet Get();
    // Keeps `set` in the document; the file is written by Save.
    void Set(const AudioStyleSet& set);
    // Writes the document as the user file's "Device"; every other member of
    // the file stays. False when the file could not be written.
    bool Save();
    // The window's set was confirmed: sent, kept and saved.
    bool Confirm(const AudioStyleSet& set);
    // Profile reset: the default file copied over the user file and read
    // (nothing is sent).
    void Restore();

    const AudioStyleSet& Current() const { return current_; }
    const std::filesystem::path& UserFile() const { return userFile_; }
    void SetSink(IAudioStyleSink* sink) { sink_ = sink; }

private:
    void Send(const AudioStyleSet& set);
    void CopyDefault();

    std::filesystem::path defaultFile_;
    std::filesystem::path userFile_;
    IAudioStyleSink* sink_;
    Json::Value document_;  // the "Device" member
    AudioStyleSet current_;
};

}  // namespace pinecrest::features::lighting
