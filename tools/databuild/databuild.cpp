// zk-databuild BUILD_DIR: writes BUILD_DIR/data/ and BUILD_DIR/config.ini.
#include "databuild.h"

#include <stb_image_write.h>

#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cli_args.h"

namespace fs = std::filesystem;

namespace {

// <chrono> cannot be compiled with the CP932 execution charset (it holds a \u00b5 literal).
double monotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// A failure ends the program with status 1, so the stages have no error to pass on. The counters
// go up only after the test, and so leave out a file that failed it.
void writeBytes(BuildContext& ctx, const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers it.
    if (!out) {
        std::fprintf(stderr, "databuild: cannot write %s\n", path.string().c_str());
        std::exit(1);
    }
    ctx.filesWritten++;
    ctx.bytesWritten += long(bytes.size());
}

// Callback for the PNG writer: context is the string owned by encodePng. It appends, because the
// encoder may deliver its output in several pieces.
void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

void writeDataFile(BuildContext& ctx, const std::string& relPath, const std::string& bytes) {
    writeBytes(ctx, fs::path(ctx.dataDir) / relPath, bytes);
}

void writeProgramFile(BuildContext& ctx, const std::string& relPath, const std::string& bytes) {
    writeBytes(ctx, fs::path(ctx.programDir) / relPath, bytes);
}

std::string encodePng(const Image& image) {
    std::string bytes;
    // Rows are packed without padding, hence a stride of width * 4. If encoding fails the callback
    // adds nothing and the string stays empty.
    stbi_write_png_to_func(appendBytes, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return bytes;
}

void writePng(BuildContext& ctx, const std::string& relPath, const Image& image) {
    const std::string bytes = encodePng(image);
    if (bytes.empty()) {
        std::fprintf(stderr, "databuild: cannot encode %s\n", relPath.c_str());
        std::exit(1);
    }
    writeDataFile(ctx, relPath, bytes);
}

void progress(const char* stage, const std::string& detail) {
    std::printf("databuild: %-10s %s\n", stage, detail.c_str());
    std::fflush(stdout);
}

int main(int argc, char** argv) {
    Cli cli{"zk-databuild", "Builds the whole data folder of the game from code into BUILD_DIR/data/.", "BUILD_DIR", nullptr,
            0, 1, 1};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    const double start = monotonicSeconds();
    BuildContext ctx;
    // The slash is added here because dataDir is joined as plain text: "out" gives "out/" and
    // "out/data/".
    ctx.programDir = fs::path(cli.operand[0]).string() + "/";
    ctx.dataDir = ctx.programDir + "data/";
    std::error_code ec;
    // The stamp goes first and comes back only after the last stage, so a build that stops midway
    // leaves none. The error code keeps a missing stamp from throwing.
    fs::remove(fs::path(ctx.dataDir) / ".stamp", ec);

    using Stage = void (*)(BuildContext&);
    const Stage stages[] = {
        buildTextFiles,
        buildPictures,
        buildSounds,
        buildMusic,
        buildCourses,
        buildCars,
        buildDesktopIcon,
    };
    for (Stage s : stages) s(ctx);

    // This goes through the counting writer too, so the total below includes the stamp itself.
    writeDataFile(ctx, ".stamp", "complete\n");
    const double secs = monotonicSeconds() - start;
    std::printf("databuild: done, %d files, %.1f MB in %.2f s\n", ctx.filesWritten, ctx.bytesWritten / 1e6, secs);
    return 0;
}
