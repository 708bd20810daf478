/*
 * Checks particle effects from the emitter file to the quads handed to the renderer: parsing and
 * its limits, caching and failure reports, motion, emission, removal from the scene and drawing. A
 * test gets a system from a file or from a config built in code, steps it by hand with fixed
 * frames of 1/60 s, and looks at its particle count or at quads caught by a null renderer. One
 * test lets the scene manager drive the frames instead. Assets root, texture cache, random
 * sequence and live particle count are shared by the whole process, so tests that change them
 * start from a known state.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/director/scene_manager.h"
#include "engine/render/null_renderer.h"
#include "engine/resources/assets.h"
#include "engine/resources/particle_system.h"
#include "engine/resources/texture_cache.h"
#include "resource_fixture.h"

using engine::Assets;
using engine::EmitterConfig;
using engine::ParticleSystem;
using engine::Ptr;
using engine::Quad;
using engine::Vec2;

namespace {

// The expected frame counts below are worked out from this step, so changing it means working them
// out again: 0.5 s is 30 frames.
constexpr float kDt = 1.f / 60.f;
constexpr float kPi = 3.14159265f;

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

using restest::dataFile;

// A plist whose dict holds `body` after the two required keys.
std::string plist(const std::string& body, const std::string& required =
                                               "<key>maxParticles</key><real>10</real>"
                                               "<key>particleLifespan</key><real>1</real>") {
    // The required keys can be replaced by the caller, so a case can drop one of them or give it a
    // bad value without repeating the wrapper.
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + required + body + "</dict></plist>";
}

// One particle alive at a time: with maxParticles 1 the next is emitted only after the first dies.
EmitterConfig single(int type) {
    // At one particle per 3 s life span the first one appears only after about 180 frames, which
    // is why trackSingle() waits before it records. Fields not set here keep the defaults of
    // EmitterConfig.
    EmitterConfig c;
    c.emitterType = type;
    c.maxParticles = 1;
    c.life = 3;
    c.startSize = 8;
    return c;
}

// Draws the system by itself, with an identity parent transform, so quad positions are those in
// the space of the system's parent. The quads are copied out because the renderer ends with this
// function.
std::vector<Quad> drawn(ParticleSystem* ps) {
    engine::NullRenderer r;
    std::vector<Quad> quads;
    r.onQuad = [&](const Quad& q) { quads.push_back(q); };
    r.beginFrame();
    ps->visit(r, engine::Affine());
    r.endFrame();
    return quads;
}

// A quad's local origin is its corner, so half its size has to go through the transform; that
// holds for turned quads as well.
Vec2 centre(const Quad& q) {
    return q.transform.apply({q.size.width / 2, q.size.height / 2});
}

// A system without a texture draws no quads, so tests that follow particles through drawn() must
// set one first.
engine::Texture* whitePixel() {
    return engine::Texture::createWithPixels("white", 1, 1, {255, 255, 255, 255});
}

// Runs frames until the system shows its one particle, then records that particle's centre for n frames.
std::vector<Vec2> trackSingle(ParticleSystem* ps, int n) {
    // The limit keeps a system that never emits from hanging the test; the path is then empty and
    // the caller's size check fails.
    for (int i = 0; i < 1000 && ps->getParticleCount() == 0; ++i) ps->update(kDt);
    std::vector<Vec2> path;
    for (int i = 0; i < n; ++i) {
        auto quads = drawn(ps);
        // Stops early when the particle has died or is not alone. Callers must therefore check the
        // path's length before they index it.
        if (quads.size() != 1) break;
        path.push_back(centre(quads[0]));
        // Stepping comes after recording, so path[0] is the state left by the very update that
        // emitted the particle.
        ps->update(kDt);
    }
    return path;
}

using ParticlesTest = restest::ResourceTest;

}  // namespace

TEST(EmitterPlist, ReadsTheKeysOfAnEmitterFile) {
    auto c = engine::parseEmitterPlist(dataFile("effect/spark.plist"));
    // Fatal, because the lines after it read through the optional.
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->emitterType, 0);
    EXPECT_FLOAT_EQ(c->duration, 0.5f);
    EXPECT_EQ(c->maxParticles, 20);
    EXPECT_FLOAT_EQ(c->life, 0.4f);
    EXPECT_FLOAT_EQ(c->lifeVar, 0.1f);
    EXPECT_FLOAT_EQ(c->angle, 90.f);
    EXPECT_FLOAT_EQ(c->angleVar, 30.f);
    EXPECT_FLOAT_EQ(c->speed, 200.f);
    EXPECT_FLOAT_EQ(c->gravityY, -300.f);
    EXPECT_FLOAT_EQ(c->startSize, 16.f);
    // A negative end size is kept as written; drawing later takes it to mean that the start size
    // stays.
    EXPECT_FLOAT_EQ(c->endSize, -1.f);
    EXPECT_FLOAT_EQ(c->startColor[1], 0.8f);
    EXPECT_FLOAT_EQ(c->startColorVar[2], 0.1f);
    EXPECT_FLOAT_EQ(c->endColor[1], 0.2f);
    EXPECT_FLOAT_EQ(c->endColor[3], 0.f);
    EXPECT_FLOAT_EQ(c->endSpin, 180.f);
    EXPECT_FLOAT_EQ(c->sourceVarX, 4.f);
    EXPECT_EQ(c->blendSrc, 770);
    EXPECT_EQ(c->blendDst, 1);
    // The parser keeps the bare name; joining it to the folder of the plist is left to
    // ParticleSystem::create().
    EXPECT_EQ(c->textureFile, "dot.png");

    auto r = engine::parseEmitterPlist(dataFile("effect/orbit.plist"));
    ASSERT_TRUE(r.has_value());
    // Type 1 is the radius mode, whose keys are the radii and the turning speed below.
    EXPECT_EQ(r->emitterType, 1);
    EXPECT_FLOAT_EQ(r->duration, -1.f);
    EXPECT_FLOAT_EQ(r->maxRadius, 100.f);
    EXPECT_FLOAT_EQ(r->minRadius, 20.f);
    EXPECT_FLOAT_EQ(r->rotatePerSecond, 90.f);
}

TEST(EmitterPlist, AcceptsTheLooseFormsFilesUse) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text departs from the strict form in a way that must be tolerated. The unknown keys
    // include a nested dict with its own key and an array, so whole values have to be skipped, not
    // just single elements. The count of 10000 is the last one accepted; 10001 is refused in the
    // next test.
    const Case cases[] = {
        {"integer keys written as reals", plist("<key>emitterType</key><real>1.0</real>")},
        {"reals written as integers", plist("<key>speed</key><integer>40</integer>")},
        {"blanks around a number", plist("<key>speed</key><real> 40 \n</real>")},
        {"unknown keys of any type",
         plist("<key>textureImageData</key><string>H4sI</string>"
               "<key>yCoordFlipped</key><true/><key>nested</key><dict><key>a</key>"
               "<array/></dict><key>positionType</key><false/>")},
        {"largest particle count", plist("",
                                         "<key>maxParticles</key><integer>10000</integer>"
                                         "<key>particleLifespan</key><real>1</real>")},
        {"empty texture name", plist("<key>textureFileName</key><string></string>")},
    };
    for (const Case& c : cases) EXPECT_TRUE(engine::parseEmitterPlist(bytesOf(c.text)).has_value()) << c.name;

    // The two variance keys are spelled differently, one with Accel and one with Acceleration, and
    // each must reach its own field.
    auto both =
        engine::parseEmitterPlist(bytesOf(plist("<key>radialAccelVariance</key><real>3</real>"
                                                "<key>tangentialAccelerationVariance</key><real>4</real>")));
    ASSERT_TRUE(both.has_value());
    EXPECT_FLOAT_EQ(both->radialAccelVar, 3.f);
    EXPECT_FLOAT_EQ(both->tangentialAccelVar, 4.f);
    // Being accepted is not enough: the real 1.0 has to arrive as the integer 1.
    EXPECT_EQ(
        engine::parseEmitterPlist(bytesOf(plist("<key>emitterType</key><real>1.0</real>")))->emitterType, 1);
}

TEST(EmitterPlist, MalformedFilesGiveNothing) {
    // Lets a row spoil maxParticles alone, so that a missing life span cannot be what makes the
    // parser refuse it.
    const std::string life = "<key>particleLifespan</key><real>1</real>";
    struct Case {
        const char* name;
        std::string text;
    };
    // One bad value refuses the whole file; there is no fallback to a default. Some numbers are
    // well formed but do not fit their field: 1e300 is a valid double beyond the range of a float,
    // and 1e12 exceeds the largest int, so ranges must be checked before converting.
    const Case cases[] = {
        {"empty", ""},
        {"not xml", "maxParticles = 10"},
        {"unclosed element", "<plist><dict><key>maxParticles</key><real>10</real>"},
        {"root is not a plist", "<dict><key>maxParticles</key><real>10</real>" + life + "</dict>"},
        {"no dict", "<plist><array/></plist>"},
        {"empty plist", "<plist/>"},
        {"value without a key", plist("<real>3</real>")},
        {"key without a value", plist("<key>speed</key>")},
        {"number as a string", plist("<key>speed</key><string>fast</string>")},
        {"number as a boolean", plist("<key>speed</key><true/>")},
        {"text as a number", plist("<key>textureFileName</key><real>1</real>")},
        {"trailing junk", plist("<key>speed</key><real>12abc</real>")},
        {"empty number", plist("<key>speed</key><real></real>")},
        {"NaN", plist("<key>speed</key><real>nan</real>")},
        {"infinity", plist("<key>gravityy</key><real>inf</real>")},
        {"too large for a float", plist("<key>speed</key><real>1e300</real>")},
        {"NaN life",
         plist("", "<key>maxParticles</key><real>10</real><key>particleLifespan</key><real>NaN</real>")},
        {"unknown emitter type", plist("<key>emitterType</key><integer>2</integer>")},
        {"no maxParticles", plist("", life)},
        {"no particleLifespan", plist("", "<key>maxParticles</key><real>10</real>")},
        {"zero particles", plist("", "<key>maxParticles</key><real>0</real>" + life)},
        {"negative particles", plist("", "<key>maxParticles</key><real>-5</real>" + life)},
        {"too many particles", plist("", "<key>maxParticles</key><real>10001</real>" + life)},
        {"particle count beyond int", plist("", "<key>maxParticles</key><real>1e12</real>" + life)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(engine::parseEmitterPlist(bytesOf(c.text)).has_value()) << c.name;

    // Five thousand dicts, none of them closed: the parser must turn this down without running out
    // of stack on the nesting.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<dict>";
    EXPECT_FALSE(engine::parseEmitterPlist(bytesOf("<plist>" + deep + "</plist>")).has_value());
}

// Each file that gives no system is named once, with the reason, however often it is asked for.
TEST_F(ParticlesTest, MissingOrMalformedFilesGiveNoSystemAndAreNamedOnce) {
    struct Case {
        const char* path;
        const char* why;
    } cases[] = {{"effect/none.plist", "no such file"},
                 {"effect/cut_off.plist", "not an emitter file"},
                 {"effect/wrong_type.plist", "not an emitter file"},
                 {"rgba_4x3.png", "not an emitter file"},
                 {"../effect/spark.plist", "leaves the assets folder"},
                 {"effect", "not a regular file"}};
    for (const Case& c : cases) {
        // Cleared for each row, so that the single line found below belongs to this path.
        restest::loadReports().clear();
        EXPECT_EQ(ParticleSystem::create(c.path), nullptr) << c.path;
        // The second request must fail just like the first but add no report, which the count of
        // one then proves.
        EXPECT_EQ(ParticleSystem::create(c.path), nullptr) << c.path;
        ASSERT_EQ(restest::loadReports().size(), 1u) << c.path;
        const std::string& line = restest::loadReports()[0];
        // The path stands between the kind of resource and a colon, so a line that names some
        // other file cannot match.
        EXPECT_NE(line.find(std::string("particle ") + c.path + ":"), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
    }
    // Configs built in code are checked as well: the default one has zero particles, and a count
    // of 1 << 30 is refused, not cut down.
    EmitterConfig empty;
    EXPECT_EQ(ParticleSystem::createWithConfig(empty), nullptr) << "no particles";
    EmitterConfig huge = single(0);
    huge.maxParticles = 1 << 30;
    EXPECT_EQ(ParticleSystem::createWithConfig(huge), nullptr);
}

// A file may ask for a swarm of particles that live for no time and never stop: clamped, one system
// holds at most kMaxParticlesPerSystem, each lives at least a frame, and emission stays under
// kMaxEmissionRate however long a frame was. Many such systems together stop at the global cap.
TEST_F(ParticlesTest, WhatAFileAsksForIsClampedAndTheFramesCostStaysBounded) {
    // Unclamped this would be 10000 / 0.00001, or a billion particles per second. The count is
    // within what the parser accepts, so the file is loaded and cut down, not refused.
    const std::string hostile = plist("<key>duration</key><real>-1</real>",
                                      "<key>maxParticles</key><real>10000</real>"
                                      "<key>particleLifespan</key><real>0.00001</real>");
    auto config = engine::parseEmitterPlist(bytesOf(hostile));
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->maxParticles, engine::kMaxParticlesPerSystem);
    EXPECT_FLOAT_EQ(config->life, engine::kMinParticleLife);
    EXPECT_FLOAT_EQ(engine::emissionRateOf(*config), engine::kMaxEmissionRate);

    // The process id keeps test processes running at the same time out of each other's folder.
    const std::string dir = ::testing::TempDir() + "/hostile_effect_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/swarm.plist") << hostile;
    std::ofstream(dir + "/crowd.plist") << plist("<key>duration</key><real>-1</real>",
                                                 "<key>maxParticles</key><real>1000</real>"
                                                 "<key>particleLifespan</key><real>0.2</real>");
    Assets::setRoot(dir);
    Ptr<ParticleSystem> one = ParticleSystem::create("swarm.plist");
    ASSERT_TRUE(one);
    size_t most = 0;
    // Ordinary frames are mixed with very long ones, since emission grows with the time step; the
    // highest count after any of them is what must stay bounded.
    for (float dt : {kDt, kDt, 0.5f, 30.f, kDt, 1e6f}) {
        one->update(dt);
        most = std::max(most, one->getParticleCount());
    }
    EXPECT_LE(most, size_t(engine::kMaxParticlesPerSystem));
    // One frame of 1/60 s emits at most rate / 60 particles (the pool is not refilled at once).
    one->resetSystem();
    one->update(kDt);
    // The cast rounds down, so the extra one leaves room for the fraction of a particle that was
    // cut off.
    EXPECT_LE(one->getParticleCount(), size_t(engine::kMaxEmissionRate * kDt) + 1);

    std::vector<Ptr<ParticleSystem>> many;
    // Forty systems asking for 1000 each make 40000 in all, and 30 frames are 0.5 s against a life
    // span of 0.2 s, so each has time to reach a steady count.
    for (int i = 0; i < 40; ++i) many.push_back(ParticleSystem::create("crowd.plist"));
    for (int frame = 0; frame < 30; ++frame)
        for (auto& ps : many) ps->update(kDt);
    EXPECT_LE(ParticleSystem::liveParticleCount(), engine::kMaxLiveParticles);
    // Without a lower bound the cap would also hold if nothing had been emitted.
    EXPECT_GT(ParticleSystem::liveParticleCount(), engine::kMaxLiveParticles / 2) << "the systems did run";
    // The shared count must equal the sum over the living systems, and the first system is still
    // one of them.
    size_t counted = one->getParticleCount();
    for (auto& ps : many) counted += ps->getParticleCount();
    EXPECT_EQ(counted, ParticleSystem::liveParticleCount());
    many.clear();
    one = nullptr;
    // Dropping the pointers is not enough: the pool still holds the reference from creation, and
    // the count falls only when the systems are destroyed.
    engine::AutoreleasePool::drain();
    EXPECT_EQ(ParticleSystem::liveParticleCount(), 0u) << "a system gone takes its particles off the count";
    std::filesystem::remove_all(dir);
}

TEST_F(ParticlesTest, TextureComesFromTheFilesFolderOrFromTheCaller) {
    ParticleSystem* spark = ParticleSystem::create("effect/spark.plist");
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(spark->getTexture(), nullptr);
    // The file says dot.png and lies in effect/, so the name is resolved against the plist's own
    // folder, not against the assets root.
    EXPECT_EQ(spark->getTexture()->path(), "effect/dot.png");
    // The same object as in the cache, so systems sharing an image share one texture.
    EXPECT_EQ(spark->getTexture(), engine::TextureCache::instance().getTextureForKey("effect/dot.png"));
    EXPECT_EQ(spark->config().maxParticles, 20);

    // The orbit file names a texture that does not exist: the system runs and draws nothing.
    ParticleSystem* orbit = ParticleSystem::create("effect/orbit.plist");
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->getTexture(), nullptr);
    // A missing texture must not stop the simulation, only the drawing, so a texture set later
    // shows the particles that are already alive.
    for (int i = 0; i < 60; ++i) orbit->update(kDt);
    EXPECT_GT(orbit->getParticleCount(), 0u);
    EXPECT_TRUE(drawn(orbit).empty());

    engine::Texture* white = whitePixel();
    orbit->setTexture(white);
    auto quads = drawn(orbit);
    // One quad for each living particle, with the system itself as the source.
    ASSERT_EQ(quads.size(), orbit->getParticleCount());
    for (const Quad& q : quads) {
        EXPECT_EQ(q.texture, white);
        EXPECT_EQ(q.texRect, engine::Rect(0, 0, 1, 1)) << "the whole texture";
        EXPECT_EQ(q.source, orbit);
    }
}

TEST_F(ParticlesTest, GravityModeMovesAtConstantSpeedPlusGravity) {
    EmitterConfig c = single(0);
    c.angle = 0;
    c.speed = 100;
    c.gravityX = 0;
    c.gravityY = -120;
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    ASSERT_NE(ps, nullptr);
    ps->setTexture(whitePixel());
    ps->setPosition(50, 60);
    auto path = trackSingle(ps, 60);
    ASSERT_EQ(path.size(), 60u);
    // The loop leaves out both ends because the second difference needs a neighbour on each side.
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        EXPECT_NEAR(path[i].x - path[i - 1].x, 100 * kDt, 1e-3) << i;
        // The second difference of a position is acceleration times the step squared, here -120 /
        // 3600, about -0.033. It does not depend on the speed, so gravity is checked apart from
        // the start velocity.
        EXPECT_NEAR(path[i + 1].y - 2 * path[i].y + path[i - 1].y, -120 * kDt * kDt, 1e-3) << i;
    }
    // Positions are relative to the system node: it starts beside the node's position.
    EXPECT_NEAR(path[0].x, 50 + 100 * kDt, 1e-3);
    // The emitting update already moves the particle by one step, and velocity is changed before
    // position: y gets -120 * kDt and then moves by that times kDt, to about 59.967. Moving first
    // would leave it at 60, outside the tolerance.
    EXPECT_NEAR(path[0].y, 60 - 120 * kDt * kDt, 1e-3);
}

TEST_F(ParticlesTest, RadialAccelerationPushesOutwardAndTangentialTurnsAround) {
    EmitterConfig c = single(0);
    c.sourceVarX = 10;  // born somewhere on the x axis, off the centre
    c.radialAccel = 600;
    ParticleSystem* radial = ParticleSystem::createWithConfig(c);
    radial->setTexture(whitePixel());
    auto path = trackSingle(radial, 30);
    ASSERT_EQ(path.size(), 30u);
    // The birth point is random, on either side of the centre, and outward means away from it, so
    // the expected sign comes from the first point.
    const float side = path[0].x > 0 ? 1.f : -1.f;
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        EXPECT_NEAR(path[i].y, 0, 1e-4) << "stays on its radius";
        // 600 / 3600, about 0.167 points per frame squared, away from the centre.
        EXPECT_NEAR(path[i + 1].x - 2 * path[i].x + path[i - 1].x, side * 600 * kDt * kDt, 1e-3) << i;
    }

    c.radialAccel = 0;
    c.tangentialAccel = 300;
    ParticleSystem* tangential = ParticleSystem::createWithConfig(c);
    tangential->setTexture(whitePixel());
    // Three points are enough for one second difference. A longer path would not give a constant
    // vector, because the tangent turns with the particle.
    path = trackSingle(tangential, 3);
    ASSERT_EQ(path.size(), 3u);
    // The step from path[1] is accelerated at right angles to its radius, turning anticlockwise.
    Vec2 a = (path[2] - path[1] * 2 + path[0]) * (1 / (kDt * kDt));
    Vec2 r = path[1];
    float len = std::hypot(r.x, r.y);
    // Dividing by the squared step multiplies rounding errors in the positions by 3600, so the
    // tolerance is far wider than elsewhere. The three checks are length, no part along the radius
    // (dot product), and direction (a positive cross product is anticlockwise).
    EXPECT_NEAR(std::hypot(a.x, a.y), 300, 1.5);
    EXPECT_NEAR((a.x * r.x + a.y * r.y) / len, 0, 1.5);
    EXPECT_GT(r.x * a.y - r.y * a.x, 0);
}

TEST_F(ParticlesTest, RadiusModeCirclesFromMaxToMinRadius) {
    EmitterConfig c = single(1);
    c.life = 4;
    c.maxRadius = 100;
    c.minRadius = 20;  // radius shrinks by (100 - 20) / 4 = 20 points per second
    c.rotatePerSecond = 90;
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    ps->setTexture(whitePixel());
    // 121 points are 120 steps, so the loop below compares four stretches of half a second; the
    // particle lives 4 s and outlasts them.
    auto path = trackSingle(ps, 121);
    ASSERT_EQ(path.size(), 121u);
    auto radius = [](Vec2 p) { return std::hypot(p.x, p.y); };
    // The angle of the line from the particle back to the centre. That is half a turn from the
    // particle's own angle, which cancels out because only differences are used.
    auto degrees = [](Vec2 p) { return std::atan2(-p.y, -p.x) * 180.f / kPi; };
    // One step has already been taken: 100 - 20 / 60 is about 99.667.
    EXPECT_NEAR(radius(path[0]), 100 - 20 * kDt, 1e-2);
    for (size_t i = 30; i < path.size(); i += 30) {
        EXPECT_NEAR(radius(path[i - 30]) - radius(path[i]), 10.f, 1e-2) << i;
        float turned = degrees(path[i]) - degrees(path[i - 30]);
        // atan2 jumps from 180 to -180. Going from 170 to -145 gives -315, and adding 360 restores
        // the true 45 degrees, which is 90 per second over half a second.
        if (turned < 0) turned += 360;
        EXPECT_NEAR(turned, 45.f, 1e-2) << i;
    }
}

TEST_F(ParticlesTest, EmitsMaxParticlesPerLifeSpanAndNeverMore) {
    EmitterConfig c;
    c.maxParticles = 10;
    c.life = 1;  // ten per second, one every 0.1 s
    ParticleSystem* steady = ParticleSystem::createWithConfig(c);
    // 33 frames are 0.55 s, halfway between the fifth emission at 0.5 s and the sixth at 0.6 s, so
    // rounding cannot tip the count. No particle has reached its life of 1 s yet.
    for (int i = 0; i < 33; ++i) steady->update(kDt);
    EXPECT_EQ(steady->getParticleCount(), 5u);

    c.lifeVar = 0.9f;  // many live longer than the mean: the pool fills up
    ParticleSystem* full = ParticleSystem::createWithConfig(c);
    size_t most = 0;
    for (int i = 0; i < 600; ++i) {
        full->update(kDt);
        most = std::max(most, full->getParticleCount());
    }
    // Equality checks both sides: the pool really did fill during the 10 s, and it never went past
    // its size.
    EXPECT_EQ(most, 10u);
    EXPECT_TRUE(full->isActive()) << "duration -1 runs on";
}

TEST_F(ParticlesTest, DurationStopsEmissionAndLiveParticlesRunOut) {
    ParticleSystem* ps = ParticleSystem::create("effect/spark.plist");  // 0.5 s, particles 0.3..0.5 s
    ASSERT_NE(ps, nullptr);
    int frame = 0;
    for (; frame < 27; ++frame) ps->update(kDt);  // 0.45 s
    EXPECT_TRUE(ps->isActive());
    for (; frame < 33; ++frame) ps->update(kDt);  // 0.55 s
    EXPECT_FALSE(ps->isActive());
    size_t last = ps->getParticleCount();
    // Emission has ended but younger particles still live, so inactive does not mean empty.
    EXPECT_GT(last, 0u);
    // Up to frame 70, about 1.17 s, which is past the 0.5 s of emission plus the longest life of
    // 0.5 s. In between the count may only fall.
    for (; frame < 70; ++frame) {
        ps->update(kDt);
        EXPECT_LE(ps->getParticleCount(), last) << "nothing new after the end";
        last = ps->getParticleCount();
    }
    EXPECT_EQ(ps->getParticleCount(), 0u);
}

TEST_F(ParticlesTest, StopAndResetSwitchEmissionOffAndOn) {
    EmitterConfig c;
    c.maxParticles = 30;
    c.life = 0.5f;
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    for (int i = 0; i < 30; ++i) ps->update(kDt);
    ASSERT_GT(ps->getParticleCount(), 0u);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    // A life of 0.5 s is 30 frames; one more covers rounding for a particle born in the last frame
    // before the stop.
    for (int i = 0; i < 31; ++i) ps->update(kDt);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    // A stopped system can be started again, and nothing else has to be set up for it to emit.
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    for (int i = 0; i < 10; ++i) ps->update(kDt);
    EXPECT_GT(ps->getParticleCount(), 0u);
}

TEST_F(ParticlesTest, AutoRemoveLeavesTheParentOnlyAfterTheLastParticle) {
    EmitterConfig c;
    c.maxParticles = 20;
    c.life = 0.5f;
    c.lifeVar = 0.2f;
    Ptr<engine::Node> parent = engine::Node::create();
    // The comparison case: same config and same steps, but without auto removal, so it must stay
    // in the parent after its particles are gone.
    ParticleSystem* kept = ParticleSystem::createWithConfig(c);
    ParticleSystem* removed = ParticleSystem::createWithConfig(c);
    removed->setAutoRemoveOnFinish(true);
    parent->addChild(kept);
    parent->addChild(removed);
    for (int i = 0; i < 30; ++i) kept->update(kDt), removed->update(kDt);
    kept->stopSystem();
    removed->stopSystem();

    int frames = 0;
    while (removed->getParent() && frames < 120) {
        // Removal has to happen in the same update in which the last particle dies, so an empty
        // system is never seen in the parent here.
        EXPECT_GT(removed->getParticleCount(), 0u) << "still in the parent only while particles live";
        removed->update(kDt);
        kept->update(kDt);
        ++frames;
    }
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(removed->getParticleCount(), 0u);
    EXPECT_GT(frames, 0);
    // The longest life is 0.5 + 0.2 s, or 42 frames, with one more for rounding.
    EXPECT_LE(frames, 43) << "gone within the longest life span (0.7 s)";
    // Removed during its own update, it stays valid until the frame's releases.
    EXPECT_FALSE(removed->isActive());
    // The system that was not told to remove itself is still attached, so finishing alone does not
    // detach it.
    EXPECT_EQ(kept->getParent(), parent.get());
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // From here on `removed` must not be touched, since the pool gives up its reference; `kept`
    // lives on through its parent.
    engine::AutoreleasePool::drain();
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(ParticlesTest, InARunningSceneTheSystemUpdatesItselfAndRemovesItselfWhenDone) {
    auto& sm = engine::SceneManager::instance();
    engine::Scene* scene = engine::Scene::create();
    ParticleSystem* ps = ParticleSystem::create("effect/spark.plist");
    ASSERT_NE(ps, nullptr);
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps, 101);
    sm.runWithScene(scene);
    engine::NullRenderer renderer;
    sm.setRenderer(&renderer);

    bool drewParticles = false;
    int frames = 0;
    // The scene's child count ends the loop, not the system pointer: once removed, the system may
    // be freed at the end of that same frame.
    for (; frames < 120 && scene->getChildrenCount() > 0; ++frames) {
        sm.runFrame(kDt);
        drewParticles |= renderer.quadsLastFrame() > 0;
    }
    // The renderer is a local variable, so the manager has to let go of its address before the
    // test returns.
    sm.setRenderer(nullptr);
    EXPECT_TRUE(drewParticles);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The file lasts 0.5 s and its particles at most 0.5 s more.
    EXPECT_GE(frames, 30);
    // The latest end is 1 s, or 60 frames, with two more allowed for rounding; the earliest is the
    // end of emission at frame 30.
    EXPECT_LE(frames, 62);
}

TEST_F(ParticlesTest, QuadsAreTintedSizedAndBlendedAsTheFileSays) {
    EmitterConfig c = single(0);
    c.startSize = 16;
    c.endSize = -1;
    // Start and end colours are equal, as are both spins, so the values checked below do not
    // depend on how old the particle is.
    c.startColor[0] = 1, c.startColor[1] = 0.5f, c.startColor[2] = 0, c.startColor[3] = 1;
    c.endColor[0] = 1, c.endColor[1] = 0.5f, c.endColor[2] = 0, c.endColor[3] = 1;
    c.startSpin = c.endSpin = 90;
    c.blendDst = 1;
    ParticleSystem* additive = ParticleSystem::createWithConfig(c);
    additive->setTexture(whitePixel());
    additive->setPosition(50, 60);
    additive->setOpacity(128);
    while (additive->getParticleCount() == 0) additive->update(kDt);
    for (int i = 0; i < 30; ++i) additive->update(kDt);
    auto quads = drawn(additive);
    ASSERT_EQ(quads.size(), 1u);
    const Quad& q = quads[0];
    EXPECT_EQ(q.blend, engine::BlendMode::Additive);
    EXPECT_EQ(q.size, engine::Size(16, 16)) << "-1 keeps the start size";
    EXPECT_EQ(q.color.r, 255);
    // 0.5 * 255 is 127.5, which rounds up.
    EXPECT_EQ(q.color.g, 128);
    EXPECT_EQ(q.color.b, 0);
    EXPECT_EQ(q.color.a, 128) << "the node's opacity scales the particle's alpha";
    Vec2 mid = centre(q);
    // With no speed set the particle stays at its birth point, the node's position. The spin turns
    // the quad about its centre, so that centre must not move.
    EXPECT_NEAR(mid.x, 50, 1e-3);
    EXPECT_NEAR(mid.y, 60, 1e-3);
    // Turned 90 degrees clockwise: the quad's x axis points down.
    EXPECT_NEAR(q.transform.a, 0, 1e-5);
    EXPECT_NEAR(q.transform.b, -1, 1e-5);

    // The destination factor decides the blend mode here: 1 gave additive, 771 gives normal.
    c.blendDst = 771;
    c.endSize = 4;  // shrinks linearly over its 3 s life
    ParticleSystem* normal = ParticleSystem::createWithConfig(c);
    normal->setTexture(whitePixel());
    while (normal->getParticleCount() == 0) normal->update(kDt);
    // Taken as the reference because the particle has already aged by one step and is slightly
    // below 16.
    float first = drawn(normal)[0].size.width;
    for (int i = 0; i < 90; ++i) normal->update(kDt);
    quads = drawn(normal);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].blend, engine::BlendMode::Normal);
    // The size falls by 12 over 3 s, or 4 per second, so 90 frames take off 6.
    EXPECT_NEAR(first - quads[0].size.width, 1.5f * (16 - 4) / 3, 1e-3);
    EXPECT_EQ(quads[0].color.a, 255);

    normal->setVisible(false);
    // Visibility is honoured by visit() itself, so a system drawn directly is hidden as well.
    EXPECT_TRUE(drawn(normal).empty());
}

TEST_F(ParticlesTest, EffectsLeaveTheGamesRandomSequenceAlone) {
    engine::Random::seed(99);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(engine::Random::next());

    // The same seed must give the same 20 numbers. This effect has variances, so it does need
    // random values; one draw from the game's generator would shift the sequence.
    engine::Random::seed(99);
    ParticleSystem* ps = ParticleSystem::create("effect/spark.plist");
    ASSERT_NE(ps, nullptr);
    for (int i = 0; i < 60; ++i) ps->update(kDt);
    std::vector<int> after;
    for (int i = 0; i < 20; ++i) after.push_back(engine::Random::next());
    EXPECT_EQ(after, expected);
}

TEST_F(ParticlesTest, ParsedFilesAreKeptUntilThePurge) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("lakeshine_particles_" + std::to_string(::getpid()));
    fs::create_directories(dir / "effect");
    auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the next create() reads it, and writing again replaces the old content.
        std::ofstream(dir / "effect" / name, std::ios::binary) << text;
    };
    Assets::setRoot(dir.string());
    write("a.plist",
          plist("", "<key>maxParticles</key><real>20</real><key>particleLifespan</key><real>1</real>"));

    ParticleSystem* first = ParticleSystem::create("effect/a.plist");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->config().maxParticles, 20);
    // Asked for before it exists, so that there is a failure to be remembered.
    EXPECT_EQ(ParticleSystem::create("effect/late.plist"), nullptr);

    write("a.plist",
          plist("", "<key>maxParticles</key><real>7</real><key>particleLifespan</key><real>1</real>"));
    // Now a valid file, so if it still gives nothing below, only the remembered failure can be the
    // reason.
    write("late.plist", plist(""));
    // The disk already says 7; the old 20 shows that the file was not read again.
    EXPECT_EQ(ParticleSystem::create("effect/a.plist")->config().maxParticles, 20) << "parsed once";
    EXPECT_EQ(ParticleSystem::create("effect/late.plist"), nullptr) << "a failure is remembered too";

    // Purging through the texture cache also drops parsed emitters and remembered failures, so
    // both files are read afresh.
    engine::TextureCache::instance().purgeCachedData();
    EXPECT_EQ(ParticleSystem::create("effect/a.plist")->config().maxParticles, 7);
    EXPECT_NE(ParticleSystem::create("effect/late.plist"), nullptr);
    fs::remove_all(dir);
}
