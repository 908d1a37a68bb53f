// WAV and Ogg Vorbis reading. Every length and count in a file is checked against the file's real
// size before it is used, so a short, long or garbled file is refused with a reason, never read
// past its end.
#include "engine/sound/sound_decode.h"
#include "engine/platform.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace e3d {

namespace {

constexpr int MIN_RATE = 1000;
constexpr int MAX_RATE = 192000;
constexpr int64_t MAX_FRAMES = int64_t(MAX_RATE) * 60 * 30;  // half an hour

// What parseWav learns about a file. By the time it succeeds, dataBytes lies within the file and
// is a whole number of frames.
struct WavLayout {
    int format = 0;  // 1 integer PCM, 3 float
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int64_t dataOffset = 0;
    int64_t dataBytes = 0;
};

// Built byte by byte, so it gives the same result whatever the machine's byte order. The casts
// keep a high top byte from being shifted into a sign bit.
uint32_t le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

bool readMagic(const std::string& path, char magic[4], int64_t& size, std::string& error) {
    // Checked first because on some platforms fopen also succeeds on a directory.
    if (!platformReadableAsFile(path.c_str())) {
        error = "not a file";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open the file";
        return false;
    }
    // The size is measured here, by seeking to the end, and is what the chunk lengths are later
    // checked against.
    std::fseek(f, 0, SEEK_END);
    size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    size_t n = std::fread(magic, 1, 4, f);
    std::fclose(f);
    if (n != 4) {
        error = "the file is too short to be a sound";
        return false;
    }
    return true;
}

// Walks the RIFF chunks for "fmt " and "data". A data chunk that claims more bytes than the file
// holds (a file cut short) is read as far as the file goes.
bool parseWav(FILE* f, int64_t fileSize, WavLayout& w, std::string& error) {
    unsigned char head[12];
    if (std::fread(head, 1, 12, f) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFmt = false, haveData = false;
    int64_t pos = 12;
    // Needs room for a whole 8-byte chunk header and stops at the first data chunk, so later
    // chunks are not looked at.
    while (pos + 8 <= fileSize && !haveData) {
        unsigned char ch[8];
        if (std::fseek(f, long(pos), SEEK_SET) != 0 || std::fread(ch, 1, 8, f) != 8) break;
        // Kept in 64 bits so that adding a length near 4 GB to the position cannot wrap around.
        int64_t size = le32(ch + 4);
        int64_t body = pos + 8;
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[40] = {};
            if (size < 16 || body + 16 > fileSize) {
                error = "the format chunk is short";
                return false;
            }
            // Reads at most the 40 bytes the buffer holds. A longer chunk is still skipped in
            // full, because the next position comes from size.
            size_t want = size_t(size < 40 ? size : 40);
            if (std::fread(fmt, 1, want, f) != want) {
                error = "the format chunk is short";
                return false;
            }
            w.format = le16(fmt);
            w.channels = le16(fmt + 2);
            w.sampleRate = int(le32(fmt + 4));
            w.bits = le16(fmt + 14);
            if (w.format == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the sub-format's first two bytes
                // The sub-format sits at bytes 24 and 25, so at least 26 bytes must really have
                // been read.
                if (want < 26) {
                    error = "the extensible format chunk is short";
                    return false;
                }
                w.format = le16(fmt + 24);
            }
            haveFmt = true;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (!haveFmt) {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            w.dataOffset = body;
            w.dataBytes = size;
            if (body + size > fileSize) w.dataBytes = fileSize - body;
            haveData = true;
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1, so the next header
        // is 14 bytes on. Each step is at least 8, so the loop ends even on empty chunks.
        pos = body + size + (size & 1);
    }
    if (!haveFmt) {
        error = "no format chunk";
        return false;
    }
    if (!haveData) {
        error = "no data chunk";
        return false;
    }
    // toInt16 relies on this check: its default case handles nothing but 32-bit samples, integer
    // or float.
    bool intPcm = w.format == 1 && (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32);
    bool floatPcm = w.format == 3 && w.bits == 32;
    if (!intPcm && !floatPcm) {
        error = "unsupported sample format (format " + std::to_string(w.format) + ", " + std::to_string(w.bits) + " bits)";
        return false;
    }
    if (w.channels < 1 || w.channels > 2) {
        error = "unsupported channel count " + std::to_string(w.channels);
        return false;
    }
    // Also catches a rate too large for int, which turns negative in the conversion.
    if (w.sampleRate < MIN_RATE || w.sampleRate > MAX_RATE) {
        error = "unsupported sample rate " + std::to_string(w.sampleRate);
        return false;
    }
    int64_t frameBytes = int64_t(w.bits / 8) * w.channels;
    int64_t frames = w.dataBytes / frameBytes;
    if (frames < 1) {
        error = "no samples";
        return false;
    }
    if (frames > MAX_FRAMES) {
        error = "longer than half an hour";
        return false;
    }
    // Drops a partial frame at the end. For 16-bit stereo, 1003 bytes hold 250 frames of 4 bytes,
    // leaving 1000.
    w.dataBytes = frames * frameBytes;
    return true;
}

// Reduces one little-endian sample to 16 bits. Wider integers keep their top two bytes, hence the
// offsets of 1 for 24 bits and 2 for 32. 8-bit samples are unsigned around 128, so 0 becomes
// -32768 and 255 becomes 32512.
int16_t toInt16(const unsigned char* p, const WavLayout& w) {
    switch (w.bits) {
    case 8: return int16_t((int(p[0]) - 128) << 8);
    case 16: return int16_t(le16(p));
    case 24: return int16_t(le16(p + 1));
    default:
        if (w.format == 3) {
            float v;
            std::memcpy(&v, p, 4);
            // NaN is the one value unequal to itself. It has to go before the clamp, which would
            // let it through to lrint.
            if (!(v == v)) v = 0;
            v = v < -1 ? -1 : (v > 1 ? 1 : v);
            return int16_t(std::lrint(v * 32767.0f));
        }
        return int16_t(le16(p + 2));
    }
}

// Averages each frame in place: 1000 and -500 give 250. The write index never passes the read
// index, so no sample is overwritten before it is used, and the int sum cannot overflow.
void mixToMono(Pcm& pcm) {
    if (pcm.channels == 1) return;
    int64_t frames = pcm.frames();
    for (int64_t i = 0; i < frames; ++i) {
        int sum = 0;
        for (int c = 0; c < pcm.channels; ++c) sum += pcm.samples[size_t(i * pcm.channels + c)];
        pcm.samples[size_t(i)] = int16_t(sum / pcm.channels);
    }
    pcm.samples.resize(size_t(frames));
    pcm.channels = 1;
}

// Fills in both the general info and the layout, because decodeSoundFile needs the data offset and
// sample format as well.
bool wavInfo(const std::string& path, int64_t fileSize, SoundFileInfo& info, WavLayout& w, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open the file";
        return false;
    }
    bool ok = parseWav(f, fileSize, w, error);
    std::fclose(f);
    if (!ok) return false;
    info.kind = SoundFileKind::WAV;
    info.sampleRate = w.sampleRate;
    info.channels = w.channels;
    info.frames = w.dataBytes / (int64_t(w.bits / 8) * w.channels);
    return true;
}

// On success vf is left open and the caller must clear it; on failure it needs no further
// cleaning. The same checks thus guard probing, decoding and streaming.
bool oggOpen(const std::string& path, OggVorbis_File& vf, SoundFileInfo& info, std::string& error) {
    int r = ov_fopen(path.c_str(), &vf);
    if (r != 0) {
        error = "not a readable Ogg Vorbis file";
        return false;
    }
    // The index -1 asks for the current link here, and for the total over all links in the call
    // below.
    vorbis_info* vi = ov_info(&vf, -1);
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (!vi || vi->channels < 1 || vi->channels > 2) {
        error = "unsupported channel count";
        ov_clear(&vf);
        return false;
    }
    if (vi->rate < MIN_RATE || vi->rate > MAX_RATE) {
        error = "unsupported sample rate";
        ov_clear(&vf);
        return false;
    }
    // Chained files whose links differ in layout cannot be played as one stream.
    for (int i = 0; i < ov_streams(&vf); ++i) {
        vorbis_info* li = ov_info(&vf, i);
        if (!li || li->channels != vi->channels || li->rate != vi->rate) {
            error = "its parts differ in channels or rate";
            ov_clear(&vf);
            return false;
        }
    }
    // ov_pcm_total reports failure as a negative number, so this catches that as well as an empty
    // file.
    if (total < 1) {
        error = "no samples";
        ov_clear(&vf);
        return false;
    }
    if (total > MAX_FRAMES) {
        error = "longer than half an hour";
        ov_clear(&vf);
        return false;
    }
    info.kind = SoundFileKind::OGG;
    info.sampleRate = int(vi->rate);
    info.channels = vi->channels;
    info.frames = total;
    return true;
}

}  // namespace

// Chooses the reader by the first four bytes, not by the file name, and decodes no samples into
// memory for the caller.
bool probeSoundFile(const std::string& path, SoundFileInfo& info, std::string& error) {
    char magic[4];
    int64_t size = 0;
    if (!readMagic(path, magic, size, error)) return false;
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        WavLayout w;
        return wavInfo(path, size, info, w, error);
    }
    if (std::memcmp(magic, "OggS", 4) == 0) {
        OggVorbis_File vf;
        if (!oggOpen(path, vf, info, error)) return false;
        ov_clear(&vf);
        return true;
    }
    error = "neither a WAV nor an Ogg Vorbis file";
    return false;
}

