/*
 * Checks the in-memory settings store, the global platform accessors and the batching of flushes.
 * Beside its values, the store keeps a list of the keys written and, for each flush, the number of
 * writes made by then. Tests can read from these both the order of the writes and which of them a
 * flush covered. A SettingsBatch holds flushes back while it is in scope and makes a single one
 * when the outermost batch ends.
 */
#include <gtest/gtest.h>

#include "engine/audio/recording_audio.h"
#include "engine/platform.h"
#include "engine/services/recording_services.h"
#include "engine/store/memory_store.h"

using engine::MemoryStore;

TEST(MemoryStore, MissingKeysGiveTheDefaultAndWrittenValuesReadBack) {
    MemoryStore s;
    EXPECT_EQ(s.getInt("gold", 17), 17);
    EXPECT_TRUE(s.getBool("music", true));
    EXPECT_FALSE(s.getBool("music", false));
    EXPECT_FALSE(s.contains("gold"));

    s.setInt("gold", -250);
    s.setBool("music", false);
    s.setBool("sound", true);
    // The defaults in these reads differ from the stored values, so a read that missed its key
    // would fail the check.
    EXPECT_EQ(s.getInt("gold", 17), -250);
    EXPECT_FALSE(s.getBool("music", true));
    EXPECT_TRUE(s.getBool("sound", false));
    EXPECT_TRUE(s.contains("gold"));
    // Booleans are kept as 0 / 1, so a boolean read of an integer key means "non-zero".
    EXPECT_EQ(s.values().at("music"), 0);
    EXPECT_EQ(s.values().at("sound"), 1);
    // "gold" holds -250, so a negative number also reads as true.
    EXPECT_TRUE(s.getBool("gold", false));
}

TEST(MemoryStore, CountsWritesInOrderAndMarksEachFlush) {
    MemoryStore s;
    s.setInt("a", 1);
    s.flush();
    s.setInt("b", 2);
    s.setBool("a", true);
    s.flush();
    s.flush();
    EXPECT_EQ(s.writes(), (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(s.writeCount(), 3);
    EXPECT_EQ(s.flushCount(), 3);
    // The first flush comes after one write and the second after three; the third has nothing new
    // to cover but is still counted, so 3 appears twice.
    EXPECT_EQ(s.flushMarks(), (std::vector<size_t>{1, 3, 3}));

    s.resetCounters();
    EXPECT_EQ(s.writeCount(), 0);
    EXPECT_EQ(s.flushCount(), 0);
    EXPECT_TRUE(s.flushMarks().empty());
    EXPECT_EQ(s.getInt("b", 0), 2) << "resetting the counters keeps the values";
}

// preset() and erase() let a test set up its starting values while the write count stays 0, so
// later counts cover only the code under test.
TEST(MemoryStore, PresetAndEraseArrangeValuesWithoutCountingWrites) {
    MemoryStore s;
    s.preset("level", 7);
    EXPECT_EQ(s.getInt("level", 0), 7);
    EXPECT_EQ(s.writeCount(), 0);
    s.erase("level");
    EXPECT_FALSE(s.contains("level"));
    EXPECT_EQ(s.getInt("level", 3), 3);
    EXPECT_EQ(s.writeCount(), 0);
}

// The platform's accessors must be usable before any host installed backends, and must go to the
// installed ones afterwards.
TEST(Platform, StandInsBeforeInstallThenTheInstalledBackends) {
    // The platform is global to the process, so what was installed before is kept here and put
    // back at the end.
    const engine::Platform saved = engine::platform();
    engine::install({});

    engine::settings().setInt("k", 5);
    EXPECT_EQ(engine::settings().getInt("k", 0), 5);
    engine::settings().flush();
    engine::audio().playEffect("sounds/click.mp3");
    engine::audio().setEffectsVolume(0.f);
    EXPECT_EQ(engine::audio().getEffectsVolume(), 0.f);
    engine::audio().setEffectsVolume(1.f);
    EXPECT_FALSE(engine::services().isSignedIn());
    engine::services().submitScore("ldb1", 10);
    EXPECT_FALSE(engine::ads().isAvailable("rewarded"));
    engine::ads().show("banner");

    MemoryStore store;
    engine::RecordingAudio audio;
    engine::CallLog log;
    engine::RecordingServices services(log);
    engine::RecordingAds ads(log);
    // The platform takes pointers to objects local to this test, in the order store, audio,
    // services, ads, with the last member left null.
    engine::install({&store, &audio, &services, &ads, nullptr});
    engine::settings().setInt("gold", 9);
    engine::audio().playEffect("sounds/pop.mp3");
    engine::services().init();
    engine::ads().hide("banner2");
    EXPECT_EQ(store.getInt("gold", 0), 9);
    EXPECT_EQ(audio.effectPaths(), std::vector<std::string>{"sounds/pop.mp3"});
    // Services and ads share one log, so the order between the two is checked as well.
    EXPECT_EQ(log.calls(), (std::vector<std::string>{"services.init", "ads.hide banner2"}));
    EXPECT_EQ(engine::platform().store, &store);

    // Must run before the local backends are destroyed, or the platform would point to dead
    // objects. The checks above are EXPECTs, which carry on after a failure, so this line is still
    // reached.
    engine::install(saved);
}

TEST(SettingsBatch, FlushesInsideAreMadeOnceWhenTheOutermostBatchEnds) {
    MemoryStore s;
    {
        engine::SettingsBatch outer(s);
        s.setInt("money", 1);
        s.flush();
        {
            engine::SettingsBatch inner(s);
            s.setInt("fizzwing_count", 2);
            s.flush();
            s.setSide("stats", "bought", "1");
            s.flush();
        }
        EXPECT_EQ(s.flushCount(), 0) << "the inner batch ended inside the outer one";
        EXPECT_TRUE(s.inBatch());
    }
    EXPECT_FALSE(s.inBatch());
    // Three flushes were asked for and one was made, after all three writes: "money",
    // "fizzwing_count" and the side value.
    EXPECT_EQ(s.flushMarks(), std::vector<size_t>{3});

    // A batch in which nothing asked for a flush makes none; flushes after it are immediate again.
    { engine::SettingsBatch idle(s); }
    EXPECT_EQ(s.flushCount(), 1);
    s.setInt("money", 3);
    s.flush();
    // The second mark is 4: the three writes of the batch plus the "money" just written.
    EXPECT_EQ(s.flushMarks(), (std::vector<size_t>{3, 4}));
    // A side value is logged as its group and key joined by a slash, in sequence with the ordinary
    // writes.
    EXPECT_EQ(s.writes(), (std::vector<std::string>{"money", "fizzwing_count", "stats/bought", "money"}));
}
