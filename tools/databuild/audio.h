// Sound building blocks for the data builder: sample buffers, a deterministic noise source,
// oscillators, filters and envelopes, and the WAV and Ogg Vorbis writers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace audio {

constexpr float PI = 3.14159265358979f;

// Interleaved float samples, nominally -1..1.
struct Buffer {
    int rate = 22050;
    int channels = 1;
    std::vector<float> data;
    Buffer() = default;
    Buffer(int sampleRate, int channelCount, size_t frames)
        : rate(sampleRate), channels(channelCount), data(frames * size_t(channelCount), 0.0f) {}
    size_t frames() const { return data.size() / size_t(channels); }
};

// xorshift32: the same sequence on every machine.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t nextBits() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float white() { return float(nextBits() >> 8) / 8388608.0f - 1.0f; }   // -1..1
    float uniform() { return float(nextBits() >> 8) / 16777216.0f; }       // 0..1
    int below(int n) { return int(nextBits() % uint32_t(n)); }
};

// One-pole low-pass (cutoff in Hz).
struct OnePole {
    float a = 0, z = 0;
    void set(float cutoff, int rate) { a = 1.0f - std::exp(-2.0f * PI * cutoff / float(rate)); }
    float lp(float x) { return z += a * (x - z); }
    float hp(float x) { return x - lp(x); }
};

// State-variable filter (trapezoidal, stable at every cutoff): low-pass, band-pass and high-pass
// outputs of one resonant stage.
struct Svf {
    float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
    float low = 0, band = 0, high = 0;
    void set(float cutoff, float resonance, int rate);
    void step(float x) {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
    float lp(float x) { step(x); return low; }
    float bp(float x) { step(x); return band; }
    float hp(float x) { step(x); return high; }
};

// Band-limited (polyBLEP) oscillator; dt = frequency / sample rate.
struct Osc {
    float phase = 0;
    float saw(float dt);
    float square(float dt, float pulseWidth = 0.5f);
    float triangle(float dt);
    float sine(float dt);
};

float midiToHz(float note);
float softClip(float x);
// Exponential decay from 1 to about 0.001 over `seconds`.
float decay(float t, float seconds);

// The same decay stepped sample by sample (cheaper than calling decay for every sample).
struct Decay {
    float v = 1.0f, k = 1.0f;
    Decay(float seconds, int rate) : k(std::exp(-6.9f / (std::max(seconds, 1e-4f) * float(rate)))) {}
    float next() {
        const float r = v;
        v *= k;
        return r;
    }
};

// Scales the buffer so its largest magnitude is `peak`.
void normalise(Buffer& b, float peak);
// Short fades at both ends (for one-shot sounds).
void fadeEdges(Buffer& b, float inSeconds, float outSeconds);

// RIFF WAV, 16-bit PCM, with a fixed header layout.
std::string encodeWav(const Buffer& b);
// Ogg Vorbis through libvorbisenc at the given VBR quality (-0.1..1). Fixed stream serial and
// no time-dependent fields: the same samples always give the same bytes.
std::string encodeVorbis(const Buffer& b, float quality, int serial);

}  // namespace audio