// Decodes the whole file to interleaved 16-bit samples. The result is to be used only on true: a
// failure halfway can leave part of the recording in out.
bool decodeSoundFile(const std::string& path, bool mono, Pcm& out, std::string& error) {
    char magic[4];
    int64_t size = 0;
    if (!readMagic(path, magic, size, error)) return false;
    out = Pcm{};
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        SoundFileInfo info;
        WavLayout w;
        if (!wavInfo(path, size, info, w, error)) return false;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) {
            error = "cannot open the file";
            return false;
        }
        // The length was cut to what the file holds, so a false size in the header cannot ask for
        // more memory than the file's own size.
        std::vector<unsigned char> bytes(size_t(w.dataBytes));
        bool ok = std::fseek(f, long(w.dataOffset), SEEK_SET) == 0 && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        std::fclose(f);
        if (!ok) {
            error = "the samples cannot be read";
            return false;
        }
        int step = w.bits / 8;
        out.sampleRate = w.sampleRate;
        out.channels = w.channels;
        // Counts single samples, not frames: 1000 bytes of 16-bit stereo give 500 samples, or 250
        // frames.
        out.samples.resize(bytes.size() / size_t(step));
        for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = toInt16(&bytes[i * size_t(step)], w);
    } else if (std::memcmp(magic, "OggS", 4) == 0) {
        OggVorbis_File vf;
        SoundFileInfo info;
        if (!oggOpen(path, vf, info, error)) return false;
        out.sampleRate = info.sampleRate;
        out.channels = info.channels;
        out.samples.reserve(size_t(info.frames * info.channels));
        char buf[16384];
        for (;;) {
            int link = 0;
            // The arguments ask for little-endian, 2-byte, signed samples. One call may return far
            // less than the buffer holds, so the loop runs until it returns 0.
            long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &link);
            if (n == 0) break;
            if (n == OV_HOLE) continue;  // a gap in the data: skip it and keep going
            if (n < 0) {
                ov_clear(&vf);
                error = "the compressed data is damaged";
                return false;
            }
            // ov_read counts bytes: 4096 of them are 2048 samples over all channels.
            size_t count = size_t(n) / 2;
            size_t at = out.samples.size();
            out.samples.resize(at + count);
            std::memcpy(&out.samples[at], buf, count * 2);
        }
        ov_clear(&vf);
        // Trims the samples to whole frames, which mixToMono and the device buffer count in.
        out.samples.resize(size_t(out.frames() * out.channels));
        if (out.frames() < 1) {
            error = "no samples";
            return false;
        }
    } else {
        error = "neither a WAV nor an Ogg Vorbis file";
        return false;
    }
    // Mixing comes last, so it works the same for both formats.
    if (mono) mixToMono(out);
    return true;
}

