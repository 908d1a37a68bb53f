// Fuzz target: any bytes as the seven course data files (split at 0xFF bytes, in reading order).
// The reader must keep every table within its capacity, every last index within -1..100, both
// colours opaque, and give the same tables when it reads the same files again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/game_state.h"
#include "data/race_state.h"
#include "race_org/course_files.h"

// The reader reports a missing file through the platform's message box; none is missing here.
int platformMessageBox(const char*, const char*) {
    __builtin_trap();
    return 0;
}

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

const char* kNames[7] = {"lset.tdf", "sset.tdf", "aiset.tdf", "pit_aiset.tdf", "rset.tdf", "mset.tdf", "pset.tdf"};

std::string folder() {
    static std::string root;
    if (root.empty()) {
        root = "/tmp/zk_course_fuzz_" + std::to_string(getpid()) + "/";
        std::string course = root + "model/course/1/";
        std::string cmd = "mkdir -p " + course;
        check(std::system(cmd.c_str()) == 0);
    }
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string root = folder();
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", root.c_str());
    size_t at = 0;
    for (int f = 0; f < 7; ++f) {
        size_t end = at;
        while (end < size && data[end] != 0xFF) ++end;
        std::string path = root + "model/course/1/" + kNames[f];
        FILE* out = std::fopen(path.c_str(), "wb");
        check(out != nullptr);
        if (end > at) std::fwrite(data + at, 1, end - at, out);
        std::fclose(out);
        at = end < size ? end + 1 : end;
    }
    std::memset(static_cast<void*>(&courseData), 0x5A, sizeof courseData);
    check(loadCourseData(1) == 1);
    const CourseData first = courseData;
    for (int last : {first.courseLineLast, first.aiLineLast, first.pitAiLineLast, first.replayCameraLast})
        check(last >= -1 && last < COURSE_POINTS);
    check(first.display.lightColour.a == 255 && first.display.fogColour.a == 255);
    std::memset(static_cast<void*>(&courseData), 0x5A, sizeof courseData);
    check(loadCourseData(1) == 1);
    check(std::memcmp(&first, &courseData, sizeof first) == 0);
    return 0;
}
