// Race pictures: start lights, finish and result, pause menu, rain, the gauge HUD and the
// textures the race binds (smoke, sphere map, placeholders).
#include <cmath>
#include <cstdint>

#include "look.h"
#include "pictures.h"

using namespace look;

namespace {

constexpr float PI = 3.14159265358979f;

// Title style without a drop shadow: a zero shadowOffset makes drawText skip its shadow step. The
// outline is a fourteenth of the size but at least 2 pixels, so size 30 gets about 2.14 while size
// 17, which would get 1.2, is held at 2.
TextStyle flatTitle(float size) {
    TextStyle st = titleText(size);
    st.shadowOffset = 0;
    st.outline = std::max(2.0f, size / 14.0f);
    return st;
}

// ---- Start lights, finish, reverse ------------------------------------------------------------

// count4 (all dark), count3..count1 (one to three red lamps and the number), count0 (green, GO).
Image makeCount(int n) {
    Image img(256, 256);
    Mask housing(img);
    addRoundRect(housing, 18, 30, 238, 126, 18);
    // Paint goes source-over, so the layers run from back to front: shadow, pale rim, then the
    // housing that covers all of the rim but its outer 3 pixels.
    shadow(img, housing, 4, 6, 5, rgba(0, 0, 0, 150));
    paint(img, dilated(housing, 3), rgba(230, 230, 240));
    paint(img, housing, linear(0, 30, rgba(44, 46, 60), 0, 126, rgba(14, 14, 22)));
    // Lamps light from the left as the number falls: 4 - n gives 1 for n = 3 and 3 for n = 1. The
    // end cases need their own values, since the formula would ask for 4 lamps at n = 0.
    const int lit = n == 0 ? 3 : (n == 4 ? 0 : 4 - n);
    for (int k = 0; k < 3; ++k) {
        // Centres fall at x = 58, 128 and 198, so lamps of radius 27 span 31 to 225 and stay
        // inside the housing, which runs from 18 to 238.
        const float cx = 58.0f + k * 70, cy = 78;
        Mask lamp(img);
        addCircle(lamp, cx, cy, 27);
        paint(img, dilated(lamp, 3), rgba(0, 0, 0));
        if (k < lit) {
            const Colour hot = n == 0 ? rgba(150, 255, 150) : rgba(255, 170, 150);
            const Colour body = n == 0 ? rgba(30, 220, 80) : rgba(236, 30, 40);
            // The glow is wider than the lamp (34 against 27) and painted before it, so only the
            // soft halo around the lamp stays in view.
            Mask glow(img);
            addCircle(glow, cx, cy, 34);
            paint(img, blurred(glow, 5), withAlpha(body, 150));
            // The gradient centre sits up and left of the lamp centre, on the side where the glint
            // goes, so that both suggest one light source.
            paint(img, lamp, radial(cx - 7, cy - 8, 34, hot, body));
        } else {
            paint(img, lamp, radial(cx - 7, cy - 8, 34, rgba(80, 70, 76), rgba(34, 28, 34)));
        }
        Mask glint(img);
        addEllipse(glint, cx - 9, cy - 11, 8, 5);
        paint(img, glint, rgba(255, 255, 255, k < lit ? 170 : 50));
    }
    if (n >= 1 && n <= 3) {
        // A one-character string built by adding n to the character 0, with a terminating zero.
        // This holds for single digits only, which the test on n ensures.
        const char8_t digit[2] = {char8_t(u8'0' + n), 0};
        TextStyle st = titleText(96, Face::Gothic);
        st.fillPaint = linear(0, 140, WHITE, 0, 240, rgba(255, 210, 80));
        drawText(img, digit, 128, 134, st, Align::Centre);
    } else if (n == 0) {
        TextStyle st = titleText(92);
        st.fillPaint = linear(0, 140, rgba(200, 255, 200), 0, 240, rgba(30, 200, 80));
        drawText(img, u8"GO!", 128, 138, st, Align::Centre);
    }
    return img;
}

// The unnamed int is unused. It gives this maker the same signature as makeCount and makeDigit, so
// that all of them fit the one job list in racePictureJobs.
Image makeFinish(int) {
    Image img(400, 200);
    Mask band(img);
    addSlantRect(band, 6, 46, 394, 154, 30);
    shadow(img, band, 5, 7, 6, rgba(0, 0, 0, 160));
    Image flag(400, 200);
    checker(flag, 0, 0, 400, 200, 18, rgba(255, 255, 255), rgba(20, 20, 28));
    Image clipped(400, 200);
    // Cuts the flag to the slanted band: the mask supplies the soft edge and the paint reads the
    // flag's colours. Paints are called at pixel centres, so x = 12.5 truncates to column 12, and
    // the min calls keep the lookup within the 400 x 200 flag.
    paint(clipped, band, [&](float x, float y) {
        const uint8_t* p = flag.at(std::min(399, int(x)), std::min(199, int(y)));
        return Colour{p[0], p[1], p[2], 255};
    });
    // The yellow border is the band grown by 4 and must go down before the blit, which covers
    // everything but that margin.
    paint(img, dilated(band, 4), YELLOW);
    blit(img, clipped, 0, 0);
    Mask plate(img);
    addSlantRect(plate, 40, 66, 360, 134, 18);
    paint(img, plate, rgba(10, 14, 44, 225));
    TextStyle st = titleText(64);
    st.fillPaint = linear(0, 70, rgba(255, 250, 180), 0, 130, rgba(255, 150, 30));
    st.spacing = 4;
    drawText(img, u8"FINISH", 200, 64, st, Align::Centre);
    return img;
}

Image makeReverse(int) {
    Image img(256, 256);
    Mask sign(img);
    addPolygon(sign, {{128, 18}, {238, 128}, {128, 238}, {18, 128}});
    shadow(img, sign, 4, 6, 5, rgba(0, 0, 0, 150));
    paint(img, dilated(sign, 6), INK);
    paint(img, sign, RED);
    Mask inner(img);
    // The corners lie 16 pixels inside those of the sign along each axis, which leaves a red band
    // about 11 pixels wide (16 / sqrt 2) along the slanted sides.
    addPolygon(inner, {{128, 34}, {222, 128}, {128, 222}, {34, 128}});
    paint(img, inner, YELLOW);
    // U-turn arrow.
    Mask arrow(img);
    // Angles run clockwise on screen because y points down, so 180 to 360 is the upper half of the
    // ring. Its ends span x = 92..106 and 150..164, which the two rectangles continue downwards as
    // the legs; the head's tip at x = 157 is centred on the right leg.
    addArc(arrow, 128, 112, 22, 36, 180, 360);
    addRect(arrow, 92, 112, 106, 150);
    addRect(arrow, 150, 112, 164, 132);
    addPolygon(arrow, {{136, 130}, {178, 130}, {157, 158}});
    paint(img, arrow, INK);
    TextStyle st = flatTitle(30);
    st.italic = 0;
    st.fillPaint = solid(RED);
    st.outlineColour = WHITE;
    // Replaces the 2.14 that flatTitle derives from size 30, so the white edge is a little heavier
    // than the default.
    st.outline = 3;
    drawText(img, u8"逆走", 128, 158, st, Align::Centre);
    TextStyle en = flatTitle(17);
    en.italic = 0;
    drawText(img, u8"REVERSE!", 128, 196, en, Align::Centre);
    return img;
}

// ---- Full-screen race layers ------------------------------------------------------------------

void keyCap(Image& img, float x, float y, std::u8string_view key) {
    const TextStyle st = labelText(16, INK);
    TextStyle plain = st;
    plain.outline = 0;
    // The 18 is 9 pixels of padding on each side, matching the x + 9 where the text starts.
    // makePauseMenu repeats this formula to place what follows a cap, so the two must change
    // together.
    const float w = textWidth(key, 16) + 18;
    Mask cap(img);
    addRoundRect(cap, x, y, x + w, y + 28, 5);
    // The same shape 3 pixels lower, painted first, shows as a darker lower edge and makes the cap
    // look raised. It takes the drawn height from 28 to 31 pixels.
    paint(img, shifted(cap, 0, 3), rgba(120, 130, 160));
    paint(img, cap, linear(0, y, WHITE, 0, y + 28, rgba(200, 206, 224)));
    drawText(img, key, x + 9, y + 5, plain);
}

// The pause menu over the race. Its legend names the keys of the input in use: with the keyboard
// Enter, BackSpace and Esc or P; with the pad switched on, the pad's accelerate, brake and pause
// buttons beside the keys that still act.
Image makePauseMenu(int pad) {
    Image img(800, 600);
    // A translucent fill over the whole picture, so whatever lies beneath the menu is dimmed
    // rather than hidden.
    fill(img, solid(rgba(4, 6, 24, 140)));
    panel(img, 200, 160, 600, 440, CYAN, 235);
    Mask head(img);
    addRoundRect(head, 202, 162, 598, 214, 11);
    paint(img, head, linear(200, 0, rgba(34, 112, 232, 240), 600, 0, rgba(48, 208, 255, 240)));
    // drawText returns the width it advanced, which sets the Japanese subtitle 16 pixels after the
    // title whatever the font measures.
    const float w = drawText(img, u8"PAUSE", 226, 168, titleText(36));
    drawText(img, u8"ポーズ中", 226 + w + 16, 184, labelText(18));
    // One line of the legend. A null second key means a single cap; the drawing loop tests for it
    // before it draws the slash and the second cap.
    struct Row {
        const char8_t* keys[2];
        const char8_t* jp;
        const char8_t* en;
        Colour accent;
    };
    const Row keyboard[] = {
        {{u8"Enter", nullptr}, u8"リタイア", u8"RETIRE", rgba(255, 120, 90)},
        {{u8"BackSpace", nullptr}, u8"レースに戻る", u8"RESUME", rgba(120, 255, 160)},
    };
    const Row gamepad[] = {
        {{u8"アクセル", u8"Enter"}, u8"リタイア", u8"RETIRE", rgba(255, 120, 90)},
        {{u8"ブレーキ", u8"BackSpace"}, u8"レースに戻る", u8"RESUME", rgba(120, 255, 160)},
    };
    // Both tables must keep exactly two rows in the same order, because the loop below has a fixed
    // count of 2 and reads whichever table is chosen.
    const Row* rows = pad ? gamepad : keyboard;
    for (int r = 0; r < 2; ++r) {
        // Rows start at y = 246 and 316, so their wells cover 238..290 and 308..360 and leave room
        // for the two hint lines at 380 and 408 above the panel's end at 440.
        const float y = 246.0f + r * 70;
        Mask well(img);
        addRoundRect(well, 220, y - 8, 580, y + 44, 8);
        paint(img, well, rgba(0, 0, 0, 80));
        keyCap(img, 236, y + 4, rows[r].keys[0]);
        if (rows[r].keys[1]) {
            // The width keyCap gave the first cap, worked out again because keyCap returns
            // nothing. The slash goes 8 pixels past the cap and the second cap 24 past it.
            const float kw = textWidth(rows[r].keys[0], 16) + 18;
            drawText(img, u8"/", 236 + kw + 8, y + 8, labelText(16));
            keyCap(img, 236 + kw + 24, y + 4, rows[r].keys[1]);
        }
        const float label = pad ? 452.0f : 410.0f;  // clear of the two key caps
        drawText(img, rows[r].jp, label, y - 2, labelText(20, rows[r].accent));
        drawText(img, rows[r].en, label, y + 22, labelText(13, rgba(200, 210, 240)));
    }
    // Against a wall the way out is backwards: say how to reverse.
    drawText(img, u8"停止中に Down でバック (REVERSE), Up で前進", 400, 380, labelText(14, rgba(255, 220, 140)), Align::Centre);
    drawText(img, pad ? u8"ポーズボタン / P でポーズを閉じる" : u8"Esc / P でポーズを閉じる", 400, 408,
             labelText(14, rgba(190, 200, 230)), Align::Centre);
    return img;
}

// Deterministic pseudo-random numbers for scattered details.
struct Lcg {
    // The whole state, and it has to be seeded by whoever creates the generator. The unsigned
    // arithmetic in next() wraps at 32 bits, which the sequence relies on.
    uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, and dividing by 2^24
        // gives 0 up to but not including 1. Converting all 32 bits could round up to 1.
        return float(s >> 8) / 16777216.0f;
    }
};

