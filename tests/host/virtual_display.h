// An X server of our own (Xvfb) on a free display number, for tests that open real windows; stopped
// with the object.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "binary_runner.h"

namespace hosttest {

// The constructor picks a display number, starts the server and blocks until its socket appears.
// It reports no failure itself, so callers check up() before handing name() to a client as
// DISPLAY.
class VirtualDisplay {
  public:
    explicit VirtualDisplay(const std::string& screen = "640x800x24") {
        // The process id spreads the starting number over 40 to 89, so tests running side by side
        // seldom try the same one: pid 1234 starts at 74. If every number up to 139 is taken,
        // server_ stays null.
        for (int n = 40 + getpid() % 50; n < 140 && !server_; ++n) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
            name_ = ":" + std::to_string(n);
            server_ = std::make_unique<Child>(
                "/usr/bin/Xvfb", std::vector<std::string>{name_, "-screen", "0", screen, "-nolisten", "tcp"});
            socket_ = "/tmp/.X11-unix/X" + std::to_string(n);
        }
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Clients cannot connect before the socket exists; after 10 seconds the wait ends without
        // an error.
        while (server_ && !std::filesystem::exists(socket_) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~VirtualDisplay() {
        if (server_) {
            kill(server_->pid(), SIGTERM);
            server_->wait(5000);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // Looks for the socket afresh on each call.
    bool up() const { return server_ && std::filesystem::exists(socket_); }
    const std::string& name() const { return name_; }

  private:
    std::string name_, socket_;
    std::unique_ptr<Child> server_;
};

}  // namespace hosttest
