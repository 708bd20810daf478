/*
 * Runs particle effects: each system keeps a pool of particles that are born with randomised
 * values, changed at linear rates and drawn as textured squares. create() parses an emitter file,
 * keeps the result by path and passes it to createWithConfig(), which gives the new system its own
 * copy. After that update() emits, ages and moves the pool, and draw() turns what is left into
 * quads. All systems share one live count, so every place that adds or removes particles must
 * adjust it.
 */
#include "engine/resources/particle_system.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/renderer.h"
#include "engine/resources/assets.h"
#include "engine/resources/load_report.h"
#include "engine/resources/texture_cache.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr int kMaxParticlesLimit = 10000;  // beyond this a configuration is refused, not clamped

// Particles alive in every system together.
size_t gLiveParticles = 0;

// Parsed emitter files by asset path; a file that failed stays failed until the cache is purged.
std::map<std::string, std::optional<EmitterConfig>>& configCache() {
    static std::map<std::string, std::optional<EmitterConfig>> cache;
    return cache;
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

uint8_t toByte(float v) {
    return uint8_t(std::lround(clamp01(v) * 255.f));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistPath) {
    Assets::record("particle", plistPath);
    auto& cache = configCache();
    auto it = cache.find(plistPath);
    if (it == cache.end()) {
        std::optional<EmitterConfig> parsed;
        auto bytes = Assets::read(plistPath);
        if (bytes) parsed = parseEmitterPlist(*bytes);
        if (!parsed)
            reportUnloadable(
                "particle", plistPath,
                bytes ? "not an emitter file (malformed, or a required key missing or out of range)"
                      : Assets::whyUnreadable(plistPath));
        it = cache.emplace(plistPath, std::move(parsed)).first;
    }
    if (!it->second) return nullptr;
    // "fx/fire.plist" gives the folder "fx"; a path without a slash gives an empty one, and the
    // texture name is then used as it stands.
    size_t slash = plistPath.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : plistPath.substr(0, slash);
    return createWithConfig(*it->second, folder);
}

ParticleSystem* ParticleSystem::createWithConfig(const EmitterConfig& config, const std::string& folder) {
    return makeAutoreleased<ParticleSystem>(
        [&](ParticleSystem* p) { return p->initWithConfig(config, folder); });
}

ParticleSystem::~ParticleSystem() {
    // Particles still alive leave with their system; otherwise the shared count would stay too
    // high and hold back emission elsewhere.
    gLiveParticles -= particles_.size();
}

size_t ParticleSystem::liveParticleCount() {
    return gLiveParticles;
}

void ParticleSystem::purgeConfigCache() {
    configCache().clear();
}

bool ParticleSystem::initWithConfig(const EmitterConfig& c, const std::string& folder) {
    if (!init()) return false;
    // Zero or 10001 particles fails here, while 5000 passes and is cut to 1000 below.
    if (c.maxParticles <= 0 || c.maxParticles > kMaxParticlesLimit) return false;
    config_ = c;
    // A configuration made in code gets the bounds a file gets.
    config_.maxParticles = std::min(c.maxParticles, kMaxParticlesPerSystem);
    // A life of zero or less is left alone: with a large enough lifeVar some particles are still
    // born alive.
    if (config_.life > 0) config_.life = std::max(config_.life, kMinParticleLife);
    particles_.reserve(size_t(config_.maxParticles));
    // Must follow the clamping above, since the rate depends on the configuration actually used.
    emissionRate_ = emissionRateOf(config_);
    if (!c.textureFile.empty()) {
        std::string path = folder.empty() ? c.textureFile : folder + "/" + c.textureFile;
        texture_ = TextureCache::instance().addImage(path);
    }
    return true;
}

float ParticleSystem::rnd() {
    // xorshift32; the state never becomes 0 from a non-zero start.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The state runs from 1 to 4294967295; dividing by half that top value and subtracting 1
    // spreads it over -1 to 1.
    return float(double(rng_) / 2147483647.5 - 1.0);
}

void ParticleSystem::emit() {
    const EmitterConfig& c = config_;
    Particle p{};
    p.life = c.life + c.lifeVar * rnd();
    if (!(p.life > 0)) return;  // born dead: nothing to show
    // The rates below divide by the life, so this floor keeps a tiny life from giving huge ones.
    p.life = std::max(p.life, kMinParticleLife);

    p.pos = {c.sourceVarX * rnd(), c.sourceVarY * rnd()};
    for (int i = 0; i < 4; ++i) {
        float start = clamp01(c.startColor[i] + c.startColorVar[i] * rnd());
        float end = clamp01(c.endColor[i] + c.endColorVar[i] * rnd());
        p.color[i] = start;
        // Change per second: from 1 to 0 over 2 seconds gives -0.5. Clamping both ends first keeps
        // the whole fade within 0 to 1.
        p.deltaColor[i] = (end - start) / p.life;
    }

    p.size = std::max(0.f, c.startSize + c.startSizeVar * rnd());
    if (c.endSize == -1.f) {
        p.deltaSize = 0;
    } else {
        float end = std::max(0.f, c.endSize + c.endSizeVar * rnd());
        p.deltaSize = (end - p.size) / p.life;
    }

    float startSpin = c.startSpin + c.startSpinVar * rnd();
    float endSpin = c.endSpin + c.endSpinVar * rnd();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / p.life;

    float angle = (c.angle + c.angleVar * rnd()) * kDegToRad;
    if (c.emitterType == 0) {
        float speed = c.speed + c.speedVar * rnd();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * rnd();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rnd();
    } else {
        // The radius runs from maxRadius at birth to minRadius at death (minRadius -1: stays put).
        float startRadius = c.maxRadius + c.maxRadiusVar * rnd();
        float endRadius = c.minRadius + c.minRadiusVar * rnd();
        p.origin = p.pos;
        p.radius = startRadius;
        p.deltaRadius = c.minRadius == -1.f ? 0.f : (endRadius - startRadius) / p.life;
        p.angle = angle;
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * rnd()) * kDegToRad;  // radians/s
        // The minus signs put the particle opposite its angle: at angle 0 and radius 100 it sits
        // at x -100 from origin. update() uses the same formula, and the two must agree or the
        // particle would jump after its birth.
        p.pos = p.origin + Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
    }
    particles_.push_back(p);
    ++gLiveParticles;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    // Written this way round so that a NaN step becomes 0 as well as a negative one.
    if (!(dt > 0)) dt = 0;
    const size_t capacity = size_t(config_.maxParticles);
    if (active_ && emissionRate_ > 0) {
        const float interval = 1.f / emissionRate_;
        if (particles_.size() < capacity) emitCounter_ += dt;
        // At most a pool's worth of attempts a frame (particles born dead take no room), and none
        // while every system together holds the global cap: a frame's cost stays bounded.
        for (size_t tries = 0; particles_.size() < capacity && emitCounter_ > interval; ++tries) {
            if (tries >= capacity || gLiveParticles >= kMaxLiveParticles) {
                // Drops the backlog, so births skipped now are not made up in a later frame.
                emitCounter_ = 0;
                break;
            }
            emit();
            // The remainder carries over: at 100 a second, a first step of 0.035 emits three and
            // leaves about 0.005.
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // Checked after emitting, so even a duration of 0 can emit during its first step.
        if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // Order among particles does not matter: swap the last one in.
            p = particles_.back();
            particles_.pop_back();
            --gLiveParticles;
            // The index stays put, because the particle swapped into this slot has not been aged
            // yet this frame.
            continue;
        }
        if (config_.emitterType == 0) {
            Vec2 radial;
            float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
            // The test avoids dividing by zero at the exact centre. At (3, 4) radial is (0.6, 0.8)
            // and tangential (-0.8, 0.6), a quarter turn from it.
            if (len > 0) radial = p.pos * (1.f / len);
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel +
                         Vec2(config_.gravityX, config_.gravityY);
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.origin + Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
        }
        for (int k = 0; k < 4; ++k) p.color[k] += p.deltaColor[k] * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Removal from inside this update is safe: a removed node is only released at the end of the frame.
    if (autoRemove_ && !active_ && particles_.empty() && getParent()) removeFromParent();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// Empties the pool but leaves rng_ as it is, so the random sequence continues instead of
// repeating.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    gLiveParticles -= particles_.size();
    particles_.clear();
}

void ParticleSystem::draw(Renderer& renderer, const Affine& transform) {
    if (!texture_ || particles_.empty()) return;
    const Rect whole(0, 0, float(texture_->width()), float(texture_->height()));
    const BlendMode blend = config_.blendDst == 1 ? BlendMode::Additive : BlendMode::Normal;
    const float opacity = float(getOpacity()) / 255.f;
    for (const Particle& p : particles_) {
        Quad q;
        q.texture = texture_.get();
        q.texRect = whole;
        q.size = Size(p.size, p.size);
        // Centre the square on the particle and turn it clockwise by its rotation (degrees).
        float r = p.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        float h = p.size * 0.5f;
        // The translation is the position minus the turned half-size: size 10 at (50, 20) without
        // rotation gives (45, 15).
        Affine local{cs, -sn, sn, cs, p.pos.x - (cs * h + sn * h), p.pos.y - (-sn * h + cs * h)};
        q.transform = transform * local;
        q.color = Color4B{toByte(p.color[0]), toByte(p.color[1]), toByte(p.color[2]),
                          toByte(clamp01(p.color[3]) * opacity)};
        q.blend = blend;
        q.source = this;
        renderer.drawQuad(q);
    }
}

}  // namespace engine
