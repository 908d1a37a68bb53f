// The sound calls. Every sound's state (playing, how far in, volume, rate, place) lives here and
// follows the play clock; the device, when there is one, only mirrors it. That keeps the
// headless back end, a machine without a device and a device that goes away all behaving alike.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/e3d_headless.h"
#include "engine/core/engine_core.h"
#include "engine/core/platform_device.h"
#include "engine/sound/sound_decode.h"
#include "engine/sound/sound_device.h"
#include "engine/sound_headless.h"
#include "engine/sound/sound_internal.h"

namespace e3d {

namespace {

// Listener velocity is the change in position between two calls of E3DSet3DSoundListenerMovement,
// so this is compared with a step per call, not per second. The same figure is the limit above
// which a step counts as a cut.
constexpr float SPEED_OF_SOUND = 760.0f;  // world units per frame
constexpr float AUDIBLE_GAIN = 0.001f;    // -60 dB: below this a sound is not worth mixing
// These limits bound both the rate a caller sets and the rate after doppler, so heardRate stays
// above zero and a playing sound keeps moving forward.
constexpr float MIN_RATE = 1.0f / 64.0f;
constexpr float MAX_RATE = 16.0f;
// Loop counts are passes after the first: 0 plays once, 254 plays 255 times, and 255 or more is
// capped to this value and never runs out.
constexpr int LOOP_FOREVER = 255;
constexpr float DEFAULT_EMI_DIST = 10000.0f;

// One file's recording, shared by every sound loaded from it with the same positional flag.
struct SoundData {
    int sampleRate = 0;
    int64_t frames = 0;
    double duration = 0;
    unsigned buffer = 0;  // device buffer, 0 without a device
    // Runs when the last sound sharing the recording goes, because the cache holds only weak
    // pointers. The device must still be open at that moment, which soundShutdown arranges.
    ~SoundData() {
        if (buffer) devBufferDelete(buffer);
    }
};

// One loaded sound. Its position is kept as played plus the clock time since lastTime multiplied
// by heardRate, so a change of rate must be preceded by advance(), or the time already gone would
// be counted at the new rate.
struct Sound {
    std::shared_ptr<SoundData> data;
    StreamSource* stream = nullptr;
    bool positional = false;
    bool streamed = false;
    float volume = 1, rate = 1, emiDist = DEFAULT_EMI_DIST, doppler = 1;
    E3DVec3 pos{0, 0, 0}, vel{0, 0, 0};
    bool playing = false;
    int loops = 0;
    double played = 0;    // seconds of recording played, over all passes
    double lastTime = 0;  // clock time up to which played is counted
    // Results of the last computeHeard(), kept so that advance(), priority() and paramsOf() all
    // work from the same values.
    float heardGain = 1, heardPan = 0, heardRate = 1;
    E3DVec3 rel{0, 0, 0};
    // Device voice, or -1 for none. It must agree with voiceOwner, so startVoice, releaseVoice and
    // syncDevice change the two together.
    int voice = -1;
};

struct Listener {
    E3DVec3 pos{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0}, right{1, 0, 0}, vel{0, 0, 0};
    // False until the first listener call, which therefore gets zero velocity instead of a jump
    // from the origin.
    bool placed = false;
};

struct SoundSystem {
    Listener listener;
    E3DVec3 camPos{0, 0, 0}, camForward{0, 0, 1}, camUp{0, 1, 0};
    bool cameraSet = false;
    bool deviceAlways = false;  // E3DSoundUseDeviceHeadless: the device opens even where the back end opens none
    // Remembers that a device was open, so syncDevice can tell a loss from never having had one
    // and clears the voices only once.
    bool hadDevice = false;
    // Sound handle for each voice; 0 means that no sound holds it.
    int voiceOwner[MAX_VOICES] = {};
    std::map<std::string, std::weak_ptr<SoundData>> cache;
};

SoundSystem& sys() {
    static SoundSystem s;
    return s;
}

HandleTable<Sound>& sounds() {
    static HandleTable<Sound> t;
    return t;
}

E3DVec3 sub(E3DVec3 a, E3DVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(E3DVec3 a, E3DVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the operands sets the handedness used here: up (0,1,0) crossed with forward (0,0,1)
// gives right (1,0,0).
E3DVec3 cross(E3DVec3 a, E3DVec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float length(E3DVec3 a) { return std::sqrt(dot(a, a)); }
E3DVec3 scale(E3DVec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
bool finite(E3DVec3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

double clockNow() { return platformDevice().playClock(); }

// Distance fade: full volume within an eighth of the emission distance, inverse distance beyond,
// and over the second half a linear fade that reaches silence at the emission distance.
float distanceGain(float dist, float emiDist) {
    // With an emission distance of 10000 the gain is 1 up to 1250 and 0.25 at 5000. At 7500 it is
    // 1250/7500 times 2500/5000, about 0.083.
    if (dist >= emiDist) return 0;
    float near = emiDist * 0.125f;
    float g = dist <= near ? 1.0f : near / dist;
    float half = emiDist * 0.5f;
    if (dist > half) g *= (emiDist - dist) / half;
    return g;
}

// Derives gain, pan, rate and relative place from the sound's settings and the listener. It leaves
// the play position and the device alone; callers bring the first up to date before it and pass
// the result on after it.
void computeHeard(Sound& s) {
    if (!s.positional) {
        s.heardGain = s.volume;
        s.heardPan = 0;
        s.heardRate = s.rate;
        s.rel = {0, 0, 0};
        return;
    }
    const Listener& l = sys().listener;
    E3DVec3 d = sub(s.pos, l.pos);
    float dist = length(d);
    s.heardGain = s.volume * distanceGain(dist, s.emiDist);
    // Projects the offset onto the listener's axes: x to the right, y up, z ahead. The device gets
    // this instead of world coordinates.
    s.rel = {dot(d, l.right), dot(d, l.up), dot(d, l.forward)};
    // The sideways share of the distance, from -1 at the far left to 1 at the far right. A sound
    // on top of the listener has no direction, so it is centred and the division by zero is
    // avoided.
    s.heardPan = dist > 1e-3f ? std::clamp(s.rel.x / dist, -1.0f, 1.0f) : 0.0f;
    float shift = 1;
    if (s.doppler > 0 && dist > 1e-3f) {
        E3DVec3 u = scale(d, 1.0f / dist);  // from the listener towards the sound
        // Holding both speeds to half the speed of sound keeps the divisor at 380 or more, and the
        // shift between 1/3 and 3.
        const float lim = SPEED_OF_SOUND * 0.5f;
        float toward = std::clamp(dot(l.vel, u) * s.doppler, -lim, lim);  // listener closing in
        float away = std::clamp(dot(s.vel, u) * s.doppler, -lim, lim);    // sound moving off
        // A listener closing in at 76 on a still sound gives 836/760, a rate 1.1 times higher.
        shift = (SPEED_OF_SOUND + toward) / (SPEED_OF_SOUND + away);
    }
    s.heardRate = std::clamp(s.rate * shift, MIN_RATE, MAX_RATE);
}

bool loopsForever(const Sound& s) { return s.loops >= LOOP_FOREVER; }

// Gives the voice back without ending the play: playing and played stay as they are, so the sound
// can get a voice again later at the right place. Does nothing for a sound that has none.
void releaseVoice(Sound& s) {
    if (s.voice < 0) return;
    if (devUsable()) devVoiceRelease(s.voice);
    sys().voiceOwner[s.voice] = 0;
    s.voice = -1;
}

// Brings the play position up to the clock and ends a play that has run out.
void advance(Sound& s, double now) {
    if (s.playing) {
        double dt = now - s.lastTime;
        // A clock that stands still or steps back adds nothing, so the position never runs
        // backwards.
        if (dt > 0) s.played += dt * s.heardRate;
        // The whole play lasts duration times (loops + 1) seconds of recording. Two seconds with
        // one loop is 4 seconds, used up in 2 clock seconds at rate 2. The small tolerance keeps
        // rounding from holding a finished play open.
        if (!loopsForever(s) && s.played >= s.data->duration * (s.loops + 1) - 1e-9) {
            s.playing = false;
            s.played = 0;
            releaseVoice(s);
        }
    }
    // Moved on for silent sounds too, so idle time is not added to a later play.
    s.lastTime = now;
}

VoiceParams paramsOf(const Sound& s) {
    VoiceParams p;
    p.gain = s.heardGain;
    p.pitch = s.heardRate;
    p.positional = s.positional;
    p.x = s.rel.x;
    p.y = s.rel.y;
    p.z = s.rel.z;
    return p;
}

// Gains do not exceed 1, so the added 10 ranks every flat sound above every positional one, even
// after the 1.25 margins used below.
float priority(const Sound& s) { return s.heardGain + (s.positional ? 0.0f : 10.0f); }
bool wantsVoice(const Sound& s) { return s.playing && s.heardGain >= AUDIBLE_GAIN; }

// A device that has gone away takes every voice with it; the sounds play on by the clock.
void syncDevice() {
    // The voice numbers are simply forgotten, not released, since the device that owned them is
    // gone. Calls that may touch a voice run this first, under the lock.
    SoundSystem& y = sys();
    if (y.hadDevice && !devUsable()) {
        sounds().forEach([](int, Sound& s) { s.voice = -1; });
        std::fill(std::begin(y.voiceOwner), std::end(y.voiceOwner), 0);
        y.hadDevice = false;
    }
}

// Starts a voice in the middle of a play, wherever the clock has brought it. For a 2 second
// recording with 3 loops and 5 seconds played, two passes are done, so it starts 1 second in with
// 2 passes left.
bool startVoice(int handle, Sound& s, int voice) {
    double dur = s.data->duration;
    int passesDone = dur > 0 ? int(s.played / dur) : 0;
    double into = s.played - passesDone * dur;
    int64_t startFrame = std::clamp<int64_t>(int64_t(into * s.data->sampleRate), 0, s.data->frames - 1);
    // Zero asks the device for endless passes, so a finite play is held to at least 1; otherwise
    // one at its very end would turn into an endless one.
    int passes = loopsForever(s) ? 0 : std::max(1, s.loops + 1 - passesDone);
    bool ok = s.streamed ? devVoiceStartStream(voice, s.stream, passes, startFrame, paramsOf(s))
                         : devVoiceStartBuffer(voice, s.data->buffer, passes, startFrame, paramsOf(s));
    // The caller has already acquired the voice, so a failed start must hand it back. Neither
    // s.voice nor voiceOwner has been set yet.
    if (!ok) {
        devVoiceRelease(voice);
        return false;
    }
    s.voice = voice;
    sys().voiceOwner[voice] = handle;
    return true;
}

// A sound loaded while no device was usable has neither stream nor buffer; it runs by the clock
// alone.
bool canVoice(const Sound& s) { return s.streamed ? s.stream != nullptr : s.data->buffer != 0; }

// Gives a sound that should be heard a voice at once: a free one, or the one of the least
// important sound when this one matters clearly more.
void tryVoice(int handle, Sound& s) {
    if (s.voice >= 0 || !devUsable() || !wantsVoice(s) || !canVoice(s)) return;
    int v = devVoiceAcquire();
    if (v < 0) {
        int victim = 0;
        float least = 0;
        for (int i = 0; i < MAX_VOICES; ++i) {
            Sound* o = sounds().get(sys().voiceOwner[i]);
            if (o && (!victim || priority(*o) < least)) {
                victim = sys().voiceOwner[i];
                least = priority(*o);
            }
        }
        // The margin stops two sounds of similar loudness from stealing from each other in turn:
        // against a victim at 0.4, this one must be above 0.5.
        if (!victim || priority(s) <= least * 1.25f) return;
        releaseVoice(*sounds().get(victim));
        v = devVoiceAcquire();
        if (v < 0) return;
    }
    startVoice(handle, s, v);
}

// Passes a change to a flat sound on at once. One turned down to silence loses its voice but plays
// on by the clock, and when turned up again it rejoins at the current position. Positional sounds
// wait for E3DUpdateSound.
void applyFlat(int handle, Sound& s) {
    if (s.voice >= 0) {
        if (wantsVoice(s))
            devVoiceApply(s.voice, paramsOf(s));
        else
            releaseVoice(s);
    } else {
        tryVoice(handle, s);
    }
}

float clampVolume(float v) {
    if (!(v > 0)) return 0;  // NaN and negatives
    return v > 1 ? 1 : v;
}

// Size and modification time are part of the key, so a file rewritten under the same name is
// loaded afresh. The flag is there because positional recordings are mixed to mono. An empty key
// means stat failed, and the caller then stores nothing.
std::string cacheKey(const std::string& path, bool positional) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    char buf[96];
    std::snprintf(buf, sizeof buf, "|%d|%lld|%lld|%ld", positional ? 1 : 0, (long long)st.st_size,
                  (long long)st.st_mtim.tv_sec, (long)st.st_mtim.tv_nsec);
    return path + buf;
}

// Leaves deviceAlways alone, because that choice is made before initialisation and must still hold
// here.
void soundInit() {
    SoundSystem& y = sys();
    y.listener = Listener{};
    y.cameraSet = false;
    std::fill(std::begin(y.voiceOwner), std::end(y.voiceOwner), 0);
    y.hadDevice = false;
    if (platformDevice().opensSoundDevice || y.deviceAlways) y.hadDevice = devOpen();
}

void soundShutdown() {
    // Done before the lock is taken, so a thread waiting for soundMutex() can still get it and
    // finish.
    devStopThread();
    {
        std::lock_guard<std::mutex> lock(soundMutex());
        // The order matters: voices let go before their streams are destroyed, and clearing the
        // sounds frees the last device buffers before the device closes.
        sounds().forEach([](int, Sound& s) {
            releaseVoice(s);
            devStreamDestroy(s.stream);
            s.stream = nullptr;
        });
        sounds().clearAll();
        sys().cache.clear();
        devClose();
        sys().hadDevice = false;
    }
}

// The constructor of the one static object adds the hooks during static initialisation, before the
// engine is started.
struct Registration {
    Registration() {
        addInitHook(soundInit);
        addShutdownHook(soundShutdown);
    }
} registration;

}  // namespace

void soundSetCameraPose(E3DVec3 pos, E3DVec3 forward, E3DVec3 up) {
    std::lock_guard<std::mutex> lock(soundMutex());
    SoundSystem& y = sys();
    if (finite(pos)) y.camPos = pos;
    // A zero or non-finite vector is ignored and the last good one kept, because the listener call
    // divides by the length of camForward.
    if (finite(forward) && length(forward) > 1e-6f) y.camForward = forward;
    if (finite(up) && length(up) > 1e-6f) y.camUp = up;
    y.cameraSet = true;
}

}  // namespace e3d

using namespace e3d;

// Flat Ogg files are streamed; WAV files and positional sounds share a decoded buffer through the
// cache. Without a device only the file's facts are read, which is enough to follow the clock. The
// handle is written only on success.
int E3DLoadSound(const char* path, int positional, int, int, int* sound) {
    if (!path || !sound || !core().initialised) return 1;
    std::lock_guard<std::mutex> lock(soundMutex());
    syncDevice();
    SoundSystem& y = sys();
    const bool pos3d = positional != 0;
    std::string error;
    SoundFileInfo info;
    std::shared_ptr<SoundData> data;
    StreamSource* stream = nullptr;
    bool streamed = false;
    if (!probeSoundFile(path, info, error)) {
        std::fprintf(stderr, "E3DLoadSound: cannot load %s: %s\n", path, error.c_str());
        return 1;
    }
    streamed = !pos3d && info.kind == SoundFileKind::OGG;
    if (streamed) {
        if (devUsable()) {
            stream = devStreamCreate(path, info, error);
            if (!stream) {
                std::fprintf(stderr, "E3DLoadSound: cannot load %s: %s\n", path, error.c_str());
                return 1;
            }
        }
        // Not cached: each streamed sound has its own stream, and this record only carries its
        // length and rate.
        data = std::make_shared<SoundData>();
    } else {
        std::string key = cacheKey(path, pos3d);
        auto it = y.cache.find(key);
        if (it != y.cache.end()) data = it->second.lock();
        // A cached entry may have expired, or may date from a time without a device and have no
        // buffer; either way a new record replaces it.
        if (!data || (devUsable() && !data->buffer)) {
            data = std::make_shared<SoundData>();
            if (devUsable()) {
                Pcm pcm;
                if (!decodeSoundFile(path, pos3d, pcm, error)) {
                    std::fprintf(stderr, "E3DLoadSound: cannot load %s: %s\n", path, error.c_str());
                    return 1;
                }
                // The decoded count replaces the probed one, since decoding can skip gaps and the
                // duration should match what is in the buffer.
                info.frames = pcm.frames();
                data->buffer = devBufferFromPcm(pcm);
            }
            if (!key.empty()) y.cache[key] = data;
        } else {
            info.sampleRate = data->sampleRate;
            info.frames = data->frames;
        }
    }
    data->sampleRate = info.sampleRate;
    data->frames = info.frames;
    data->duration = double(info.frames) / double(info.sampleRate);
    int h = sounds().create();
    Sound* s = sounds().get(h);
    s->data = std::move(data);
    s->stream = stream;
    s->streamed = streamed;
    s->positional = pos3d;
    s->lastTime = clockNow();
    computeHeard(*s);
    *sound = h;
    return 0;
}

// A sound that is already playing is not restarted: only its loop count can change, and
// startSample is ignored.
int E3DPlaySound(int sound, int startSample, int, int loopCount) {
    std::lock_guard<std::mutex> lock(soundMutex());
    syncDevice();
    Sound* s = sounds().get(sound);
    if (!s) return 1;
    double now = clockNow();
    // Must come before the test of playing, so that a play which has just run out is started again
    // instead of being taken as still running.
    advance(*s, now);
    int loops = loopCount < 0 ? 0 : std::min(loopCount, LOOP_FOREVER);
    if (s->playing) {
        if (loops != s->loops) {
            s->loops = loops;
            if (s->voice >= 0) {
                // A voice is told its number of passes when it starts, so a new loop count needs a
                // restart. startVoice picks up at the current position.
                releaseVoice(*s);
                tryVoice(sound, *s);
            }
        }
        return 0;
    }
    s->playing = true;
    s->loops = loops;
    // A start sample outside the recording falls back to the beginning. Sample 22050 at 44100 Hz
    // starts at 0.5 seconds.
    s->played = (startSample > 0 && startSample < s->data->frames) ? double(startSample) / s->data->sampleRate : 0.0;
    s->lastTime = now;
    computeHeard(*s);
    tryVoice(sound, *s);
    return 0;
}

int E3DStopSound(int sound) {
    std::lock_guard<std::mutex> lock(soundMutex());
    syncDevice();
    Sound* s = sounds().get(sound);
    if (!s) return 1;
    s->playing = false;
    s->played = 0;
    s->lastTime = clockNow();
    releaseVoice(*s);
    return 0;
}

int E3DIsSoundPlaying(int sound, int* playing) {
    if (!playing) return 1;
    std::lock_guard<std::mutex> lock(soundMutex());
    syncDevice();
    Sound* s = sounds().get(sound);
    if (!s) return 1;
    advance(*s, clockNow());
    *playing = s->playing ? 1 : 0;
    return 0;
}

int E3DSetSoundVolume(float volume, int sound) {
    std::lock_guard<std::mutex> lock(soundMutex());
    syncDevice();
    Sound* s = sounds().get(sound);
    if (!s) return 1;
    s->volume = clampVolume(volume);
    computeHeard(*s);
    // A positional sound's new gain reaches the device at the next E3DUpdateSound.
    if (!s->positional) applyFlat(sound, *s);
    return 0;
}

int E3DSetSoundFrequency(int sound, float rate) {
    std::lock_guard<std::mutex> lock(soundMutex());
    syncDevice();
    Sound* s = sounds().get(sound);
    if (!s) return 1;
    if (!std::isfinite(rate)) return 0;
    advance(*s, clockNow());  // the time so far ran at the old rate
    s->rate = std::clamp(rate, MIN_RATE, MAX_RATE);
    computeHeard(*s);
    if (!s->positional) applyFlat(sound, *s);
    return 0;
}

int E3DSet3DSoundMovement(int sound, E3DVec3 pos, E3DVec3 velocity) {
    std::lock_guard<std::mutex> lock(soundMutex());
    syncDevice();
    Sound* s = sounds().get(sound);
    if (!s) return 1;
    advance(*s, clockNow());
    if (finite(pos)) s->pos = pos;
    // A bad velocity becomes zero, while a bad position keeps the old one: a stale speed would go
    // on bending the pitch.
    s->vel = finite(velocity) ? velocity : E3DVec3{0, 0, 0};
    computeHeard(*s);
    return 0;
}

int E3DSet3DSoundListenerMovement(int listener) {
    if (listener != -1) return 1;
    std::lock_guard<std::mutex> lock(soundMutex());
    SoundSystem& y = sys();
    Listener& l = y.listener;
    E3DVec3 pos = y.cameraSet ? y.camPos : l.pos;
    // Taken before l.pos is overwritten. Calling this twice without moving the camera leaves a
    // velocity of zero.
    E3DVec3 vel = l.placed ? sub(pos, l.pos) : E3DVec3{0, 0, 0};
    if (length(vel) > SPEED_OF_SOUND) vel = {0, 0, 0};  // a cut, not a movement
    E3DVec3 fwd = scale(y.camForward, 1.0f / length(y.camForward));
    E3DVec3 right = cross(y.camUp, fwd);
    float rl = length(right);
    // Looking straight along the up vector gives no usable right axis, so the previous axes stay.
    // Otherwise up is rebuilt from the other two, which makes all three perpendicular.
    if (rl > 1e-6f) {
        l.forward = fwd;
        l.right = scale(right, 1.0f / rl);
        l.up = cross(fwd, l.right);
    }
    l.pos = pos;
    l.vel = vel;
    l.placed = true;
    return 0;
}

int E3DSet3DSoundEmiDist(int sound, float distance) {
    std::lock_guard<std::mutex> lock(soundMutex());
    Sound* s = sounds().get(sound);
    if (!s) return 1;
    if (!std::isfinite(distance)) return 0;
    // The floor of 1 keeps distanceGain from dividing by zero.
    s->emiDist = std::max(distance, 1.0f);
    computeHeard(*s);
    return 0;
}

int E3DSet3DSoundDopplerScaler(int sound, float scaler) {
    std::lock_guard<std::mutex> lock(soundMutex());
    Sound* s = sounds().get(sound);
    if (!s) return 1;
    advance(*s, clockNow());
    // Zero, negatives and NaN all switch doppler off.
    s->doppler = scaler > 0 ? std::min(scaler, 10.0f) : 0.0f;
    computeHeard(*s);
    return 0;
}

// The per-frame step: finds a lost device, advances every sound, recomputes how it is heard, then
// shares out the voices. The first parts run without a device too, so plays end on time there.
int E3DUpdateSound() {
    std::lock_guard<std::mutex> lock(soundMutex());
    if (devUsable()) devCheckConnected();
    syncDevice();
    double now = clockNow();
    // Everything that plays, and how it is heard from where the listener now stands.
    static std::vector<int> wanted;
    wanted.clear();
    sounds().forEach([&](int h, Sound& s) {
        advance(s, now);
        computeHeard(s);
        if (!s.playing) return;
        if (wantsVoice(s) && canVoice(s))
            wanted.push_back(h);
        else
            releaseVoice(s);
    });
    if (!devUsable()) return 0;
    // The loudest get the voices; a sound already mixed keeps its voice against one only a little
    // louder, so two sounds near the line do not trade places every frame.
    auto rank = [](int h) {
        const Sound& s = *sounds().get(h);
        // A voiced sound at 0.5 ranks as 0.625, so a newcomer has to beat that.
        return priority(s) * (s.voice >= 0 ? 1.25f : 1.0f);
    };
    if (int(wanted.size()) > MAX_VOICES) {
        // Only the split into kept and dropped is needed, not a full sort. The dropped ones give
        // up their voices before the newcomers ask for one below.
        std::nth_element(wanted.begin(), wanted.begin() + MAX_VOICES, wanted.end(),
                         [&](int a, int b) { return rank(a) > rank(b); });
        for (size_t i = MAX_VOICES; i < wanted.size(); ++i) releaseVoice(*sounds().get(wanted[i]));
        wanted.resize(MAX_VOICES);
    }
    devBeginBatch();
    for (int h : wanted) {
        Sound& s = *sounds().get(h);
        if (s.voice >= 0)
            devVoiceApply(s.voice, paramsOf(s));
        else
            tryVoice(h, s);
    }
    devEndBatch();
    return 0;
}

int E3DDestroySound(int sound) {
    std::lock_guard<std::mutex> lock(soundMutex());
    syncDevice();
    Sound* s = sounds().get(sound);
    if (!s) return 1;
    // The voice goes first, because it may still be playing from the stream destroyed next.
    releaseVoice(*s);
    devStreamDestroy(s->stream);
    s->stream = nullptr;
    sounds().destroy(sound);
    return 0;
}

int E3DGetSoundInfo(int sound, E3DSoundInfo* info) {
    if (!info) return 1;
    std::lock_guard<std::mutex> lock(soundMutex());
    syncDevice();
    Sound* s = sounds().get(sound);
    if (!s) return 1;
    advance(*s, clockNow());
    E3DSoundInfo& o = *info;
    o.playing = s->playing ? 1 : 0;
    o.positional = s->positional ? 1 : 0;
    o.streamed = s->streamed ? 1 : 0;
    o.loopCount = s->loops;
    // Counts over all passes, so it can exceed duration: 3 seconds into a looping 2 second
    // recording reads 3.
    o.position = s->played;
    o.duration = s->data->duration;
    o.volume = s->volume;
    o.rate = s->rate;
    o.emiDist = s->emiDist;
    o.doppler = s->doppler;
    o.pos = s->pos;
    o.velocity = s->vel;
    o.heardGain = s->heardGain;
    o.heardPan = s->heardPan;
    o.heardRate = s->heardRate;
    o.voiced = s->voice >= 0 ? 1 : 0;
    return 0;
}

int E3DSoundUseDeviceHeadless(int on) {
    // soundInit reads the flag once, so a change after initialisation would have no effect and is
    // refused.
    if (core().initialised) return 1;
    sys().deviceAlways = on != 0;
    return 0;
}

int E3DSoundDeviceActive() {
    std::lock_guard<std::mutex> lock(soundMutex());
    return devUsable() ? 1 : 0;
}

int E3DSoundLoseDevice() {
    std::lock_guard<std::mutex> lock(soundMutex());
    // Marks the loss and then takes the same path as a real one: voices are forgotten and the
    // sounds play on by the clock.
    devMarkLost();
    syncDevice();
    return 0;
}
