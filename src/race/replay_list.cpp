// Scene 11: the player's replays. The list is read when the scene opens: last.zkr first, then the
// kept ones in replays/ newest first (their names begin with the date), each with its course,
// race kind, the player's place and time, or why it cannot be played.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/replay_file.h"
#include "data/text_helpers.h"
#include "engine/e3d.h"
#include "engine/platform.h"
#include "race/race_draw.h"
#include "race/replay_files.h"
#include "race/replay_scene.h"
#include "race_org/race_org.h"

using namespace racedraw;

namespace {

// Rows shown at once. They start at y 90 and stand 30 apart, so the fourteenth is at 480, clear of
// the reason lines that drawReason puts at 504 and 520.
constexpr int ROWS = 14;

// `path` is what playback opens; `name` and `info` are only drawn, and are made once so that
// drawing reads no file.
struct Entry {
    std::string path, name, info;
};
std::vector<Entry> entries;

const char* kindName(int mode) {
    switch (mode) {
        case MODE_CLASS_C: return "クラスC";
        case MODE_CLASS_B: return "クラスB";
        case MODE_CLASS_A: return "クラスA";
        case MODE_GRAND_PRIX: return "グランプリ";
        case MODE_TIME_ATTACK: return "タイムアタック";
        case MODE_EXTRA_RACE: return "エクストラ";
        case MODE_FREE_RUN: return "フリー走行";
        default: return "?";
    }
}

// A file that cannot be read still gets a row, so the rows match the files found and the cursor
// can stand on it.
void addEntry(const std::string& path, const std::string& name) {
    Replay r;
    std::string why;
    Entry e{path, name, ""};
    char info[200];
    if (readReplayFile(path.c_str(), r, &why)) {
        const ReplayHeader& h = r.header;
        // %06.3f pads the seconds to two digits before the point: 1 minute and 5230 ms read
        // 1:05.230.
        std::snprintf(info, sizeof info, "コース%d %s %d位 %d:%06.3f", h.course, kindName(h.mode), h.finalPlace,
                      h.raceMinutes, h.raceMillis / 1000.0);
    } else {
        std::snprintf(info, sizeof info, "再生できません");
    }
    e.info = info;
    entries.push_back(e);
}

void readList() {
    entries.clear();
    char path[600];
    if (lastReplayPath(path, sizeof path) == 0) {
        // Opened only to see that it is there: without a last replay the list has no row for it,
        // rather than one that cannot be played.
        FILE* f = platformReadableAsFile(path) ? std::fopen(path, "rb") : nullptr;
        if (f) {
            std::fclose(f);
            addEntry(path, LAST_REPLAY_NAME);
        }
    }
    char folder[600];
    if (replayFolderPath(folder, sizeof folder) != 0) return;
    std::vector<std::string> names;
    if (DIR* d = opendir(folder)) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            // The size test comes first because size() - 4 would wrap round on a shorter name; it
            // also drops a file called just ".zkr".
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".zkr") == 0) names.push_back(n);
        }
        closedir(d);
    }
    // Sorting through reverse iterators leaves the names in descending order. The date's fields
    // are zero-padded, so text order is time order: month 10 comes ahead of 09.
    std::sort(names.rbegin(), names.rend());
    for (const std::string& n : names) addEntry(std::string(folder) + n, n);
}

bool pressed(int key) { return keyPressed(key, ui::MENU_KEY_DELAY); }

// Why the last replay could not be played, under the list: its folder left out (the list names
// the file, and a home folder's path alone can be wider than the screen), wrapped to the panel's
// width in at most two lines, the last one clear of the help bar.
int drawReason() {
    std::string reason = replayRequest.message;
    const std::string path = replayRequest.path;
    const size_t slash = path.rfind('/');
    // Erases the folder with its closing slash wherever it occurs: for /a/b/x.zkr the slash is at
    // 4 and five characters go.
    if (slash != std::string::npos)
        for (size_t at; (at = reason.find(path.substr(0, slash + 1))) != std::string::npos;) reason.erase(at, slash + 1);
    constexpr int MAX_LINES = 2;
    char lines[MAX_LINES][ui::WRAP_LINE_BYTES];
    const int n = ui::wrapText(reason.c_str(), 720, 15, lines, MAX_LINES);
    // Counted up from the bottom: a single line stands at 520, two at 504 and 520.
    for (int i = 0; i < n; ++i)
        if (drawText(game.fonts.fontSmall, 40.0f, 520.0f - 16.0f * float(n - 1 - i), lines[i], WHITE)) return 1;
    return 0;
}