Image makeRain(int) {
    Image img(800, 600);
    Mask light(img), heavy(img);
    // A fixed seed makes each build draw the same streaks.
    Lcg rng{20240611u};
    for (int i = 0; i < 420; ++i) {
        // Four numbers are drawn per streak, in the order x, y, length, weight. Adding, removing
        // or reordering a call shifts the sequence and so moves all later streaks. x runs from -20
        // to 820, so that streaks also cross the side edges.
        const float x = rng.next() * 840 - 20, y = rng.next() * 600;
        const float len = 24 + rng.next() * 60;
        // About a quarter of the streaks are heavy. For the tiling, a streak from y = 590 with
        // length 60 runs off the bottom at 650, and its copy from -10 to 50 supplies the missing
        // part at the top.
        const bool bold = rng.next() < 0.25f;
        // Streaks lean a little with the wind; each is also drawn one screen higher so the
        // picture tiles when the race scrolls two copies of it.
        for (float dy : {0.0f, -600.0f}) addLine(bold ? heavy : light, x, y + dy, x - len * 0.12f, y + dy + len, bold ? 2.0f : 1.2f);
    }
    // All streaks of one weight share a mask whose coverage is capped at 1, so where two light
    // streaks cross they do not build up a brighter spot.
    paint(img, light, rgba(210, 225, 255, 80));
    paint(img, heavy, rgba(230, 240, 255, 120));
    return img;
}

