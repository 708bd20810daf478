/*
 * Starts programs with fork and exec and talks to them over pipes, either in one go or as a
 * conversation. The one-shot path feeds all input, collects both output streams until they end or
 * time runs out, then reaps the process; the conversational path keeps the pipes open between
 * calls and buffers what has been read. Both share the same child-side set-up and the same
 * translation of the wait status. The rest is scratch folders and whole-file reading and writing
 * for the tests that use them.
 */
#include "binary_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hosttest {

namespace fs = std::filesystem;

namespace {

// Blank lines are dropped and a last line without a newline still counts: "a\n\nb" gives "a" and
// "b".
std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// In the child, between fork and exec: only async-signal-safe calls and the prepared strings.
[[noreturn]] void execChild(const std::string& program, const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env, bool asNobody) {
    // Runs after the fork, so the changes reach the new program and leave the test process's own
    // environment alone.
    for (const auto& [k, v] : env) {
        if (v.empty())
            unsetenv(k.c_str());
        else
            setenv(k.c_str(), v.c_str(), 1);
    }
    // The group goes first, because once the root uid is given up setgid would be refused. If
    // either call fails the child exits with 126 instead of running the program as root. Without
    // root the flag changes nothing.
    if (asNobody && getuid() == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached when execv failed. _exit skips the exit handlers and stdio buffers copied from the
    // test process, which would otherwise run or be flushed twice.
    _exit(127);
}

// A signal death is moved above 128, so SIGKILL (9) reads as 137; a status that is neither an exit
// nor a signal gives -1.
int decode(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

}  // namespace

std::vector<std::string> Outcome::errLines() const {
    return splitLines(err);
}
std::vector<std::string> Outcome::outLines() const {
    return splitLines(out);
}

std::string lakeshineBinary() {
    return LAKESHINE_BINARY;
}

// If a pipe cannot be made, the result is the default Outcome with status -1 and no output. After
// a timeout the output read so far is kept.
Outcome run(const std::string& program, const std::vector<std::string>& args, const RunOptions& opts) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // The child must drop its copy of the input's write end, or it would never see the end of
        // its own standard input.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        execChild(program, args, opts.env, opts.asNobody);
    }
    // The parent gives up the child's ends; while it held a write end, reading that pipe would
    // never reach the end.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    Outcome o;
    // Writing all input first is fine: scripts are small and fit the pipe.
    signal(SIGPIPE, SIG_IGN);
    size_t off = 0;
    while (off < opts.input.size()) {
        ssize_t n = write(inPipe[1], opts.input.data() + off, opts.input.size() - off);
        // With SIGPIPE ignored, a child that exits without reading makes write fail, which ends
        // the loop and leaves the test process running.
        if (n <= 0) break;
        off += size_t(n);
    }
    close(inPipe[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(opts.timeoutSeconds);
    // Both streams are watched together, so a child that fills one pipe is not stuck while the
    // parent waits on the other.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        int left = int(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count());
        if (left <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        // A timeout or an interrupted poll goes back to the top, where the time left is worked out
        // again.
        if (poll(fds, 2, left) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe may report just POLLHUP, and the read below then returns 0 and retires
            // the stream. poll ignores the retired slot's -1.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[8192];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? o.out : o.err).append(buf, size_t(n));
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int raw = 0;
    waitpid(pid, &raw, 0);
    o.status = decode(raw);
    return o;
}

Outcome runLakeshine(const std::vector<std::string>& args, const RunOptions& opts) {
    return run(lakeshineBinary(), args, opts);
}

// Standard error is not redirected, so the child's messages appear with the test's own. If a pipe
// cannot be made, pid_ stays -1 and wait() returns -1.
Child::Child(const std::string& program, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env) {
    int inPipe[2], outPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1]}) close(fd);
        execChild(program, args, env, false);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
    signal(SIGPIPE, SIG_IGN);
}

Child::~Child() {
    // Closing the input first lets a child that reads to the end finish by itself before the 5 s
    // limit kills it.
    closeInput();
    if (pid_ > 0 && status_ < 0) wait(5000);
    if (out_ >= 0) close(out_);
}

void Child::send(const std::string& text) {
    // A failed write closes the input, which turns later sends into no-ops.
    if (in_ >= 0 && write(in_, text.data(), text.size()) < 0) closeInput();
}

bool Child::readLine(std::string& line, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The buffer is searched before the clock is checked, so a line already received is
        // returned even with a timeout of 0. One read of "a\nb\nc" serves two calls, and "c" stays
        // buffered until its newline arrives.
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return true;
        }
        int left = int(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count());
        if (left <= 0 || out_ < 0) return false;
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) continue;
        char buf[8192];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return false;
        buffer_.append(buf, size_t(n));
    }
}

void Child::closeInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
}

int Child::wait(int timeoutMs) {
    if (pid_ <= 0) return -1;
    // A process can be reaped once, so later calls answer from the stored status.
    if (status_ >= 0) return status_;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int raw = 0;
    // WNOHANG returns 0 while the child is still running, so this polls every 5 ms until it exits
    // or the deadline passes.
    while (waitpid(pid_, &raw, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &raw, 0);
            break;
        }
        usleep(5000);
    }
    status_ = decode(raw);
    return status_;
}

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "lakeshine-host-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy. If
    // it fails, path_ stays empty and the destructor removes nothing.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
    // Readable by the unprivileged user that permission tests switch to.
    chmod(path_.c_str(), 0777);
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) {
        // Permission tests leave folders without write access; give it back before removing.
        for (auto it = fs::recursive_directory_iterator(path_, ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string assetsDir(const TempDir& scratch) {
    std::error_code ec;
    if (fs::is_directory(LAKESHINE_ASSETS_DIR, ec)) return LAKESHINE_ASSETS_DIR;
    // Lives inside the scratch folder and is removed with it, so scratch must outlast the use of
    // the returned path.
    std::string empty = scratch / "no-assets";
    fs::create_directories(empty, ec);
    return empty;
}

bool isRoot() {
    return getuid() == 0;
}

}  // namespace hosttest
