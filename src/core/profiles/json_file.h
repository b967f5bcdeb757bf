#pragma once
// CJsonFile: the one way every JSON document is read and written.
// Reads are whole-file and lenient (comments allowed); writes render jsoncpp's
// styled text with CR LF line endings and one extra line break at the end, and
// replace the file atomically (temporary file in the same folder, then rename),
// so a crash or a full disk never leaves a half-written document.
// Strings are UTF-8 throughout the core; the UI converts at its edge.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <json/value.h>

namespace pinecrest::profiles {

class CJsonFile {
public:
    // Whole file content; empty on any failure.
    std::string readjsonFile(const std::filesystem::path& path) const;
    // Parsed document; a null value when the file is missing, empty or not JSON.
    Json::Value ReadJson(const std::filesystem::path& path) const;
    // Writes `value` as styled text. Returns false when nothing could be written
    // (the old file, if any, is then left untouched).
    bool WriteJson(const std::filesystem::path& path, const Json::Value& value) const;

    // The styled text form exactly as WriteJson puts it on disk.
    static std::string RenderStyled(const Json::Value& value);
    // File name without folder and extension.
    static std::string FileTitleOf(const std::filesystem::path& path);
    // "YYYY_MM_DD_hh_mm_ss_mmm" from the local time; unique within the process
    // (a second id in the same millisecond advances the millisecond field).
    static std::string MakeTimeStampId();

    // Wall-clock source of MakeTimeStampId; an empty function restores the
    // system clock. Lets tests pin the identifiers exactly.
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    static void SetTimeStampSource(WallClock source);
    // The identifier text of one point in time (local time).
    static std::string FormatTimeStampId(std::chrono::system_clock::time_point when);
};

// Wide/UTF-8 conversions for the UI edge and for Windows paths.
std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& wide);

}  // namespace pinecrest::profiles
