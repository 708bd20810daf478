// Runs the real lakeshine binary (or any program) in a child process with pipes, for host tests.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hosttest {

struct Outcome {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
    /// The non-empty lines of standard error.
    std::vector<std::string> errLines() const;
    std::vector<std::string> outLines() const;
};

struct RunOptions {
    std::string input;                       // written to standard input, then closed
    std::map<std::string, std::string> env;  // set in the child ("" value: unset)
    bool asNobody = false;                   // drop root to uid/gid 65534 (permission tests)
    int timeoutSeconds = 60;                 // the child is killed after this
};

/// Runs program with args and waits for it.
Outcome run(const std::string& program, const std::vector<std::string>& args, const RunOptions& opts = {});
/// The lakeshine binary built with the tests.
Outcome runLakeshine(const std::vector<std::string>& args, const RunOptions& opts = {});
std::string lakeshineBinary();

/// A child talking over pipes: write lines, read lines as they come.
class Child {
  public:
    Child(const std::string& program, const std::vector<std::string>& args,
          const std::map<std::string, std::string>& env = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    void send(const std::string& text);
    /// The next line of standard output, waiting up to timeoutMs; false on timeout or end.
    bool readLine(std::string& line, int timeoutMs);
    void closeInput();
    /// Waits for the exit (killing it after timeoutMs) and returns the status.
    int wait(int timeoutMs);
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffer_;
    int status_ = -1;
};

/// A fresh temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
/// An assets folder to hand the binary: the built one when it exists, else an empty temporary one.
std::string assetsDir(const TempDir& scratch);
/// True when the tests run as root (permission tests then drop to nobody).
bool isRoot();

}  // namespace hosttest
