// Fuzz target: any bytes as a sound file (WAV or Ogg Vorbis), loaded as a flat and as a 3D sound
// the way the game loads menu sounds, music and engine sounds, played for a few frames, and
// decoded in full and as a stream as a sound device would read it. A file that loads has a rate
// and a channel count the mixer takes, decodes to what its headers promised, and leaves nothing
// behind once destroyed.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sound/sound_decode.h"
#include "engine/sound_headless.h"
#include "engine_fuzz.h"

using fuzz::check;

namespace {

void playFrames(int sound) {
    check(E3DPlaySound(sound, 0, 0, 2) == 0);
    for (int frame = 0; frame < 3; ++frame) {
        int fps = 0;
        check(E3DWaitbyFPS(60, &fps) == 0);
        check(E3DUpdateSound() == 0);
    }
    check(E3DStopSound(sound) == 0);
}

void decode(const std::string& path) {
    e3d::SoundFileInfo info;
    std::string error;
    if (!e3d::probeSoundFile(path, info, error)) return;
    check(info.channels >= 1 && info.channels <= 2 && info.sampleRate > 0 && info.frames >= 1);
    for (bool mono : {false, true}) {
        e3d::Pcm pcm;
        if (!e3d::decodeSoundFile(path, mono, pcm, error)) continue;
        check(pcm.channels == (mono ? 1 : info.channels));
        check(pcm.samples.size() % size_t(pcm.channels) == 0);
        if (info.kind == e3d::SoundFileKind::WAV) check(pcm.frames() == info.frames);
    }
    if (info.kind != e3d::SoundFileKind::OGG) return;
    e3d::OggStream* s = e3d::oggStreamOpen(path, info, error);
    if (!s) return;
    std::vector<int16_t> buf(4096 * 2);
    int64_t read = 0;
    for (int piece = 0; piece < 4096; ++piece) {
        const int64_t n = e3d::oggStreamRead(s, buf.data(), 4096);
        check(n >= -1 && n <= 4096);
        if (n <= 0) break;
        read += n;
    }
    // Music loops by seeking back to its start.
    if (read > 0 && e3d::oggStreamSeek(s, 0)) check(e3d::oggStreamRead(s, buf.data(), 4096) >= -1);
    e3d::oggStreamClose(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::headlessEngine();
    const std::string path = fuzz::scratch("sound") + "sound.bin";
    fuzz::writeFile(path, data, size);
    const int before = fuzz::liveObjects();

    for (int positional : {0, 1}) {
        int sound = 0;
        if (E3DLoadSound(path.c_str(), positional, 0, 1, &sound) != 0) continue;
        E3DSoundInfo info{};
        check(E3DGetSoundInfo(sound, &info) == 0);
        check(std::isfinite(info.duration) && info.duration > 0);
        playFrames(sound);
        check(E3DDestroySound(sound) == 0);
    }
    check(fuzz::liveObjects() == before);
    decode(path);
    return 0;
}
