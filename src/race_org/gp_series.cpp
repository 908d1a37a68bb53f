// The Grand Prix series: driver names, the calendar's titles, standings and finishing orders,
// race points and the championship prize.
#include <cstring>

#include "data/game_state.h"
#include "data/race_car.h"
#include "data/text_helpers.h"
#include "race_org/grand_prix.h"
#include "race_org/race_lists.h"

char gpDriverNames[GP_FIELD][GP_NAME_BYTES];

namespace {

const char* const FIXED_NAMES[GP_FIELD] = {
    "ヨンマルガルフ", "ライス", "ナカジミ", "プリンス", "アキ", "スモッキ", "タイパー", "カン", "らいめい",
    "ニュル",  // car 9 before the first overall win
    "はたらくくるま",
    "",  // car 11: the player's name
};
const char* const CHAMPION_CAR_9 = "クロヌリ";  // car 9 once the player has won a Grand Prix

const char* const RACE_TITLES[GP_RACES] = {
    "第1戦 ディウトインフィールド",
    "第2戦 サマーアイランド ロングコース",
    "第3戦 ナイトハイウェイ ロングコース",
    "第4戦 トレインロード ロングコース",
    "第5戦 デスデザート ロングコース",
    "第6戦 ZKサーキット ロングコース",
    "第7戦 レイクサイドフォレスト ロングコース",
    "第8戦 ディウトオーバル",
};

// The cars of the field: carCount held to the arrays.
int fieldSize() {
    int n = game.carCount;
    if (n > MAX_RACE_CARS) n = MAX_RACE_CARS;
    return n < 0 ? 0 : n;
}

}  // namespace

void fillGpDriverNames() {
    for (int car = 0; car < GP_FIELD; ++car) {
        const char* name = FIXED_NAMES[car];
        if (car == 9 && game.progress.gpWins == 1) name = CHAMPION_CAR_9;
        // The player's name is text, not a format: a '%' in it is printed as it stands.
        if (car == 11) name = game.playerName;
        formatName30(gpDriverNames[car], "%s", name);
    }
}

void sortGpStandings() {
    const int n = fieldSize();
    int points[MAX_RACE_CARS];
    for (int i = 0; i < n; ++i) {
        points[i] = game.progress.gpPoints[i];
        game.gpOrder[i] = i;
    }
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (points[i] < points[j]) {
                int t = points[i];
                points[i] = points[j];
                points[j] = t;
                t = game.gpOrder[i];
                game.gpOrder[i] = game.gpOrder[j];
                game.gpOrder[j] = t;
            }
}

void buildGpFinishingOrder() {
    const int n = fieldSize();
    // Place of each car for the order; a car without a place inside the field sorts after all.
    int key[MAX_RACE_CARS];
    for (int i = 0; i < n; ++i) {
        const int p = raceCars[i].finalPlace;
        key[i] = p >= 1 && p <= n ? p : n + 1;
        game.gpOrder[i] = i;
    }
    // Insertion sort: stable, so cars with the same key stay in index order.
    for (int i = 1; i < n; ++i) {
        const int car = game.gpOrder[i];
        int j = i;
        while (j > 0 && key[game.gpOrder[j - 1]] > key[car]) {
            game.gpOrder[j] = game.gpOrder[j - 1];
            --j;
        }
        game.gpOrder[j] = car;
    }
}

int gpPointsToCome(int position) {
    const int n = fieldSize();
    if (position < 0 || position >= GP_POINTS_SCORED || position >= n) return 0;
    const int car = game.gpOrder[position];
    if (car < 0 || car >= n) return 0;
    // A car without a place (it never took part) scores nothing, wherever it stands.
    const int p = raceCars[car].finalPlace;
    return p >= 1 && p <= n ? GP_RACE_POINTS[position] : 0;
}

void awardGpPoints() {
    const int n = fieldSize();
    for (int pos = 0; pos < GP_POINTS_SCORED && pos < n; ++pos) {
        const int points = gpPointsToCome(pos);
        if (points > 0) game.progress.gpPoints[game.gpOrder[pos]] += points;
    }
}

int gpChampionPrize(int position) {
    if (position < 0) position = 0;
    return GP_CHAMPION_PRIZES[position < 3 ? position : 3];
}

int gpPlayerPosition() {
    const int n = fieldSize();
    for (int i = 0; i < n; ++i)
        if (game.gpOrder[i] == GP_PLAYER_CAR) return i;
    return n > 0 ? n - 1 : 0;
}

const char* gpRaceTitle(int round) { return round >= 0 && round < GP_RACES ? RACE_TITLES[round] : ""; }

int gpCourseOfRound(int round) { return round >= 0 && round < GP_RACES ? GP_COURSES[round] : 0; }
