// The generated particle files: each is a property-list dict with every emitter key, loads through
// the engine's particle loader with the texture the game expects, and is a burst that ends (the game
// creates one per popped duck, so an endless emitter would never go away).
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <set>
#include <string>

#include "engine/core/ref.h"
#include "engine/resource_fixture.h"
#include "engine/resources/assets.h"
#include "engine/resources/particle_system.h"
#include "engine/resources/texture_cache.h"
#include "tools/assetgen/inventory.h"

namespace {

// The resource suites' set-up, on the generated assets.
class AssetParticles : public restest::ResourceTest {
  protected:
    AssetParticles() : ResourceTest(LAKESHINE_ASSETS_DIR) {}
};

// Walks the XML with tinyxml2 instead of the engine's parser, so the result does not depend on how
// the loader treats a missing or mistyped key. The ASSERT checks leave the whole test at the first
// bad file, while the EXPECT checks record a failure and go on to the next key or file.
TEST_F(AssetParticles, EveryFileIsADictWithEveryEmitterKey) {
    // Of the start colour variances just red and alpha are listed, so a file without the green and
    // blue ones still passes, and so does a file with extra keys.
    const char* const required[] = {"emitterType",
                                    "duration",
                                    "maxParticles",
                                    "particleLifespan",
                                    "particleLifespanVariance",
                                    "angle",
                                    "angleVariance",
                                    "speed",
                                    "speedVariance",
                                    "gravityx",
                                    "gravityy",
                                    "radialAcceleration",
                                    "tangentialAcceleration",
                                    "startParticleSize",
                                    "startParticleSizeVariance",
                                    "finishParticleSize",
                                    "finishParticleSizeVariance",
                                    "startColorRed",
                                    "startColorGreen",
                                    "startColorBlue",
                                    "startColorAlpha",
                                    "startColorVarianceRed",
                                    "startColorVarianceAlpha",
                                    "finishColorRed",
                                    "finishColorGreen",
                                    "finishColorBlue",
                                    "finishColorAlpha",
                                    "rotationStart",
                                    "rotationStartVariance",
                                    "rotationEnd",
                                    "rotationEndVariance",
                                    "blendFuncSource",
                                    "blendFuncDestination",
                                    "textureFileName",
                                    "sourcePositionVariancex",
                                    "sourcePositionVariancey",
                                    "maxRadius",
                                    "minRadius",
                                    "rotatePerSecond",
                                    "rotatePerSecondVariance"};
    for (const assetinv::Particle& p : assetinv::particles()) {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile((std::string(LAKESHINE_ASSETS_DIR) + "/" + p.path).c_str()),
                  tinyxml2::XML_SUCCESS)
            << p.path;
        // The dict has to be a direct child of the root element. A document without a root gives
        // null here and fails the next check instead of being dereferenced.
        const tinyxml2::XMLElement* dict =
            doc.RootElement() ? doc.RootElement()->FirstChildElement("dict") : nullptr;
        ASSERT_NE(dict, nullptr) << p.path;
        std::set<std::string> keys;
        for (const tinyxml2::XMLElement* e = dict->FirstChildElement("key"); e;
             e = e->NextSiblingElement("key")) {
            // A plist dict is a flat run of key and value siblings, so the value is whatever
            // element comes straight after the key. Two keys in a row make the second one the
            // value, and its name "key" then fails the type check below.
            const tinyxml2::XMLElement* value = e->NextSiblingElement();
            ASSERT_NE(value, nullptr) << p.path << " " << e->GetText();
            std::string type = value->Name();
            EXPECT_TRUE(type == "real" || type == "integer" || type == "string")
                << p.path << " " << e->GetText();
            // A set keeps one copy of each name, so a key that appears twice is not reported.
            keys.insert(e->GetText());
        }
        // One check per key, so a single run names every key a file lacks.
        for (const char* k : required) EXPECT_TRUE(keys.count(k)) << p.path << " lacks " << k;
    }
}

// Checks the parsed settings first, then runs a real particle system from the same path, because
// settings that look right do not show that the texture loads or that the burst dies out.
TEST_F(AssetParticles, EveryFileLoadsInTheEngineWithItsTextureAndIsABurstThatEnds) {
    for (const assetinv::Particle& p : assetinv::particles()) {
        // Reads by the inventory's relative path through the engine, where the test above opened
        // the file by its full path.
        auto bytes = engine::Assets::read(p.path);
        ASSERT_TRUE(bytes) << p.path;
        auto config = engine::parseEmitterPlist(*bytes);
        ASSERT_TRUE(config) << p.path << " does not parse";
        // The file names the texture the game gives it, relative to the file's folder.
        EXPECT_EQ("effect/" + config->textureFile, p.texture) << p.path;
        EXPECT_GT(config->duration, 0) << p.path << " must not emit forever";
        // Source and destination factors are checked separately, so each of the four pairings
        // passes.
        EXPECT_TRUE(config->blendSrc == 770 || config->blendSrc == 1) << p.path;
        EXPECT_TRUE(config->blendDst == 771 || config->blendDst == 1) << p.path;
        EXPECT_GT(config->startSize, 0) << p.path;
        EXPECT_GT(config->startColor[3], 0) << p.path << " starts invisible";

        engine::ParticleSystem* ps = engine::ParticleSystem::create(p.path);
        ASSERT_NE(ps, nullptr) << p.path;
        // Holds the system in a smart pointer until the end of this pass of the loop, so it stays
        // valid through the updates below.
        engine::Ptr<engine::ParticleSystem> keep(ps);
        EXPECT_NE(ps->getTexture(), nullptr) << p.path << ": texture " << p.texture << " does not load";
        // The count has to be back at zero by the end, so the highest count seen after an update
        // is what proves that the burst emitted anything.
        size_t most = 0;
        for (int frame = 0; frame < 240; ++frame) {  // 4 s at 60 frames a second
            // Fixed steps make the run independent of the machine's speed. Emission time plus the
            // longest particle life has to fit in the 240 steps: a 1 s burst of 2 s particles is
            // over after about 180.
            ps->update(1.0f / 60);
            most = std::max(most, ps->getParticleCount());
        }
        EXPECT_GE(most, 5u) << p.path << " emits almost nothing";
        // Both checks are needed: an emitter can have stopped emitting while its last particles
        // are still alive.
        EXPECT_FALSE(ps->isActive()) << p.path;
        EXPECT_EQ(ps->getParticleCount(), 0u) << p.path << " still has particles after 4 s";
    }
}

}  // namespace