Image makeResult(int) {
    Image img(800, 600);
    // Only the place and the prize: most races show no times here, so the free run lays the
    // lap-row bands under its times itself.
    // The result panel: place at (650, 270), prize at (650, 370).
    panel(img, 460, 190, 790, 470, YELLOW, 225);
    Mask head(img);
    addRoundRect(head, 462, 192, 788, 236, 11);
    paint(img, head, linear(460, 0, rgba(255, 200, 40, 240), 790, 0, rgba(255, 120, 30, 240)));
    const float w = drawText(img, u8"RESULT", 480, 196, titleText(30));
    drawText(img, u8"レース結果", 480 + w + 14, 208, labelText(16));
    // One mask holds both wells, so they are painted in one pass. Their rows, 258..312 and
    // 358..412, enclose the print positions at y = 270 and 370; moving a number means moving its
    // well and labels too.
    Mask wells(img);
    addRoundRect(wells, 476, 258, 774, 312, 8);
    addRoundRect(wells, 476, 358, 774, 412, 8);
    paint(img, wells, rgba(0, 0, 0, 90));
    drawText(img, u8"順位", 492, 264, labelText(22, rgba(255, 226, 120)));
    drawText(img, u8"PLACE", 492, 290, labelText(12, rgba(200, 210, 240)));
    drawText(img, u8"位", 730, 274, labelText(22));
    drawText(img, u8"賞金", 492, 364, labelText(22, rgba(255, 226, 120)));
    drawText(img, u8"PRIZE", 492, 390, labelText(12, rgba(200, 210, 240)));
    drawText(img, u8"G", 748, 374, labelText(22, rgba(255, 214, 90)));
    keyCap(img, 600, 428, u8"Enter");
    drawText(img, u8"メニューへ", 670, 432, labelText(16));
    return img;
}

