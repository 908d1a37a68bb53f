// Internals shared by the engine's modules and its two back ends. Game code never includes this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/e3d.h"

namespace e3d {

// Every handle table registers how to count and clear itself, so that E3DGetLiveObjectCount and
// E3DBye see all of them without knowing their types.
struct TableEntry {
    void* table;
    int (*count)(void*);
    void (*clear)(void*);
};
void registerTable(TableEntry entry);

// A table of engine objects addressed by int handles 1, 2, 3, ...; freed slots are reused.
template <typename T>
class HandleTable {
public:
    HandleTable() {
        registerTable({this, [](void* t) { return static_cast<HandleTable*>(t)->liveCount(); },
                       [](void* t) { static_cast<HandleTable*>(t)->clearAll(); }});
    }
    // Returns the new handle; the object is default-constructed.
    int create() {
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i]) {
                slots_[i] = std::make_unique<T>();
                return int(i) + 1;
            }
        }
        slots_.push_back(std::make_unique<T>());
        return int(slots_.size());
    }
    T* get(int handle) const {
        if (handle < 1 || handle > int(slots_.size())) return nullptr;
        return slots_[size_t(handle - 1)].get();
    }
    bool destroy(int handle) {
        if (!get(handle)) return false;
        slots_[size_t(handle - 1)].reset();
        return true;
    }
    int liveCount() const {
        int n = 0;
        for (auto& s : slots_) n += s ? 1 : 0;
        return n;
    }
    void clearAll() { slots_.clear(); }
    template <typename F>
    void forEach(F&& f) {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i]) f(int(i) + 1, *slots_[i]);
    }

private:
    std::vector<std::unique_ptr<T>> slots_;
};

// A module's release routine, run by E3DBye before the tables are cleared (GL objects first).
using ShutdownHook = void (*)();
void addShutdownHook(ShutdownHook hook);

// Called when a texture handle is freed, so that materials and shader slots showing it let go.
void textureDestroyed(int texture);
// A module's start routine, run at the end of a successful E3DInit (the sound device opens here).
using InitHook = void (*)();
void addInitHook(InitHook hook);

constexpr int SCREEN_W = 800;
constexpr int SCREEN_H = 600;

struct Texture {
    int width = 0, height = 0;
    unsigned glTexture = 0;
    bool flipV = false;   // render targets are stored bottom-up
    bool ownedByTarget = false;
    bool hasAlpha = true;
    bool needsMipmaps = false;  // made without them; they are added when it is first shown shrunk
    // A sprite's picture read from a file: its device texture is let go when it has not been
    // shown for a while and made again from the file when it is next shown (sprites2d.cpp).
    bool fromFile = false;
    bool released = false;
    bool colourKeyed = false;
    uint8_t colourKey[3] = {};
    bool reloadFailed = false;
    long lastShown = 0;  // E3DPresentCount() when it was last drawn
    std::string fileKey;  // the file's path, size and hash and the colour key, as it was loaded
    // A model picture's wrap S, wrap T, min and mag filter (GL numbers), 0 for the device's choice.
    int sampler[4] = {0, 0, 0, 0};
    // An opaque material's picture not made yet: its encoded file bytes, decoded when a draw first
    // shows it (model_load.cpp), so a picture the game replaces before then is never made.
    std::vector<uint8_t> waitingPicture;
    std::string name;     // file path, or a description for targets
    std::vector<uint8_t> pixels;  // RGBA rows top-down; kept only where the core needs them
    // For a large picture with transparent parts: one byte per TILE x TILE block, 1 where the
    // block or the texel ring around it has any alpha above zero (empty when not worth it). The
    // 2D pass draws only those blocks: software GL pays for every blended pixel, even a clear one.
    static constexpr int TILE = 32;
    int tilesX = 0, tilesY = 0;
    std::vector<uint8_t> tileShown;
};

struct Sprite {
    int texture = 0;        // the picture's texture, or one bound by E3DSetTextureToDispObj
    int ownTexture = 0;     // the texture this sprite loaded itself
    E3DColor4UC colour{255, 255, 255, 255};
    E3DVec2 rotCenter{0, 0};
    float rotDegrees = 0;
    std::string path;
    std::string pictureKey;  // of the shared picture (sprites2d.cpp), "" when not shared
};

// A scene: the screen (swap chain) or a render target.
struct Scene {
    int width = SCREEN_W, height = SCREEN_H;
    int texture = 0;        // the colour texture
    int format = 21;
    bool useDepth = true;
    bool isScreen = false;
    unsigned glFbo = 0;
    // The depth buffer is made when first needed (gl_renderer.cpp), by a device that may only
    // read the scene otherwise: its own, and the one its frame buffer has now (its own or a
    // shared one).
    mutable unsigned glDepth = 0, glAttachedDepth = 0;
};

struct Core {
    bool initialised = false;
    void* window = nullptr;
    int screenMode = 0;
    int swapChain = 0;
    int currentScene = 0;     // scene between BeginScene and EndScene, or 0
    bool inSpriteBatch = false;
    float nearPlane = 10.0f, farPlane = 60000.0f, fovDegrees = 60.0f;
    uint64_t frameCounter = 0;  // advanced by E3DWaitbyFPS
    // Pictures shown by E3DPresent: what the drawing works out once a frame keys on it (a caller
    // may present without pacing its frames).
    uint64_t presented = 0;
    int measuredFps = 60;
    // The drawing path in use (0 light, 1 full, see E3DSetGraphicsQuality) and the one the
    // renderer chose for itself when it started.
    int quality = 0, autoQuality = 0;
};

Core& core();

HandleTable<Texture>& textures();
HandleTable<Sprite>& sprites();
HandleTable<Scene>& scenes();

// A new texture record for a w x h RGBA picture (rows top-down) read from the named file: its
// size, its name, and whether any pixel is less than opaque. The GL texture is the caller's to
// make. Returns the handle.
int createPictureTexture(int w, int h, const std::vector<uint8_t>& rgba, const std::string& name);
// Whether the picture has see-through texels, and which of its blocks show something.
void notePictureAlpha(Texture& t, const std::vector<uint8_t>& rgba);
// Fills t's tile map from its pixels (t.width x t.height RGBA); leaves it empty when every block
// shows something or the picture is small.
void markShownTiles(Texture& t, const std::vector<uint8_t>& rgba);

// Loads a picture file into RGBA pixels (top-down rows). Returns false when it cannot be read.
bool loadPicture(const std::string& path, std::vector<uint8_t>& rgba, int& w, int& h);

// Keyboard feed from the platform's event loop (windowed) or tests (headless).
void keyEvent(int virtualKey, bool down);
void keyReset();

// Decodes CP932 bytes into UTF-32 code points (invalid bytes become U+FFFD).
std::u32string decodeCp932(const char* text);
std::string utf32ToUtf8(const std::u32string& s);
// The same into the caller's string (cleared first), so a kept buffer is reused frame after frame.
void decodeCp932Into(const char* text, std::u32string& out);
void utf32ToUtf8Into(const std::u32string& s, std::string& out);
std::string cp932ToUtf8(const char* text);

// The scene drawn into when no E3DBeginScene is open: the screen.
int activeScene();
// Lets go of the device textures of sprite pictures not shown for a while (sprites2d.cpp), run
// after each presented frame.
void releaseIdlePictures();
// Segment profile marks (profile.cpp); nothing happens unless E3DProfileStart ran.
void profileMark(const char* label);
void profileMarkModel(int model, const char* otherwise);
void profilePresented();

}  // namespace e3d