// An open stream. The channel count is kept so that reads can convert between bytes and frames.
struct OggStream {
    OggVorbis_File vf;
    int channels = 0;
};

OggStream* oggStreamOpen(const std::string& path, SoundFileInfo& info, std::string& error) {
    char magic[4];
    int64_t size = 0;
    if (!readMagic(path, magic, size, error)) return nullptr;
    if (std::memcmp(magic, "OggS", 4) != 0) {
        error = "not an Ogg Vorbis file";
        return nullptr;
    }
    // The decoder state is opened where it will live, on the heap, so it never has to be copied.
    // If opening fails, only the memory is left to free.
    OggStream* s = new OggStream;
    if (!oggOpen(path, s->vf, info, error)) {
        delete s;
        return nullptr;
    }
    s->channels = info.channels;
    return s;
}

// Fills out with up to maxFrames frames and returns how many it got. Fewer than asked means the
// end or damage was reached; 0 is the end, and -1 is damage before any frame was read.
int64_t oggStreamRead(OggStream* s, int16_t* out, int64_t maxFrames) {
    int64_t got = 0;
    while (got < maxFrames) {
        int link = 0;
        long bytes = long((maxFrames - got) * s->channels * 2);
        // Caps one request at 65536 bytes, which fits the int that ov_read takes. 20000 stereo
        // frames need 80000 bytes and so at least two rounds.
        if (bytes > 65536) bytes = 65536;
        long n = ov_read(&s->vf, reinterpret_cast<char*>(out + got * s->channels), int(bytes), 0, 2, 1, &link);
        if (n == 0) break;
        if (n == OV_HOLE) continue;
        // Frames already read are handed over first, so good sound before the damage is not lost.
        if (n < 0) return got > 0 ? got : -1;
        got += n / (2 * s->channels);
    }
    return got;
}

// Frames count from the start of the file over all its links, the same scale as info.frames.
bool oggStreamSeek(OggStream* s, int64_t frame) { return ov_pcm_seek(&s->vf, frame) == 0; }

// Accepts null, so a caller can close a stream that never opened.
void oggStreamClose(OggStream* s) {
    if (!s) return;
    ov_clear(&s->vf);
    delete s;
}

}  // namespace e3d
