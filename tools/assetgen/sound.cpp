/*
 * Renders game sounds and music from parameters alone and encodes the result as MP3. synthesise
 * sizes a Track from the requested milliseconds and lets effect or music add notes and noise to
 * it. Those voices sum into the buffer through Track::add, then toPcm interleaves it and normalise
 * sets its loudness. Order matters: reverb processes what the track already holds, so it follows
 * the last note, and levelling comes last because it measures the finished mix. encodeMp3 is a
 * separate step on the resulting Pcm.
 */
#include "sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace art {

namespace {

// Both targets are on the scale of gatedLoudnessDb, where a mean square of 1 is 0 dB. The 5 dB
// between them puts music at about 0.56 times the amplitude of an effect.
constexpr double kEffectTargetDb = -16.0;  // every effect is brought to this loudness
constexpr double kMusicTargetDb = -21.0;   // music sits under the effects

/// A buffer of one or two channels. Music tracks wrap around: what rings past the end continues at
/// the start, so the track loops without a seam.
struct Track {
    int channels;
    long n;
    bool wrap;
    // r stays empty on a one-channel track, so check channels before indexing it.
    std::vector<float> l, r;
    Track(int ch, long frames, bool w)
        : channels(ch), n(frames), wrap(w), l(frames, 0.f), r(ch == 2 ? frames : 0, 0.f) {}
    // Mixes by adding, so voices may overlap and be drawn in any order. Sums may go beyond 1 here,
    // since normalise brings the level back later. On a track that doesn't wrap, frames outside it
    // are dropped, so callers needn't clip their notes. One-channel tracks ignore pan.
    void add(long i, double v, double pan = 0) {
        if (wrap) {
            i %= n;
            // The remainder keeps the sign of i in C++: with n = 100, frame -3 gives -3 and
            // becomes 97.
            if (i < 0) i += n;
        } else if (i < 0 || i >= n) {
            return;
        }
        if (channels == 1) {
            l[i] += float(v);
        } else {
            // Pan runs from -1 (left) to 1 (right). At 0 the angle is 45 degrees and both gains
            // are 0.707 * 1.414 = 1; at -1 the left gain is 1.414 and the right one 0.
            double a = (pan + 1) * M_PI / 4;  // equal-power pan, unity in the middle
            l[i] += float(v * std::cos(a) * M_SQRT2);
            r[i] += float(v * std::sin(a) * M_SQRT2);
        }
    }
};

long at(double seconds) {
    return long(std::lround(seconds * kSampleRate));
}

enum class Wave { Sine, Triangle, Square, Saw };

// One sample at the given phase in radians. freq doesn't drive the oscillator: it only decides how
// many harmonics the saw may use.
double waveform(Wave w, double phase, double freq) {
    switch (w) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle:
            // asin(sin(phase)) folds the phase into straight ramps between -pi/2 and pi/2, and
            // 2/pi scales them to the range -1 to 1.
            return (2 / M_PI) * std::asin(std::sin(phase));
        case Wave::Square:
            // tanh rounds the corners of the square, which softens its high harmonics. The peak is
            // tanh(3) * 0.8, about 0.8.
            return std::tanh(3 * std::sin(phase)) * 0.8;
        case Wave::Saw: {
            // Additive, kept below the Nyquist frequency.
            double s = 0;
            // At an eighth of the sample rate this gives 4 harmonics, and low notes stop at 10.
            // The inner max avoids dividing by zero, the outer one keeps the fundamental for very
            // high notes.
            int k = std::max(1, std::min(10, int(kSampleRate / 2 / std::max(freq, 1.0))));
            for (int h = 1; h <= k; ++h) s += std::sin(h * phase) / std::pow(h, 1.3);
            return s * 0.6;
        }
    }
    return 0;
}

// Callers fill this with positional braces, so the order attack, decay, release must not change.
// Attack and release are in seconds.
struct Env {
    double attack = 0.005;
    // The level is multiplied by exp(-decay * s), so a rate of 6 leaves about 0.25 % after one
    // second.
    double decay = 6;  // exponential decay rate per second (0: sustained)
    double release = 0.03;
};

