// Hints on the real scene: H shows the provider's group under the hint highlight for 2 s or until the
// next tap, and leaves no trace (same board, score, sounds, store and random stream as a session
// without it); the idle hint is off by default and kept in the store's side table.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/random.h"
#include "game/scene_probe.h"
#include "gameplay_fixture.h"
#include "hint/Hint.h"
#include "solver/hint_provider.h"

namespace {
using Probe = FizzwingSceneProbe;

using gameplay_test::GameplayTest;
using gameplay_test::Picture;

// No group anywhere but six reds at the bottom left and three yellows at the top right.
const Picture kBoard = {
    "YBWRGYBWYY", "WRGYBWRGYB", "GYBWRGYBWR", "BWRGYBWRGY", "RGYBWRGYBW", "YBWRGYBWRG",
    "WRGYBWRGYB", "GYBWRGYBWR", "RWRGYBWRGY", "RGYBWRGYBW", "RRRRGYBWRG",
};

// A provider that answers a fixed cell at once, and counts what it was asked.
struct FixedProvider : hint::Provider {
    int requests = 0, cancels = 0;
    std::optional<hint::Answer> pending;
    hint::Answer answer{0, 0};
    void request(const hint::RoundView&) override {
        ++requests;
        pending = answer;
    }
    std::optional<hint::Answer> poll() override { return std::exchange(pending, std::nullopt); }
    void cancel() override {
        ++cancels;
        pending.reset();
    }
};

class HintSceneTest : public GameplayTest {
  protected:
    void SetUp() override { hint::setProvider(provider); }
    void TearDown() override { hint::setProvider(nullptr); }
    std::shared_ptr<FixedProvider> provider = std::make_shared<FixedProvider>();

