// The sound device on OpenAL Soft. The core hands over finished numbers: the gain already holds
// the distance fade and the pitch the Doppler shift, and positions arrive relative to the
// listener. So OpenAL's own distance model and Doppler stay off, every voice is
// listener-relative, and the position only steers the panning.
#include "engine/sound/sound_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <time.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace e3d {

namespace {

// Four buffers of a quarter second keep about one second of music queued, so the decoder can fall
// many 10 ms ticks behind before a stream runs dry.
constexpr int STREAM_BUFFERS = 4;
constexpr int STREAM_CHUNK_DIVISOR = 4;  // a buffer holds a quarter second
constexpr int STREAM_TICK_MS = 10;
constexpr int CONNECT_CHECK_TICKS = 25;  // ask the device about every quarter second

// One OpenAL source of the pool. busy marks it as taken, and stream is set only while it plays
// music. stream is borrowed and mirrored by StreamSource::voice, so both ends of the link have to
// be cleared together.
struct Voice {
    ALuint source = 0;
    bool busy = false;
    StreamSource* stream = nullptr;
    // The values last sent to the source, meaningful only once hasApplied is set. applyParams
    // compares against them to skip calls that would change nothing.
    VoiceParams applied;
    bool hasApplied = false;
};

// The state shared by the callers and the stream thread, guarded by soundMutex(). running is
// atomic because the thread's loop tests it, and devStopThread clears it, without that lock.
struct Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool lost = false;
    bool canAskConnected = false;
    int voiceCount = 0;
    Voice voices[MAX_VOICES];
    LPALDEFERUPDATESSOFT deferUpdates = nullptr;
    LPALPROCESSUPDATESSOFT processUpdates = nullptr;
    std::thread streamThread;
    std::atomic<bool> running{false};

    // A process that ends through exit() with the sound still open (a lost display ends it so,
    // from inside the windowing library) stops the stream thread here instead of aborting.
    ~Device() {
        running = false;
        if (streamThread.joinable()) streamThread.join();
    }
};

Device& dev() {
    static Device d;
    return d;
}

void streamLoop();

}  // namespace

// Owns the open file and its OpenAL buffers. buffers[0] == 0 means that no device buffers exist,
// and devVoiceStartStream then refuses the stream.
struct StreamSource {
    OggStream* ogg = nullptr;
    int channels = 0;
    int sampleRate = 0;
    ALuint buffers[STREAM_BUFFERS] = {};
    // Index of the voice playing this stream, -1 when there is none. devStreamDestroy uses it to
    // free the voice first.
    int voice = -1;
    bool forever = false;
    int passesLeft = 1;  // passes still to be read, counting the one being read
    bool done = false;   // everything to be played has been queued
    // Decoding space for one buffer. Its size also sets how many frames fillStreamBuffer asks for.
    std::vector<int16_t> scratch;
};

std::mutex& soundMutex() {
    static std::mutex m;
    return m;
}

// While a device is held, a further call opens nothing and only reports whether it is usable. A
// lost device therefore stays lost until devClose has run.
bool devOpen() {
    Device& d = dev();
    if (d.device) return devUsable();
    d.lost = false;
    d.device = alcOpenDevice(nullptr);
    if (!d.device) {
        std::fprintf(stderr, "sound: no sound device; the game runs silent\n");
        return false;
    }
    // Asks for 64 + 16 = 80 mono and 16 stereo sources; the 0 ends the list. The loop below still
    // finds out how many sources can really be made.
    const ALCint attrs[] = {ALC_MONO_SOURCES, MAX_VOICES + 16, ALC_STEREO_SOURCES, 16, 0};
    d.context = alcCreateContext(d.device, attrs);
    if (!d.context || !alcMakeContextCurrent(d.context)) {
        std::fprintf(stderr, "sound: the sound device refused a context; the game runs silent\n");
        if (d.context) alcDestroyContext(d.context);
        alcCloseDevice(d.device);
        d.context = nullptr;
        d.device = nullptr;
        return false;
    }
    d.canAskConnected = alcIsExtensionPresent(d.device, "ALC_EXT_disconnect") == ALC_TRUE;
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        d.deferUpdates = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
        d.processUpdates = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    alListener3f(AL_POSITION, 0, 0, 0);
    alListener3f(AL_VELOCITY, 0, 0, 0);
    const ALfloat orientation[] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1.0f);
    // Reading the error also clears it, so the check in the loop sees only failures of
    // alGenSources.
    alGetError();
    d.voiceCount = 0;
    for (int i = 0; i < MAX_VOICES; ++i) {
        ALuint src = 0;
        alGenSources(1, &src);
        // The first refusal ends the pool. Voices 0 to voiceCount - 1 are then the valid ones, and
        // the range checks elsewhere rely on that.
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcef(src, AL_MAX_GAIN, 1.0f);
        d.voices[i] = Voice{};
        d.voices[i].source = src;
        d.voiceCount++;
    }
    alGetError();
    // Must be set before the thread starts, or streamLoop could read false and end at once.
    d.running = true;
    d.streamThread = std::thread(streamLoop);
    return true;
}