/// A note gliding exponentially from f0 to f1 over its length.
void tone(Track& t, double start, double dur, double f0, double f1, double amp, Wave w, Env e = {},
          double pan = 0, double vibrato = 0) {
    long i0 = at(start), len = at(dur);
    double phase = 0;
    for (long k = 0; k < len; ++k) {
        double s = double(k) / kSampleRate;
        // Equal times give equal musical intervals: from 400 to 1600 Hz the halfway point is 800
        // Hz, not 1000. f0 and f1 must be positive.
        double f = f0 * std::pow(f1 / f0, s / dur);
        // The vibrato wobbles 5.5 times a second and grows to full depth over the first 0.2 s, so
        // the note starts on pitch.
        if (vibrato > 0) f *= 1 + vibrato * std::sin(2 * M_PI * 5.5 * s) * std::min(1.0, s / 0.2);
        // Phase is accumulated step by step because f changes: computing it as 2 * pi * f * s
        // would give the wrong pitch during a glide.
        phase += 2 * M_PI * f / kSampleRate;
        double env = std::min(1.0, s / std::max(e.attack, 1e-4)) * std::exp(-e.decay * s);
        double rem = dur - s;
        // A raised cosine takes the last e.release seconds from 1 down to 0. It multiplies the
        // decay, so a note still loud at its end closes without a click.
        if (rem < e.release) env *= 0.5 - 0.5 * std::cos(M_PI * rem / e.release);
        t.add(i0 + k, amp * env * waveform(w, phase, f), pan);
    }
}

/// A struck bell or mallet: a few partials, the higher ones dying faster.
void bell(Track& t, double start, double freq, double amp, double decay, double pan = 0,
          bool mallet = false) {
    static const double bellRatio[4] = {1, 2.76, 5.4, 8.93};
    static const double malletRatio[4] = {1, 4.0, 10.0, 2.0};
    static const double gain[4] = {1, 0.45, 0.2, 0.1};
    const double* ratio = mallet ? malletRatio : bellRatio;
    // The length follows the decay: after 6 / decay seconds the fundamental is down to exp(-6),
    // about 0.25 %. A decay of 12 lasts 0.5 s; rates below 1.5 hit the 4 s cap and are closed by
    // the release.
    double dur = std::min(4.0, 6.0 / decay);
    for (int p = 0; p < 4; ++p) {
        double f = freq * ratio[p];
        // Partials near or above half the sample rate would fold back as false lower tones. The
        // pitch is constant, so one test covers the whole note.
        if (f > kSampleRate * 0.45) continue;
        // For the fourth partial the decay rate is 3.4 times the base for a bell and 8.5 times for
        // a mallet, which gives the mallet its short, woody knock.
        Env e{0.002, decay * (1 + p * (mallet ? 2.5 : 0.8)), 0.02};
        // The mallet's last ratio is the octave, a strong interval, so its gain is cut further
        // from 0.1 to 0.03.
        tone(t, start, dur, f, f, amp * gain[p] * (mallet && p == 3 ? 0.3 : 1), Wave::Sine, e, pan);
    }
}

