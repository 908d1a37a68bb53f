// The data builder's shared pieces: where files go, and writing them byte-exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BuildContext {
    std::string programDir;  // the folder of the executable, with a trailing '/'
    std::string dataDir;     // programDir + "data/"
    int filesWritten = 0;
    long bytesWritten = 0;
};

// An RGBA picture, rows top-down.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t* at(int x, int y) { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

// Writes bytes to dataDir/relPath (or programDir for config.ini), making folders as needed.
// Every writer goes through this so that counts and determinism checks see every file.
void writeDataFile(BuildContext& ctx, const std::string& relPath, const std::string& bytes);
void writeProgramFile(BuildContext& ctx, const std::string& relPath, const std::string& bytes);
// PNG with alpha; the bytes depend only on the picture.
void writePng(BuildContext& ctx, const std::string& relPath, const Image& image);
// The PNG bytes of a picture (safe to call from several threads at once; empty on failure).
std::string encodePng(const Image& image);
// Progress line on standard output.
void progress(const char* stage, const std::string& detail);

// The stages, in the order they run (each declared by its own file).
void buildTextFiles(BuildContext& ctx);
void buildPictures(BuildContext& ctx);
void buildSounds(BuildContext& ctx);
void buildMusic(BuildContext& ctx);
void buildCourses(BuildContext& ctx);
void buildCars(BuildContext& ctx);
void buildDesktopIcon(BuildContext& ctx);
