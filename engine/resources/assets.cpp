/*
 * Resolves relative asset paths against one process-wide root, reads the files found there and
 * passes asset requests on to an optional recorder. File access goes through fullPath, whose empty
 * result means the path was refused. The root and the recorder live in one static object without a
 * lock, so they must not be set while another thread uses them.
 */
#include "engine/resources/assets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

struct AssetState {
    std::string root;
    Assets::Recorder recorder;
};

AssetState& state() {
    static AssetState s;
    return s;
}

// A relative asset path stays below the root when it is not empty, not absolute, carries no NUL (the
// C file API would cut it there) and has no ".." component.
bool staysBelowRoot(const std::string& rel) {
    if (rel.empty() || rel.front() == '/' || rel.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        // "a/../b" is refused at its second component; "a/..b" passes, since that component is
        // three characters long.
        if (rel.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

void Assets::setRoot(std::string root) {
    state().root = std::move(root);
}

const std::string& Assets::root() {
    return state().root;
}

std::string Assets::fullPath(const std::string& relative) {
    if (!staysBelowRoot(relative)) return {};
    const std::string& root = state().root;
    // Without a root the path is used as it stands, so the file API resolves it against the
    // working directory.
    if (root.empty()) return relative;
    return root.back() == '/' ? root + relative : root + "/" + relative;
}

std::optional<std::vector<uint8_t>> Assets::read(const std::string& relative) {
    std::string path = fullPath(relative);
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    // Checked before opening because fopen can succeed on a directory on some platforms. The
    // error_code overload reports failure without throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it has to
    // be asked before fclose. A file that breaks off is dropped whole, while an empty file gives
    // an empty vector.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

bool Assets::exists(const std::string& relative) {
    std::string path = fullPath(relative);
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Repeats the checks of read() in the same order on the file as it is now, so "read error" is what
// remains when the file opens normally.
std::string Assets::whyUnreadable(const std::string& relative) {
    std::string path = fullPath(relative);
    if (path.empty()) return "the path leaves the assets folder";
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    if (st.type() == std::filesystem::file_type::not_found) return "no such file in " + root();
    if (st.type() != std::filesystem::file_type::regular) return "not a regular file";
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::strerror(errno);
    std::fclose(f);
    return "read error";
}

void Assets::setRecorder(Recorder r) {
    state().recorder = std::move(r);
}

void Assets::record(const std::string& kind, const std::string& path, Rect rect) {
    // Copied first: a recorder may replace itself while it runs.
    if (Recorder r = state().recorder) r(kind, path, rect);
}

}  // namespace engine
