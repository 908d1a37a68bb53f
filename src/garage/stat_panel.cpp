// The nine stat bars of the garage: one per figure of the equipped parts, with an optional thinner
// bar for a candidate item of one category.
#include "data/game_state.h"
#include "garage/garage_common.h"

namespace garage_ui {

namespace {

struct BarRow {
    const char* label;
    float y;
};
// The position in this table is the bar's number everywhere below: 0 engine, 1 transmission, 2
// steering, 3 brakes, 4 tank, 5 to 8 the tires on road, sand, snow and wet. Reordering rows means
// changing the value functions and candidateBars too.
const BarRow ROWS[STAT_BARS] = {
    {"加速", 340}, {"スピード", 360}, {"旋回", 380}, {"制動力", 400}, {"燃料", 420},
    {"オン", 440}, {"オフ", 460},     {"スノー", 480}, {"レイン", 500},
};
constexpr float BAR_X = 550.0f;
constexpr float LABEL_X = 500.0f;
constexpr float BACKING_RIGHT = 745.0f;  // inside the frame's right corner marks

// An index outside the table, negative ones included, reads entry 0 instead.
int inTable(int index, int count) { return index >= 0 && index < count ? index : 0; }

// The peak counts squared: peak 1 with slide 0.5 gives 65, and peak 2 with the same slide gives
// 260.
float grip(float peak, float slide) { return 130.0f * peak * peak * slide; }

// Like the functions after it, writes only its own slots of out. The factor turns the catalog
// figure into the bar's horizontal scale, so a powerFactor of 2 gives 42.
void engineValue(int i, float* out) { out[0] = catalog.engines[inTable(i, ENGINE_COUNT)].powerFactor * 21.0f; }
void transmissionValue(int i, float* out) {
    out[1] = catalog.transmissions[inTable(i, TRANSMISSION_COUNT)].topSpeed * 0.35f;
}
void steeringValue(int i, float* out) {
    const SteeringSpec& s = catalog.steering[inTable(i, STEERING_COUNT)];
    // Angle and speed multiply, so a gain in either lengthens the bar: angle 30 and speed 4 give
    // 60.
    out[2] = s.steerAngle * 0.5f * s.steerSpeed;
}
void brakeValue(int i, float* out) { out[3] = catalog.brakes[inTable(i, BRAKE_COUNT)].brakePower * 0.7f; }
void tankValue(int i, float* out) { out[4] = catalog.tanks[inTable(i, TANK_COUNT)].capacity * 0.15f; }
void tireValues(int i, float* out) {
    const TireSpec& t = catalog.tires[inTable(i, TIRE_COUNT)];
    out[5] = grip(t.muPeakRoad, t.muSlideRoad);
    out[6] = grip(t.muPeakSand, t.muSlideSand);
    out[7] = grip(t.muPeakSnow, t.muSlideSnow);
    out[8] = grip(t.muPeakWet, t.muSlideWet);
}

// Which bars a category's candidate moves.
bool candidateBars(int category, bool bars[STAT_BARS]) {
    // Cleared first, so the flags are all defined even when the category has no bars and false is
    // returned.
    for (int k = 0; k < STAT_BARS; ++k) bars[k] = false;
    switch (category) {
        case CATEGORY_ENGINES: bars[0] = true; return true;
        case CATEGORY_TRANSMISSIONS: bars[1] = true; return true;
        case CATEGORY_STEERING: bars[2] = true; return true;
        case CATEGORY_BRAKES: bars[3] = true; return true;
        case CATEGORY_TANKS: bars[4] = true; return true;
        case CATEGORY_TIRES: bars[5] = bars[6] = bars[7] = bars[8] = true; return true;
        default: return false;
    }
}

}  // namespace

// Six parts fill all nine slots, since the tires supply four of them.
void equippedStatValues(float out[STAT_BARS]) {
    const PlayerProgress& p = game.progress;
    engineValue(p.equippedEngine, out);
    transmissionValue(p.equippedTransmission, out);
    steeringValue(p.equippedSteering, out);
    brakeValue(p.equippedBrake, out);
    tankValue(p.equippedTank, out);
    tireValues(p.equippedTire, out);
}

// Fills only the slots of that category and leaves the others untouched, so read only those
// candidateBars marks. Both switches must cover the same categories.
bool candidateStatValues(int category, int index, float out[STAT_BARS]) {
    switch (category) {
        case CATEGORY_ENGINES: engineValue(index, out); return true;
        case CATEGORY_TIRES: tireValues(index, out); return true;
        case CATEGORY_TRANSMISSIONS: transmissionValue(index, out); return true;
        case CATEGORY_STEERING: steeringValue(index, out); return true;
        case CATEGORY_BRAKES: brakeValue(index, out); return true;
        case CATEGORY_TANKS: tankValue(index, out); return true;
        default: return false;
    }
}

// Category 0, which the parts shop passes when no item is under the cursor, draws the equipped
// bars alone. The parts shop calls this inside its sprite batch.
int drawStatBars(int category, int index) {
    float equipped[STAT_BARS], candidate[STAT_BARS];
    equippedStatValues(equipped);
    bool shown[STAT_BARS];
    // When this is false, candidate may hold no values at all; the test of any in the loop keeps
    // it from being read.
    const bool any = candidateBars(category, shown) && candidateStatValues(category, index, candidate);
    // The labels and bars stand over the showroom and the car: a dark backing keeps them readable.
    if (drawBacking(LABEL_X - 8.0f, ROWS[0].y - 6.0f, BACKING_RIGHT, ROWS[STAT_BARS - 1].y + 22.0f) != 0) return 1;
    for (int k = 0; k < STAT_BARS; ++k) {
        if (drawSprite(game.assets.bar, BAR_X, ROWS[k].y, {.scaleX = equipped[k]}) != 0) return 1;
        // Drawn after the equipped bar from the same left edge at half the vertical scale, so the
        // two lengths can be compared directly.
        if (any && shown[k] &&
            drawSprite(game.assets.bar2, BAR_X, ROWS[k].y, {.scaleX = candidate[k], .scaleY = 0.5f}) != 0)
            return 1;
    }
    return 0;
}

// Kept apart from the bars because the parts shop draws its texts after closing the sprite batch.
int drawStatLabels() {
    for (const BarRow& r : ROWS)
        if (drawText(game.fonts.fontNarrow, LABEL_X, r.y, r.label, WHITE) != 0) return 1;
    return 0;
}

}  // namespace garage_ui