/// Filtered noise: the cutoff of a one-pole low-pass glides from lp0 to lp1 Hz; hp removes rumble.
void noise(Track& t, double start, double dur, double amp, double lp0, double lp1, double hp, Env e,
           uint32_t seed, double pan = 0) {
    // The generator is local, so a given seed repeats the same noise whatever was drawn before.
    Rng rng(seed);
    long i0 = at(start), len = at(dur);
    double low = 0, high = 0, prev = 0;
    for (long k = 0; k < len; ++k) {
        double s = double(k) / kSampleRate;
        double cut = lp0 * std::pow(lp1 / lp0, s / dur);
        // The low-pass coefficient is recomputed for each sample because the cutoff glides. lp0
        // and lp1 must be positive for the ratio to work.
        double a = 1 - std::exp(-2 * M_PI * cut / kSampleRate);
        double x = rng.uniform() * 2 - 1;
        low += a * (x - low);
        double ah = std::exp(-2 * M_PI * hp / kSampleRate);
        // One-pole high-pass on the low-passed signal: it passes on changes of low and leaks away
        // any steady level. hp = 0 turns it off, and the last line of the loop then takes low
        // directly.
        high = ah * (high + low - prev);
        prev = low;
        double env = std::min(1.0, s / std::max(e.attack, 1e-4)) * std::exp(-e.decay * s);
        double rem = dur - s;
        if (rem < e.release) env *= 0.5 - 0.5 * std::cos(M_PI * rem / e.release);
        t.add(i0 + k, amp * env * (hp > 0 ? high : low), pan);
    }
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz. Fractions are allowed.
double midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

/// A small Schroeder reverb mixed into the track; a wrapping track is run twice so its tail reaches
/// the start.
void reverb(Track& t, double wet, double room = 0.8) {
    static const int combLen[4] = {1557, 1617, 1491, 1422};
    static const int apLen[2] = {225, 556};
    for (int ch = 0; ch < t.channels; ++ch) {
        std::vector<float>& x = ch == 0 ? t.l : t.r;
        std::vector<float> dry = x;
        std::vector<std::vector<float>> comb(4), ap(2);
        // The right channel's delays are 23 samples longer (1557 becomes 1580), so the two tails
        // differ and the reverb sounds wide.
        for (int c = 0; c < 4; ++c) comb[c].assign(combLen[c] + ch * 23, 0.f);
        for (int a = 0; a < 2; ++a) ap[a].assign(apLen[a], 0.f);
        std::vector<size_t> ci(4, 0), ai(2, 0);
        long passes = t.wrap ? 2 : 1;
        for (long k = 0; k < t.n * passes; ++k) {
            double in = dry[k % t.n];
            double s = 0;
            for (int c = 0; c < 4; ++c) {
                float y = comb[c][ci[c]];
                comb[c][ci[c]] = float(in + y * room);
                ci[c] = (ci[c] + 1) % comb[c].size();
                s += y;
            }
            s *= 0.25;
            for (int a = 0; a < 2; ++a) {
                float y = ap[a][ai[a]];
                ap[a][ai[a]] = float(s + y * 0.5);
                s = y - 0.5 * s;
                ai[a] = (ai[a] + 1) % ap[a].size();
            }
            // On a wrapping track the first pass only fills the delay lines. The second starts
            // with the ring of the track's end already in them and is the one written out.
            if (k >= t.n * (passes - 1)) x[k % t.n] = float(dry[k % t.n] + wet * s);
        }
    }
}

Pcm toPcm(const Track& t) {
    Pcm p;
    p.channels = t.channels;
    p.samples.resize(size_t(t.n) * t.channels);
    for (long k = 0; k < t.n; ++k) {
        if (t.channels == 1) {
            p.samples[k] = t.l[k];
        } else {
            p.samples[2 * k] = t.l[k];
            p.samples[2 * k + 1] = t.r[k];
        }
    }
    return p;
}

// Applies one gain to the whole buffer: from -26 dB to a target of -16 dB it is 10^(10/20), about
// 3.16. Peaks caught by the limiter can leave the result slightly below the target. Silence stays
// silent, because zero samples remain zero.
void normalise(Pcm& p, double targetDb, bool fadeEdges) {
    double db = gatedLoudnessDb(p);
    double gain = std::pow(10.0, (targetDb - db) / 20.0);
    for (float& s : p.samples) {
        double x = s * gain;
        double a = std::fabs(x);
        // Soft limiter: untouched below 0.8, never above 1.
        if (a > 0.8) x = std::copysign(0.8 + 0.2 * std::tanh((a - 0.8) / 0.2), x);
        s = float(x);
    }
    // Forces the first and last frames to zero to prevent clicks. Loops skip it, since the fades
    // would be heard as a gap at the seam. The min calls keep both ramps inside very short
    // buffers.
    if (fadeEdges) {
        size_t frames = p.frames();
        size_t fin = std::min<size_t>(frames, 44), fout = std::min<size_t>(frames, 441);
        for (size_t k = 0; k < fin; ++k)
            for (int c = 0; c < p.channels; ++c) p.samples[k * p.channels + c] *= float(k) / fin;
        for (size_t k = 0; k < fout; ++k)
            for (int c = 0; c < p.channels; ++c)
                p.samples[(frames - 1 - k) * p.channels + c] *= float(k) / fout;
    }
}

// ---- effects ------------------------------------------------------------------------------------------

// The pops climb a major pentatonic scale, one step per duck of the group.
const int kPopSteps[15] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24, 26, 28, 31, 33};

