// The sounds stage: menu sounds, race signals, surface and effect sounds, and the engine loops.
#include <functional>
#include <string>
#include <vector>

#include "audio.h"
#include "data/codes.h"
#include "databuild.h"
#include "jobs.h"

using namespace audio;

namespace {

constexpr int RATE = 22050;

Buffer mono(float seconds) { return Buffer(RATE, 1, size_t(seconds * float(RATE))); }

enum class Wave { Sine, Triangle, Square, Saw };

// Adds a note: start and length in seconds, frequency gliding from hz to hzEnd, with a short
// attack and an exponential decay.
void tone(Buffer& b, float start, float length, float hz, float hzEnd, Wave w, float amp, float attack,
          float decaySeconds) {
    Osc o;
    const size_t s0 = size_t(start * RATE), n = size_t(length * RATE);
    for (size_t i = 0; i < n && s0 + i < b.frames(); ++i) {
        const float t = float(i) / RATE;
        const float f = hz + (hzEnd - hz) * t / length;
        const float dt = f / RATE;
        float v = 0;
        switch (w) {
            case Wave::Sine: v = o.sine(dt); break;
            case Wave::Triangle: v = o.triangle(dt); break;
            case Wave::Square: v = o.square(dt); break;
            case Wave::Saw: v = o.saw(dt); break;
        }
        const float env = std::min(1.0f, t / std::max(attack, 1e-4f)) * decay(t, decaySeconds) *
                          std::min(1.0f, (length - t) / 0.004f);
        b.data[s0 + i] += v * amp * env;
    }
}

// Band-passed noise whose centre glides from f0 to f1, shaped by an attack-decay envelope.
void noiseSweep(Buffer& b, float start, float length, float f0, float f1, float q, float amp, float attack,
                float decaySeconds, uint32_t seed) {
    Noise nz(seed);
    Svf f;
    const size_t s0 = size_t(start * RATE), n = size_t(length * RATE);
    for (size_t i = 0; i < n && s0 + i < b.frames(); ++i) {
        const float t = float(i) / RATE;
        f.set(f0 + (f1 - f0) * t / length, q, RATE);
        const float env = std::min(1.0f, t / std::max(attack, 1e-4f)) * decay(t, decaySeconds) *
                          std::min(1.0f, (length - t) / 0.004f);
        b.data[s0 + i] += f.bp(nz.white()) * amp * env;
    }
}

// Makes a loop of `loopSeconds` from a longer rendering: the extra tail is cross-faded (equal
// power) into the beginning, so the end runs on into the start without a click.
Buffer loopFrom(const Buffer& longer, float loopSeconds, float fadeSeconds) {
    const size_t L = size_t(loopSeconds * RATE), X = size_t(fadeSeconds * RATE);
    Buffer out = mono(loopSeconds);
    for (size_t i = 0; i < L; ++i) out.data[i] = longer.data[i];
    for (size_t i = 0; i < X; ++i) {
        const float t = float(i) / float(X);
        out.data[i] = longer.data[i] * std::sin(t * PI / 2) + longer.data[L + i] * std::cos(t * PI / 2);
    }
    return out;
}

// ---- Menu sounds and signals --------------------------------------------------------------------

Buffer menuSound(int n) {
    Buffer b = mono(n == SE_REFUSED ? 0.36f : 0.5f);
    switch (n) {
        case SE_SWITCH:  // switch, purchase: a coin chime
            tone(b, 0.0f, 0.07f, 987.8f, 987.8f, Wave::Square, 0.35f, 0.002f, 0.2f);
            tone(b, 0.06f, 0.40f, 1318.5f, 1318.5f, Wave::Square, 0.35f, 0.002f, 0.35f);
            tone(b, 0.06f, 0.40f, 2637.0f, 2637.0f, Wave::Sine, 0.15f, 0.002f, 0.25f);
            break;
        case SE_SPARE:  // a soft double tick
            tone(b, 0.0f, 0.04f, 660, 660, Wave::Triangle, 0.5f, 0.001f, 0.04f);
            tone(b, 0.05f, 0.05f, 990, 990, Wave::Triangle, 0.5f, 0.001f, 0.05f);
            break;
        case SE_CATEGORY:  // category change: a swish and a blip
            noiseSweep(b, 0.0f, 0.16f, 700, 3500, 2.0f, 0.9f, 0.03f, 0.14f, 303);
            tone(b, 0.05f, 0.09f, 1320, 1760, Wave::Triangle, 0.35f, 0.002f, 0.08f);
            break;
        case SE_CURSOR:  // cursor (lists)
            tone(b, 0.0f, 0.05f, 1046.5f, 1046.5f, Wave::Triangle, 0.6f, 0.001f, 0.045f);
            break;
        case SE_CURSOR_ALT:  // cursor (menus)
            tone(b, 0.0f, 0.06f, 1568.0f, 1760.0f, Wave::Square, 0.28f, 0.001f, 0.05f);
            break;
        case SE_DECIDE:  // decide: a rising arpeggio
            tone(b, 0.00f, 0.06f, 1046.5f, 1046.5f, Wave::Square, 0.3f, 0.002f, 0.08f);
            tone(b, 0.05f, 0.06f, 1318.5f, 1318.5f, Wave::Square, 0.3f, 0.002f, 0.08f);
            tone(b, 0.10f, 0.32f, 1568.0f, 1568.0f, Wave::Square, 0.3f, 0.002f, 0.25f);
            tone(b, 0.10f, 0.32f, 3136.0f, 3136.0f, Wave::Sine, 0.12f, 0.002f, 0.2f);
            break;
        case SE_BACK:  // back, cancel: two falling notes
            tone(b, 0.00f, 0.08f, 784.0f, 784.0f, Wave::Triangle, 0.55f, 0.002f, 0.1f);
            tone(b, 0.08f, 0.20f, 523.3f, 523.3f, Wave::Triangle, 0.55f, 0.002f, 0.15f);
            break;
        default:  // SE_REFUSED: refused: a low buzzer with a beat
            tone(b, 0.0f, 0.34f, 150, 150, Wave::Square, 0.25f, 0.003f, 1.0f);
            tone(b, 0.0f, 0.34f, 157, 157, Wave::Saw, 0.25f, 0.003f, 1.0f);
            break;
    }
    normalise(b, 0.8f);
    return b;
}

Buffer signalSound(int n) {
    // sig1: the countdown beep (shorter than half a second, so one beep per light);
    // sig2: the start signal, an octave higher and long.
    const float hz = n == 1 ? 880.0f : 1760.0f, len = n == 1 ? 0.32f : 0.9f;
    Buffer b = mono(len + 0.02f);
    tone(b, 0.0f, len, hz, hz, Wave::Square, 0.25f, 0.003f, len * 3);
    tone(b, 0.0f, len, hz, hz, Wave::Sine, 0.4f, 0.003f, len * 3);
    normalise(b, 0.8f);
    return b;
}

// ---- Effect sounds --------------------------------------------------------------------------------

Buffer blowOff() {
    Buffer b = mono(0.6f);
    noiseSweep(b, 0.0f, 0.58f, 3200, 900, 1.6f, 1.0f, 0.008f, 0.45f, 11);
    noiseSweep(b, 0.0f, 0.2f, 6000, 5000, 1.0f, 0.4f, 0.002f, 0.1f, 12);
    // A flutter as the valve chatters.
    for (size_t i = 0; i < b.frames(); ++i) b.data[i] *= 0.75f + 0.25f * std::sin(2 * PI * 28.0f * float(i) / RATE);
    normalise(b, 0.8f);
    return b;
}

Buffer superchargerWhine() {
    Buffer b = mono(1.25f);
    Osc a, c, d;
    Noise nz(21);
    Svf bp;
    bp.set(2400, 4, RATE);
    for (size_t i = 0; i < b.frames(); ++i) {
        const float t = float(i) / RATE;
        const float wob = 1.0f + 0.004f * std::sin(2 * PI * 3.0f * t);
        b.data[i] = 0.5f * a.sine(1800.0f * wob / RATE) + 0.25f * c.sine(3600.0f * wob / RATE) +
                    0.12f * d.triangle(5400.0f * wob / RATE) + 0.3f * bp.bp(nz.white());
    }
    Buffer loop = loopFrom(b, 1.0f, 0.2f);
    normalise(loop, 0.7f);
    return loop;
}

Buffer tireSqueal() {
    Buffer b = mono(1.8f);
    Osc o1, o2, o3;
    Noise nz(31), wob(32);
    Svf bp;
    bp.set(1300, 6, RATE);
    OnePole smooth;
    smooth.set(6, RATE);
    for (size_t i = 0; i < b.frames(); ++i) {
        const float w = smooth.lp(wob.white()) * 40.0f;  // slow wandering pitch
        const float f = 1050.0f * (1.0f + 0.06f * w);
        const float v = 0.55f * o1.saw(f / RATE) + 0.25f * o2.sine(f * 2.01f / RATE) + 0.15f * o3.sine(f * 0.5f / RATE);
        Svf& s = bp;
        b.data[i] = s.bp(v) * 1.4f + 0.15f * nz.white();
    }
    Buffer loop = loopFrom(b, 1.5f, 0.3f);
    normalise(loop, 0.75f);
    return loop;
}

// Surface loops: `grains` short band-passed bursts per second over a bed of filtered noise.
Buffer surfaceLoop(uint32_t seed, float bedCutoff, float bedLevel, int grains, float grainHz, float grainQ,
                   float grainLength, float grainLevel, bool highBed) {
    Buffer b = mono(1.8f);
    Noise nz(seed);
    OnePole bed;
    bed.set(bedCutoff, RATE);
    for (size_t i = 0; i < b.frames(); ++i) {
        const float x = nz.white();
        b.data[i] = (highBed ? bed.hp(x) : bed.lp(x)) * bedLevel;
    }
    Noise placer(seed * 7 + 1);
    const int count = int(float(grains) * 1.8f);
    for (int g = 0; g < count; ++g) {
        const float start = placer.uniform() * 1.75f;
        const float hz = grainHz * (0.7f + 0.6f * placer.uniform());
        const float amp = grainLevel * (0.4f + 0.6f * placer.uniform());
        noiseSweep(b, start, grainLength, hz, hz * 0.9f, grainQ, amp, 0.001f, grainLength * 0.6f, seed + uint32_t(g) * 13);
    }
    Buffer loop = loopFrom(b, 1.5f, 0.3f);
    normalise(loop, 0.7f);
    return loop;
}

Buffer wallHit() {
    Buffer b = mono(0.8f);
    tone(b, 0.0f, 0.3f, 90, 40, Wave::Sine, 1.0f, 0.001f, 0.22f);
    const float partials[] = {523, 1131, 1787, 2473, 3310};
    for (int k = 0; k < 5; ++k) tone(b, 0.0f, 0.7f, partials[k], partials[k] * 0.98f, Wave::Sine, 0.3f / float(k + 1), 0.001f, 0.5f - 0.07f * float(k));
    noiseSweep(b, 0.0f, 0.25f, 2500, 800, 0.8f, 1.2f, 0.001f, 0.14f, 41);
    for (float& v : b.data) v = softClip(v * 1.5f);
    normalise(b, 0.85f);
    return b;
}

// ---- Engine loops ---------------------------------------------------------------------------------

// An engine voice: firings at rpm / 60 x firingsPerRev, each a smooth pulse through exhaust
// resonances, with per-cylinder strength, combustion jitter and exhaust noise, slightly
// overdriven. The loop holds a whole number of firings and periodic jitter and noise tables, so it
// repeats seamlessly at exactly the engine's firing rate.
struct EngineVoice {
    const char* stem;
    float rpm;            // engine speed of the recording
    float firingsPerRev;  // cylinders / 2 for four-strokes; 2 for the two-rotor engine
    int patternLength;    // firings in the strength pattern (at most 8)
    float pattern[8];     // per-firing strength in firing order
    float pulseWidth;     // fraction of a firing period the pulse lasts
    float formant[3];     // exhaust resonances, Hz
    float formantGain[3];
    float body;           // low-passed pulse level (the thump)
    float jitter;         // per-firing random strength
    float hiss;           // exhaust noise level
    float drive;          // overdrive before the clip
    float whineRatio;     // whine frequency / firing frequency (0: none)
    float whineLevel;
};

const EngineVoice ENGINES[] = {
    // Small economical four: soft, a little uneven.
    {"engine13", 4000, 2, 4, {1.0f, 0.82f, 0.94f, 0.78f}, 0.35f, {190, 520, 1400}, {0.8f, 0.5f, 0.2f}, 0.8f, 0.12f, 0.10f, 1.6f, 0, 0},
    // The everyday four.
    {"engine", 5000, 2, 4, {1.0f, 0.88f, 0.96f, 0.85f}, 0.32f, {220, 640, 1700}, {0.8f, 0.6f, 0.25f}, 0.7f, 0.10f, 0.12f, 1.8f, 0, 0},
    // High-revving four: thin and bright.
    {"engine2", 5000, 2, 4, {1.0f, 0.95f, 0.98f, 0.93f}, 0.22f, {300, 900, 2300}, {0.6f, 0.8f, 0.45f}, 0.4f, 0.06f, 0.14f, 2.2f, 0, 0},
    // Lazy economy three: putt-putt.
    {"engine3", 3000, 1.5f, 3, {1.0f, 0.72f, 0.86f}, 0.4f, {150, 420, 1100}, {0.9f, 0.45f, 0.15f}, 1.0f, 0.15f, 0.08f, 1.4f, 0, 0},
    // Sporty four at speed.
    {"engine5", 7000, 2, 4, {1.0f, 0.9f, 0.97f, 0.88f}, 0.28f, {260, 780, 2000}, {0.8f, 0.7f, 0.35f}, 0.55f, 0.07f, 0.14f, 2.4f, 0, 0},
    // Screaming high-rev four: hard and bright.
    {"engine14", 7000, 2, 4, {1.0f, 0.97f, 0.99f, 0.96f}, 0.18f, {340, 1100, 2800}, {0.5f, 0.9f, 0.6f}, 0.3f, 0.05f, 0.16f, 2.8f, 0, 0},
    // Turbo four: a rasp with the turbine's whistle.
    {"engine9", 6000, 2, 4, {1.0f, 0.9f, 0.95f, 0.86f}, 0.26f, {240, 700, 1900}, {0.8f, 0.6f, 0.3f}, 0.6f, 0.08f, 0.2f, 2.2f, 15, 0.05f},
    // Smooth six.
    {"engine8", 5000, 3, 6, {1.0f, 0.94f, 0.97f, 0.92f, 0.98f, 0.9f}, 0.3f, {230, 680, 1800}, {0.8f, 0.6f, 0.3f}, 0.6f, 0.06f, 0.12f, 2.0f, 0, 0},
    // Torquey straight six: deep and raspy.
    {"engine6", 6000, 3, 6, {1.0f, 0.9f, 0.96f, 0.88f, 0.98f, 0.86f}, 0.3f, {200, 600, 1600}, {0.9f, 0.6f, 0.3f}, 0.7f, 0.08f, 0.16f, 2.6f, 0, 0},
    // Big turbo six: heavy, with a strong whistle.
    {"engine7", 6500, 3, 6, {1.0f, 0.92f, 0.97f, 0.9f, 0.96f, 0.88f}, 0.3f, {180, 560, 1500}, {1.0f, 0.6f, 0.3f}, 0.8f, 0.07f, 0.22f, 2.8f, 9, 0.08f},
    // Two-rotor engine: a hard, even buzz.
    {"engine10", 6000, 2, 2, {1.0f, 0.97f}, 0.16f, {280, 950, 2500}, {0.7f, 0.9f, 0.5f}, 0.45f, 0.04f, 0.18f, 3.0f, 0, 0},
    // Race-tuned four: harsh and loud.
    {"engine10-2", 7000, 2, 4, {1.0f, 0.93f, 0.98f, 0.9f}, 0.2f, {320, 1000, 2600}, {0.7f, 0.9f, 0.55f}, 0.45f, 0.06f, 0.2f, 3.2f, 0, 0},
    // Racing ten: a shriek.
    {"engine11", 7000, 5, 8, {1.0f, 0.95f, 0.98f, 0.94f, 0.99f, 0.96f, 0.97f, 0.93f}, 0.3f, {420, 1300, 3000}, {0.6f, 0.9f, 0.5f}, 0.35f, 0.04f, 0.14f, 2.6f, 0, 0},
    // The 1000 PS special: an enormous uneven eight with a supercharger scream.
    {"engine99", 2000, 4, 8, {1.0f, 0.62f, 0.95f, 0.85f, 0.6f, 1.0f, 0.7f, 0.9f}, 0.42f, {110, 330, 900}, {1.2f, 0.7f, 0.3f}, 1.2f, 0.18f, 0.18f, 4.0f, 20, 0.07f},
};

Buffer engineLoop(const EngineVoice& e) {
    const float firingHz = e.rpm / 60.0f * e.firingsPerRev;
    const int firings = std::max(8, int(std::lround(firingHz * 1.5f)));
    const size_t L = size_t(std::lround(double(firings) * RATE / firingHz));
    const float period = float(L) / float(firings);  // samples per firing, exact over the loop
    Noise nz(uint32_t(e.rpm) * 31u + uint32_t(e.patternLength));
    std::vector<float> jitter(static_cast<size_t>(firings));
    for (float& j : jitter) j = 1.0f + e.jitter * nz.white();
    std::vector<float> noiseTable(L);
    for (float& n : noiseTable) n = nz.white();
    Svf f[3];
    for (int k = 0; k < 3; ++k) f[k].set(e.formant[k], 3.0f, RATE);
    OnePole thump, hissLp;
    thump.set(e.formant[0] * 0.8f, RATE);
    hissLp.set(4000, RATE);
    Osc whine;
    const float whineDt = e.whineRatio * firingHz / RATE;
    // Three passes: the filters settle in the first two; the third is the loop.
    Buffer out = Buffer(RATE, 1, L);
    for (int pass = 0; pass < 3; ++pass) {
        whine.phase = 0;
        for (size_t i = 0; i < L; ++i) {
            const float pos = float(i) / period;
            const int k = std::min(firings - 1, int(pos));
            const float ph = pos - float(k);
            float pulse = 0;
            if (ph < e.pulseWidth) {
                const float s = std::sin(PI * ph / e.pulseWidth);
                pulse = s * s * e.pattern[k % e.patternLength] * jitter[size_t(k)];
            }
            float v = thump.lp(pulse) * e.body * 4.0f;
            for (int r = 0; r < 3; ++r) v += f[r].bp(pulse) * e.formantGain[r];
            v += hissLp.lp(noiseTable[i]) * e.hiss * (0.3f + pulse);
            if (e.whineRatio > 0) v += whine.sine(whineDt) * e.whineLevel;
            v = softClip(v * e.drive);
            if (pass == 2) out.data[i] = v;
        }
    }
    // Take the mean out so the loop has no offset, then level it.
    float mean = 0;
    for (float v : out.data) mean += v;
    mean /= float(L);
    for (float& v : out.data) v -= mean;
    normalise(out, 0.8f);
    return out;
}

}  // namespace

