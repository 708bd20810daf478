// The daily lake on the real binary: the More panel's button, a run played through script commands,
// its record saved under the data folder, and --verify-daily's three answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "board_json.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Drives one child process of the program: commands go out as lines, and state comes back as JSON
// dumps. Two sessions on one data folder run one after the other, so the second starts from what
// the first saved.
class Session {
  public:
    Session(const hosttest::TempDir& dir, const std::string& date)
        : child_(hosttest::lakeshineBinary(),
                 {"--data-dir", dir / "data", "--assets", hosttest::assetsDir(dir), "--seed", "3", "--date",
                  date, "--script", "-"}) {}
    ~Session() {
        // Asks for a normal exit and waits for it, so that the process has had time to finish its
        // files before the test reads the folder. A TempDir declared before the session is
        // destroyed after it, so the folder outlives the child.
        child_.send("quit\n");
        child_.wait(20000);
    }
    void send(const std::string& command) { child_.send(command + "\n"); }
    json dump() {
        send("dump");
        std::string line;
        // Output that does not begin with a brace is skipped. If reading fails, the caller gets a
        // null json, whose "scene" equals no name, so a dead child ends the play loop and fails
        // the next scene check.
        while (child_.readLine(line, 120000))  // generous: sanitizer builds on a busy machine
            if (!line.empty() && line[0] == '{') return json::parse(line);
        return nullptr;
    }
    /// From the title to the daily lake through the map screen's More panel.
    void openDaily() {
        // The taps are fixed screen points, not buttons looked up by name, so a change of layout
        // or a shorter wait makes a later tap land on the wrong thing.
        send("wait 1");
        send("tap 320 200");  // the title's start
        send("wait 1.5");
        send("tap 548 84");   // More
        send("tap 320 800");  // Daily lake
        send("wait 1");
    }

  private:
    hosttest::Child child_;
};

