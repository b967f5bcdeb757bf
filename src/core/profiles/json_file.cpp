#include "core/profiles/json_file.h"

#include <json/reader.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "core/platform/debug_log.h"
#include "core/profiles/styled_json_text.h"
#include "core/profiles/utf8.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace pinecrest::profiles {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogCategory = "profiles";
// Profile documents are kilobytes; anything far bigger is not one of ours and
// would only cost memory.
constexpr std::uintmax_t kMaxFileSize = 64u * 1024u * 1024u;
// Nesting deeper than this is refused by the reader (the parser and jsoncpp's
// own destructor both recurse per level).
constexpr int kReaderStackLimit = 256;

void Trace(const std::string& line) {
    if (DebugEnabled(kLogCategory)) DebugWrite(kLogCategory, line);
}

// Writes all of `data` to a fresh file and makes it durable before returning.
bool WriteWholeFile(const fs::path& path, const std::string& data) {
#if defined(_WIN32)
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    return static_cast<bool>(out);
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    return ok;
#endif
}

fs::path TemporaryPathBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
#if defined(_WIN32)
    const long pid = static_cast<long>(_getpid());
#else
    const long pid = static_cast<long>(::getpid());
#endif
    fs::path tmp = target;
    tmp += ".tmp" + std::to_string(pid) + "_" + std::to_string(counter.fetch_add(1));
    return tmp;
}

void SyncFolder([[maybe_unused]] const fs::path& folder) {
#if !defined(_WIN32)
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const std::size_t used = DecodeUtf8(text, i, cp);
        if (used == 0) return false;
        i += used;
    }
    return true;
}

struct TimeStampState {
    std::mutex mutex;
    CJsonFile::WallClock source;
    std::chrono::milliseconds lastIssued{std::chrono::milliseconds::min()};
};

TimeStampState& TimeStamps() {
    static TimeStampState state;
    return state;
}

}  // namespace

std::string CJsonFile::readjsonFile(const fs::path& path) const {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileSize) {
        Trace("readjsonFile " + path.string() + ": " + (ec ? ec.message() : std::string("too large")));
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Trace("readjsonFile " + path.string() + ": cannot open");
        return {};
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return {};
    // A NUL byte ends the text, as it always has for these files.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

Json::Value CJsonFile::ReadJson(const fs::path& path) const {
    std::string text = readjsonFile(path);
    if (text.empty()) {
        Trace("ReadJson: nothing to read at " + path.string());
        return Json::Value();
    }
    std::string_view view(text);
    if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
    // A name written by another tool in a legacy code page must not cost the
    // user every setting of the file: stray bytes become U+FFFD (and stay so
    // when the document is next written). Outside strings they still make
    // the text invalid JSON, as any stray character would.
    std::string repaired;
    if (!IsValidUtf8(view)) {
        Trace("ReadJson: bytes that are not UTF-8 replaced in " + path.string());
        repaired = ReplaceInvalidUtf8(view);
        view = repaired;
    }
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = true;
    builder["strictRoot"] = false;
    builder["stackLimit"] = kReaderStackLimit;
    Json::Value root;
    std::string errors;
    try {
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(view.data(), view.data() + view.size(), &root, &errors)) {
            Trace("ReadJson: " + path.string() + ": " + errors);
            return Json::Value();
        }
    } catch (const std::exception& e) {
        // jsoncpp throws when the nesting limit is exceeded.
        Trace("ReadJson: " + path.string() + ": " + e.what());
        return Json::Value();
    }
    return root;
}

bool CJsonFile::WriteJson(const fs::path& path, const Json::Value& value) const {
    std::string text;
    try {
        text = RenderStyled(value);
    } catch (const std::exception& e) {
        Trace(std::string("WriteJson: cannot render: ") + e.what());
        return false;
    }
    const fs::path folder = path.parent_path();
    std::error_code ec;
    if (path.filename().empty() || (!folder.empty() && !fs::is_directory(folder, ec))) {
        Trace("WriteJson: no folder for " + path.string());
        return false;
    }
    const fs::path tmp = TemporaryPathBeside(path);
    if (!WriteWholeFile(tmp, text)) {
        fs::remove(tmp, ec);
        Trace("WriteJson: cannot write " + tmp.string());
        return false;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        Trace("WriteJson: cannot replace " + path.string() + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::string CJsonFile::RenderStyled(const Json::Value& value) {
    const std::string lf = RenderStyledLf(value);
    std::string out;
    out.reserve(lf.size() + lf.size() / 8 + 2);
    for (const char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    out += "\r\n";
    return out;
}

std::string CJsonFile::FileTitleOf(const fs::path& path) {
    std::string name = path.filename().string();
    // Windows paths that reach us as text keep their backslashes.
    const std::size_t slash = name.find_last_of('\\');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

void CJsonFile::SetTimeStampSource(WallClock source) {
    TimeStampState& state = TimeStamps();
    std::lock_guard lock(state.mutex);
    state.source = std::move(source);
    state.lastIssued = std::chrono::milliseconds::min();
}

std::string CJsonFile::FormatTimeStampId(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(when.time_since_epoch());
    auto secs = duration_cast<seconds>(ms);
    if (secs > ms) secs -= seconds(1);  // floor for times before the epoch
    const auto millis = static_cast<int>((ms - secs).count());
    const std::time_t t = static_cast<std::time_t>(secs.count());
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
    return buf;
}

std::string CJsonFile::MakeTimeStampId() {
    using namespace std::chrono;
    TimeStampState& state = TimeStamps();
    std::lock_guard lock(state.mutex);
    const system_clock::time_point now = state.source ? state.source() : system_clock::now();
    auto ms = duration_cast<milliseconds>(now.time_since_epoch());
    // Two profiles made in the same millisecond would share one file; the next
    // free millisecond keeps the text form and keeps ids apart.
    if (state.lastIssued != milliseconds::min() && ms <= state.lastIssued) ms = state.lastIssued + milliseconds(1);
    state.lastIssued = ms;
    return FormatTimeStampId(system_clock::time_point(duration_cast<system_clock::duration>(ms)));
}

}  // namespace pinecrest::profiles