void buildSounds(BuildContext& ctx) {
    struct Job {
        std::string path;
        std::function<Buffer()> make;
    };
    std::vector<Job> jobs;
    for (int n = SE_FIRST; n <= SE_LAST; ++n) jobs.push_back({"se/s" + std::to_string(n) + ".wav", [n] { return menuSound(n); }});
    jobs.push_back({"se/sig1.wav", [] { return signalSound(1); }});
    jobs.push_back({"se/sig2.wav", [] { return signalSound(2); }});
    jobs.push_back({"se/turbo1.wav", blowOff});
    jobs.push_back({"se/turbo2.wav", superchargerWhine});
    jobs.push_back({"se/skeel.wav", tireSqueal});
    // Sand: gravel crunch; wet: spray hiss with splashes; snow: a soft packed crunch.
    jobs.push_back({"se/sand.wav", [] { return surfaceLoop(51, 350, 0.5f, 90, 3000, 2.0f, 0.012f, 0.9f, false); }});
    jobs.push_back({"se/grass.wav", [] { return surfaceLoop(61, 1500, 0.6f, 25, 700, 1.5f, 0.06f, 0.6f, true); }});
    jobs.push_back({"se/futi.wav", [] { return surfaceLoop(71, 900, 0.4f, 60, 1400, 1.2f, 0.03f, 0.9f, false); }});
    jobs.push_back({"se/clash.wav", wallHit});
    for (const EngineVoice& e : ENGINES)
        jobs.push_back({std::string("model/engine/1/") + e.stem + ".wav", [&e] { return engineLoop(e); }});
    std::vector<std::string> bytes(jobs.size());
    runParallel(int(jobs.size()), [&](int i) { bytes[size_t(i)] = encodeWav(jobs[size_t(i)].make()); });
    for (size_t i = 0; i < jobs.size(); ++i) writeDataFile(ctx, jobs[i].path, bytes[i]);
    progress("sounds", std::to_string(jobs.size()) + " sounds");
}
