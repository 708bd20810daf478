// A level played on the real binary through its script mode: --start-level 1 1 --seed 7, groups popped
// until the round ends, then round 2 starts on a new board. The board is read from each dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "board_json.h"

using nlohmann::json;

namespace {

// Runs the program on a fixed seed, straight into the level, and talks to it in command lines and
// JSON dumps. Its destructor ends the child before the folder declared ahead of it is removed.
class Session {
  public:
    explicit Session(const hosttest::TempDir& dir)
        : child_(hosttest::lakeshineBinary(),
                 {"--data-dir", dir / "data", "--assets", hosttest::assetsDir(dir), "--seed", "7",
                  "--start-level", "1", "1", "--script", "-"}) {}
    ~Session() {
        child_.send("quit\n");
        child_.wait(10000);
    }
    void send(const std::string& command) { child_.send(command + "\n"); }
    json dump() {
        send("dump");
        std::string line;
        // Other output lines are skipped; a failed read falls through to a null json, which the
        // callers' is_object checks catch.
        while (child_.readLine(line, 20000))
            if (!line.empty() && line[0] == '{') return json::parse(line);
        return nullptr;
    }

  private:
    hosttest::Child child_;
};

TEST(GameplaySession, SeededLevelReachesRoundTwo) {
    hosttest::TempDir dir;
    Session s(dir);
    s.send("wait 7");
    json d = s.dump();
    ASSERT_TRUE(d.is_object());
    ASSERT_EQ(d["scene"], "FizzwingScene");
    ASSERT_TRUE(d["board"]["active"].get<bool>());
    EXPECT_EQ(d["board"]["ducks"], 110);
    EXPECT_EQ(d["board"]["round"], 1);

    int pops = 0, lastScore = 0;
    // Both pops and waits use up the 300 turns. On a normal end, d keeps the dump that showed
    // "ending", which is checked after the loop; if the turns run out, that check fails.
    for (int guard = 0; guard < 300; ++guard) {
        d = s.dump();
        const json& b = d["board"];
        ASSERT_TRUE(b.is_object());
        if (b["ending"].get<bool>()) break;
        if (b["busy"].get<bool>()) {
            s.send("wait 0.5");
            continue;
        }
        auto [r, c] = hosttest::largestGroup(b["grid"]);
        ASSERT_GE(r, 0) << "a still board with no pair ends the round";
        // Column 2, row 1 gives x = 2 * (64 + 16) = 160 and y = 2 * (32 + 16 + 55) = 206, the
        // middle of that cell.
        const int x = 2 * (32 * c + 16), y = 2 * (32 * r + 16 + 55);
        s.send("tap " + std::to_string(x) + " " + std::to_string(y));
        s.send("tap " + std::to_string(x) + " " + std::to_string(y));
        s.send("wait 2.5");
        ++pops;
        // A new dump is needed, because d still holds the board from before the pop. Each pop must
        // raise the score strictly.
        const int score = s.dump()["board"]["score"];
        EXPECT_GT(score, lastScore) << "pop " << pops << " scored";
        lastScore = score;
    }
    EXPECT_TRUE(d["board"]["ending"].get<bool>());
    EXPECT_GT(pops, 5);
    EXPECT_GE(lastScore, 1000) << "the seeded round passes its target";

    s.send("wait 7");
    d = s.dump();
    EXPECT_EQ(d["scene"], "FizzwingScene");
    EXPECT_EQ(d["board"]["round"], 2);
    EXPECT_EQ(d["board"]["target"], 3000);
    // The round number changes before play is checked; this second wait gives the new board time
    // to become active with its full 110 ducks.
    s.send("wait 7");
    d = s.dump();
    EXPECT_TRUE(d["board"]["active"].get<bool>());
    EXPECT_EQ(d["board"]["ducks"], 110);
}

}  // namespace
