// The scene dispatcher: reads the input, then runs one frame of the scene sceneCode selects.
#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "garage/garage.h"
#include "menus/menus.h"
#include "race/ghost.h"
#include "race/race.h"
#include "race/replay_files.h"
#include "race/replay_scene.h"
#include "race_org/race_org.h"

namespace {

using SceneFrame = int (*)();

struct SceneEntry {
    int code;
    SceneFrame frame;  // nullptr while the scene is not built: the code has no scene
};

// Every scene code of the game. Scene 100 (race set-up) is handled by the dispatcher itself.
const SceneEntry kScenes[] = {
    {SCENE_TITLE, titleScreenFrame},
    {SCENE_MAIN_MENU, mainMenuFrame},
    {SCENE_CLASS_SELECT, classSelectFrame},
    {SCENE_CLASS_C, [] { return classRaceListFrame(MODE_CLASS_C); }},
    {SCENE_LOADING, loadingScreenFrame},
    {SCENE_CLASS_B, [] { return classRaceListFrame(MODE_CLASS_B); }},
    {SCENE_CLASS_A, [] { return classRaceListFrame(MODE_CLASS_A); }},
    {SCENE_GRAND_PRIX, gpStandingsFrame},
    {SCENE_EXTRA_RACES, extraRacesFrame},
    {SCENE_TIME_ATTACK, timeAttackFrame},
    {SCENE_RACE, raceSceneFrame},
    {SCENE_REPLAY, replaySceneFrame},
    {SCENE_REPLAY_LIST, replayListFrame},
    {SCENE_CUSTOMIZE, customizeFrame},
    {SCENE_PARTS_SHOP, partsShopFrame},
    {SCENE_PAINT_SHOP, paintShopFrame},
    {SCENE_GP_RESULT, gpResultFrame},
    {SCENE_SETTINGS_FROM_MENU, [] { return settingsFrame(0); }},
    {SCENE_SETTINGS_FROM_TITLE, [] { return settingsFrame(1); }},
    {SCENE_BODY_SELECTION, bodySelectionFrame},
    {SCENE_FREE_RUN_CARS, presetCarSelectionFrame},
    {SCENE_FREE_RUN_COURSES, freeRunCoursesFrame},
};

SceneFrame frameFor(int code) {
    for (const SceneEntry& e : kScenes)
        if (e.code == code) return e.frame;
    return nullptr;
}

}  // namespace

int sceneExists(int code) {
    if (code == SCENE_RACE_SET_UP) return 1;  // the race set-up, run by the dispatcher itself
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
    if (game.sceneCode == SCENE_RACE_SET_UP) {
        // Race set-up to completion, then the race starts on the next call with the BGM stopped.
        setUpRace();
        game.menuCursor = 1;
        game.sceneCode = SCENE_RACE;
        E3DStopSound(game.assets.bgm);
        // A set-up that stopped part-way (its message already shown) is not raced: what it made is
        // released and the menu the race was chosen from comes back.
        if (race.setUpFailed) abandonRace();
        else {
            startPlayersRaceRecording();  // every race the player drives leaves its replay
            startGhostRace();             // and in time attack its lap, raced against later
        }
        writeSceneLog();
        return 0;
    }
    SceneFrame frame = frameFor(game.sceneCode);
    if (!frame) return 1;
    frame();  // a frame cut short by an engine failure simply ends; the next one runs normally
    writeSceneLog();
    return 0;
}