std::string slurp(const fs::path& p) {
    // Binary mode keeps the bytes as saved, since this text is later searched for line starts and
    // fed back to the verifier unchanged.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DailySession, ARunIsRecordedReplayedAndItsBestKept) {
    hosttest::TempDir dir;
    int score = -1;
    {
        // The inner block ends this session, and with it the process, before the records are
        // listed.
        Session s(dir, "2026-12-25");
        s.openDaily();
        json d = s.dump();
        ASSERT_EQ(d["scene"], "FizzwingScene");
        EXPECT_EQ(d["daily"]["date"], "2026-12-25");
        // The seed is the date read as digits: 2026 * 10000 + 12 * 100 + 25 = 20261225. The --seed
        // 3 given to the program does not show in it.
        EXPECT_EQ(d["daily"]["seed"], 20261225);
        EXPECT_EQ(d["daily"]["streak"], 0);
        EXPECT_TRUE(d["stats"].contains("popped_red"));
        // Waiting turns count towards the 600 as well. If they run out, the scene is still the
        // level's and the assertion after the loop fails instead of the test hanging.
        for (int guard = 0; guard < 600; ++guard) {
            d = s.dump();
            if (d["scene"] != "FizzwingScene") break;
            const json& b = d["board"];
            // The grid is used only when the board is at rest; in the other states the test waits
            // and takes a fresh dump, since each dump is a snapshot.
            if (!b["active"].get<bool>() || b["busy"].get<bool>() || b["ending"].get<bool>()) {
                s.send("wait 0.5");
                continue;
            }
            auto [r, c] = hosttest::largestGroup(b["grid"]);
            if (r < 0) {
                s.send("wait 0.5");
                continue;
            }
            // The middle of a 32-unit cell, with rows starting 55 units down, doubled into tap
            // coordinates. Column 3, row 5 gives x = 2 * 112 = 224 and y = 2 * 231 = 462.
            const std::string tap =
                "tap " + std::to_string(2 * (32 * c + 16)) + " " + std::to_string(2 * (32 * r + 16 + 55));
            s.send(tap);
            s.send(tap);
            s.send("wait 2");
        }
        ASSERT_EQ(d["scene"], "DailySummaryScene");
        EXPECT_FALSE(d.contains("daily")) << "the run is over";
        EXPECT_EQ(d["store"]["money"], 8000 + 500) << "the day's reward";
        EXPECT_EQ(d["stats"]["daily_played"], 1);
        score = d["config"]["curTotalScore"];  // the game state is back as the map left it
        EXPECT_EQ(score, 0);
        s.send("wait 10");  // the record's replay runs beside the game
        s.dump();
    }

    std::vector<fs::path> records;
    for (const auto& e : fs::directory_iterator(fs::path(dir / "data") / "daily"))
        records.push_back(e.path());
    ASSERT_EQ(records.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(records[0].filename().string().rfind("2026-12-25-", 0), 0u) << records[0];
    const std::string text = slurp(records[0]);
    // The leading newline ties the match to the start of a line. The pattern is 7 characters long,
    // so the number begins at at + 7, and stoi stops at the end of its digits.
    const size_t at = text.find("\nscore ");
    ASSERT_NE(at, std::string::npos) << text.substr(0, 300);
    score = std::stoi(text.substr(at + 7));
    EXPECT_GT(score, 0);

    hosttest::Outcome ok =
        hosttest::runLakeshine({"--assets", hosttest::assetsDir(dir), "--verify-daily", records[0].string()});
    EXPECT_EQ(ok.status, 0) << ok.out << ok.err;
    EXPECT_NE(ok.out.find("verified"), std::string::npos) << ok.out;
    hosttest::RunOptions fromStdin;
    fromStdin.input = text;
    EXPECT_EQ(hosttest::runLakeshine({"--assets", hosttest::assetsDir(dir), "--verify-daily", "-"}, fromStdin)
                  .status,
              0);

    std::string raisedText = text;
    // Replaces from the newline before "score" up to, but not including, the next one. For "score
    // 1234" that is 11 characters, rewritten as "score 1334", and the rest of the record stays as
    // it was.
    raisedText.replace(at, raisedText.find('\n', at + 1) - at, "\nscore " + std::to_string(score + 100));
    const fs::path raised = dir / std::string("raised.txt");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // verifier opens it.
    std::ofstream(raised) << raisedText;
    hosttest::Outcome refused =
        hosttest::runLakeshine({"--assets", hosttest::assetsDir(dir), "--verify-daily", raised.string()});
    EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
    EXPECT_NE(refused.out.find("refused"), std::string::npos);

    const fs::path garbage = dir / std::string("garbage.txt");
    std::ofstream(garbage) << "lakeshine daily record 1\ndate 2026-12-25\nseed 7\n";
    // Status 2 is kept apart from the 1 of a record that is read but refused; a path that does not
    // exist gives 2 as well.
    hosttest::Outcome unreadable =
        hosttest::runLakeshine({"--assets", hosttest::assetsDir(dir), "--verify-daily", garbage.string()});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.errLines().size(), 1u) << unreadable.err;
    EXPECT_EQ(
        hosttest::runLakeshine({"--assets", hosttest::assetsDir(dir), "--verify-daily", dir / "none"}).status,
        2);

    // The replayed record raised the day's best, which the next day's session still shows today's.
    Session again(dir, "2026-12-25");
    again.openDaily();
    json d = again.dump();
    // The best must equal the score parsed from the record, and the streak, 0 before the run, is
    // now 1 for the same date.
    EXPECT_EQ(d["daily"]["best"], score);
    EXPECT_EQ(d["daily"]["streak"], 1);
}

TEST(DailySession, ADateThatIsNoDayIsRefused) {
    // A well-formed date missing from the calendar, a word, and a date without zero padding must
    // all end with status 2 and a single error line.
    for (const char* bad : {"2026-02-30", "tomorrow", "2026-1-1"}) {
        hosttest::Outcome o = hosttest::runLakeshine({"--headless", "--date", bad});
        EXPECT_EQ(o.status, 2) << bad;
        ASSERT_EQ(o.errLines().size(), 1u) << o.err;
        EXPECT_NE(o.errLines()[0].find("--date"), std::string::npos);
    }
}

}  // namespace
