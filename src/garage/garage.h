// The garage: parts shop, customizing, paint shop, body and preset-car selection.
//
// Each scene frame returns 0, or 1 when an engine call failed part-way through the frame. Every
// garage scene shows the player's car in the first race car record (raceCars[0]) and frees all it
// made for that display (model, body texture layers, render targets, light) when it is left.
#pragma once

// Scene 501: equip owned bodies and parts.
int customizeFrame();
// Scene 601: buy bodies and parts.
int partsShopFrame();
// Scene 701: repaint the current body.
int paintShopFrame();
// Scene 10001: the first body of a new game.
int bodySelectionFrame();
// Scene 20001: the ready-made car of the free run.
int presetCarSelectionFrame();

// The paint of a body: type (0 normal, 10 special) and the three colour channels.
struct PaintRecord {
    int type;
    int red, green, blue;
};

// The garage scenes' own state, kept between their frames.
struct GarageState {
    float carLift;              // world units the display car is lowered by (lowering preview)
    int light;                  // the display's light, 0 while no garage scene shows a car
    PaintRecord savedPaint;     // paint shop: the paint on entry or as last paid for
    int specialPaintAvailable;  // paint shop: 1 when the current body has a special paint picture
};
extern GarageState garage;
