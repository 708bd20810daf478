// The desktop host: parses the command line and runs one session of the game.
#include <exception>

#include "options.h"
#include "session.h"

int main(int argc, char** argv) {
    try {
        host::Options options;
        if (auto status = host::parseOptions(argc, argv, options)) return *status;
        if (auto status = host::resolveOptions(options)) return *status;
        host::Session session(std::move(options));
        return session.run();
    } catch (const std::exception& e) {
        host::complain(std::string("stopped: ") + e.what());
        return 1;
    }
}
