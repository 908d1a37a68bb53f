// The turning display of the garage scenes: the player's car in raceCars[0] standing in the
// showroom of its wheel style, one camera and one light.
#include "data/game_state.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "engine/platform.h"
#include "garage/garage_common.h"
#include "race_org/car_assembly.h"

namespace garage_ui {

namespace {

constexpr int MATERIAL_ABSENT = -3;
constexpr int CAR_SHADER = 7;
constexpr E3DVec3 VIEW_TARGET = {0.0f, 200.0f, 0.0f};
constexpr E3DVec3 VIEW_UP = {0.0f, 1.0f, 0.0f};
constexpr E3DVec3 LIGHT_DIRECTION = {0.5f, -0.5f, 0.5f};

RaceCar& displayCar() { return raceCars[0]; }

int clampChannel(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

int viewModeForPaintType(int paintType) {
    if (paintType == PAINT_NORMAL) return VIEW_PAINT_NORMAL;
    if (paintType == PAINT_SPECIAL) return VIEW_PAINT_SPECIAL;
    return VIEW_PAINT_NONE;
}

int garageViewSetUp(int body, int paintMode, int red, int green, int blue) {
    RaceCar& car = displayCar();
    // The record is the display's alone while a garage scene runs; handles a race left behind were
    // released by its teardown, so starting from a clear record frees nothing twice.
    car = RaceCar{};
    car.bodyId = body;
    car.paintKind = paintMode;
    car.paintColour[0] = clampChannel(red);
    car.paintColour[1] = clampChannel(green);
    car.paintColour[2] = clampChannel(blue);
    if (loadCarBody(&car) != 0) {
        car.model = 0;
        return 1;
    }
    E3DSetShaderType(car.model, CAR_SHADER);
    E3DRotateInit(car.model);
    if (paintMode == VIEW_PAINT_NORMAL || paintMode == VIEW_PAINT_SPECIAL)
        // The same composition as the race car's, so the garage shows the body the race will.
        return composeBodyTexture(&car) != 0 ? 1 : 0;
    E3DGetMaterialNoByName(car.model, "body", &car.bodyMaterial);
    if (car.bodyMaterial == MATERIAL_ABSENT) platformMessageBox("マテリアルbodyがありません", "");
    return 0;
}

int garageViewCreateLight() {
    if (garage.light) return 0;  // one light per visit
    if (E3DCreateLight(&garage.light) != 0) {
        garage.light = 0;
        return 1;
    }
    const CourseColour c = courseData.display.lightColour;
    return E3DSetDirectionalLight(garage.light, LIGHT_DIRECTION, E3DColor4UC{c.a, c.r, c.g, c.b}) != 0 ? 1 : 0;
}

int garageViewOpen(int body, int paintMode, int red, int green, int blue) {
    if (garage.light) garageViewRelease();
    if (garageViewSetUp(body, paintMode, red, green, blue) != 0) return 1;
    return garageViewCreateLight();
}

int garageViewRebuild(int body, int paintMode, int red, int green, int blue) {
    releaseCar(&displayCar());
    return garageViewSetUp(body, paintMode, red, green, blue);
}

int garageViewDraw(E3DVec3 camera, float angle, int wheelStyle, float lift, bool allShowrooms) {
    const RaceCar& car = displayCar();
    if (wheelStyle < 0 || wheelStyle > 2) wheelStyle = 0;
    const int room = game.assets.showroom[wheelStyle];
    if (E3DSetCameraPos(camera) != 0 || E3DSetCameraTarget(VIEW_TARGET, VIEW_UP) != 0) return 1;
    const E3DVec3 turn = {0.0f, angle, 0.0f};
    if (E3DSetPos(room, E3DVec3{0.0f, 0.0f, 0.0f}) != 0 || E3DSetDir(room, turn) != 0) return 1;
    if (car.model && (E3DSetPos(car.model, E3DVec3{0.0f, -lift, 0.0f}) != 0 || E3DSetDir(car.model, turn) != 0))
        return 1;
    if (allShowrooms) {
        for (int s : game.assets.showroom)
            if (E3DChkInView(game.swapChain, s) != 0) return 1;
    } else if (E3DChkInView(game.swapChain, room) != 0) {
        return 1;
    }
    if (car.model && E3DChkInView(game.swapChain, car.model) != 0) return 1;
    if (E3DBeginScene(game.swapChain, 0, -1) != 0) return 1;
    // Opaque pass of the room and the car, then their transparent pass (glass) over it.
    if (E3DRender(game.swapChain, room, 0, 1, 0, 0) != 0) return 1;
    if (car.model && E3DRender(game.swapChain, car.model, 0, 1, 0, 0) != 0) return 1;
    if (E3DRender(game.swapChain, room, 1, 1, 1, 0) != 0) return 1;
    if (car.model && E3DRender(game.swapChain, car.model, 1, 1, 1, 0) != 0) return 1;
    return 0;
}

void garageViewRelease() {
    releaseCar(&displayCar());
    if (garage.light) E3DDestroyLight(garage.light);
    garage.light = 0;
}

}  // namespace garage_ui
