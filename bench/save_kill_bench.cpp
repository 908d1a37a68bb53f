// Saves killed at random moments: a child process saves the progress over and over (the money
// one higher each time) and is killed with SIGKILL after a random delay; the save file is then
// read back and counted as the old save whole (the kill came before the first rename), a new save
// whole, or damaged (any other size or contents). The goal is no damaged file at all.
//   build/bench/save_kill_bench --rounds 200
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "cli_args.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "engine/e3d_headless.h"

namespace {

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::string imageWithGold(int gold) {
    PlayerProgress p = game.progress;
    p.gold = gold;
    std::string bytes(SAVE_FILE_BYTES, '\0');
    encodeProgress(p, reinterpret_cast<unsigned char*>(bytes.data()));
    return bytes;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The money of a whole save image made by this program, or -1 when the bytes are no such image.
int goldOfWholeImage(const std::string& bytes) {
    if (bytes.size() != size_t(SAVE_FILE_BYTES)) return -1;
    int gold = 0;
    std::memcpy(&gold, bytes.data(), 4);  // little-endian, as the machine
    return bytes == imageWithGold(gold) ? gold : -1;
}

[[noreturn]] void saveForever(int gold) {
    for (;;) {
        game.progress.gold = ++gold;
        if (saveProgress() != 1) _exit(3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 200, maxDelayUs = 0, seed = 1;
    CliOption options[] = {
        {"--rounds", "N", "saves killed (200)", &rounds},
        {"--max-delay-us", "N", "longest wait before the kill (0: three times the measured save time)", &maxDelayUs},
        {"--seed", "N", "seed of the random delays (1)", &seed},
    };
    Cli cli{"save_kill_bench", "Kills saving processes at random moments and counts whole and damaged save files.", "",
            options, 3};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (rounds < 1) return cliRefuse(cli, "--rounds must be at least 1");

    const std::string work = std::string(ZK_BUILD_DIR) + "/bench-tmp/save-kill";
    const std::string mk = "rm -rf '" + work + "' && mkdir -p '" + work + "'";
    if (std::system(mk.c_str()) != 0 || chdir(work.c_str()) != 0) return 1;
    setenv("XDG_DATA_HOME", work.c_str(), 1);
    setenv("XDG_CONFIG_HOME", work.c_str(), 1);
    const std::string save = work + "/zk/savedata.zkf";
    E3DUseHeadless(1);  // a failed save's message box is printed, never shown
    std::memset(&game, 0, sizeof game);
    game.carModelCount = DEFAULT_CAR_MODELS;
    setStartUpProgress();
    resetProgress();

    // The time one save takes here, for the range of the delays.
    game.progress.gold = 1;
    const double t0 = now();
    constexpr int TIMED = 20;
    for (int i = 0; i < TIMED; ++i)
        if (saveProgress() != 1) return 1;
    const double saveSeconds = (now() - t0) / TIMED;
    if (maxDelayUs <= 0) maxDelayUs = int(saveSeconds * 3e6) + 1;
    std::printf("one save: %.3f ms; kills after 0..%d us, plus the child's start\n", saveSeconds * 1e3, maxDelayUs);

    std::mt19937 random{unsigned(seed)};
    std::uniform_int_distribution<int> delay(0, maxDelayUs);
    int oldWhole = 0, newWhole = 0, damaged = 0, leftovers = 0;
    for (int r = 0; r < rounds; ++r) {
        const int before = goldOfWholeImage(readAll(save));
        if (before < 0) {
            std::printf("round %d: the save is damaged before the round\n", r);
            return 1;
        }
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) saveForever(before);
        const timespec wait{0, long(delay(random)) * 1000};
        nanosleep(&wait, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const int after = goldOfWholeImage(readAll(save));
        if (after < 0) {
            ++damaged;
            std::printf("round %d: damaged (%zu bytes)\n", r, readAll(save).size());
            return 1;
        }
        if (after == before)
            ++oldWhole;
        else
            ++newWhole;
        // A killed save may leave its temporary file; the next save clears it.
        const std::string list = "ls '" + work + "/zk' | grep -c -v -E '^savedata\\.zkf(\\.bak|\\.lock)?$' > /dev/null";
        if (std::system(list.c_str()) == 0) ++leftovers;
    }
    std::printf("%d kills during saves: %d old save whole, %d new save whole, %d damaged; %d rounds left a temporary "
                "file behind (removed by the next save)\n",
                rounds, oldWhole, newWhole, damaged, leftovers);
    return damaged == 0 ? 0 : 1;
}
