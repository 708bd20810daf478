// Particle systems loaded from property-list emitter files (gravity and radius modes).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace engine {

/// The emitter description of a property-list file. Angles in degrees, sizes in points, times in
/// seconds, colours 0..1.
struct EmitterConfig {
    int emitterType = 0;  // 0 gravity, 1 radius
    float duration = -1;  // -1: endless
    int maxParticles = 0;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float speed = 0, speedVar = 0;
    float gravityX = 0, gravityY = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: keep start size
    float startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {0, 0, 0, 0};
    float endColor[4] = {1, 1, 1, 1}, endColorVar[4] = {0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float sourceVarX = 0, sourceVarY = 0;
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    int blendSrc = 770, blendDst = 771;  // GL enums; dst 1 means additive
    std::string textureFile;             // relative to the property-list file's folder
};

/// What a file may ask of one particle system, far above what any shipped effect uses (40
/// particles, lives of half a second): beyond these an effect is a CPU sink, not a picture.
constexpr int kMaxParticlesPerSystem = 1000;
constexpr float kMinParticleLife = 1.f / 60.f;  // seconds: one frame
constexpr float kMaxEmissionRate = 5000.f;      // particles per second
/// Live particles of all systems together; a system emits nothing more while they are reached.
constexpr size_t kMaxLiveParticles = 20000;

/// Parses a property-list emitter file's bytes; nothing when it is malformed or lacks required keys.
/// The particle count is clamped to kMaxParticlesPerSystem and a positive life to kMinParticleLife.
std::optional<EmitterConfig> parseEmitterPlist(const std::vector<uint8_t>& bytes);
/// Particles per second that keep the pool full at the mean life, at most kMaxEmissionRate.
float emissionRateOf(const EmitterConfig& config);

class ParticleSystem : public Node {
  public:
    /// Null when the file is missing or malformed. The texture named in the file is loaded through the
    /// texture cache (a missing texture draws nothing; the system still runs).
    static ParticleSystem* create(const std::string& plistPath);
    static ParticleSystem* createWithConfig(const EmitterConfig& config, const std::string& folder = "");
    /// Forgets the emitter files parsed by create() (part of TextureCache::purgeCachedData).
    static void purgeConfigCache();

    void setTexture(Texture* texture) { texture_ = texture; }
    Texture* getTexture() const { return texture_.get(); }
    /// Stops emitting; live particles run out.
    void stopSystem();
    void resetSystem();
    bool isActive() const { return active_; }
    /// Removes itself from its parent when stopped (duration over or stopSystem) and no particle is
    /// left.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    size_t getParticleCount() const { return particles_.size(); }
    /// Live particles of every system (see kMaxLiveParticles).
    static size_t liveParticleCount();
    ~ParticleSystem() override;
    const EmitterConfig& config() const { return config_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& transform) override;

  private:
    struct Particle {
        Vec2 pos, dir;
        Vec2 origin;  // radius mode: the emission point the particle circles around
        float radialAccel, tangentialAccel;
        float size, deltaSize, rotation, deltaRotation;
        float color[4], deltaColor[4];
        float life;
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    bool initWithConfig(const EmitterConfig& c, const std::string& folder);
    void emit();
    float rnd();  // -1..1, own generator so effects never disturb the game's random sequence

    EmitterConfig config_;
    Ptr<Texture> texture_;
    std::vector<Particle> particles_;
    float emitCounter_ = 0, elapsed_ = 0, emissionRate_ = 0;
    bool active_ = true, autoRemove_ = false;
    uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace engine
