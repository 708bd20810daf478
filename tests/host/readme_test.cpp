// What the README says about the program against what the program does: every option of --help is
// described there, and the autoplay example is exactly what its command prints.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "binary_runner.h"

using hosttest::Outcome;
using hosttest::TempDir;

namespace {

std::string readme() {
    return hosttest::readFile(std::string(LAKESHINE_SOURCE_DIR) + "/README.md");
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

TEST(Readme, DescribesEveryOptionOfTheHelpInItsOwnWords) {
    const std::string text = readme();
    ASSERT_FALSE(text.empty());
    Outcome help = hosttest::runLakeshine({"--help"});
    ASSERT_EQ(help.status, 0);
    std::set<std::string> options;
    const std::regex optionLine(R"(^  (-h,)?(--[a-z][a-z-]*))");
    for (const std::string& line : linesOf(help.out)) {
        std::smatch m;
        if (std::regex_search(line, m, optionLine)) options.insert(m[2]);
        // What the option parser adds on its own reads as noise to a person.
        for (const char* noise : {"Excludes:", " x 2", ":{", "INT in"})
            EXPECT_EQ(line.find(noise), std::string::npos) << "--help line: " << line;
    }
    EXPECT_GE(options.size(), 16u) << help.out;
    for (const std::string& option : options)
        EXPECT_NE(text.find("`" + option), std::string::npos) << option << " is not described in the README";
}

TEST(Readme, AutoplayExampleIsWhatTheProgramPrints) {
    const std::vector<std::string> lines = linesOf(readme());
    std::vector<std::string> args, expected;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("    $ lakeshine --autoplay", 0) != 0) continue;
        args = wordsOf(lines[i].substr(std::string("    $ lakeshine").size()));
        for (size_t k = i + 1; k < lines.size() && lines[k].rfind("    map=", 0) == 0; ++k)
            expected.push_back(lines[k].substr(4));
        break;
    }
    ASSERT_FALSE(args.empty()) << "no '$ lakeshine --autoplay' example in the README";
    ASSERT_FALSE(expected.empty()) << "the example shows no output";
    // The example starts from fresh progress: its data folder becomes an empty one of the test's.
    TempDir dir;
    bool freshData = false;
    for (size_t k = 0; k + 1 < args.size(); ++k)
        if (args[k] == "--data-dir") args[k + 1] = dir / "data", freshData = true;
    ASSERT_TRUE(freshData) << "the example names no --data-dir";
    hosttest::RunOptions opts;
    opts.timeoutSeconds = 600;  // two levels take a minute in the sanitizer build on a busy machine
    Outcome o = hosttest::runLakeshine(args, opts);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.outLines(), expected) << "the README's example is stale: run it and paste what it prints";
}
