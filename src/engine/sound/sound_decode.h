// Reading sound files: WAV and Ogg Vorbis into 16-bit PCM, and Ogg Vorbis as a stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e3d {

enum class SoundFileKind { WAV, OGG };

// What a sound file holds, read from its headers.
struct SoundFileInfo {
    SoundFileKind kind = SoundFileKind::WAV;
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0;  // sample frames of the recording
};

// 16-bit interleaved samples.
struct Pcm {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
    int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};

// Reads the headers and checks that the file is a playable WAV or Ogg Vorbis file. On failure
// error says why (for the message naming the file).
bool probeSoundFile(const std::string& path, SoundFileInfo& info, std::string& error);
// Decodes the whole file; mono mixes every channel down to one.
bool decodeSoundFile(const std::string& path, bool mono, Pcm& out, std::string& error);

// An Ogg Vorbis file read piece by piece (music).
struct OggStream;
OggStream* oggStreamOpen(const std::string& path, SoundFileInfo& info, std::string& error);
// Reads up to maxFrames frames of interleaved 16-bit samples into out; returns the frames read,
// 0 at the end of the file, -1 on a read error.
int64_t oggStreamRead(OggStream* s, int16_t* out, int64_t maxFrames);
bool oggStreamSeek(OggStream* s, int64_t frame);
void oggStreamClose(OggStream* s);

}  // namespace e3d
