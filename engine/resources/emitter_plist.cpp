// The property-list emitter loader. Kept apart from the particle system (no Node, no assets) so the
// fuzz target links this file and tinyxml2 alone.
#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/resources/particle_system.h"

namespace engine {
namespace {

// A file asking for more than this is refused; a count within it may still be lowered to
// kMaxParticlesPerSystem.
constexpr int kMaxParticlesLimit = 10000;

enum class Kind { Float, Int, String };

// One row of the key table. The void pointer carries no type, so `kind` must match the member:
// store() picks its cast from it, and a mismatch would write through the wrong type.
struct Field {
    const char* key;
    Kind kind;
    void* (*target)(EmitterConfig&);  // the member the key fills, of the type `kind` names
};

// The lambda captures nothing, so it converts to the plain function pointer in Field. `member` may
// also be an array element, such as startColor[0].
#define FIELD(key, kind, member)                                       \
    {                                                                  \
        key, kind, [](EmitterConfig& c) -> void* { return &c.member; } \
    }
#define FLOAT_FIELD(key, member) FIELD(key, Kind::Float, member)
#define INT_FIELD(key, member) FIELD(key, Kind::Int, member)

// Keys of the emitter format. Both spellings of the acceleration variances occur in files.
const Field kFields[] = {
    INT_FIELD("emitterType", emitterType),
    FLOAT_FIELD("duration", duration),
    INT_FIELD("maxParticles", maxParticles),
    FLOAT_FIELD("particleLifespan", life),
    FLOAT_FIELD("particleLifespanVariance", lifeVar),
    FLOAT_FIELD("angle", angle),
    FLOAT_FIELD("angleVariance", angleVar),
    FLOAT_FIELD("speed", speed),
    FLOAT_FIELD("speedVariance", speedVar),
    FLOAT_FIELD("gravityx", gravityX),
    FLOAT_FIELD("gravityy", gravityY),
    FLOAT_FIELD("radialAcceleration", radialAccel),
    FLOAT_FIELD("radialAccelVariance", radialAccelVar),
    FLOAT_FIELD("radialAccelerationVariance", radialAccelVar),
    FLOAT_FIELD("tangentialAcceleration", tangentialAccel),
    FLOAT_FIELD("tangentialAccelVariance", tangentialAccelVar),
    FLOAT_FIELD("tangentialAccelerationVariance", tangentialAccelVar),
    FLOAT_FIELD("startParticleSize", startSize),
    FLOAT_FIELD("startParticleSizeVariance", startSizeVar),
    FLOAT_FIELD("finishParticleSize", endSize),
    FLOAT_FIELD("finishParticleSizeVariance", endSizeVar),
    FLOAT_FIELD("startColorRed", startColor[0]),
    FLOAT_FIELD("startColorGreen", startColor[1]),
    FLOAT_FIELD("startColorBlue", startColor[2]),
    FLOAT_FIELD("startColorAlpha", startColor[3]),
    FLOAT_FIELD("startColorVarianceRed", startColorVar[0]),
    FLOAT_FIELD("startColorVarianceGreen", startColorVar[1]),
    FLOAT_FIELD("startColorVarianceBlue", startColorVar[2]),
    FLOAT_FIELD("startColorVarianceAlpha", startColorVar[3]),
    FLOAT_FIELD("finishColorRed", endColor[0]),
    FLOAT_FIELD("finishColorGreen", endColor[1]),
    FLOAT_FIELD("finishColorBlue", endColor[2]),
    FLOAT_FIELD("finishColorAlpha", endColor[3]),
    FLOAT_FIELD("finishColorVarianceRed", endColorVar[0]),
    FLOAT_FIELD("finishColorVarianceGreen", endColorVar[1]),
    FLOAT_FIELD("finishColorVarianceBlue", endColorVar[2]),
    FLOAT_FIELD("finishColorVarianceAlpha", endColorVar[3]),
    FLOAT_FIELD("rotationStart", startSpin),
    FLOAT_FIELD("rotationStartVariance", startSpinVar),
    FLOAT_FIELD("rotationEnd", endSpin),
    FLOAT_FIELD("rotationEndVariance", endSpinVar),
    FLOAT_FIELD("sourcePositionVariancex", sourceVarX),
    FLOAT_FIELD("sourcePositionVariancey", sourceVarY),
    FLOAT_FIELD("maxRadius", maxRadius),
    FLOAT_FIELD("maxRadiusVariance", maxRadiusVar),
    FLOAT_FIELD("minRadius", minRadius),
    FLOAT_FIELD("minRadiusVariance", minRadiusVar),
    FLOAT_FIELD("rotatePerSecond", rotatePerSecond),
    FLOAT_FIELD("rotatePerSecondVariance", rotatePerSecondVar),
    INT_FIELD("blendFuncSource", blendSrc),
    INT_FIELD("blendFuncDestination", blendDst),
    FIELD("textureFileName", Kind::String, textureFile),
};

#undef FIELD
#undef FLOAT_FIELD
#undef INT_FIELD

// Matches the whole key, case included. Null means the key is unknown, and the caller then skips
// its value.
const Field* findField(std::string_view key) {
    for (const Field& f : kFields)
        if (key == f.key) return &f;
    return nullptr;
}

// A finite number written in full (surrounding blanks allowed); NaN, infinities and trailing junk fail.
bool parseNumber(const char* text, double& out) {
    // GetText() gives null for an element without text.
    if (!text) return false;
    // strtod sets errno on a range error but does not reset it on success, so an ERANGE left by
    // earlier code would make a good number fail.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // end == text means no number was found. strtod itself accepts "inf" and "nan", so isfinite
    // has to turn them away.
    if (end == text || errno == ERANGE || !std::isfinite(v)) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // strtod skips leading blanks and the loop above skips trailing ones, so "1.5 " passes and
    // "1.5px" fails. `out` is written only on success.
    if (*end != '\0') return false;
    out = v;
    return true;
}

bool isNumberElement(const char* name) {
    return std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0;
}

// Writes one value into the member its key names. False means the element type or its text does
// not fit the field, and parseEmitterPlist then gives up the whole file.
bool store(EmitterConfig& c, const Field& f, const tinyxml2::XMLElement& value) {
    void* target = f.target(c);
    const char* name = value.Name();
    if (f.kind == Kind::String) {
        if (std::strcmp(name, "string") != 0) return false;
        const char* text = value.GetText();
        *static_cast<std::string*>(target) = text ? text : "";
        return true;
    }
    // Either number element serves either numeric kind, so an integer element can fill a float
    // member.
    if (!isNumberElement(name)) return false;
    double v;
    if (!parseNumber(value.GetText(), v)) return false;
    // The range is checked on the double first, as converting an out-of-range value to int is
    // undefined. 50.9 is stored as 50 and -0.5 as 0.
    if (f.kind == Kind::Int) {
        // Editors often write the integer keys as reals ("50.0"); the fraction is dropped.
        if (v < double(INT_MIN) || v > double(INT_MAX)) return false;
        *static_cast<int*>(target) = int(v);
    } else {
        // A double can be finite and still too large for a float: 1e39 gets through parseNumber
        // and is refused here.
        if (std::fabs(v) > double(std::numeric_limits<float>::max())) return false;
        *static_cast<float*>(target) = float(v);
    }
    return true;
}

}  // namespace

// All or nothing: a known key with a bad value, a broken pair or a missing required key gives no
// config at all, not a partly filled one.
std::optional<EmitterConfig> parseEmitterPlist(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return std::nullopt;
    tinyxml2::XMLDocument doc;
    // The length is passed along because the vector's bytes need not end in a NUL.
    if (doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != tinyxml2::XML_SUCCESS)
        return std::nullopt;
    const tinyxml2::XMLElement* plist = doc.RootElement();
    if (!plist || std::strcmp(plist->Name(), "plist") != 0) return std::nullopt;
    const tinyxml2::XMLElement* dict = plist->FirstChildElement();
    if (!dict || std::strcmp(dict->Name(), "dict") != 0) return std::nullopt;

    // Members whose keys are absent from the file keep the values EmitterConfig starts with.
    EmitterConfig c;
    bool haveMax = false, haveLife = false;
    // The children of the dict alternate between key and value, so each round consumes two
    // siblings. The loop ends when no element follows a value.
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement(); key;) {
        // Anything else in this position means keys and values are out of step, and the pairs
        // after it could not be relied on.
        if (std::strcmp(key->Name(), "key") != 0) return std::nullopt;
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value) return std::nullopt;
        const char* keyText = key->GetText();
        // Unknown keys (editor settings, embedded image data, ...) are skipped whatever their type.
        if (const Field* f = findField(keyText ? keyText : "")) {
            if (!store(c, *f, *value)) return std::nullopt;
            // Compares the address the row fills, which spares a second comparison of key names.
            // The flag records that the key was present, whatever its value.
            haveMax |= f->target(c) == &c.maxParticles;
            haveLife |= f->target(c) == &c.life;
        }
        key = value->NextSiblingElement();
    }
    // These two keys are required because emissionRateOf divides one by the other.
    if (!haveMax || !haveLife) return std::nullopt;
    if (c.maxParticles <= 0 || c.maxParticles > kMaxParticlesLimit) return std::nullopt;
    if (c.emitterType != 0 && c.emitterType != 1) return std::nullopt;
    // What a file can ask for is bounded: a swarm of particles that live for no time is work for the
    // CPU and nothing on the screen.
    c.maxParticles = std::min(c.maxParticles, kMaxParticlesPerSystem);
    // A life of zero or less is left alone, not raised to the minimum; emissionRateOf gives 0 for
    // it.
    if (c.life > 0) c.life = std::max(c.life, kMinParticleLife);
    return c;
}

float emissionRateOf(const EmitterConfig& c) {
    // Written as !(life > 0) so that a NaN life also gives 0, which life <= 0 would let through.
    if (!(c.life > 0) || c.maxParticles <= 0) return 0.f;
    // The minimum life is applied again since a config need not come from parseEmitterPlist. 100
    // particles with a life of 2 give a rate of 50 as long as neither limit applies.
    return std::min(float(c.maxParticles) / std::max(c.life, kMinParticleLife), kMaxEmissionRate);
}

}  // namespace engine