    size_t glowsShown() const {
        size_t n = 0;
        engine::Node* layer = Probe::hintLayer(*scene());
        if (layer && layer->getParent())
            for (engine::Node* glow : layer->getChildren()) n += glow->isVisible();
        return n;
    }
};

TEST_F(HintSceneTest, HShowsTheGroupForTwoSecondsWithoutSelectingIt) {
    open(gameplay_test::gridOf(kBoard));
    const size_t effects = h.audio().effectPaths().size();
    const int writes = h.store().writeCount();
    ASSERT_TRUE(h.app().keyPressed("H"));
    h.frames(1);
    // The whole red group, not only the cell the provider named.
    EXPECT_EQ(scene()->shownHint().size(), 6u);
    EXPECT_EQ(glowsShown(), 6u);
    EXPECT_EQ(scene()->round().selectionCount, 0);
    for (DuckNode* d : scene()->liveDucks()) EXPECT_FALSE(d->selected);
    EXPECT_EQ(h.audio().effectPaths().size(), effects) << "a hint plays no sound";
    EXPECT_EQ(h.store().writeCount(), writes) << "a hint writes nothing";

    h.seconds(1.9);
    EXPECT_EQ(glowsShown(), 6u);
    h.seconds(0.2);
    EXPECT_EQ(glowsShown(), 0u);
    EXPECT_TRUE(scene()->shownHint().empty());
}

TEST_F(HintSceneTest, TheNextTapTakesTheHintAwayAndActsAsWithoutIt) {
    // The same taps with and without a hint before them: the same board, score, sounds, store writes
    // and the same next number from the random source.
    struct Outcome {
        devhooks::Grid board;
        int score;
        std::vector<std::string> effects, writes;
        int nextRandom;
    };
    auto session = [&](bool withHint) {
        open(gameplay_test::gridOf(kBoard));
        h.audio().clearCalls();
        const size_t writesBefore = h.store().writes().size();
        // The same random stream and idle timer from here on in both sessions.
        engine::Random::seed(42);
        FizzwingScene::idleTimer = 0.f;
        if (withHint) {
            EXPECT_TRUE(h.app().keyPressed("H"));
        }
        h.frames(1);
        EXPECT_EQ(glowsShown(), withHint ? 6u : 0u);
        h.seconds(0.5);
        tapCell(10, 9);  // the yellows: the hint goes, they are selected
        EXPECT_EQ(glowsShown(), 0u);
        EXPECT_EQ(scene()->round().selectionCount, 3);
        tapCell(10, 9);
        settle();
        const std::vector<std::string>& all = h.store().writes();
        Outcome o{colours(),
                  h.config().curTotalScore,
                  h.audio().effectPaths(),
                  {all.begin() + long(writesBefore), all.end()},
                  engine::Random::next()};
        return o;
    };
    const Outcome plain = session(false);
    const Outcome hinted = session(true);
    EXPECT_EQ(hinted.board, plain.board);
    EXPECT_EQ(hinted.score, plain.score);
    EXPECT_EQ(hinted.effects, plain.effects);
    EXPECT_EQ(hinted.writes, plain.writes);
    EXPECT_EQ(hinted.nextRandom, plain.nextRandom);
}

TEST_F(HintSceneTest, NoHintWhileTheBoardMovesOrWithoutAGroup) {
    open(gameplay_test::gridOf(kBoard));
    tapCell(0, 0);
    tapCell(0, 0);  // the reds pop: the board is busy for a while
    h.app().keyPressed("H");
    h.frames(1);
    EXPECT_EQ(provider->requests, 0);
    EXPECT_EQ(glowsShown(), 0u);
    settle();
    // An answer of "no group" shows nothing.
    provider->answer = {-1, -1};
    h.app().keyPressed("H");
    h.frames(1);
    EXPECT_EQ(provider->requests, 1);
    EXPECT_EQ(glowsShown(), 0u);
    EXPECT_FALSE(h.app().keyPressed("J"));
}

TEST_F(HintSceneTest, IdleHintIsOffByDefaultAndShowsAfterTenStillSecondsWhenOn) {
    open(gameplay_test::gridOf(kBoard));
    EXPECT_FALSE(hint::idleHintOn(h.store()));
    h.seconds(12);
    EXPECT_EQ(provider->requests, 0);

    hint::setIdleHintOn(h.store(), true);
    EXPECT_EQ(h.store().getSide("hints", "idle"), std::optional<std::string>("1"));
    EXPECT_FALSE(h.store().contains("idle")) << "not a key of the settings";
    tapCell(5, 5);  // a lone duck: nothing selected, the stillness count starts again
    h.seconds(9.5);
    EXPECT_EQ(provider->requests, 0);
    h.seconds(0.6);
    EXPECT_EQ(provider->requests, 1);
    EXPECT_EQ(glowsShown(), 6u);

    hint::setIdleHintOn(h.store(), false);
    EXPECT_FALSE(hint::idleHintOn(h.store()));
}

// The solver as provider: synchronous answers at once; on a worker the answer comes later, and a
// cancel or a newer request drops a stale one.
TEST(HintProvider, AnswersTheSearchFirstPopOnAWorkerToo) {
    hint::RoundView view;
    const Picture& rows = kBoard;
    const devhooks::Grid g = gameplay_test::gridOf(rows);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 10; ++c) view.grid[size_t(r)][size_t(c)] = int8_t(g[size_t(r)][size_t(c)]);
    view.target = 1000;
    for (bool worker : {false, true}) {
        solver::HintProvider p(worker);
        p.request(view);
        std::optional<hint::Answer> a;
        for (int i = 0; i < 2000 && !a; ++i) {
            a = p.poll();
            if (!a) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(a) << (worker ? "worker" : "inline");
        ASSERT_TRUE(a->row >= 0 && a->row < 11 && a->column >= 0 && a->column < 10);
        const int k = view.grid[size_t(a->row)][size_t(a->column)];
        EXPECT_TRUE(k == 1 || k == 0) << "a cell of one of the two groups";
        EXPECT_FALSE(p.poll()) << "an answer is handed out once";
        p.request(view);
        p.cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(p.poll()) << "a cancelled request gives no answer";
    }
}

}  // namespace
