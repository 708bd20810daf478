// Particle emitter files in the property-list format: one dict of keys, each followed by its value.
#include "particles.h"

#include <cstdio>
#include <string>
#include <vector>

namespace art {

namespace {

// Builds the XML text of one particle emitter in memory and returns it. The base function fills an
// ordered list with a full set of keys, particleFile picks a preset by the particle's kind and
// adjusts that list, and a final loop prints it pair by pair. Values are stored as finished XML
// elements, so the loop needs to know nothing about types. The list's order is the order in the
// output, and base has to run before the set functions, which look for entries already there.
struct Emitter {
    std::vector<std::pair<std::string, std::string>> entries;  // key, value element
    // Keeps four significant digits: 0.75 stays 0.75, while 12346 would become 1.235e+04.
    void real(const std::string& key, double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "<real>%.4g</real>", v);
        entries.emplace_back(key, buf);
    }
    void integer(const std::string& key, int v) {
        entries.emplace_back(key, "<integer>" + std::to_string(v) + "</integer>");
    }
    // The text goes in unescaped, so it must already be valid inside an XML element.
    void text(const std::string& key, const std::string& v) {
        entries.emplace_back(key, "<string>" + v + "</string>");
    }
    void color(const std::string& prefix, double r, double g, double b, double a) {
        real(prefix + "Red", r);
        real(prefix + "Green", g);
        real(prefix + "Blue", b);
        real(prefix + "Alpha", a);
    }
};

// Every key of the format with neutral values; the presets override what they use.
Emitter base(const std::string& texture) {
    Emitter e;
    e.integer("emitterType", 0);
    // Emission lasts 0.1 s and a particle lives at most 0.6 + 0.2 s, so the whole effect is over
    // after about 0.9 s.
    e.real("duration", 0.1);
    e.integer("maxParticles", 36);
    e.real("particleLifespan", 0.6);
    e.real("particleLifespanVariance", 0.2);
    e.real("angle", 90);
    // A spread of 180 to either side covers the full circle, so the angle of 90 favours no
    // direction.
    e.real("angleVariance", 180);
    e.real("speed", 210);
    e.real("speedVariance", 60);
    e.real("gravityx", 0);
    e.real("gravityy", -400);
    e.real("radialAcceleration", 0);
    e.real("radialAccelVariance", 0);
    e.real("tangentialAcceleration", 0);
    e.real("tangentialAccelVariance", 0);
    e.real("startParticleSize", 40);
    e.real("startParticleSizeVariance", 10);
    e.real("finishParticleSize", 16);
    e.real("finishParticleSizeVariance", 4);
    // White leaves the texture's own colours untinted; the finish colour differs only in alpha, so
    // particles fade without changing hue.
    e.color("startColor", 1, 1, 1, 1);
    e.color("startColorVariance", 0, 0, 0, 0);
    e.color("finishColor", 1, 1, 1, 0);
    e.color("finishColorVariance", 0, 0, 0, 0);
    e.real("rotationStart", 0);
    e.real("rotationStartVariance", 180);
    e.real("rotationEnd", 360);
    e.real("rotationEndVariance", 180);
    e.integer("blendFuncSource", 770);
    e.integer("blendFuncDestination", 771);
    e.text("textureFileName", texture);
    e.real("sourcePositionx", 0);
    e.real("sourcePositiony", 0);
    e.real("sourcePositionVariancex", 8);
    e.real("sourcePositionVariancey", 8);
    e.real("maxRadius", 0);
    e.real("maxRadiusVariance", 0);
    e.real("minRadius", 0);
    e.real("minRadiusVariance", 0);
    e.real("rotatePerSecond", 0);
    e.real("rotatePerSecondVariance", 0);
    return e;
}

// Replaces the first entry with this key in place, so its position in the output stays; an unknown
// key goes to the end. The value must be a complete element, tags included.
void set(Emitter& e, const std::string& key, const std::string& value) {
    for (auto& kv : e.entries)
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    e.entries.emplace_back(key, value);
}
// Must format exactly as Emitter::real does, so that base values and overrides look alike in the
// output.
void setReal(Emitter& e, const std::string& key, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<real>%.4g</real>", v);
    set(e, key, buf);
}
void setInt(Emitter& e, const std::string& key, int v) {
    set(e, key, "<integer>" + std::to_string(v) + "</integer>");
}

}  // namespace

// An unrecognised kind gets the base values, just as "pop" does. For the texture, "fx/star.png"
// gives "star.png"; without a slash, npos + 1 wraps to 0 and the whole name is kept.
std::string particleFile(const assetinv::Particle& p) {
    // The file names its texture relative to its own folder.
    std::string texture = p.texture.substr(p.texture.find_last_of('/') + 1);
    Emitter e = base(texture);
    if (p.kind == "blast") {
        // The red bomb's addition blast: a short hot puff, drawn additively.
        setReal(e, "duration", 0.15);
        setInt(e, "maxParticles", 40);
        setReal(e, "particleLifespan", 0.5);
        setReal(e, "speed", 220);
        // Cancels the base's downward pull, so the puff spreads evenly around its source.
        setReal(e, "gravityy", 0);
        setReal(e, "startParticleSize", 48);
        setReal(e, "finishParticleSize", 16);
        e.color("startColor", 1, 0.75, 0.3, 1);
        e.color("startColorVariance", 0, 0.15, 0.1, 0);
        e.color("finishColor", 1, 0.2, 0.1, 0);
        setInt(e, "blendFuncDestination", 1);
    } else if (p.kind == "sparkle") {
        // The recolour item's burst of stars in every hue.
        setReal(e, "duration", 0.2);
        setInt(e, "maxParticles", 30);
        setReal(e, "particleLifespan", 0.7);
        setReal(e, "speed", 120);
        setReal(e, "gravityy", -60);
        setReal(e, "startParticleSize", 32);
        setReal(e, "finishParticleSize", 0);
        e.color("startColor", 0.9, 0.9, 0.9, 1);
        e.color("startColorVariance", 0.1, 0.3, 0.3, 0);
        setInt(e, "blendFuncDestination", 1);
    } else if (p.kind == "swirl") {
        // The skill recolour: particles circling inwards (radius mode).
        setInt(e, "emitterType", 1);
        setReal(e, "duration", 0.3);
        setInt(e, "maxParticles", 36);
        setReal(e, "particleLifespan", 0.6);
        // Particles start 50 to 70 from the centre and move in to the minimum radius of 0. The
        // base's speed and gravity stay in the file but belong to the other emitter mode.
        setReal(e, "maxRadius", 60);
        setReal(e, "maxRadiusVariance", 10);
        setReal(e, "minRadius", 0);
        // Over the 0.6 s lifespan this makes 216 degrees, a little over half a turn.
        setReal(e, "rotatePerSecond", 360);
        setReal(e, "rotatePerSecondVariance", 60);
        setReal(e, "startParticleSize", 30);
        setReal(e, "finishParticleSize", 8);
        e.color("startColor", 1, 0.95, 0.7, 1);
        setInt(e, "blendFuncDestination", 1);
    }
    // "pop" keeps the base: feathers of the duck's colour flying out and falling.
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // The value already carries its tags, so only the key is wrapped here.
    for (const auto& kv : e.entries) out += "    <key>" + kv.first + "</key>\n    " + kv.second + "\n";
    out += "</dict>\n</plist>\n";
    return out;
}

}  // namespace art
