/*
 * Copies a file by reading it whole into memory, writing it to a numbered temporary beside the
 * target and renaming that over the target, so a failed copy leaves the old target as it was. The
 * size is checked before reading, so an oversized source is refused without being loaded.
 */
#include "core/macros/file_copy.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace pinecrest::macros {

namespace fs = std::filesystem;

bool CopyFileAtomically(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return false;
    const auto size = fs::file_size(from, ec);
    if (ec || size > kMaxCopiedFileSize) return false;

    std::string data;
    {
        std::ifstream in(from, std::ios::binary);
        if (!in) return false;
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return false;
    }

    // The counter keeps temporary names apart between calls in this process, e.g. "out.mac.copy0",
    // then "out.mac.copy1".
    static std::atomic<unsigned> counter{0};
    fs::path tmp = to;
    tmp += ".copy" + std::to_string(counter.fetch_add(1));
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    // Only after a full, flushed write does the temporary replace the target; if the rename fails,
    // the temporary is removed.
    fs::rename(tmp, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    return true;
}

}  // namespace pinecrest::macros
