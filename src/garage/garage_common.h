// Pieces the garage scenes share: the widget floor's calls, the turning display car (GarageView),
// the stat bars (StatPanel), the item list layout (GarageList) and the eleven goods categories.
// Internal to src/garage.
#pragma once

#include "data/catalog.h"
#include "data/codes.h"
#include "engine/e3d.h"
#include "garage/garage.h"
#include "ui/ui.h"

namespace garage_ui {

using ui::AT_ONCE;
using ui::drawBacking;
using ui::drawPulsingText;
using ui::drawPulsingTextBefore;
using ui::drawSprite;
using ui::drawText;
using ui::edgeAlpha;
using ui::keyHeld;
using ui::keyHeldFrames;
using ui::keyPressed;
using ui::playMenuSound;
using ui::WHITE;

// The marked row of a garage list (the cursor row in the shop, the equipped item in customize) and
// the questions: light yellow at full strength, as the other menus mark their choice.
constexpr E3DColor4UC MARKED = {255, 255, 240, 120};

// The bottom help line ends before the Gold plate, which stands from x 550.
constexpr float HELP_LINE_RIGHT = 545.0f;

// ---- GarageView --------------------------------------------------------------------------------

// Paint modes of the display car's body texture.
constexpr int VIEW_PAINT_NORMAL = 0;   // base layer and the colour layer tinted
constexpr int VIEW_PAINT_SPECIAL = 10; // the special livery, untinted
constexpr int VIEW_PAINT_NONE = -1;    // the model's own texture
// The mode a body's stored paint type calls for: 0 normal, 10 special, anything else none.
int viewModeForPaintType(int paintType);

// Loads the display car for a body into raceCars[0] (shader, orientation, body material) and
// composes its body texture. 0 on success, 1 when the model or a texture piece could not be made;
// what was made stays attached to the record for garageViewRelease.
int garageViewSetUp(int body, int paintMode, int red, int green, int blue);
// Makes the display's directional light (once per scene visit). 0 on success.
int garageViewCreateLight();
// The first frame of a visit: sets the display car up and makes the light. A display still alive
// from a visit that was not closed is freed first, so a visit never leaks another's objects.
int garageViewOpen(int body, int paintMode, int red, int green, int blue);
// Destroys the display car's model and body texture and sets it up again; the light stays.
int garageViewRebuild(int body, int paintMode, int red, int green, int blue);
// Opens the main scene and draws the showroom of wheel style wheelStyle and the car, both turned
// by angle degrees, the car lowered by lift. allShowrooms: test the view of all three showrooms
// (the shop's scenes) or only the one drawn. A display car that could not be loaded is left out.
// 0 on success, 1 when an engine call failed (the scene is then open or not, as it got).
int garageViewDraw(E3DVec3 camera, float angle, int wheelStyle, float lift, bool allShowrooms);
// Frees every engine object of the display: the whole car record and the light.
void garageViewRelease();

// ---- StatPanel ---------------------------------------------------------------------------------

constexpr int STAT_BARS = 9;
// The bar values of the equipped parts, in the panel's order (acceleration, speed, turning,
// braking, fuel, and the tire's grip on road, off-road, snow and rain).
void equippedStatValues(float out[STAT_BARS]);
// The candidate item's bar values: bars that the category does not touch are left alone. Returns
// false for a category without a candidate bar (bodies and categories 8..11).
bool candidateStatValues(int category, int index, float out[STAT_BARS]);
// The bars of the equipped parts (bar.png), and over them the thinner candidate bars (bar2.png)
// of one item of a category (category 0: none).
int drawStatBars(int category, int index);
// The nine labels beside the bars.
int drawStatLabels();

// ---- GarageList --------------------------------------------------------------------------------

// Screen y of list row r: rows stand 25 pixels apart from y 200, and once the cursor is past row
// 10 the list scrolls so that the cursor row stays at y 475.
float garageListRowY(int row);
// One row's text, marked (MARKED) or plain white; a row scrolled out of the list area is not drawn.
int drawGarageRow(int row, const char* text, bool highlighted);
// The cursor marker "+" beside the cursor row.
int drawGarageCursor();
// A question over the showroom: in fontHelp, marked, on a backing of its own (ui::drawQuestion).
inline int drawQuestion(float x, float y, const char* text) { return ui::drawQuestion(x, y, text, MARKED); }

// ---- Goods categories -----------------------------------------------------------------------------

constexpr int CATEGORY_BODIES = 1, CATEGORY_ENGINES = 2, CATEGORY_TIRES = 3, CATEGORY_TRANSMISSIONS = 4,
              CATEGORY_STEERING = 5, CATEGORY_BRAKES = 6, CATEGORY_TANKS = 7, CATEGORY_TURBOS = 8,
              CATEGORY_TUNINGS = 9, CATEGORY_WHEELS = 10, CATEGORY_ASSISTS = 11;
constexpr int CATEGORY_COUNT = 11;
constexpr int BODY_PRICE = 500;
constexpr int LIST_CAPACITY = 100;

struct ItemList {
    int count;
    int items[LIST_CAPACITY];  // item indices (body numbers in category 1), ascending
};

// Items of a category: bodies 0 .. carModelCount-1 (at most 100), otherwise the catalog table.
int categoryItemCount(int category);
// The owned flag, the shop listing flag and the equipped index of an item of a category.
int* categoryOwned(int category, int index);
int* categoryListed(int category, int index);
int* categoryEquipped(int category);
// The catalog entry (name, description, rank, price); nullptr for bodies.
const PartEntry* categoryEntry(int category, int index);
int categoryPrice(int category, int index);

// The shop's list: items not owned, listed, and unlocked by the class progress.
void buildShopList(int category, ItemList* list);
// The customize list: every owned item.
void buildOwnedList(int category, ItemList* list);
// Unlock rules: the index limit of a category (tires excepted) and the tire rule.
int shopUnlockLimit(int category);
int tireLevel();
bool tireOffered(int level, int index);

// "パーツランク：C" .. "パーツランク：Z" for PartRank 0..4 (prefix chosen by the caller).
const char* rankLetter(int rank);

}  // namespace garage_ui