// Times are fixed in seconds and don't scale with the requested length: a track shorter than its
// recipe cuts it off, a longer one ends in silence. A kind that matches no branch leaves the track
// silent.
void effect(Track& t, const assetinv::Sound& s) {
    const std::string& k = s.kind;
    // Noise is seeded from the path rather than the kind, so two sounds of one kind can have
    // different noise.
    uint32_t seed = hashString(s.path);
    if (k == "pop") {
        // The clamp keeps the index inside the table: param 1 gives note 64, param 6 gives 64 + 12
        // = 76, and anything above 15 repeats the top step.
        double f = midi(64 + kPopSteps[std::clamp(s.param, 1, 15) - 1]);
        tone(t, 0, 0.04, f * 0.6, f * 1.15, 0.9, Wave::Sine, {0.001, 8, 0.005});
        // Starts at the pitch where the chirp ends, 5 ms before it is over. That overlap equals
        // the chirp's release, so the two blend into one sound.
        tone(t, 0.035, 0.26, f * 1.15, f * 1.05, 0.8, Wave::Sine, {0.002, 14, 0.05});
        tone(t, 0.035, 0.2, f * 2.3, f * 2.1, 0.2, Wave::Sine, {0.002, 22, 0.05});
        noise(t, 0, 0.012, 0.5, 6000, 3000, 800, {0.0005, 60, 0.004}, seed);
    } else if (k == "tap") {
        tone(t, 0, 0.08, 1300, 900, 0.8, Wave::Sine, {0.001, 45, 0.01});
        noise(t, 0, 0.01, 0.5, 8000, 4000, 1500, {0.0005, 80, 0.004}, seed);
    } else if (k == "click") {
        double f = s.param == 1 ? 1500 : 820;
        tone(t, 0, 0.1, f, f * 0.8, 0.8, Wave::Triangle, {0.001, 40, 0.01});
        tone(t, 0, 0.05, f * 2, f * 1.8, 0.25, Wave::Sine, {0.001, 70, 0.01});
    } else if (k == "blip") {
        double a = s.param == 1 ? midi(76) : midi(72), b = s.param == 1 ? midi(83) : midi(79);
        tone(t, 0, 0.07, a, a * 1.05, 0.7, Wave::Triangle, {0.002, 20, 0.01});
        tone(t, 0.06, 0.13, b, b * 1.03, 0.8, Wave::Triangle, {0.002, 18, 0.03});
        if (s.param == 2) reverb(t, 0.25, 0.6);
    } else if (k == "ting") {
        bell(t, 0, midi(93), 0.6, 12);
        bell(t, 0.05, midi(100), 0.35, 16);
    } else if (k == "landing") {
        tone(t, 0, 0.18, 190, 70, 0.9, Wave::Sine, {0.002, 18, 0.03});
        noise(t, 0, 0.1, 0.35, 900, 300, 0, {0.001, 30, 0.02}, seed);
    } else if (k == "splash") {
        tone(t, 0, 0.12, 300, 900, 0.6, Wave::Sine, {0.002, 20, 0.02});
        noise(t, 0.02, 0.34, 0.6, 5000, 1500, 600, {0.01, 9, 0.08}, seed);
    } else if (k == "boom") {
        noise(t, 0, 1.25, 1.0, 4000, 150, 0, {0.002, 3.2, 0.2}, seed);
        tone(t, 0, 1.0, 95, 32, 1.0, Wave::Sine, {0.004, 3.5, 0.2});
        // A different seed keeps this short crack from repeating the first samples of the long
        // rumble.
        noise(t, 0, 0.05, 0.7, 9000, 5000, 1000, {0.0005, 40, 0.01}, seed + 1);
    } else if (k == "shimmer") {
        static const int notes[5] = {84, 88, 91, 96, 100};
        for (int i = 0; i < 5; ++i) bell(t, i * 0.07, midi(notes[i]), 0.5, 7, (i - 2) * 0.2);
        noise(t, 0, 0.6, 0.12, 12000, 9000, 5000, {0.05, 4, 0.15}, seed);
        reverb(t, 0.3);
    } else if (k == "drop") {
        tone(t, 0, 0.45, 1300, 380, 0.55, Wave::Sine, {0.01, 2, 0.05}, 0, 0.01);
        for (int i = 0; i < 3; ++i)
            tone(t, 0.42 + i * 0.11, 0.12, 260, 600, 0.7, Wave::Sine, {0.002, 18, 0.02});
    } else if (k == "praise") {
        static const int notes[4] = {79, 83, 86, 91};
        for (int i = 0; i < 4; ++i) bell(t, i * 0.08, midi(notes[i]), 0.55, 5.5);
        reverb(t, 0.3);
    } else if (k == "ding") {
        bell(t, 0, midi(88), 0.6, 14, 0, true);
        bell(t, 0.04, midi(95), 0.5, 16, 0, true);
    } else if (k == "bonus_start") {
        static const int notes[4] = {72, 76, 79, 84};
        for (int i = 0; i < 3; ++i)
            tone(t, i * 0.1, 0.12, midi(notes[i]), midi(notes[i]), 0.45, Wave::Square, {0.005, 6, 0.03});
        tone(t, 0.3, 0.65, midi(84), midi(84), 0.45, Wave::Square, {0.005, 3, 0.2}, 0, 0.006);
        tone(t, 0.3, 0.65, midi(76), midi(76), 0.25, Wave::Triangle, {0.005, 3, 0.2});
        reverb(t, 0.2);
    } else if (k == "bonus_over") {
        tone(t, 0, 0.16, midi(76), midi(75), 0.6, Wave::Triangle, {0.003, 10, 0.03});
        tone(t, 0.15, 0.29, midi(72), midi(70), 0.6, Wave::Triangle, {0.003, 8, 0.06});
    } else if (k == "white_bonus") {
        tone(t, 0, 0.5, 500, 2200, 0.3, Wave::Sine, {0.05, 2, 0.1});
        static const int notes[3] = {81, 85, 88};
        for (int i = 0; i < 3; ++i) bell(t, 0.35 + i * 0.05, midi(notes[i]), 0.45, 5, (i - 1) * 0.3);
        noise(t, 0.3, 0.6, 0.1, 14000, 9000, 6000, {0.05, 4, 0.15}, seed);
        reverb(t, 0.3);
    } else if (k == "fanfare") {
        static const int notes[4] = {72, 76, 79, 84};
        for (int i = 0; i < 3; ++i)
            tone(t, i * 0.12, 0.13, midi(notes[i]), midi(notes[i]), 0.4, Wave::Saw, {0.01, 5, 0.03});
        for (int n : {72, 76, 79, 84})
            tone(t, 0.36, 1.0, midi(n), midi(n), 0.22, Wave::Saw, {0.01, 1.5, 0.3}, (n - 78) / 12.0, 0.004);
        for (int i = 0; i < 6; ++i) bell(t, 0.36 + i * 0.09, midi(96 + (i % 3) * 3), 0.15, 8);
        reverb(t, 0.25);
    } else if (k == "count") {
        for (int i = 0; i < 24; ++i) {
            // Each tick is 3 % higher than the one before, from 900 Hz to about 1776 Hz at the
            // 24th, nearly an octave.
            double f = 900 * std::pow(1.03, i);
            tone(t, i * 0.04, 0.035, f, f, 0.5, Wave::Triangle, {0.001, 60, 0.005});
        }
    } else if (k == "readygo") {
        tone(t, 0.0, 0.16, midi(81), midi(81), 0.5, Wave::Square, {0.005, 4, 0.03});
        tone(t, 0.38, 0.16, midi(81), midi(81), 0.5, Wave::Square, {0.005, 4, 0.03});
        tone(t, 0.76, 0.5, midi(93), midi(93), 0.5, Wave::Square, {0.005, 3, 0.15});
        reverb(t, 0.15);
    } else if (k == "buy") {
        bell(t, 0, midi(91), 0.5, 9, 0, true);
        bell(t, 0.08, midi(96), 0.55, 7, 0, true);
        noise(t, 0, 0.25, 0.2, 9000, 6000, 3000, {0.002, 15, 0.05}, seed);
    } else if (k == "coins") {
        Rng rng(seed);
        for (int i = 0; i < 14; ++i) {
            // The power crowds the coins towards the start: a draw of 0.5 lands at 0.38 * 0.85,
            // about 0.32 s, and the last ones trail off.
            double when = std::pow(rng.uniform(), 1.4) * 0.85;
            bell(t, when, midi(rng.range(86, 100)), 0.35, 14, rng.range(-0.5, 0.5), true);
        }
    } else if (k == "whoosh") {
        noise(t, 0, 0.6, 0.9, 300, 4000, 200, {0.25, 0.5, 0.3}, seed);
    } else if (k == "failed") {
        static const int notes[4] = {67, 66, 65, 64};
        for (int i = 0; i < 3; ++i)
            tone(t, i * 0.28, 0.27, midi(notes[i]), midi(notes[i]) * 0.99, 0.5, Wave::Saw, {0.02, 2, 0.05});
        tone(t, 0.84, 0.56, midi(64), midi(63), 0.5, Wave::Saw, {0.02, 1.2, 0.25}, 0, 0.012);
    } else if (k == "experience") {
        tone(t, 0, 0.85, 400, 1600, 0.45, Wave::Triangle, {0.03, 0.8, 0.1});
        for (int i = 0; i < 5; ++i) bell(t, 0.15 + i * 0.14, midi(88 + i * 2), 0.2, 12, (i - 2) * 0.2);
        reverb(t, 0.2);
    } else if (k == "levelup") {
        static const int notes[5] = {72, 76, 79, 84, 88};
        for (int i = 0; i < 5; ++i)
            tone(t, i * 0.09, 0.12, midi(notes[i]), midi(notes[i]), 0.4, Wave::Square, {0.004, 5, 0.03});
        for (int n : {72, 79, 84, 88})
            tone(t, 0.45, 0.9, midi(n), midi(n), 0.2, Wave::Saw, {0.01, 1.6, 0.3}, (n - 80) / 12.0, 0.005);
        for (int i = 0; i < 4; ++i) bell(t, 0.45 + i * 0.1, midi(96 + i * 4), 0.18, 7);
        reverb(t, 0.25);
    }
}

