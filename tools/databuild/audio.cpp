// Sound building blocks and the WAV and Ogg Vorbis writers.
#include "audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace audio {

// Only the coefficients change, so the cutoff can move while sound runs without resetting the
// filter's state. It stops at 0.45 of the rate because the tangent grows without bound towards
// half of it: at 22050 Hz the limit is 9922.5 Hz. Resonance is held to at least 0.5, so k is at
// most 2.
void Svf::set(float cutoff, float resonance, int rate) {
    const float g = std::tan(PI * std::clamp(cutoff, 10.0f, float(rate) * 0.45f) / float(rate));
    k = 1.0f / std::max(resonance, 0.5f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

namespace {

// Smooths a jump of 2 at the phase wrap over one sample on either side: the result climbs from 0
// to 1 just before the wrap, goes from -1 back to 0 just after it, and is 0 elsewhere. t must lie
// in 0..1.
float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

void advance(float& phase, float dt) {
    phase += dt;
    phase -= std::floor(phase);
}

}  // namespace

float Osc::saw(float dt) {
    // The plain ramp drops from 1 to -1 at the wrap; subtracting the correction brings both sides
    // to 0 there.
    const float v = 2.0f * phase - 1.0f - polyBlep(phase, dt);
    advance(phase, dt);
    return v;
}

float Osc::square(float dt, float pw) {
    float v = phase < pw ? 1.0f : -1.0f;
    v += polyBlep(phase, dt);
    // Phase counted from the falling edge, so that its wrap lies where phase equals pw: with pw
    // 0.25, phase 0.25 gives 1.0, which wraps to 0.
    float t2 = phase + 1.0f - pw;
    t2 -= std::floor(t2);
    v -= polyBlep(t2, dt);
    advance(phase, dt);
    return v;
}

float Osc::triangle(float dt) {
    // Both halves meet at 1 in the middle and at -1 at the wrap, so there is no jump to correct.
    const float v = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    advance(phase, dt);
    return v;
}

float Osc::sine(float dt) {
    const float v = std::sin(2.0f * PI * phase);
    advance(phase, dt);
    return v;
}

float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float softClip(float x) { return std::tanh(x); }

float decay(float t, float seconds) { return t < 0 ? 0.0f : std::exp(-6.9f * t / std::max(seconds, 1e-4f)); }

void normalise(Buffer& b, float peak) {
    float m = 0;
    for (float v : b.data) m = std::max(m, std::fabs(v));
    // A silent or empty buffer is left as it is, which also avoids dividing by zero.
    if (m <= 0) return;
    const float k = peak / m;
    for (float& v : b.data) v *= k;
}

void fadeEdges(Buffer& b, float inSeconds, float outSeconds) {
    const size_t n = b.frames();
    const size_t fi = std::min(n, size_t(inSeconds * float(b.rate)));
    const size_t fo = std::min(n, size_t(outSeconds * float(b.rate)));
    for (size_t i = 0; i < n; ++i) {
        float g = 1;
        if (i < fi) g *= float(i) / float(fi);
        // The last frame gets gain 0. Where the fades overlap in a short buffer, both gains apply.
        if (i >= n - fo) g *= float(n - 1 - i) / float(fo);
        for (int c = 0; c < b.channels; ++c) b.data[i * size_t(b.channels) + size_t(c)] *= g;
    }
}

namespace {

void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
void put16(std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}

void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

}  // namespace

std::string encodeWav(const Buffer& b) {
    const uint32_t dataBytes = uint32_t(b.data.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The RIFF size does not count its own first 8 bytes, so the 44-byte header adds 36.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, uint16_t(b.channels));
    put32(s, uint32_t(b.rate));
    put32(s, uint32_t(b.rate * b.channels * 2));
    put16(s, uint16_t(b.channels * 2));
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    for (float v : b.data) {
        // Clamping first keeps the result within -32767..32767, so it fits in 16 bits.
        const int q = int(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        put16(s, uint16_t(int16_t(q)));
    }
    return s;
}

std::string encodeVorbis(const Buffer& b, float quality, int serial) {
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, b.channels, b.rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "ZK");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // The three header packets must lead the stream; the flush below ends their page, so audio
    // starts on a new one.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) appendPage(out, page);

    const size_t frames = b.frames();
    const size_t chunk = 4096;
    bool eos = false;
    for (size_t pos = 0; !eos;) {
        const size_t n = std::min(chunk, frames - pos);
        // Writing 0 frames tells the encoder that the input is over: 10000 frames go in as 4096,
        // 4096 and 1808, then comes this pass. An empty buffer gets here at once.
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** in = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < b.channels; ++c) in[c][i] = b.data[(pos + i) * size_t(b.channels) + size_t(c)];
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // No more input will come, so the pages still held back are pushed out, and the loop ends
        // even if none carried the end mark.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) {
                appendPage(out, page);
                if (ogg_page_eos(&page)) eos = true;
            }
            eos = true;
        }
    }
    // The encoder state vd refers to vi, so vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace audio
