// Sound files for the sound tests: tones written as WAV or Ogg Vorbis.
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace soundtest {

// Low byte first, as RIFF files store numbers. Negative samples keep their two's complement bytes:
// -2 becomes FE FF.
inline void put16(std::string& s, int v) {
    s += char(v & 255);
    s += char((v >> 8) & 255);
}
inline void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 255);
}

// A sine tone of the given frequency as 16-bit samples (every channel the same).
inline std::vector<int16_t> tone(double hz, double seconds, int rate, int channels, double amplitude = 0.5) {
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not lose
    // one.
    size_t frames = size_t(seconds * rate + 0.5);
    std::vector<int16_t> s(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * size_t(channels) + size_t(c)] = int16_t(std::lrint(amplitude * 32767.0 * std::sin(2 * M_PI * hz * double(i) / rate)));
    return s;
}

// The bytes of a 16-bit PCM WAV file.
inline std::string wavBytes(const std::vector<int16_t>& samples, int rate, int channels) {
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, plus two bytes per sample.
    put32(s, uint32_t(36 + samples.size() * 2));
    s += "WAVEfmt ";
    put32(s, 16);
    // Format tag 1 means plain PCM. The fields after it are channels, frame rate, bytes per
    // second, bytes per frame and bits per sample.
    put16(s, 1);
    put16(s, channels);
    put32(s, uint32_t(rate));
    put32(s, uint32_t(rate * channels * 2));
    put16(s, channels * 2);
    put16(s, 16);
    s += "data";
    put32(s, uint32_t(samples.size() * 2));
    for (int16_t v : samples) put16(s, v);
    return s;
}

inline bool writeBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write, and a failed close counts as failure because
    // buffered bytes may only reach the disk then.
    return std::fclose(f) == 0 && ok;
}

inline bool writeToneWav(const std::string& path, double hz, double seconds, int rate = 22050, int channels = 1) {
    return writeBytes(path, wavBytes(tone(hz, seconds, rate, channels), rate, channels));
}

// An Ogg Vorbis file of a tone.
inline bool writeToneOgg(const std::string& path, double hz, double seconds, int rate = 22050, int channels = 2) {
    std::vector<int16_t> pcm = tone(hz, seconds, rate, channels);
    // The samples are interleaved, so the count is divided by the channels to get the frames the
    // encoder is fed.
    long frames = long(pcm.size() / size_t(channels));
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.3f) != 0) return false;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet h1, h2, h3;
    vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
    // Vorbis requires its three header packets first and in this order: identification, comment,
    // setup.
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_stream_packetin(&os, &h3);
    std::string out;
    ogg_page og;
    // Flushing forces out pages that are not full, so the audio packets start on a fresh page as
    // Vorbis requires.
    while (ogg_stream_flush(&os, &og)) {
        out.append(reinterpret_cast<char*>(og.header), size_t(og.header_len));
        out.append(reinterpret_cast<char*>(og.body), size_t(og.body_len));
    }
    long done = 0;
    bool eos = false;
    while (!eos) {
        // 15435 frames, for example, go in as 15 blocks of 1024 and one of 75; after that n is 0.
        long n = std::min<long>(1024, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buf[c][i] = pcm[size_t((done + i) * channels + c)] / 32768.0f;
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        } else {
            // Writing zero samples tells the encoder that the input has ended, which lets it mark
            // the last packet.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    out.append(reinterpret_cast<char*>(og.header), size_t(og.header_len));
                    out.append(reinterpret_cast<char*>(og.body), size_t(og.body_len));
                    // The outer loop ends only once the page with the end-of-stream mark has been
                    // written out.
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // The block refers to the analysis state and that to the info, so they are cleared in that
    // order.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return writeBytes(path, out);
}

}  // namespace soundtest