// ---- Gauge HUD --------------------------------------------------------------------------------

void timeBox(Image& img, float x0, float y0, float x1, float y1, std::u8string_view label) {
    Mask box(img);
    addSlantRect(box, x0, y0, x1, y1, 8);
    paint(img, box, linear(x0, 0, rgba(6, 10, 40, 190), x1, 0, rgba(6, 10, 40, 90)));
    Mask rim(img);
    // The rim ends at x1 - 8 because the slant of 8 pulls the bottom right corner in by that much,
    // while the bottom left corner stays at x0.
    addRect(rim, x0, y1 - 2, x1 - 8, y1);
    paint(img, rim, withAlpha(CYAN, 200));
    // Sets the label by the middle of the box: for the TIME box at 60..88 the middle is 74 and the
    // text top 67, the height at which the race time is printed.
    drawText(img, label, x0 + 8, (y0 + y1) * 0.5f - 7, labelText(12, rgba(150, 220, 255)));
}

// The lap-list header at y 44..64 and the row band of lap 1 at 64..85.
void lapHeader(Image& img) {
    Mask head(img);
    // The header ends at y = 64, exactly where lapRow starts its band for dy = 0, so the two meet
    // without a gap.
    addSlantRect(head, 600, 44, 798, 64, 6);
    paint(img, head, linear(600, 0, rgba(34, 112, 232, 220), 798, 0, rgba(48, 208, 255, 160)));
    drawText(img, u8"LAP", 612, 47, labelText(12));
    drawText(img, u8"TIME", 680, 47, labelText(12));
}

void lapRow(Image& img, float dy) {
    Mask row(img);
    // dy moves the band down from its place for lap 1. The band is 21 pixels high and its bottom
    // pixel row is the dividing line, so a step of 21 would stack rows edge to edge.
    addRect(row, 600, 64 + dy, 798, 85 + dy);
    paint(img, row, linear(600, 0, rgba(6, 10, 40, 180), 798, 0, rgba(6, 10, 40, 90)));
    Mask line(img);
    addRect(line, 600, 84 + dy, 798, 85 + dy);
    paint(img, line, rgba(48, 208, 255, 90));
}