int draw() {
    const SharedAssets& a = game.assets;
    if (E3DBeginScene(game.swapChain, 0, -1) != 0 || E3DBeginSprite() != 0) return 1;
    drawSprite(a.back, 0, 0);
    drawSprite(a.edge, 0, 0);
    if (E3DEndSprite() != 0) return 1;
    const int font = game.fonts.fontMenu;
    if (drawText(font, 60.0f, 40.0f, "リプレイ", WHITE)) return 1;
    if (entries.empty() && drawText(font, 80.0f, 120.0f, "リプレイはまだありません", WHITE)) return 1;
    const int cursor = game.menuCursor - 1;
    // Keeps the cursor seven rows below the top until the list's end shows. With 30 entries, index
    // 20 gives first 13 and index 29 gives 16; a list shorter than ROWS goes negative and is held
    // to 0.
    const int first = std::max(0, std::min(cursor - ROWS / 2, int(entries.size()) - ROWS));
    for (int i = first; i < int(entries.size()) && i < first + ROWS; ++i) {
        const float y = 90.0f + 30.0f * float(i - first);
        const E3DColor4UC c = i == cursor ? E3DColor4UC{255, 255, 255, 0} : WHITE;
        char line[400];
        std::snprintf(line, sizeof line, "%s %s  %s", i == cursor ? "→" : "  ", entries[size_t(i)].name.c_str(),
                      entries[size_t(i)].info.c_str());
        if (drawText(game.fonts.fontSmall, 60.0f, y, line, c)) return 1;
    }
    if (replayRequest.message[0] && drawReason()) return 1;
    if (drawPulsingText("ENTERキーで再生します　BackSpaceキーで戻ります", 50.0f, 560.0f)) return 1;
    return ui::finishMenuFrame();
}

}  // namespace

int replayListFrame() {
    ++game.sceneFrames;
    // Whoever switches to this scene must set sceneFrames to 0, or the list is not read again;
    // leaving a replay does so.
    if (game.sceneFrames == 1) readList();
    ui::keepBgmPlaying();
    const int n = int(entries.size());
    // The cursor may come back from a replay to a list that has since changed, so it is held to
    // 1..n before it indexes entries. An empty list leaves it at 1.
    if (game.menuCursor < 1) game.menuCursor = 1;
    if (n > 0 && game.menuCursor > n) game.menuCursor = n;
    if (pressed(VK_BACK)) {
        game.sceneCode = SCENE_CLASS_SELECT;
        game.sceneFrames = 0;
        game.menuCursor = 1;
        ui::playMenuSound(SE_BACK);
        return 0;
    }
    if (pressed(VK_UP) && game.menuCursor > 1) {
        --game.menuCursor;
        ui::playMenuSound(SE_CURSOR);
    }
    if (pressed(VK_DOWN) && game.menuCursor < n) {
        ++game.menuCursor;
        ui::playMenuSound(SE_CURSOR);
    }
    // Without n > 0 an empty list, its cursor at 1, would index entries[0].
    if (pressed(VK_RETURN) && n > 0) {
        ui::playMenuSound(SE_DECIDE);
        E3DStopSound(game.assets.bgm);
        // The cursor goes along counted from 1, so leaving the replay, or failing to start it,
        // returns to this row.
        requestReplay(entries[size_t(game.menuCursor - 1)].path.c_str(), SCENE_REPLAY_LIST, game.menuCursor);
        game.sceneCode = SCENE_REPLAY;
        game.sceneFrames = 0;
        return 0;
    }
    return draw();
}
