// libFuzzer target for the property-list emitter loader. Whatever the bytes, the loader must return
// without a crash, and whatever it accepts must be a configuration a particle system can run at a
// bounded cost: the particle count, the life and the emission rate within their limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/resources/particle_system.h"

namespace {

bool finite(const engine::EmitterConfig& c) {
    const float values[] = {c.duration,           c.life,        c.lifeVar,        c.angle,
                            c.angleVar,           c.speed,       c.speedVar,       c.gravityX,
                            c.gravityY,           c.radialAccel, c.radialAccelVar, c.tangentialAccel,
                            c.tangentialAccelVar, c.startSize,   c.startSizeVar,   c.endSize,
                            c.endSizeVar,         c.startSpin,   c.startSpinVar,   c.endSpin,
                            c.endSpinVar,         c.sourceVarX,  c.sourceVarY,     c.maxRadius,
                            c.maxRadiusVar,       c.minRadius,   c.minRadiusVar,   c.rotatePerSecond,
                            c.rotatePerSecondVar};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(c.startColor[i]) || !std::isfinite(c.startColorVar[i]) ||
            !std::isfinite(c.endColor[i]) || !std::isfinite(c.endColorVar[i]))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    auto config = engine::parseEmitterPlist(bytes);
    if (config) {
        if (config->maxParticles < 1 || config->maxParticles > engine::kMaxParticlesPerSystem)
            __builtin_trap();
        if (config->life > 0 && config->life < engine::kMinParticleLife) __builtin_trap();
        const float rate = engine::emissionRateOf(*config);
        if (!(rate >= 0 && rate <= engine::kMaxEmissionRate)) __builtin_trap();
        if (config->emitterType != 0 && config->emitterType != 1) __builtin_trap();
        if (!finite(*config)) __builtin_trap();
    }
    return 0;
}