Image makeHudBase(int) {
    // A full-screen layer, so each coordinate is a screen position and has to agree with where the
    // race prints its values.
    Image img(800, 600);
    timeBox(img, 4, 60, 176, 88, u8"TIME");  // race time printed at (60, 67)
    // Place at (40, 117), a slash, and the field size at (72, 123).
    Mask pos(img);
    addSlantRect(pos, 4, 100, 120, 146, 8);
    paint(img, pos, linear(4, 0, rgba(6, 10, 40, 190), 120, 0, rgba(6, 10, 40, 90)));
    Mask rim(img);
    // Stops at 112 rather than 120 for the same reason as the rim in timeBox: the slant takes 8
    // off the bottom edge.
    addRect(rim, 4, 144, 112, 146);
    paint(img, rim, withAlpha(ORANGE, 220));
    drawText(img, u8"POS", 10, 104, labelText(11, rgba(255, 200, 120)));
    drawText(img, u8"/", 60, 120, labelText(18, rgba(255, 200, 120)));
    lapHeader(img);
    lapRow(img, 0);
    // Gear box under the fuel gauge.
    Mask gear(img);
    addRoundRect(gear, 700, 548, 744, 586, 6);
    paint(img, gear, rgba(6, 10, 40, 190));
    // Stroked after the fill, with the line centred on the box edge, so its inner half lies over
    // the fill.
    strokeRoundRect(img, 700, 548, 744, 586, 6, 1.5f, solid(withAlpha(CYAN, 200)));
    drawText(img, u8"GEAR", 703, 549, labelText(9, rgba(150, 220, 255)));
    // Backing plate of the tire and engine panel.
    Mask car(img);
    addRoundRect(car, 714, 334, 800, 456, 10);
    paint(img, car, rgba(6, 10, 40, 120));
    return img;
}

Image makeHudBaseMin(int) {
    Image img(800, 600);
    // Same box and same coordinates as in makeHudBase, so the time print position suits both
    // layers; change them together.
    timeBox(img, 4, 60, 176, 88, u8"TIME");
    // Course record heading at (35, 90) and the record at (60, 109).
    Mask rec(img);
    addSlantRect(rec, 4, 88, 300, 132, 8);
    paint(img, rec, linear(4, 0, rgba(30, 10, 40, 180), 300, 0, rgba(30, 10, 40, 60)));
    Mask star(img);
    Contour st;
    // Ten points 36 degrees apart alternate between radius 10 and 4.2, giving five tips. Starting
    // at -90 degrees puts the first tip straight up at (20, 100), since y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const float a = (-90.0f + float(i) * 36.0f) * PI / 180.0f;
        const float r = (i % 2 == 0) ? 10.0f : 4.2f;
        st.push_back({20 + r * std::cos(a), 110 + r * std::sin(a)});
    }
    addPolygon(star, st);
    paint(img, dilated(star, 1.5f), INK);
    paint(img, star, YELLOW);
    lapHeader(img);
    lapRow(img, 0);
    return img;
}

Image makeHudLap(int) {
    Image img(800, 600);
    // The same call with the same offset as in the two HUD bases, so this band lies on the very
    // pixels of their lap 1 row.
    lapRow(img, 0);
    return img;
}

// Needle angle for an engine speed: rpm / 1000 x 22.5 - 45 degrees clockwise from pointing left,
// i.e. screen angle (clockwise from +X) rpm / 1000 x 22.5 + 135.
float tachAngle(float rpm) { return rpm / 1000.0f * 22.5f + 135.0f; }

