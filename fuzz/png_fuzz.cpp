// Fuzz target: any bytes as a picture, loaded as a sprite (with and without a colour key) and as
// a texture. A picture that loads has a size the renderer can hold and draws; one that does not
// leaves nothing behind.
#include <cstdint>
#include <string>

#include "engine_fuzz.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int swapChain = fuzz::headlessEngine();
    const std::string path = fuzz::scratch("png") + "picture.png";
    fuzz::writeFile(path, data, size);
    const int before = fuzz::liveObjects();

    const E3DColor4UC key{255, 0, 0, 0};
    int sprite = 0;
    if (E3DCreateSprite(path.c_str(), int(size & 1), &key, &sprite) == 0) {
        int w = 0, h = 0;
        check(E3DGetSpriteSize(sprite, &w, &h) == 0);
        check(w >= 1 && h >= 1 && w <= 16384 && h <= 16384);
        check(E3DBeginScene(swapChain, 0, -1) == 0);
        check(E3DBeginSprite() == 0);
        check(E3DRenderSprite(sprite, 1.0f, 1.0f, {0, 0, 0.5f}) == 0);
        check(E3DEndSprite() == 0);
        check(E3DEndScene() == 0);
        check(E3DPresent(swapChain) == 0);
        check(E3DDestroySprite(sprite) == 0);
    }
    check(fuzz::liveObjects() == before);

    int texture = 0;
    if (E3DCreateTexture(path.c_str(), 0, 0, &texture) == 0) check(E3DDestroyTexture(texture) == 0);
    check(fuzz::liveObjects() == before);
    return 0;
}
