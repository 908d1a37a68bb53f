/*
 * Holds the data of the car parts: constant rows for ten kinds, copied into the global catalog,
 * where parts are looked up by kind and index. fillCatalog must run before partEntry or
 * computeCarRank can give useful answers; startUp calls it. A part is known by its row number
 * within its kind, and the equipped fields of game.progress hold such numbers, so inserting or
 * reordering rows changes which part a stored number means. computeCarRank turns the equipped
 * numbers into one rank for the car.
 */
#include "data/catalog.h"

#include "data/game_state.h"
#include "data/text_helpers.h"

// partEntry hands out pointers into this object; they stay valid for the whole run because it is a
// global.
PartsCatalog catalog;

namespace {

// The catalog's source rows, in table order. fillCatalog copies them into the tables. Every row
// starts with the part's name, description, rank and price.
struct PartRow {
    const char* name;
    const char* description;
    int rank, price;
};
// This and the row types below derive from PartRow and are filled by plain brace lists: the four
// head values first, then their own fields in the order declared. Moving a field means moving its
// number in every row of the table.
struct EngineRow : PartRow {
    float powerFactor;
    int torqueCurve;
    float durability, fuelUse;
};
struct TireRow : PartRow {
    float slideLimit, slideDrag, slipWear;
    float grip[12];  // peak, slide and steering grip on road, sand, snow and wet surfaces
};
// automatic is 1.0 for the AT rows and 0.0 for the MT rows. Ratios past gearCount are 0.0 filler,
// as in 4ATまちのり with four ratios and three zeros, so gearCount tells how many can be used.
struct TransmissionRow : PartRow {
    float topSpeed, automatic;
    int gearCount;
    float finalRatio;
    float gears[MAX_GEARS];
};
struct BrakeRow : PartRow {
    float brakePower;
};
struct SteeringRow : PartRow {
    float steerAngle, steerSpeed;
};
struct TankRow : PartRow {
    float capacity;
};
struct TurboRow : PartRow {
    float boostRpm, boostTopRpm, preBoostFactor, boostFactor, postBoostFactor, fuelEconomy, throttleResponse;
};
struct TuningRow : PartRow {
    float lowering, tuningFactor;
};

// The figure after 燃費 in a description is fuelUse times ten million, typed by hand: 0.0000004 is
// shown as 4 and 0.0000048 as 48. A change to fuelUse needs the same change in the text.
const EngineRow kEngines[] = {
    {"BBエンジン", "低速トルク重視の街乗りエンジン。燃費:4", RANK_C, 50, 1.18f, 0, 200.0f, 0.0000004f},
    {"CVエンジン", "BBエンジンをベースに改良したエンジン。燃費:5", RANK_C, 200, 1.29f, 0, 200.0f, 0.0000005f},
    {"2D-Gエンジン", "下は弱いが回せば速い高回転仕様。燃費:5", RANK_C, 400, 1.33f, 2, 150.0f, 0.0000005f},
    {"D6エンジン", "中回転域を得意とし、扱いやすい仕様。燃費:7", RANK_C, 550, 1.45f, 1, 90.0f, 0.0000007f},
    {"Eエンジン", "CVエンジンベースの低燃費エンジン。燃費:4", RANK_C, 700, 1.36f, 0, 50.0f, 0.0000004f},
    {"ARエンジン", "低速から十分に加速する高性能エンジン。燃費:9", RANK_C, 900, 1.64f, 1, 70.0f, 0.0000009f},
    {"3GEエンジン", "2D-Gエンジンの改良型高回転エンジン。燃費も優秀。燃費:10", RANK_B, 1300, 1.8f, 2, 150.0f, 0.000001f},
    {"T18Bエンジン", "高回転仕様のエンジン。燃費:12", RANK_B, 1700, 1.95f, 3, 80.0f, 0.0000012f},
    {"DPエンジン", "D6エンジンを改良した中回転エンジン。燃費:12", RANK_B, 2000, 2.25f, 1, 130.0f, 0.0000012f},
    {"RD25エンジン", "抜群のトルク。しかし高回転の伸びは悪い。燃費:20", RANK_B, 2400, 2.545f, 1, 200.0f, 0.000002f},
    {"LB26エンジン", "高トルクチューニングエンジン。燃費:27", RANK_A, 3000, 3.05f, 3, 90.0f, 0.0000027f},
    {"13Pエンジン", "下のトルクは細いが、高回転を維持できれば抜群の伸び。燃費:35", RANK_A, 3600, 3.4f, 4, 70.0f, 0.0000035f},
    {"2DZ-GTエンジン", "レース用のチューニングエンジン。リミットは低めで最高速は出にくい。燃費:38", RANK_S, 4500, 3.72f, 2, 170.0f, 0.0000038f},
    {"R26Pエンジン", "高回転仕様のレーシングエンジン。燃費:48", RANK_S, 5000, 3.85f, 5, 80.0f, 0.0000048f},
    {"じごくのエンジン", "1000PSを発揮する特殊エンジン。燃費:1", RANK_Z, 15000, 8.0f, 4, 500.0f, 0.0000001f},
};

// In each group of three grip numbers the first two tend to rise with a better tire while the
// third falls: on road the spare tire has 0.5, 0.4, 12 and レーシングタイヤS has 0.95, 0.9, 8. From H to S
// the racing tires pay for road grip with wear, slipWear going 0.006, 0.015, 0.04.
const TireRow kTires[] = {
    {"スペアタイヤ", "応急タイヤ。とにかく滑る。", RANK_C, 50, 340.0f, 0.5f, 0.001f, {0.5f, 0.4f, 12.0f, 0.4f, 0.3f, 30.0f, 0.3f, 0.25f, 40.0f, 0.4f, 0.2f, 40.0f}},
    {"ノーマルタイヤ", "普通のタイヤ。摩耗しにくいのが利点。", RANK_C, 100, 340.0f, 1.0f, 0.001f, {0.7f, 0.6f, 12.0f, 0.4f, 0.3f, 30.0f, 0.3f, 0.25f, 40.0f, 0.4f, 0.2f, 35.0f}},
    {"スポーツタイヤ", "スポーツ走行に適したタイヤ。ドリフトの適性が高い。", RANK_C, 200, 350.0f, 1.0f, 0.003f, {0.8f, 0.6f, 11.0f, 0.35f, 0.25f, 30.0f, 0.3f, 0.25f, 40.0f, 0.35f, 0.2f, 40.0f}},
    {"セミスリックタイヤ", "オンロード用のセミレーシングタイヤ。レーシングタイヤほど摩耗しない。", RANK_B, 400, 340.0f, 1.5f, 0.005f, {0.8f, 0.67f, 11.0f, 0.35f, 0.25f, 30.0f, 0.3f, 0.2f, 40.0f, 0.35f, 0.2f, 40.0f}},
    {"レーシングタイヤH", "グリップはそれなりだが、摩耗しづらく、安定した性能を維持できるレーシングタイヤ。", RANK_B, 700, 360.0f, 3.0f, 0.006f, {0.85f, 0.65f, 10.0f, 0.32f, 0.2f, 30.0f, 0.3f, 0.2f, 40.0f, 0.3f, 0.2f, 40.0f}},
    {"レーシングタイヤM", "バランスのとれたレーシングタイヤ。", RANK_A, 1000, 360.0f, 5.0f, 0.015f, {0.9f, 0.8f, 9.0f, 0.32f, 0.2f, 40.0f, 0.3f, 0.2f, 40.0f, 0.3f, 0.2f, 40.0f}},
    {"レーシングタイヤS", "すさまじいグリップ力だが、滑らせるとあっという間に摩耗するタイヤ。", RANK_A, 2000, 365.0f, 7.0f, 0.04f, {0.95f, 0.9f, 8.0f, 0.32f, 0.2f, 40.0f, 0.3f, 0.2f, 40.0f, 0.3f, 0.2f, 40.0f}},
    {"オールテレーンタイヤ", "どんな地形でもある程度のグリップ力を発揮する万能タイヤ。", RANK_B, 600, 350.0f, 1.5f, 0.003f, {0.8f, 0.6f, 12.0f, 0.6f, 0.45f, 12.0f, 0.6f, 0.4f, 20.0f, 0.6f, 0.45f, 25.0f}},
    {"サンドタイヤ", "砂地において十分なグリップを発揮する。", RANK_C, 200, 340.0f, 1.0f, 0.003f, {0.4f, 0.3f, 30.0f, 0.8f, 0.6f, 10.0f, 0.6f, 0.4f, 25.0f, 0.45f, 0.4f, 25.0f}},
    {"オフロードタイヤ", "オフロードコースに最適なタイヤ。", RANK_B, 500, 340.0f, 1.5f, 0.005f, {0.3f, 0.2f, 30.0f, 0.9f, 0.7f, 7.0f, 0.6f, 0.4f, 25.0f, 0.45f, 0.4f, 25.0f}},
    {"ラリータイヤ", "オフロードコースでのドリフト走行に真価を発揮するタイヤ。", RANK_B, 500, 360.0f, 1.0f, 0.003f, {0.4f, 0.25f, 30.0f, 0.8f, 0.6f, 10.0f, 0.6f, 0.4f, 25.0f, 0.45f, 0.4f, 25.0f}},
    {"スタッドレスタイヤ", "雪道用のタイヤ。", RANK_B, 500, 330.0f, 1.5f, 0.003f, {0.4f, 0.3f, 30.0f, 0.6f, 0.4f, 30.0f, 0.9f, 0.7f, 15.0f, 0.55f, 0.4f, 20.0f}},
    {"スパイクタイヤ", "雪道では最速だが、少々摩耗しやすい。", RANK_B, 800, 330.0f, 1.5f, 0.005f, {0.4f, 0.3f, 30.0f, 0.6f, 0.4f, 30.0f, 0.9f, 0.8f, 10.0f, 0.55f, 0.4f, 20.0f}},
    {"レインタイヤ", "濡れた路面用のタイヤ", RANK_B, 500, 330.0f, 1.5f, 0.007f, {0.4f, 0.3f, 30.0f, 0.5f, 0.3f, 30.0f, 0.6f, 0.4f, 30.0f, 0.8f, 0.6f, 10.0f}},
    {"じごくのタイヤ", "じごくからよみがえったタイヤ。", RANK_Z, 20000, 360.0f, 1.0f, 0.0f, {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f}},
};

// The AT and MT versions of a gearbox, such as 5ATクロス and 5MTクロス, share top speed and ratios and
// differ in name, price and automatic, so a change to one usually concerns the other. topSpeed is
// written down here, not computed from the ratios.
const TransmissionRow kTransmissions[] = {
    {"4ATまちのり", "低パワーエンジンでも加速するローギアード仕様。", RANK_C, 100, 136.0f, 1.0f, 4, 4.5f, {3.8f, 3.0f, 2.2f, 1.5f, 0.0f, 0.0f, 0.0f}},
    {"5ATクロス", "加速力重視のクロスミッション。", RANK_B, 400, 180.0f, 1.0f, 5, 4.5f, {3.3f, 2.7f, 2.0f, 1.4f, 1.05f, 0.0f, 0.0f}},
    {"5MTクロス", "加速力重視のクロスミッション。", RANK_B, 300, 180.0f, 0.0f, 5, 4.5f, {3.3f, 2.7f, 2.0f, 1.4f, 1.05f, 0.0f, 0.0f}},
    {"5ATノーマル", "バランスタイプのミッション。", RANK_B, 400, 200.0f, 1.0f, 5, 4.5f, {3.0f, 2.5f, 1.8f, 1.35f, 1.02f, 0.0f, 0.0f}},
    {"5MTノーマル", "バランスタイプのミッション。", RANK_B, 300, 200.0f, 0.0f, 5, 4.5f, {3.0f, 2.5f, 1.8f, 1.35f, 1.02f, 0.0f, 0.0f}},
    {"5ATスピード", "最高速度を重視したミッション。", RANK_B, 400, 238.0f, 1.0f, 5, 4.5f, {2.7f, 2.1f, 1.6f, 1.2f, 1.0f, 0.0f, 0.0f}},
    {"5MTスピード", "最高速度を重視したミッション。", RANK_B, 300, 238.0f, 0.0f, 5, 4.5f, {2.7f, 2.1f, 1.6f, 1.2f, 1.0f, 0.0f, 0.0f}},
    {"6ATハイスピード", "最高速度を重視したミッション。", RANK_A, 1200, 270.0f, 1.0f, 6, 4.3f, {2.7f, 2.1f, 1.6f, 1.2f, 1.0f, 0.85f, 0.0f}},
    {"6MTハイスピード", "最高速度を重視したミッション。", RANK_A, 1000, 270.0f, 0.0f, 6, 4.3f, {2.7f, 2.1f, 1.6f, 1.2f, 1.0f, 0.85f, 0.0f}},
    {"6MTスプリーム", "高パワーエンジンが必須の超最高速仕様", RANK_S, 2500, 302.0f, 0.0f, 6, 4.3f, {2.5f, 1.8f, 1.3f, 1.0f, 0.91f, 0.84f, 0.0f}},
    {"7MTエクストリーム", "脅威の最高速度！高パワーエンジン必須。", RANK_S, 15000, 400.0f, 0.0f, 7, 4.3f, {2.5f, 2.0f, 1.5f, 1.0f, 0.9f, 0.85f, 0.82f}},
};

const BrakeRow kBrakes[] = {
    {"ノーマルブレーキ", "普通のブレーキ。", RANK_C, 100, 15.0f},
    {"スポーティーブレーキ", "スポーツ走行にも使えるブレーキ。", RANK_B, 200, 30.0f},
    {"スポーツブレーキ", "高速走行に適したブレーキ。", RANK_B, 400, 60.0f},
    {"レーシングブレーキ", "レース用の強力なブレーキ。", RANK_A, 700, 110.0f},
    {"じごくのブレーキ", "じごくからよみがえったブレーキ。", RANK_Z, 10000, 200.0f},
};

const SteeringRow kSteering[] = {
    {"ノーマルステア", "緩やかなコーナーには十分。", RANK_C, 100, 18.0f, 2.0f},
    {"パワーステア", "より急なコーナーに対応している。", RANK_B, 200, 20.0f, 2.0f},
    {"スポーツステア", "より早いステアリング操作が可能になる。", RANK_B, 600, 21.0f, 3.0f},
    {"レーシングステア", "急コーナーでも素早く対応できる。", RANK_A, 1000, 24.0f, 4.0f},
    {"じごくのハンドル", "じごくからよみがえったハンドル。", RANK_Z, 10000, 30.0f, 6.0f},
};

// The description of ビッグタンク promises twice the normal size, which is 200 against 100; keep text
// and capacity in step. The texts mention weight, but a row holds no figure for it.
const TankRow kTanks[] = {
    {"ノーマルタンク", "普通の燃料タンク。", RANK_C, 100, 100.0f},
    {"ビッグタンク", "普通の燃料タンクの2倍のサイズ。加速はやや落ちる。", RANK_B, 300, 200.0f},
    {"スーパービッグ", "大パワーエンジンを使うならこれ。結構重い。", RANK_B, 500, 350.0f},
    {"マスキュラー", "とにかく大容量。しかし重量も大きい。", RANK_A, 1000, 500.0f},
};

// Row 0 stands for no turbo. Its factors are all 1.0, so multiplying by them changes nothing.
const TurboRow kTurbos[] = {
    {"ノンターボ", "ターボを使用しない自然吸気", RANK_C, 0, 0.0f, 10000.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {"シングルターボ", "中高回転でパワーが爆発する。レスポンスは悪化しレブリミットが下がる。", RANK_B, 800, 4000.0f, 7200.0f, 0.9f, 1.5f, 1.03f, 0.9f, 0.7f},
    {"スーパーチャージャー", "低回転から出力が緩やかに向上するが、レスポンスがやや悪化する。", RANK_S, 1500, 1000.0f, 5000.0f, 0.97f, 1.3f, 1.04f, 0.8f, 0.9f},
    {"ツインターボ", "低回転でのサポートが増す。燃費が非常に悪くなる。", RANK_S, 3000, 2500.0f, 8000.0f, 0.9f, 1.35f, 1.05f, 0.8f, 0.8f},
};

// Row 0 is no tuning, with factor 1.0. By the descriptions, row 1 improves grip and row 2 makes
// the engine rev more sharply, so what tuningFactor means depends on the row.
const TuningRow kTunings[] = {
    {"なし", "ノーマル", RANK_C, 0, 0.0f, 1.0f},
    {"ローダウン", "グリップ力が向上する。", RANK_B, 300, 11.0f, 1.05f},
    {"軽量フライホイール", "鋭い吹けあがりを実現！", RANK_B, 500, 0.0f, 1.3f},
};

// Wheels and assists have no figures beyond the head, so their tables use PartRow itself.
const PartRow kWheels[] = {
    {"ノーマル", "シンプルな仕様", RANK_C, 200},
    {"スポーク", "細目のスポークが特徴", RANK_C, 200},
    {"フィン", "太い3本スポークが特徴", RANK_C, 200},
};

const PartRow kAssists[] = {
    {"なし", "オプションなし", RANK_C, 0},
    {"ABS", "タイヤロックをできるだけ防ぐアシスト", RANK_B, 500},
    {"TCS", "タイヤ空転をできるだけ防ぐアシスト", RANK_B, 500},
};


// A row added or removed without changing the matching count stops the build here. The loops in
// fillCatalog and the limits from partCount rely on these counts to stay inside the tables.
static_assert(sizeof kEngines / sizeof kEngines[0] == ENGINE_COUNT);
static_assert(sizeof kTires / sizeof kTires[0] == TIRE_COUNT);
static_assert(sizeof kTransmissions / sizeof kTransmissions[0] == TRANSMISSION_COUNT);
static_assert(sizeof kBrakes / sizeof kBrakes[0] == BRAKE_COUNT);
static_assert(sizeof kSteering / sizeof kSteering[0] == STEERING_COUNT);
static_assert(sizeof kTanks / sizeof kTanks[0] == TANK_COUNT);
static_assert(sizeof kTurbos / sizeof kTurbos[0] == TURBO_COUNT);
static_assert(sizeof kTunings / sizeof kTunings[0] == TUNING_COUNT);
static_assert(sizeof kWheels / sizeof kWheels[0] == WHEEL_COUNT);
static_assert(sizeof kAssists / sizeof kAssists[0] == ASSIST_COUNT);

// Name, description, price and rank of every entry of a table from its rows.
template <typename Entry, typename Row, int N>
void fillPartHeads(Entry (&entries)[N], const Row (&rows)[N]) {
    // N is deduced from both arrays, so a table and its rows must have the same length or the call
    // does not compile. One loop limit is then right for both.
    for (int i = 0; i < N; ++i) {
        formatName30(entries[i].name, "%s", rows[i].name);
        formatText100(entries[i].description, "%s", rows[i].description);
        entries[i].price = rows[i].price;
        entries[i].rank = rows[i].rank;
    }
}

// Rank of entry index of a table, C when the index lies outside it.
template <typename Entry, int N>
int rankOf(const Entry (&entries)[N], int index) {
    return index >= 0 && index < N ? entries[index].rank : RANK_C;
}

}  // namespace

// Works in two passes: the heads of all ten kinds through one template, then the figures of each
// kind field by field. A field added to a row type reaches the catalog only when a copy line is
// added here too. Running it again writes the same values.
void fillCatalog() {
    PartsCatalog& c = catalog;
    fillPartHeads(c.engines, kEngines);
    fillPartHeads(c.tires, kTires);
    fillPartHeads(c.transmissions, kTransmissions);
    fillPartHeads(c.brakes, kBrakes);
    fillPartHeads(c.steering, kSteering);
    fillPartHeads(c.tanks, kTanks);
    fillPartHeads(c.turbos, kTurbos);
    fillPartHeads(c.tunings, kTunings);
    fillPartHeads(c.wheels, kWheels);
    fillPartHeads(c.assists, kAssists);

    for (int i = 0; i < ENGINE_COUNT; ++i) {
        const EngineRow& r = kEngines[i];
        c.engines[i].powerFactor = r.powerFactor;
        c.engines[i].torqueCurve = r.torqueCurve;
        c.engines[i].durability = r.durability;
        c.engines[i].fuelUse = r.fuelUse;
    }
    for (int i = 0; i < TIRE_COUNT; ++i) {
        const TireRow& r = kTires[i];
        TireSpec& t = c.tires[i];
        // Maps the flat row onto the named fields, so the order here must match the rows: three
        // values for each surface in turn. Position 3 * 2 + 1 = 7 is the slide grip on snow, 0.25
        // for the spare tire.
        float* grip[12] = {&t.muPeakRoad, &t.muSlideRoad, &t.steerGripRoad, &t.muPeakSand, &t.muSlideSand,
                           &t.steerGripSand, &t.muPeakSnow, &t.muSlideSnow, &t.steerGripSnow, &t.muPeakWet,
                           &t.muSlideWet, &t.steerGripWet};
        for (int k = 0; k < 12; ++k) *grip[k] = r.grip[k];
        t.slideLimit = r.slideLimit;
        t.slideDrag = r.slideDrag;
        t.slipWear = r.slipWear;
    }
    for (int i = 0; i < TRANSMISSION_COUNT; ++i) {
        const TransmissionRow& r = kTransmissions[i];
        TransmissionSpec& t = c.transmissions[i];
        t.topSpeed = r.topSpeed;
        t.automatic = r.automatic;
        t.gearCount = r.gearCount;
        t.finalRatio = r.finalRatio;
        for (int g = 0; g < MAX_GEARS; ++g) t.gearRatios[g] = r.gears[g];
    }
    for (int i = 0; i < BRAKE_COUNT; ++i) c.brakes[i].brakePower = kBrakes[i].brakePower;
    for (int i = 0; i < STEERING_COUNT; ++i) {
        c.steering[i].steerAngle = kSteering[i].steerAngle;
        c.steering[i].steerSpeed = kSteering[i].steerSpeed;
    }
    for (int i = 0; i < TANK_COUNT; ++i) c.tanks[i].capacity = kTanks[i].capacity;
    for (int i = 0; i < TURBO_COUNT; ++i) {
        const TurboRow& r = kTurbos[i];
        TurboSpec& t = c.turbos[i];
        t.boostRpm = r.boostRpm;
        t.boostTopRpm = r.boostTopRpm;
        t.preBoostFactor = r.preBoostFactor;
        t.boostFactor = r.boostFactor;
        t.postBoostFactor = r.postBoostFactor;
        t.fuelEconomy = r.fuelEconomy;
        t.throttleResponse = r.throttleResponse;
    }
    for (int i = 0; i < TUNING_COUNT; ++i) {
        c.tunings[i].lowering = kTunings[i].lowering;
        c.tunings[i].tuningFactor = kTunings[i].tuningFactor;
    }
}

int partCount(int kind) {
    // kind is used directly as the index, so the counts must stand in the order of the PART_
    // constants.
    static const int counts[PART_KIND_COUNT] = {ENGINE_COUNT, TIRE_COUNT,   TRANSMISSION_COUNT, BRAKE_COUNT,
                                                STEERING_COUNT, TANK_COUNT, TURBO_COUNT,        TUNING_COUNT,
                                                WHEEL_COUNT,    ASSIST_COUNT};
    return kind >= 0 && kind < PART_KIND_COUNT ? counts[kind] : 0;
}

const PartEntry* partEntry(int kind, int index) {
    // One test covers both inputs: an unknown kind has count 0, so any index is refused before the
    // switch.
    if (index < 0 || index >= partCount(kind)) return nullptr;
    const PartsCatalog& c = catalog;
    // The specs can differ in size behind their common PartEntry head, so a caller must ask again
    // for the next index and not step the returned pointer.
    switch (kind) {
        case PART_ENGINE: return &c.engines[index];
        case PART_TIRE: return &c.tires[index];
        case PART_TRANSMISSION: return &c.transmissions[index];
        case PART_BRAKE: return &c.brakes[index];
        case PART_STEERING: return &c.steering[index];
        case PART_TANK: return &c.tanks[index];
        case PART_TURBO: return &c.turbos[index];
        case PART_TUNING: return &c.tunings[index];
        case PART_WHEEL: return &c.wheels[index];
        case PART_ASSIST: return &c.assists[index];
    }
    // Reached only by a kind that has a count but no case above.
    return nullptr;
}

// The car takes the highest rank among nine equipped parts: a rank B engine with a rank S turbo
// makes an S car. This needs the rank constants to rise from C upwards. Wheels are not counted;
// their rows are all rank C. The result is stored in game.carRank, so it has to be worked out
// again after the equipment changes.
void computeCarRank() {
    const PlayerProgress& p = game.progress;
    const PartsCatalog& c = catalog;
    int rank = rankOf(c.engines, p.equippedEngine);
    const int others[] = {rankOf(c.tires, p.equippedTire),       rankOf(c.transmissions, p.equippedTransmission),
                          rankOf(c.brakes, p.equippedBrake),     rankOf(c.steering, p.equippedSteering),
                          rankOf(c.tanks, p.equippedTank),       rankOf(c.turbos, p.equippedTurbo),
                          rankOf(c.tunings, p.equippedTuning),   rankOf(c.assists, p.equippedAssist)};
    for (int r : others)
        if (r > rank) rank = r;
    game.carRank = rank;
}