// The stream thread takes soundMutex() on each tick, so joining it with that lock held could wait
// forever.
void devStopThread() {
    Device& d = dev();
    if (!d.running) return;
    d.running = false;
    if (d.streamThread.joinable()) d.streamThread.join();
}

void devClose() {
    Device& d = dev();
    if (!d.device) return;
    for (int i = 0; i < d.voiceCount; ++i) {
        alSourceStop(d.voices[i].source);
        alSourcei(d.voices[i].source, AL_BUFFER, 0);
        alDeleteSources(1, &d.voices[i].source);
        d.voices[i] = Voice{};
    }
    d.voiceCount = 0;
    // A context should not be current when it is destroyed, and the device can only be closed once
    // its contexts are gone, hence this order.
    alcMakeContextCurrent(nullptr);
    if (d.context) alcDestroyContext(d.context);
    alcCloseDevice(d.device);
    d.context = nullptr;
    d.device = nullptr;
    d.lost = false;
}

bool devUsable() {
    const Device& d = dev();
    return d.context && !d.lost;
}

// Frees every voice and cuts both ends of its stream link. The context stays until devClose, so
// buffers can still be deleted after the loss. A second call returns early, so the message appears
// once per loss.
void devMarkLost() {
    Device& d = dev();
    if (!d.context || d.lost) return;
    d.lost = true;
    for (int i = 0; i < d.voiceCount; ++i) {
        alSourceStop(d.voices[i].source);
        if (d.voices[i].stream) d.voices[i].stream->voice = -1;
        d.voices[i].stream = nullptr;
        d.voices[i].busy = false;
    }
    std::fprintf(stderr, "sound: the sound device went away; the game goes on silent\n");
}

void devCheckConnected() {
    Device& d = dev();
    if (!devUsable() || !d.canAskConnected) return;
    // Starts at 1 so that a query which writes nothing counts as still connected.
    ALCint connected = 1;
    alcGetIntegerv(d.device, ALC_CONNECTED, 1, &connected);
    if (!connected) devMarkLost();
}

