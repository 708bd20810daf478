// One line of a session script, parsed. Scripts drive headless runs for tests and bug reports.
#pragma once

#include <string>

namespace host {

struct Command {
    enum Kind {
        None,
        Tap,
        Press,
        Release,
        Wait,
        Frames,
        Dump,
        DumpSprites,
        Screenshot,
        Background,
        Key,
        Foreground,
        Quit
    };
    Kind kind = None;
    float x = 0, y = 0;  // design points (tap, press, release)
    long frames = 0;     // frames to run (frames; wait rounded up to whole frames)
    std::string path;    // screenshot; the key's name (key)
};

/// Parses one line. A blank line or a comment gives kind None. On a bad line returns false and puts
/// the reason in error (without the line number). frameSeconds converts `wait` to frames.
bool parseCommand(const std::string& line, double frameSeconds, Command& out, std::string& error);

}  // namespace host