// ---- music ------------------------------------------------------------------------------------------

struct Song {
    double bpm;
    std::vector<std::vector<int>> chords;  // per bar, MIDI notes of the chord (root first)
    bool loop;
    uint32_t seed;
};

// Lays the song out bar by bar at four beats each, 2.4 s at 100 beats a minute. Chords need at
// least three notes, since the high bell reads the third. The rng serves only the melody, so
// changing how often it is drawn changes every later note of the tune.
void music(Track& t, const Song& song) {
    double beat = 60.0 / song.bpm, bar = 4 * beat;
    Rng rng(song.seed);
    static const int patterns[4][8] = {{1, 0, 1, 1, 0, 1, 1, 0},
                                       {1, 1, 0, 1, 1, 0, 1, 0},
                                       {1, 0, 1, 0, 1, 1, 1, 1},
                                       {1, 0, 0, 1, 1, 0, 1, 0}};
    int prevNote = song.chords[0][1] + 12;
    int bars = int(song.chords.size());
    for (int b = 0; b < bars; ++b) {
        const std::vector<int>& ch = song.chords[b];
        double t0 = b * bar;
        // Only a song that ends has a last bar; there each part plays its first note alone and
        // rings. In a loop the final bar is played in full and its overhang wraps to the start.
        bool last = !song.loop && b == bars - 1;
        // Pad: the chord, held over the bar and overlapping the next.
        for (size_t i = 0; i < ch.size(); ++i)
            tone(t, t0, last ? bar : bar + 0.4, midi(ch[i] + 12), midi(ch[i] + 12), 0.07, Wave::Triangle,
                 {0.35, 0.15, 0.5}, (int(i) - 1) * 0.4);
        // Bass on beats 1 and 3, a pickup before the next bar.
        int root = ch[0] - 12;
        while (root > 50) root -= 12;
        tone(t, t0, beat * 1.6, midi(root), midi(root), 0.38, Wave::Triangle, {0.01, 1.2, 0.08});
        if (!last) {
            tone(t, t0 + 2 * beat, beat * 1.4, midi(root + 7), midi(root + 7), 0.3, Wave::Triangle,
                 {0.01, 1.2, 0.08});
            tone(t, t0 + 3.5 * beat, beat * 0.45, midi(root + 12), midi(root + 12), 0.22, Wave::Triangle,
                 {0.01, 2, 0.05});
        }
        // Soft drums: a thump on 1 and 3, a brush on 2 and 4, a shaker on the eighths.
        for (int q = 0; q < 4; ++q) {
            double tq = t0 + q * beat;
            if (last && q > 0) break;
            if (q % 2 == 0)
                tone(t, tq, 0.18, 110, 45, 0.5, Wave::Sine, {0.002, 14, 0.03});
            else
                noise(t, tq, 0.16, 0.16, 5000, 2500, 900, {0.002, 18, 0.04}, song.seed + b * 8 + q, 0.2);
        }
        for (int e = 0; e < 8 && !last; ++e)
            noise(t, t0 + e * beat / 2, 0.06, e % 2 ? 0.07 : 0.04, 12000, 9000, 5000, {0.002, 50, 0.02},
                  song.seed + 1000 + b * 8 + e, -0.3);
        // Mallet melody over the chord, moving by small steps.
        const int* pat = patterns[(b + (b / 4)) % 4];
        for (int e = 0; e < 8; ++e) {
            if (!pat[e] || (last && e > 0)) continue;
            std::vector<int> choices;
            for (int oct : {12, 24})
                for (int n : ch) choices.push_back(n + oct);
            if (e % 2 == 1) {  // off-beats may pass through the scale between chord tones
                for (int n : ch) choices.push_back(n + 14);
            }
            int best = choices[0];
            double bestScore = 1e9;
            for (int n : choices) {
                // The lowest score wins: distance from the previous note, plus a random amount for
                // variety, plus 6 outside notes 64 to 86. With the 3 added for a repeat, staying
                // on 76 costs as much as moving to 79.
                double score = std::abs(n - prevNote) + rng.range(0, 4) + (n > 86 ? 6 : 0) + (n < 64 ? 6 : 0);
                if (n == prevNote) score += 3;
                if (score < bestScore) bestScore = score, best = n;
            }
            prevNote = best;
            bell(t, t0 + e * beat / 2, midi(best), last ? 0.32 : 0.26, last ? 2.5 : 5.5, 0.25, true);
        }
        // A high bell every other bar.
        if (b % 2 == 1 && !last) bell(t, t0 + 3 * beat, midi(ch[2] + 36), 0.07, 4, -0.5);
    }
    // Must come before the fade below, so that the reverb tail fades with the notes.
    reverb(t, 0.22);
    if (!song.loop) {
        // The last bar rings out to silence.
        long fade = at(bar), start = t.n - fade;
        for (long k = start; k < t.n; ++k) {
            double g = 1.0 - double(k - start) / fade;
            t.l[k] *= float(g * g);
            if (t.channels == 2) t.r[k] *= float(g * g);
        }
    }
}

}  // namespace