Image makeTako(int) {
    Image img(240, 240);
    const float c = 120;
    Mask face(img);
    addCircle(face, c, c, 116);
    paint(img, face, radial(c, c - 30, 150, rgba(40, 48, 90, 235), rgba(8, 10, 26, 235)));
    Mask rim(img);
    addRing(rim, c, c, 110, 117);
    paint(img, rim, linear(0, 0, rgba(220, 240, 255), 0, 240, rgba(60, 110, 200)));
    // Coloured zones: the red lines of the engines lie between 8800 and 11000 rpm.
    Mask amber(img), red(img);
    addArc(amber, c, c, 92, 106, tachAngle(7500), tachAngle(8800));
    // tachAngle(8800) is 333 and tachAngle(12000) is 405 degrees. Angles past 360 are left as they
    // are on purpose: reduced to 45, the end would lie before the start, and addArc would swap the
    // two and sweep the wrong part of the dial.
    addArc(red, c, c, 92, 106, tachAngle(8800), tachAngle(12000));
    paint(img, amber, rgba(255, 170, 30, 230));
    paint(img, red, rgba(240, 30, 40, 240));
    Mask minor(img), major(img);
    // Steps of 500 give 25 ticks, long and thick at each full thousand and short between them.
    for (int r = 0; r <= 12000; r += 500) {
        const float a = tachAngle(float(r));
        const bool big = r % 1000 == 0;
        const float len = big ? 16.0f : 9.0f;
        const float w = big ? 3.2f : 1.8f;
        // The tick is laid out along +X at its distance from the origin, then transformed turns it
        // to its angle and moves it to the dial centre. At 6000 the angle is 270 degrees, so the
        // tick points straight up and, as a major one, spans radius 90 to 106.
        addPolygon(big ? major : minor,
                   transformed({{106 - len, -w / 2}, {106, -w / 2}, {106, w / 2}, {106 - len, w / 2}}, c, c, a));
    }
    paint(img, minor, rgba(200, 210, 240));
    paint(img, major, WHITE);
    TextStyle num = labelText(17);
    num.face = Face::Gothic;
    num.bold = 0.6f;
    for (int k = 0; k <= 12; ++k) {
        const float a = tachAngle(float(k) * 1000.0f) * PI / 180.0f;
        const float x = c + 74 * std::cos(a), y = c + 74 * std::sin(a);
        const std::string s = std::to_string(k);
        // to_string gives plain char and drawText takes UTF-8 text. Digits are ASCII, so their
        // bytes carry over unchanged.
        const std::u8string u(s.begin(), s.end());
        // The style outlives the iteration, so once set at 9 the red stays for 10, 11 and 12. This
        // depends on the loop counting upwards.
        if (k >= 9) num.fillPaint = solid(rgba(255, 110, 100));
        drawText(img, u, x, y - 9, num, Align::Centre);
    }
    drawText(img, u8"x1000r/min", c, 56, labelText(10, rgba(170, 190, 230)), Align::Centre);
    // Well behind the speed digits (drawn at screen 620..680 x 492..520) and its unit.
    Mask well(img);
    addRoundRect(well, 68, 106, 172, 154, 8);
    paint(img, well, rgba(0, 0, 0, 150));
    drawText(img, u8"km/h", c, 156, labelText(12, rgba(150, 220, 255)), Align::Centre);
    return img;
}

Image makeNeedle(int) {
    // Pivot at (width / 2 - 10, height / 2) = (110, 12); the needle points left at rest.
    Image img(240, 24);
    Mask needle(img);
    // The tip at x = 12 is 98 pixels from the pivot at x = 110, and the tail reaches 28 pixels
    // past it. Both ends are balanced about y = 12, so the needle turns without wobbling around
    // that point.
    addPolygon(needle, {{12, 12}, {110, 7.5f}, {138, 9}, {138, 15}, {110, 16.5f}});
    paint(img, dilated(needle, 1.2f), rgba(20, 0, 0, 200));
    paint(img, needle, linear(0, 8, rgba(255, 140, 90), 0, 16, rgba(220, 20, 20)));
    Mask hub(img);
    addCircle(hub, 110, 12, 9);
    paint(img, hub, radial(107, 9, 12, rgba(230, 236, 250), rgba(70, 80, 110)));
    return img;
}

Image makeDigit(int d) {
    Image img(20, 28);
    TextStyle st;
    st.size = 30;
    st.face = Face::Gothic;
    st.italic = 0.12f;
    st.bold = 0.9f;
    st.fillPaint = linear(0, 2, WHITE, 0, 26, rgba(150, 230, 255));
    st.outline = 1.5f;
    st.outlineColour = INK;
    // d must be 0 to 9, because the character is formed by adding it to 0.
    const char8_t s[2] = {char8_t(u8'0' + d), 0};
    // The type size of 30 is more than the picture's height of 28, so the text starts 2 pixels
    // above the top edge. Whatever falls outside is clipped by the mask.
    drawText(img, s, 10, -2, st, Align::Centre);
    return img;
}

