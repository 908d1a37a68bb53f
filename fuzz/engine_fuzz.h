// The headless engine for the fuzz targets that read files through engine calls: started once per
// process, with the frame's scene ready for drawing what was loaded.
#pragma once

#include "engine/e3d_headless.h"
#include "fuzz_support.h"

namespace fuzz {

inline int headlessEngine() {
    static int swapChain = 0;
    if (!swapChain) {
        E3DUseHeadless(1);
        check(E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &swapChain) == 0);
        check(E3DSetProjection(1.0f, 100000.0f, 60.0f) == 0);
        check(E3DSetCameraPos({0, 50, -200}) == 0);
        check(E3DSetCameraTarget({0, 0, 0}, {0, 1, 0}) == 0);
    }
    return swapChain;
}

inline int liveObjects() {
    int n = 0;
    check(E3DGetLiveObjectCount(&n) == 0);
    return n;
}

// Draws the model into the screen's scene and finishes the frame: every piece the loader made
// goes through culling and the draw record.
inline void drawModel(int swapChain, int model) {
    check(E3DBeginScene(swapChain, 0, -1) == 0);
    check(E3DRender(swapChain, model, 0, 1, 0, 0) == 0);
    check(E3DRender(swapChain, model, 1, 1, 0, 0) == 0);
    int inView = 0;
    check(E3DChkInView(swapChain, model, &inView) == 0);
    check(E3DEndScene() == 0);
    check(E3DPresent(swapChain) == 0);
}

}  // namespace fuzz