// Mean power over 50 ms windows, counting only the loud ones, so silence or a long tail doesn't
// make a short sound seem quiet. With half the windows at 0.01 and half silent the result is -20
// dB, not -23. There is no frequency weighting. p must hold at least one frame.
double gatedLoudnessDb(const Pcm& p) {
    size_t win = kSampleRate / 20, frames = p.frames();
    std::vector<double> energy;
    for (size_t s = 0; s < frames; s += win) {
        double e = 0;
        size_t end = std::min(frames, s + win);
        for (size_t k = s; k < end; ++k)
            for (int c = 0; c < p.channels; ++c)
                e += double(p.samples[k * p.channels + c]) * p.samples[k * p.channels + c];
        // The last window may be shorter, so its energy is divided by its real size.
        energy.push_back(e / double((end - s) * p.channels));
    }
    double peak = *std::max_element(energy.begin(), energy.end());
    // Digital silence has no logarithm; this floor stands in for it.
    if (peak <= 0) return -120;
    double sum = 0;
    int count = 0;
    for (double e : energy)
        if (e >= peak * 1e-3) sum += e, ++count;  // windows within 30 dB of the loudest
    return 10 * std::log10(sum / count);
}

Pcm synthesise(const assetinv::Sound& s) {
    long frames = long(s.ms) * kSampleRate / 1000;
    if (s.music) {
        // The wrap flag must agree with song.loop below. The wrap falls at the end of the track,
        // not of the last bar, so the loop keeps time only if s.ms matches the song: 10 bars * 2.4
        // s = 24000 ms.
        Track t(2, frames, s.kind == "music_lake");
        // Chords as MIDI notes, root first.
        const std::vector<int> C{60, 64, 67}, F{53, 57, 60}, G{55, 59, 62}, Am{57, 60, 64}, Bb{58, 62, 65},
            Dm{62, 65, 69}, Gm{55, 58, 62};
        Song song;
        if (s.kind == "music_lake")  // F major, ten bars at 100 beats a minute: 24 s, ending on the
                                     // dominant that leads back to the start
            song = {100, {F, Am, Bb, C, F, Dm, Gm, C, Bb, C}, true, 7};
        else  // C major, eight bars, a happy cadence that rings out
            song = {100, {C, G, Am, F, C, G, F, C}, false, 9};
        music(t, song);
        Pcm p = toPcm(t);
        normalise(p, kMusicTargetDb, !t.wrap);
        return p;
    }
    Track t(1, frames, false);
    effect(t, s);
    Pcm p = toPcm(t);
    normalise(p, kEffectTargetDb, true);
    return p;
}