// pcm must have one or two channels, as anything but mono is passed on as stereo. The error is
// cleared first so that an older failure is not blamed on this buffer, and a half-made buffer is
// deleted before 0 is returned.
unsigned devBufferFromPcm(const Pcm& pcm) {
    if (!devUsable() || pcm.samples.empty()) return 0;
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(b, pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.samples.data(),
                 ALsizei(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    return b;
}

void devBufferDelete(unsigned buffer) {
    // Tests the context rather than devUsable(), so buffers are also freed on a lost device.
    if (!dev().context || !buffer) return;
    ALuint b = buffer;
    alDeleteBuffers(1, &b);
    alGetError();
}

// Without a usable device the file is still opened and info filled in, but the buffers stay 0. The
// caller owns the result and ends it with devStreamDestroy.
StreamSource* devStreamCreate(const std::string& path, SoundFileInfo& info, std::string& error) {
    OggStream* ogg = oggStreamOpen(path, info, error);
    if (!ogg) return nullptr;
    StreamSource* s = new StreamSource;
    s->ogg = ogg;
    s->channels = info.channels;
    s->sampleRate = info.sampleRate;
    // At 44100 Hz in stereo this is (11025 + 1) * 2 = 22052 samples. The + 1 keeps room for at
    // least one frame at very low rates.
    s->scratch.resize(size_t(info.sampleRate / STREAM_CHUNK_DIVISOR + 1) * size_t(info.channels));
    if (devUsable()) {
        alGetError();
        alGenBuffers(STREAM_BUFFERS, s->buffers);
        if (alGetError() != AL_NO_ERROR) {
            for (ALuint& b : s->buffers) b = 0;
        }
    }
    return s;
}

void devStreamDestroy(StreamSource* s) {
    if (!s) return;
    // The voice goes first because OpenAL refuses to delete buffers that are still queued on a
    // source.
    if (s->voice >= 0) devVoiceRelease(s->voice);
    if (dev().context && s->buffers[0]) alDeleteBuffers(STREAM_BUFFERS, s->buffers);
    oggStreamClose(s->ogg);
    delete s;
}

namespace {

// Reads the next quarter second into buffer b, going round to the start for further passes.
bool fillStreamBuffer(StreamSource* s, ALuint b) {
    if (s->done) return false;
    int64_t want = int64_t(s->scratch.size()) / s->channels;
    int64_t got = 0;
    bool readSinceSeek = true;  // a file that ends right after a rewind would spin forever
    // The loop runs across the end of a pass, so one buffer can hold the tail of one pass and the
    // start of the next without a gap.
    while (got < want) {
        int64_t n = oggStreamRead(s->ogg, s->scratch.data() + got * s->channels, want - got);
        if (n > 0) {
            got += n;
            readSinceSeek = true;
            continue;
        }
        // The end of a pass (a read error counts as one): go round again or finish.
        if ((s->forever || s->passesLeft > 1) && readSinceSeek && oggStreamSeek(s->ogg, 0)) {
            // With 3 passes the count goes 3, 2, 1 at the first two ends, and the third end
            // finishes the stream.
            if (!s->forever) s->passesLeft--;
            readSinceSeek = false;
            continue;
        }
        // Frames already read in this call are still uploaded as a short last buffer; the next
        // call returns false at the top.
        s->done = true;
        break;
    }
    if (got == 0) return false;
    alBufferData(b, s->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, s->scratch.data(),
                 ALsizei(got * s->channels * int64_t(sizeof(int16_t))), s->sampleRate);
    return alGetError() == AL_NO_ERROR;
}

void refillStream(Voice& v) {
    StreamSource* s = v.stream;
    ALint processed = 0, queued = 0, state = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    // Each played buffer is taken out, refilled and queued again. Once the stream is done the
    // buffers stay out, so the queue drains and the source stops by itself.
    while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(v.source, 1, &b);
        if (fillStreamBuffer(s, b)) alSourceQueueBuffers(v.source, 1, &b);
    }
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // Starved (the decoder fell behind) with data waiting: carry on.
    if (state != AL_PLAYING && queued > 0) {
        // The queued count includes buffers already played. If the last one ended after the loop
        // above, done equals queued and the source is not started again.
        ALint done = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &done);
        if (done < queued) alSourcePlay(v.source);
    }
    alGetError();
}

void streamLoop() {
    Device& d = dev();
    int tick = 0;
    while (d.running) {
        timespec ts{0, STREAM_TICK_MS * 1000000L};
        nanosleep(&ts, nullptr);
        // Locked only after the sleep, so other callers can get in between ticks.
        std::lock_guard<std::mutex> lock(soundMutex());
        if (!devUsable()) continue;
        if (++tick % CONNECT_CHECK_TICKS == 0) devCheckConnected();
        // Asked again because devCheckConnected may just have marked the device lost.
        if (!devUsable()) continue;
        for (int i = 0; i < d.voiceCount; ++i)
            if (d.voices[i].busy && d.voices[i].stream) refillStream(d.voices[i]);
    }
}

void applyParams(Voice& v, const VoiceParams& p, bool force) {
    if (force || !v.hasApplied || p.gain != v.applied.gain) alSourcef(v.source, AL_GAIN, p.gain);
    if (force || !v.hasApplied || p.pitch != v.applied.pitch) alSourcef(v.source, AL_PITCH, p.pitch);
    if (force || !v.hasApplied || p.x != v.applied.x || p.y != v.applied.y || p.z != v.applied.z) {
        // Only the direction matters (no distance model); OpenAL looks down -Z where we look +Z.
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // A sound that is not positional, or is almost at the listener, goes to the origin, which
        // also avoids dividing by zero. Otherwise (3, 0, 4) has length 5 and becomes (0.6, 0,
        // -0.8).
        if (!p.positional || len < 1e-3f)
            alSource3f(v.source, AL_POSITION, 0, 0, 0);
        else
            alSource3f(v.source, AL_POSITION, p.x / len, p.y / len, -p.z / len);
    }
    v.applied = p;
    v.hasApplied = true;
}

// Stopping comes first because a playing source refuses a new AL_BUFFER. Setting buffer 0 also
// empties the queue, leaving the source ready for either a single buffer or a queue, and looping
// is cleared so it cannot carry over into a stream.
void resetSource(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alSourcei(v.source, AL_LOOPING, AL_FALSE);
}

}  // namespace

