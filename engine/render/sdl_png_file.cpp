/*
 * Encodes an SDL surface as PNG and puts it at a path in stages, each of which runs only if the
 * one before succeeded. The path is vetted first, then the picture goes through SDL's stream
 * wrapper into a stdio file, is flushed and synced, and finally takes the target's name. The first
 * failure sets the reason.
 */
#include "engine/render/sdl_png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Empty when path may be written; else why not.
std::string refusalFor(const std::string& path) {
    struct stat st {};
    // A missing file is fine: the rename will create it.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link (not followed)";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (st.st_size == 0) return "";
    // O_NONBLOCK keeps the open from hanging should the path have become a FIFO since lstat.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::strerror(errno);
    unsigned char head[8] = {};
    ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    // A failed read (-1) or a file under eight bytes also counts as not a PNG.
    if (n != ssize_t(sizeof head) || std::memcmp(head, kPngSignature, sizeof head) != 0)
        return "it exists and is not a PNG (not replaced)";
    return "";
}

}  // namespace

bool writePngFile(SDL_Surface* surface, const std::string& path, std::string& why) {
    if (!surface) {
        why = "no picture";
        return false;
    }
    why = refusalFor(path);
    if (!why.empty()) return false;

    // Beside the target, so the rename stays on one file system and replaces it in one step.
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // For "out/a.png" this gives "out/.a.png.tmp-XXXXXX".
    std::string tmp = dir + "." + base + ".tmp-XXXXXX";
    // mkostemp fills in the X's in place, so tmp then holds the real name for rename and unlink.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);  // what a plain file created by the program would have
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        why = std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    bool ok = false;
    // SDL_FALSE leaves f open when rw closes, since it must still be flushed and synced.
    if (SDL_RWops* rw = SDL_RWFromFP(f, SDL_FALSE)) {
        ok = IMG_SavePNG_RW(surface, rw, 0) == 0;
        if (!ok) why = SDL_GetError();
        SDL_RWclose(rw);
    } else {
        why = SDL_GetError();
    }
    // Buffered bytes meet a full disk only here: every step is checked.
    errno = 0;
    // fflush comes first: fsync covers only what has reached the kernel.
    if (ok && (std::fflush(f) != 0 || std::ferror(f) || ::fsync(::fileno(f)) != 0)) {
        ok = false;
        why = errno ? std::strerror(errno) : "write error";
    }
    errno = 0;
    // fclose runs even after a failure, but then keeps the earlier reason.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        why = errno ? std::strerror(errno) : "write error";
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

}  // namespace engine
