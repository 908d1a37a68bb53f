// The scene dispatcher: reads the input, then runs one frame of the scene sceneCode selects.
#include "app/app.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "garage/garage.h"
#include "menus/menus.h"
#include "race/race.h"
#include "race_org/race_org.h"

namespace {

using SceneFrame = int (*)();

struct SceneEntry {
    int code;
    SceneFrame frame;  // nullptr while the scene is not built: the code has no scene
};

// Every scene code of the game. Scene 100 (race set-up) is handled by the dispatcher itself.
const SceneEntry kScenes[] = {
    {0, titleScreenFrame},  // title screen
    {1, mainMenuFrame},     // main menu
    {2, classSelectFrame},  // race class selection
    {3, [] { return classRaceListFrame(0); }},  // class C race list
    {4, loadingScreenFrame},  // loading picture before a race
    {5, [] { return classRaceListFrame(1); }},  // class B race list
    {6, [] { return classRaceListFrame(2); }},  // class A race list
    {7, gpStandingsFrame},  // Grand Prix standings
    {8, extraRacesFrame},   // extra races
    {10, timeAttackFrame},  // time attack
    {101, raceSceneFrame},  // race
    {501, customizeFrame},    // customize
    {601, partsShopFrame},    // parts shop
    {701, paintShopFrame},    // paint shop
    {999, gpResultFrame},  // Grand Prix final result
    {1001, [] { return settingsFrame(0); }},  // settings from the main menu
    {1002, [] { return settingsFrame(1); }},  // settings from the title
    {10001, bodySelectionFrame},  // body selection
    {20001, presetCarSelectionFrame},  // preset car selection for the free run
    {20002, freeRunCoursesFrame},  // free-run course selection
};

SceneFrame frameFor(int code) {
    for (const SceneEntry& e : kScenes)
        if (e.code == code) return e.frame;
    return nullptr;
}

}  // namespace

int sceneExists(int code) {
    if (code == 100) return 1;  // the race set-up, run by the dispatcher itself
    return frameFor(code) ? 1 : 0;
}

int dispatchScene() {
    readInput();
    if (game.quitQuestion) {
        // The scene waits under the question until it is answered.
        quitQuestionFrame();
        writeSceneLog();
        return 0;
    }
    if (game.sceneCode == 100) {
        // Race set-up to completion, then the race starts on the next call with the BGM stopped.
        setUpRace();
        game.menuCursor = 1;
        game.sceneCode = 101;
        E3DStopSound(game.assets.bgm);
        // A set-up that stopped part-way (its message already shown) is not raced: what it made is
        // released and the menu the race was chosen from comes back.
        if (race.setUpFailed) abandonRace();
        writeSceneLog();
        return 0;
    }
    SceneFrame frame = frameFor(game.sceneCode);
    if (!frame) return 1;
    frame();  // a frame cut short by an engine failure simply ends; the next one runs normally
    writeSceneLog();
    return 0;
}