// The voice is taken from here on, even if starting it fails later; only devVoiceRelease or losing
// the device frees it.
int devVoiceAcquire() {
    Device& d = dev();
    if (!devUsable()) return -1;
    for (int i = 0; i < d.voiceCount; ++i) {
        if (!d.voices[i].busy) {
            d.voices[i].busy = true;
            d.voices[i].stream = nullptr;
            return i;
        }
    }
    return -1;
}

void devVoiceRelease(int voice) {
    Device& d = dev();
    if (voice < 0 || voice >= d.voiceCount) return;
    Voice& v = d.voices[voice];
    if (d.context) resetSource(v);
    if (v.stream) v.stream->voice = -1;
    v.stream = nullptr;
    v.busy = false;
    alGetError();
}

bool devVoiceStartBuffer(int voice, unsigned buffer, int passes, int64_t startFrame, const VoiceParams& p) {
    Device& d = dev();
    if (!devUsable() || voice < 0 || voice >= d.voiceCount || !buffer) return false;
    Voice& v = d.voices[voice];
    alGetError();
    resetSource(v);
    ALuint b = buffer;
    if (passes <= 1) {
        alSourcei(v.source, AL_BUFFER, ALint(b));
        alSourcei(v.source, AL_LOOPING, passes == 0 ? AL_TRUE : AL_FALSE);
    } else {
        // A counted loop: the buffer queued once per pass, so it ends by itself on time.
        for (int i = 0; i < passes && i < 255; ++i) alSourceQueueBuffers(v.source, 1, &b);
    }
    // The offset counts sample frames from the start of the queue, so it shortens only the first
    // pass: 3 passes of 5000 frames from frame 1000 play 4000 + 5000 + 5000.
    alSourcei(v.source, AL_SAMPLE_OFFSET, ALint(startFrame));
    applyParams(v, p, true);
    alSourcePlay(v.source);
    return alGetError() == AL_NO_ERROR;
}

bool devVoiceStartStream(int voice, StreamSource* s, int passes, int64_t startFrame, const VoiceParams& p) {
    Device& d = dev();
    if (!devUsable() || voice < 0 || voice >= d.voiceCount || !s || !s->buffers[0]) return false;
    Voice& v = d.voices[voice];
    alGetError();
    resetSource(v);
    // Resets what an earlier play left behind. For endless play passesLeft is not used, as forever
    // is tested first.
    s->forever = passes == 0;
    s->passesLeft = passes == 0 ? 1 : passes;
    s->done = false;
    if (!oggStreamSeek(s->ogg, startFrame)) return false;
    // Fills the queue before playing starts. A short file may end before all four buffers are
    // used, and the rest stay unqueued.
    for (ALuint b : s->buffers) {
        if (!fillStreamBuffer(s, b)) break;
        alSourceQueueBuffers(v.source, 1, &b);
    }
    // With this link set, the stream thread refills the voice from its next tick on.
    v.stream = s;
    s->voice = voice;
    applyParams(v, p, true);
    alSourcePlay(v.source);
    return alGetError() == AL_NO_ERROR;
}

void devVoiceApply(int voice, const VoiceParams& p) {
    Device& d = dev();
    if (!devUsable() || voice < 0 || voice >= d.voiceCount) return;
    applyParams(d.voices[voice], p, false);
}

void devBeginBatch() {
    // Without the deferred updates extension both batch calls do nothing, and changes are not held
    // back for the end of the batch.
    if (devUsable() && dev().deferUpdates) dev().deferUpdates();
}

void devEndBatch() {
    if (devUsable() && dev().processUpdates) dev().processUpdates();
}

}  // namespace e3d
