// The sound device. Not opened yet: the game runs silent, with the full play state kept by the
// sound core.
#include "engine/sound_device.h"

namespace e3d {

std::mutex& soundMutex() {
    static std::mutex m;
    return m;
}

bool devOpen() { return false; }
void devStopThread() {}
void devClose() {}
bool devUsable() { return false; }
void devMarkLost() {}
void devCheckConnected() {}
unsigned devBufferFromPcm(const Pcm&) { return 0; }
void devBufferDelete(unsigned) {}
StreamSource* devStreamCreate(const std::string&, SoundFileInfo&, std::string&) { return nullptr; }
void devStreamDestroy(StreamSource*) {}
int devVoiceAcquire() { return -1; }
void devVoiceRelease(int) {}
bool devVoiceStartBuffer(int, unsigned, int, int64_t, const VoiceParams&) { return false; }
bool devVoiceStartStream(int, StreamSource*, int, int64_t, const VoiceParams&) { return false; }
void devVoiceApply(int, const VoiceParams&) {}
void devBeginBatch() {}
void devEndBatch() {}

}  // namespace e3d
