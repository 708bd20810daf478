// The desktop host: parses the command line and runs one session of the game.
#include <exception>

#include "daily_mode.h"
#include "engine/resources/assets.h"
#include "options.h"
#include "session.h"

int main(int argc, char** argv) {
    try {
        host::Options options;
        if (auto status = host::parseOptions(argc, argv, options)) return *status;
        if (auto status = host::resolveOptions(options)) return *status;
        if (!options.verifyDaily.empty()) {
            engine::Assets::setRoot(options.assets);
            return host::verifyDailyRecord(options.verifyDaily);
        }
        host::Session session(std::move(options));
        return session.run();
    } catch (const std::exception& e) {
        host::complain(std::string("stopped: ") + e.what());
        return 1;
    }
}