// Returns an empty vector on failure, and each path after lame_init closes the encoder. The steps
// are tied to their order: settings, lame_init_params, the audio, the flush, the Info frame, and
// only then lame_close.
std::vector<uint8_t> encodeMp3(const Pcm& pcm) {
    lame_t g = lame_init();
    if (!g) return {};
    lame_set_in_samplerate(g, kSampleRate);
    // Set explicitly because LAME may otherwise pick a lower output rate to suit a low bit rate.
    lame_set_out_samplerate(g, kSampleRate);
    lame_set_num_channels(g, pcm.channels);
    lame_set_mode(g, pcm.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(g, vbr_off);
    // Synthesised tones and noise bursts need no more than 64 kbit/s mono for effects and 96 kbit/s
    // joint stereo for music; the first visit in a browser downloads every one of them.
    lame_set_brate(g, pcm.channels == 1 ? 64 : 96);
    lame_set_quality(g, 3);
    lame_set_bWriteVbrTag(g, 1);  // the Info frame carries delay and padding for gapless decoding
    // Keeps ID3 data out of the stream, so that it begins with the placeholder frame that is
    // overwritten at the end.
    lame_set_write_id3tag_automatic(g, 0);
    if (lame_init_params(g) < 0) {
        lame_close(g);
        return {};
    }
    std::vector<uint8_t> out;
    const int chunk = 4096;
    // LAME's worst case for one call is 1.25 * samples + 7200 bytes, here 12320. The flush reuses
    // the same buffer.
    std::vector<unsigned char> buf(size_t(1.25 * chunk + 7200));
    size_t frames = pcm.frames();
    for (size_t f = 0; f < frames; f += chunk) {
        int n = int(std::min<size_t>(chunk, frames - f));
        int got;
        if (pcm.channels == 1)
            got = lame_encode_buffer_ieee_float(g, pcm.samples.data() + f, pcm.samples.data() + f, n,
                                                buf.data(), int(buf.size()));
        else
            got = lame_encode_buffer_interleaved_ieee_float(g, pcm.samples.data() + 2 * f, n, buf.data(),
                                                            int(buf.size()));
        if (got < 0) {
            lame_close(g);
            return {};
        }
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    // The encoder holds back samples between calls; without the flush the end of the sound would
    // be missing.
    int got = lame_encode_flush(g, buf.data(), int(buf.size()));
    if (got < 0) {
        lame_close(g);
        return {};
    }
    out.insert(out.end(), buf.begin(), buf.begin() + got);
    // The first frame was a placeholder for the Info frame: fill it in now that the length is known.
    std::vector<unsigned char> tag(8192);
    size_t tagSize = lame_get_lametag_frame(g, tag.data(), tag.size());
    // The frame replaces bytes in place, so the length of the stream doesn't change. A size of
    // zero means there is no such frame, and the stream stays as it is.
    if (tagSize > 0 && tagSize <= out.size()) std::copy(tag.begin(), tag.begin() + tagSize, out.begin());
    lame_close(g);
    return out;
}

}  // namespace art
