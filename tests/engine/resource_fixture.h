// Shared set-up of the resource suites: the asset root on the test data folder (or the folder a suite
// names, such as the generated assets), and an empty texture cache, particle-file cache and release
// pool before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/director/scene_manager.h"
#include "engine/resources/assets.h"
#include "engine/resources/load_report.h"
#include "engine/resources/particle_system.h"
#include "engine/resources/texture_cache.h"

namespace restest {

/// The bytes of a file below tests/data.
inline std::vector<uint8_t> dataFile(const std::string& name) {
    std::ifstream f(std::string(LAKESHINE_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

/// The lines of files that could not be loaded, reported during the current test.
inline std::vector<std::string>& loadReports() {
    static std::vector<std::string> lines;
    return lines;
}

class ResourceTest : public ::testing::Test {
  protected:
    explicit ResourceTest(std::string root = LAKESHINE_TEST_DATA) : root_(std::move(root)) {}

    void SetUp() override {
        savedRoot_ = engine::Assets::root();
        engine::Assets::setRoot(root_);
        clearCaches();
        loadReports().clear();
        engine::setLoadReporter([](const std::string& line) { loadReports().push_back(line); });
    }
    void TearDown() override {
        engine::setLoadReporter(nullptr);
        engine::Assets::setRecorder(nullptr);
        engine::SceneManager::instance().reset();
        clearCaches();
        engine::Assets::setRoot(savedRoot_);
    }
    static void clearCaches() {
        engine::TextureCache::instance().endPrefetch();
        engine::TextureCache::instance().removeAllTextures();
        engine::ParticleSystem::purgeConfigCache();
        engine::AutoreleasePool::drain();
        engine::forgetReportedLoads();
    }

  private:
    std::string root_;
    std::string savedRoot_;
};

}  // namespace restest