Image makeFuelFrame(int) {
    Image img(20, 80);
    strokeRoundRect(img, 2, 2, 18, 78, 4, 2, solid(WHITE));
    Mask ticks(img);
    // The frame spans 76 pixels from y = 2 to 78, so a step of 19 puts the ticks at 21, 40 and 59:
    // a quarter, a half and three quarters.
    for (int i = 1; i < 4; ++i) addRect(ticks, 12, 2.0f + i * 19, 18, 3.2f + i * 19);
    paint(img, ticks, rgba(255, 255, 255, 200));
    TextStyle st = labelText(9);
    drawText(img, u8"F", 7, 3, st, Align::Centre);
    drawText(img, u8"E", 7, 66, st, Align::Centre);
    return img;
}

Image makeFuelBar(int) {
    Image img(20, 80);
    // The frame's stroke is 2 wide and centred on x = 2 and 18, so it covers 1..3 and 17..19. The
    // bar fills exactly the space between, 3 to 17, and the same holds for y.
    fillRoundRect(img, 3, 3, 17, 77, 3, linear(0, 3, rgba(255, 236, 90), 0, 77, rgba(255, 120, 20)));
    return img;
}

void tireShape(Image& img, const Paint& body, Colour tread) {
    // Shared by the filled and the empty tire, so that body and tread fall on the same pixels in
    // both pictures and the fill can lie over the frame without shifting.
    Mask t(img);
    addRoundRect(t, 2, 2, 24, 48, 6);
    paint(img, t, body);
    Mask lines(img);
    for (int i = 0; i < 6; ++i) addRect(lines, 5, 7.0f + i * 7, 21, 9.0f + i * 7);
    paint(img, lines, tread);
}

Image makeTireFill(int) {
    Image img(26, 50);
    tireShape(img, linear(0, 0, rgba(120, 255, 140), 26, 0, rgba(30, 190, 80)), rgba(20, 110, 50, 160));
    return img;
}

Image makeTireFrame(int) {
    Image img(26, 50);
    Mask t(img);
    addRoundRect(t, 0.5f, 0.5f, 25.5f, 49.5f, 7);
    // The dark shape reaches 1.5 pixels beyond the body that tireShape then paints over it, which
    // leaves the outline.
    paint(img, t, INK);
    tireShape(img, solid(rgba(120, 30, 36)), rgba(60, 10, 16, 200));
    return img;
}

void engineShape(Image& img, const Paint& body, Colour fins) {
    Mask e(img);
    addRoundRect(e, 3, 6, 23, 44, 4);
    // The cap meets the block at y = 6 in the same mask, so body colour runs across both without a
    // seam. Like tireShape, this serves both the fill and the frame and keeps them aligned.
    addRect(e, 8, 2, 18, 6);
    paint(img, e, body);
    Mask f(img);
    for (int i = 0; i < 5; ++i) addRect(f, 6, 11.0f + i * 6.5f, 20, 13.0f + i * 6.5f);
    paint(img, f, fins);
}

Image makeEngineFill(int) {
    Image img(26, 50);
    engineShape(img, linear(0, 0, rgba(255, 236, 110), 26, 0, rgba(255, 150, 30)), rgba(170, 80, 10, 170));
    return img;
}

Image makeEngineFrame(int) {
    Image img(26, 50);
    Mask e(img);
    addRoundRect(e, 1, 4, 25, 46, 5);
    // The cap overlaps the block between y = 4 and 6. That is harmless in one mask, since the
    // summed coverage is capped at 1.
    addRect(e, 6, 0.5f, 20, 6);
    paint(img, e, INK);
    engineShape(img, solid(rgba(110, 30, 30)), rgba(50, 10, 10, 200));
    return img;
}

Image makeCarInfo(int) {
    // Drawn at (719, 339) over the tire fills at local (1, 11), (52, 11), (1, 62), (52, 62)
    // and the engine at (26, 9): a top-down outline of the car.
    Image img(80, 112);
    // At (719, 339) this 80 x 112 picture ends at (799, 451), inside the backing plate that
    // makeHudBase paints from (714, 334) to (800, 456).
    const Colour line = rgba(220, 236, 255, 230);
    strokeRoundRect(img, 9, 3, 71, 109, 16, 2, solid(line));
    Mask glass(img);
    addPolygon(glass, {{22, 62}, {58, 62}, {54, 74}, {26, 74}});
    paint(img, glass, rgba(140, 200, 255, 150));
    Mask seat(img);
    addRoundRect(seat, 30, 80, 50, 100, 4);
    paint(img, seat, rgba(220, 236, 255, 90));
    Mask axles(img);
    addRect(axles, 27, 30, 29, 33);
    addRect(axles, 51, 30, 53, 33);
    paint(img, axles, line);
    return img;
}

