// Fuzz target: any bytes as a .sig (GLB) model, loaded from memory as a car body is and from a
// file as a course ground, then drawn and looked up the way the race does. The model's folder
// holds one picture, so textures named in the input can load. A model the loader refuses must
// leave nothing behind; destroying one it takes must free every object it made, its textures too.
#include <cstdint>
#include <string>

#include "engine_fuzz.h"

using fuzz::check;

namespace {

// A 2 x 2 RGBA PNG (the name a texture in the seeds refers to).
const uint8_t kPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00,
    0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x1b, 0x18, 0x80, 0x34,
    0x03, 0x00, 0x56, 0x73, 0x08, 0xf9, 0x38, 0xf5, 0xc4, 0x69, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44,
    0xae, 0x42, 0x60, 0x82};

void lookUp(int model) {
    int part = 0, material = 0;
    check(E3DGetPartNoByName(model, "body", &part) == 0);
    check(E3DGetMaterialNoByName(model, "body", &material) == 0);
    check(E3DSetMaterialAlpha(model, -1, 0.5f) == 0);
    check(E3DSetShaderType(model, 7) == 0);
    check(E3DSetScale(model, -1, {1.5f, 1.5f, 1.5f}, 0) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int swapChain = fuzz::headlessEngine();
    const std::string& folder = fuzz::scratch("sig");
    static bool picture = false;
    if (!picture) {
        fuzz::writeFile(folder + "t.png", kPicture, sizeof kPicture);
        picture = true;
    }
    const int before = fuzz::liveObjects();

    int model = 0;
    if (E3DSigLoadFromBuf(folder.c_str(), data, int(size), 0, 0.3f, &model) == 0) {
        lookUp(model);
        fuzz::drawModel(swapChain, model);
        check(E3DDestroyHandlerSet(model) == 0);
    }
    check(fuzz::liveObjects() == before);

    const std::string path = folder + "course.sig";
    fuzz::writeFile(path, data, size);
    int ground = 0;
    if (E3DLoadSigFileAsGround(path.c_str(), 200.0f, 0, &ground) == 0) {
        int hit = 0;
        E3DVec3 point{}, normal{};
        check(E3DChkConfGroundVec({0, 10000, 0}, {0, -10000, 0}, ground, 0, 1, -100, &hit, &point, &normal) == 0);
        fuzz::drawModel(swapChain, ground);
        check(E3DDestroyHandlerSet(ground) == 0);
    }
    check(fuzz::liveObjects() == before);
    return 0;
}
