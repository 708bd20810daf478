/*
 * Turns one line of text into a Command, or into a reason why it cannot. parseCommand() cuts the
 * comment, splits the rest at white space and picks a branch by the first word; that branch checks
 * the arguments and sets the kind once they pass. Nothing is run here and no state is kept between
 * calls: carrying out the Command is left to the caller.
 */
#include "script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/decimal.h"

namespace host {

namespace {

// There is no quoting, so an argument, a screenshot's path included, cannot hold a space.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool toFloat(const std::string& s, float& v) {
    return engine::parseDecimal(s, v);
}

bool toDouble(const std::string& s, double& v) {
    return engine::parseDecimal(s, v);
}

// The whole word must be the number: "12x" stops before the end, "+5" does not start as one, and a
// value too big for long sets ec. "-3" parses and is refused by the last test, with v already
// changed.
bool toCount(const std::string& s, long& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 0;
}

// The longest stretch one command may run: an hour of game time. A typo such as "frames 599999999"
// is refused instead of running for half an hour of machine time.
constexpr double kMaxCommandSeconds = 3600;

// At most a short prefix of what the script said, so that a huge bad line gives a short message.
std::string quoted(const std::string& s) {
    constexpr size_t kShown = 40;
    if (s.size() <= kShown) return "'" + s + "'";
    return "'" + s.substr(0, kShown) + "...' (" + std::to_string(s.size()) + " characters)";
}

}  // namespace

bool parseCommand(const std::string& line, double frameSeconds, Command& out, std::string& error) {
    // Clears what an earlier command left in out. After a failure kind is still None, so only the
    // return value tells a bad line from a blank one.
    out = Command{};
    std::string text = line.substr(0, line.find('#'));
    std::vector<std::string> w = words(text);
    if (w.empty()) return true;
    const std::string& name = w[0];
    // At 1/60 s a frame the limit is 216000 frames; the small margin keeps a rounding error in the
    // division from making it 216001. frameSeconds must be above zero.
    const long maxFrames = long(std::ceil(kMaxCommandSeconds / frameSeconds - 1e-6));
    auto arity = [&](size_t n, const char* usage) {
        if (w.size() == n + 1) return true;
        error = std::string("expected '") + usage + "'";
        return false;
    };
    if (name == "tap" || name == "press" || name == "release") {
        std::string usage = name + " X Y";
        if (!arity(2, usage.c_str())) return false;
        if (!toFloat(w[1], out.x) || !toFloat(w[2], out.y)) {
            error = "'" + name + "' needs two numbers (design points), got " + quoted(w[1] + " " + w[2]);
            return false;
        }
        out.kind = name == "tap" ? Command::Tap : name == "press" ? Command::Press : Command::Release;
        return true;
    }
    if (name == "wait") {
        double seconds = 0;
        if (!arity(1, "wait SECONDS")) return false;
        if (!toDouble(w[1], seconds) || seconds < 0) {
            error = "'wait' needs a number of seconds >= 0, got " + quoted(w[1]);
            return false;
        }
        // Whole frames, at least the time asked for; the margin absorbs decimal input such as 0.1.
        double frames = std::ceil(seconds / frameSeconds - 1e-6);
        // Compared as a double before the cast below, because converting a value too large for
        // long is undefined. At 1/60 s a frame "wait 0.11" is 6.6 frames and runs 7.
        if (frames > double(maxFrames)) {
            error = "'wait' runs at most 3600 seconds (an hour of game time), got " + quoted(w[1]);
            return false;
        }
        out.kind = Command::Wait;
        out.frames = long(std::max(0.0, frames));
        return true;
    }
    if (name == "frames") {
        if (!arity(1, "frames N")) return false;
        if (!toCount(w[1], out.frames)) {
            error = "'frames' needs a whole number >= 0, got " + quoted(w[1]);
            return false;
        }
        if (out.frames > maxFrames) {
            error = "'frames' runs at most " + std::to_string(maxFrames) +
                    " frames (an hour of game time), got " + quoted(w[1]);
            return false;
        }
        out.kind = Command::Frames;
        return true;
    }
    if (name == "dump") {
        if (w.size() == 1) {
            out.kind = Command::Dump;
            return true;
        }
        if (w.size() == 2 && w[1] == "sprites") {
            out.kind = Command::DumpSprites;
            return true;
        }
        error = "expected 'dump' or 'dump sprites'";
        return false;
    }
    if (name == "key") {
        if (!arity(1, "key NAME")) return false;
        if (w[1] != "H") {
            error = "'key' knows the key H (a hint), got '" + w[1] + "'";
            return false;
        }
        out.kind = Command::Key;
        out.path = w[1];
        return true;
    }
    if (name == "screenshot") {
        if (!arity(1, "screenshot FILE")) return false;
        out.kind = Command::Screenshot;
        out.path = w[1];
        return true;
    }
    struct Bare {
        const char* name;
        Command::Kind kind;
    };
    // Commands without arguments share one check: "quit now" matches the name, fails arity() with
    // n = 0 and is reported as a wrong use of quit, not as an unknown command.
    for (Bare b : {Bare{"background", Command::Background}, Bare{"foreground", Command::Foreground},
                   Bare{"quit", Command::Quit}}) {
        if (name != b.name) continue;
        if (!arity(0, b.name)) return false;
        out.kind = b.kind;
        return true;
    }
    error = "unknown command " + quoted(name);
    return false;
}

}  // namespace host