// ---- Textures ---------------------------------------------------------------------------------

Image makeSmoke(int) {
    Image img(64, 64);
    Mask puff(img);
    // The four circles share one mask, so their overlaps merge into a single puff before the blur
    // softens the outer edge; painted one by one they would show as separate discs.
    addCircle(puff, 32, 32, 22);
    addCircle(puff, 24, 28, 13);
    addCircle(puff, 40, 26, 12);
    addCircle(puff, 36, 40, 13);
    Mask soft = blurred(puff, 5);
    paint(img, soft, rgba(240, 240, 244, 200));
    return img;
}

Image makeSphereMap(int) {
    // A reflection of the world as seen in a mirror ball: sky above, a bright horizon, ground below.
    Image img(256, 256);
    // Covers the whole square first, because the ball of radius 127 leaves the corners bare.
    fill(img, solid(rgba(70, 80, 100)));
    Mask ball(img);
    addCircle(ball, 128, 128, 127);
    // Stops are fractions of the 256 pixel height: the brightest band at 0.50 falls on y = 128,
    // the middle of the ball, and by 0.56, about y = 143, it has turned to ground grey.
    paint(img, ball, linearStops(0, 0, 0, 256,
                                 {{0.0f, rgba(60, 120, 220)}, {0.40f, rgba(150, 200, 255)}, {0.50f, rgba(250, 250, 255)},
                                  {0.56f, rgba(120, 120, 120)}, {1.0f, rgba(40, 40, 44)}}));
    Mask sun(img);
    addCircle(sun, 92, 70, 16);
    paint(img, blurred(sun, 6), rgba(255, 255, 255, 230));
    return img;
}

Image makeDummy(int size) {
    // The job's number is the side length here, so one function serves both the 256 and the 512
    // placeholder.
    Image img(size, size);
    fill(img, solid(rgba(128, 128, 128)));
    return img;
}

}  // namespace

// Appends to the list without clearing it, and draws nothing itself. Each entry pairs an output
// name with its maker and that maker's int: the count, the pad switch, the digit or the side
// length, and 0 where the maker ignores it.
void racePictureJobs(std::vector<PictureJob>& jobs) {
    for (int n = 4; n >= 0; --n) jobs.push_back({"image/count" + std::to_string(n) + ".png", makeCount, n});
    jobs.push_back({"image/finish.png", makeFinish, 0});
    jobs.push_back({"image/reverse.png", makeReverse, 0});
    jobs.push_back({"image/pausemenu.png", makePauseMenu, 0});
    jobs.push_back({"image/pausemenu_pad.png", makePauseMenu, 1});
    jobs.push_back({"image/rain.png", makeRain, 0});
    jobs.push_back({"image/result.png", makeResult, 0});
    jobs.push_back({"image/hud_base.png", makeHudBase, 0});
    jobs.push_back({"image/hud_basemin.png", makeHudBaseMin, 0});
    jobs.push_back({"image/hud_lap.png", makeHudLap, 0});
    jobs.push_back({"image/tako.png", makeTako, 0});
    jobs.push_back({"image/h1.png", makeNeedle, 0});
    for (int d = 0; d <= 9; ++d) jobs.push_back({"image/m" + std::to_string(d) + ".png", makeDigit, d});
    jobs.push_back({"image/fuel1.png", makeFuelFrame, 0});
    jobs.push_back({"image/fuel2.png", makeFuelBar, 0});
    jobs.push_back({"image/tire1.png", makeTireFill, 0});
    jobs.push_back({"image/tire2.png", makeTireFrame, 0});
    jobs.push_back({"image/enginecnd1.png", makeEngineFill, 0});
    jobs.push_back({"image/enginecnd2.png", makeEngineFrame, 0});
    jobs.push_back({"image/carinfo.png", makeCarInfo, 0});
    jobs.push_back({"image/smoke.png", makeSmoke, 0});
    jobs.push_back({"image/spheremap.png", makeSphereMap, 0});
    jobs.push_back({"image/dummy256.png", makeDummy, 256});
    // The same placeholder goes out a second time under a path without the image folder.
    jobs.push_back({"dummy256.png", makeDummy, 256});
    jobs.push_back({"image/dummy512.png", makeDummy, 512});
}
