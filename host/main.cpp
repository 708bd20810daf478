// The desktop host: parses the command line and runs one session of the game.
#include <malloc.h>

#include <exception>

#include "daily_mode.h"
#include "engine/resources/assets.h"
#include "options.h"
#include "session.h"

int main(int argc, char** argv) {
    // Decoded pictures are large buffers that live until their upload: always map them from the
    // system, so freeing one returns its memory at once (glibc otherwise raises its threshold to the
    // largest block freed and keeps later ones in its heap), and give the decoding threads no more
    // than one heap beside the main thread's.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_ARENA_MAX, 2);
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
