// Menu pictures: the animated title and menu background layers, the title menu, main-menu tabs,
// class-select items, headings, panels and plates.
#include <cmath>

#include "look.h"
#include "pictures.h"

using namespace look;

namespace {

// Draws the menu artwork in code and registers it as jobs for the pictures stage. Each generator
// builds a new Image, collects shapes in Masks, paints them from back to front and returns the
// result, so the order of the paint calls is the layer order. The job list at the end pairs a file
// path with a generator and an int, which some generators use to index parallel tables of text and
// colour. That index starts at 0 for some and at 1 for others, and it must stay inside the tables.
// The tables are constant, which suits the parallel run of the jobs.
constexpr float PI = 3.14159265358979f;

// ---- Full-screen layers ---------------------------------------------------------------------

Image makeBack(int) {
    Image img(800, 600);
    fill(img, linearStops(0, 0, 800, 600,
                          {{0.0f, rgba(20, 36, 120)}, {0.45f, rgba(48, 70, 190)}, {0.75f, rgba(86, 48, 170)},
                           {1.0f, rgba(30, 20, 90)}}));
    // Broad diagonal light beams.
    Mask beams(img);
    const float xs[] = {-120, 140, 420, 610};
    const float ws[] = {130, 60, 180, 50};
    // Each beam is a parallelogram that shifts 420 pixels to the right on its way from the bottom
    // edge to the top. The first spans x -120 to 10 at the bottom and 300 to 430 at the top. xs
    // and ws are read in pairs, so they need the same length as the loop count.
    for (int i = 0; i < 4; ++i) addPolygon(beams, {{xs[i], 600}, {xs[i] + ws[i], 600}, {xs[i] + ws[i] + 420, 0}, {xs[i] + 420, 0}});
    paint(img, blurred(beams, 6), rgba(255, 255, 255, 26));
    // A dot grid that fades toward the bottom right.
    Mask dots(img);
    // Odd rows move half a step to the right, which staggers the grid. Row y = 12 gives 12 / 24 =
    // 0 and starts at x 12; row y = 36 gives 1 and starts at x 24.
    for (int y = 12; y < 600; y += 24)
        for (int x = 12 + (y / 24 % 2) * 12; x < 800; x += 24) addCircle(dots, float(x), float(y), 1.6f);
    paint(img, dots, linear(0, 0, rgba(255, 255, 255, 60), 800, 600, rgba(255, 255, 255, 8)));
    // Speed lines along the lower part.
    Mask lines(img);
    for (int i = 0; i < 14; ++i) {
        // Multiplying by i and taking the remainder scatters the lines but gives the same picture
        // on each build. For i = 1 the line starts at x 113, y 417 and is 173 long. The remainder
        // keeps y at 589 or less, so the 3 pixel line stays above the bottom edge; in x a line may
        // run off the canvas.
        const float y = 380.0f + float(i * 37 % 210);
        const float x0 = float((i * 173) % 700) - 60;
        addRoundRect(lines, x0, y, x0 + 120.0f + float(i * 53 % 160), y + 3, 1.5f);
    }
    paint(img, lines, rgba(160, 220, 255, 60));
    // Soft vignette.
    paint(img, [&] {
        // The mask covers the whole canvas, so the radial gradient alone shapes the vignette. The
        // corners are 500 pixels from the centre, just inside the gradient's radius of 520.
        Mask all(img);
        addRect(all, 0, 0, 800, 600);
        return all;
    }(), radial(400, 300, 520, rgba(0, 0, 0, 0), rgba(0, 0, 20, 120)));
    return img;
}

Image makeBlack(int) {
    Image img(800, 600);
    fill(img, solid(rgba(0, 0, 0)));
    return img;
}

Image makeEdge(int) {
    Image img(800, 600);
    // Top and bottom bands; the middle stays clear.
    fillRect(img, 0, 0, 800, 64, linear(0, 0, rgba(6, 8, 30, 170), 0, 64, rgba(6, 8, 30, 0)));
    Mask bottom(img);
    // The band's top edge steps up from y 544 to 534 between x 520 and 540. The coloured rule
    // below traces the same step from 2 pixels above that edge to 1 pixel under it, so the two
    // outlines have to be changed together.
    addPolygon(bottom, {{0, 544}, {520, 544}, {540, 534}, {800, 534}, {800, 600}, {0, 600}});
    paint(img, bottom, linear(0, 534, rgba(8, 12, 40, 215), 0, 600, rgba(4, 6, 24, 240)));
    Mask rule(img);
    addPolygon(rule, {{0, 542}, {520, 542}, {540, 532}, {800, 532}, {800, 535}, {541, 535}, {521, 545}, {0, 545}});
    paint(img, rule, linear(0, 0, rgba(48, 208, 255, 220), 800, 0, rgba(240, 56, 150, 220)));
    // Side rails and corner brackets.
    fillRect(img, 0, 0, 6, 600, linear(0, 0, rgba(48, 208, 255, 150), 0, 600, rgba(240, 56, 150, 150)));
    fillRect(img, 794, 0, 800, 600, linear(0, 0, rgba(48, 208, 255, 150), 0, 600, rgba(240, 56, 150, 150)));
    Mask br(img);
    // L is the arm length and T the thickness of the corner brackets. The two bars of a bracket
    // cross in its corner, and all bars share one mask, so the half-transparent white is laid down
    // once there. The 520 further down is 524 - T written as a number and has to follow a change
    // of T.
    const float L = 34, T = 4;
    addRect(br, 12, 70, 12 + L, 70 + T);
    addRect(br, 12, 70, 12 + T, 70 + L);
    addRect(br, 788 - L, 70, 788, 70 + T);
    addRect(br, 788 - T, 70, 788, 70 + L);
    addRect(br, 12, 524 - T, 12 + L, 524);
    addRect(br, 12, 524 - L, 12 + T, 524);
    addRect(br, 788 - L, 520, 788, 524);
    addRect(br, 788 - T, 524 - L, 788, 524);
    paint(img, br, rgba(255, 255, 255, 150));
    return img;
}

Image makeTitlePic(int) {
    Image img(800, 600);
    // Sunburst behind the logo.
    Mask rays(img);
    for (int i = 0; i < 24; ++i) {
        // The rays start every 15 degrees and are 6 wide, which leaves gaps of 9 degrees. Their
        // tips lie 900 pixels out, well beyond the 420 pixel circle that trims them below, so the
        // burst ends in a round edge and not in the flat ends of the triangles.
        const float a0 = (float(i) * 15.0f) * PI / 180.0f, a1 = (float(i) * 15.0f + 6.0f) * PI / 180.0f;
        addPolygon(rays, {{400, 200}, {400 + 900 * std::cos(a0), 200 + 900 * std::sin(a0)},
                          {400 + 900 * std::cos(a1), 200 + 900 * std::sin(a1)}});
    }
    Mask burstArea(img);
    addCircle(burstArea, 400, 200, 420);
    paint(img, intersected(rays, burstArea), radial(400, 200, 420, rgba(255, 240, 160, 70), rgba(255, 240, 160, 0)));
    fillCircle(img, 400, 200, 150, radial(400, 200, 150, rgba(255, 230, 150, 90), rgba(255, 200, 120, 0)));
    // A road running from the horizon toward the viewer.
    const float hy = 318;
    Mask road(img);
    // The road widens from 60 pixels at the horizon to 840 at the bottom, symmetric about x 400.
    // The kerb formula below repeats these corner positions.
    addPolygon(road, {{370, hy}, {430, hy}, {820, 600}, {-20, 600}});
    paint(img, road, linear(0, hy, rgba(20, 24, 60, 60), 0, 600, rgba(20, 24, 60, 200)));
    Mask kerb(img);
    for (int i = 0; i < 12; ++i) {
        const float t0 = float(i) / 12.0f, t1 = (float(i) + 0.5f) / 12.0f;
        // Squaring t packs the stripes near the horizon and stretches them toward the viewer,
        // which gives the perspective. The first stripe covers about half a pixel from y 318, the
        // last runs from about 555 to 577.
        auto yAt = [&](float t) { return hy + (600 - hy) * t * t; };
        // Follows the road's left edge from x 370 at the horizon to 370 - 390 = -20 at the bottom.
        // The off term grows with the same depth, so the kerb is 0 wide at the horizon and would
        // reach 40 pixels outside the road at y 600. The right kerb is the mirror image, 800 - x.
        auto edgeL = [&](float y, float off) { return 370 - (y - hy) / (600 - hy) * 390 - off * (y - hy) / (600 - hy); };
        const float ya = yAt(t0), yb = yAt(t1);
        addPolygon(kerb, {{edgeL(ya, 0), ya}, {edgeL(yb, 0), yb}, {edgeL(yb, 40), yb}, {edgeL(ya, 40), ya}});
        addPolygon(kerb, {{800 - edgeL(ya, 0), ya}, {800 - edgeL(yb, 0), yb}, {800 - edgeL(yb, 40), yb},
                          {800 - edgeL(ya, 40), ya}});
    }
    paint(img, kerb, rgba(236, 38, 48, 170));
    Mask dash(img);
    for (int i = 0; i < 7; ++i) {
        const float t0 = float(i) / 7.0f, t1 = (float(i) + 0.45f) / 7.0f;
        const float ya = hy + (600 - hy) * t0 * t0, yb = hy + (600 - hy) * t1 * t1;
        // Half the width of the centre dash: 1 pixel at the horizon, growing to 13 at the bottom.
        // The rows use the same squared spacing as the kerb, so both recede at the same rate.
        const float wa = 1 + 12 * (ya - hy) / (600 - hy), wb = 1 + 12 * (yb - hy) / (600 - hy);
        addPolygon(dash, {{400 - wa, ya}, {400 + wa, ya}, {400 + wb, yb}, {400 - wb, yb}});
    }
    paint(img, dash, rgba(255, 255, 255, 110));
    // Speed streaks on both sides.
    Mask streaks(img);
    for (int i = 0; i < 18; ++i) {
        const float y = 240.0f + float(i * 29 % 300);
        const float len = 80.0f + float(i * 47 % 140);
        // Even streaks begin within 60 pixels of the left edge. Odd ones are placed by their right
        // end, so the length is subtracted: i = 1 has length 127 and runs from x 660 to 787.
        const float x = (i % 2 == 0) ? float(i * 13 % 60) : 800.0f - float(i * 13 % 60) - len;
        addRoundRect(streaks, x, y, x + len, y + 3, 1.5f);
    }
    paint(img, streaks, rgba(255, 255, 255, 70));
    // Checkered flags waving in the upper corners.
    for (int side = 0; side < 2; ++side) {
        Image flag(150, 100);
        checker(flag, 0, 0, 150, 100, 16.7f, rgba(255, 255, 255, 235), rgba(16, 16, 24, 235));
        Image warped(220, 160);
        for (int y = 0; y < warped.height; ++y)
            for (int x = 0; x < warped.width; ++x) {
                // Works backwards from each target pixel to the flag pixel it shows, so the wave
                // leaves no holes. The 30 pixel margin gives the 10 pixel swing room on each side,
                // and one full sine period spans the flag's width.
                const float u = float(x) - 30, v = float(y) - 30 - 10 * std::sin(u / 150 * 2 * PI);
                // This test has to come before the int casts. They cut toward zero, so v = -0.5
                // would otherwise read row 0 and smear the flag's top edge.
                if (u < 0 || u >= 150 || v < 0 || v >= 100) continue;
                const uint8_t* s = flag.at(int(u), int(v));
                uint8_t* d = warped.at(x, y);
                for (int k = 0; k < 4; ++k) d[k] = s[k];
            }
        Image placed(800, 600);
        // The right flag starts at 572 and is 220 wide, so it ends at 792 and leaves the same 8
        // pixel margin as the left one.
        blit(placed, warped, side == 0 ? 8 : 572, 70);
        if (side == 1) {
            Image mirrored(800, 600);
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 220; ++x) {
                    const uint8_t* s = placed.at(572 + x, y);
                    // Flips the flag inside its own strip, columns 572 to 791: x = 0 goes to 791
                    // and x = 219 to 572. Writing to a second image keeps the source pixels intact
                    // until they have been read.
                    uint8_t* d = mirrored.at(572 + 219 - x, y);
                    for (int k = 0; k < 4; ++k) d[k] = s[k];
                }
            placed = mirrored;
        }
        blit(img, placed, 0, 0, 0.85f);
    }
    return img;
}

// ---- Logo and marks -------------------------------------------------------------------------

Image makeLogo(int) {
    Image img(660, 300);
    // Geometric italic letters Z and K.
    const float s = 0.28f;  // slant
    // Leans a point to the right by 0.28 pixels for each pixel it lies above y 230. The upright
    // corner (90, 30) becomes (146, 30), while points near the baseline hardly move. The letters
    // can thus be laid out upright.
    auto sl = [s](float x, float y) { return Vec2f{x + (230 - y) * s, y}; };
    Path letters;
    letters.push_back({sl(90, 30), sl(320, 30), sl(320, 76), sl(170, 186), sl(320, 186), sl(320, 232), sl(70, 232),
                       sl(70, 188), sl(222, 76), sl(90, 76)});
    letters.push_back({sl(350, 30), sl(408, 30), sl(408, 108), sl(500, 30), sl(578, 30), sl(462, 126), sl(586, 232),
                       sl(508, 232), sl(408, 146), sl(408, 232), sl(350, 232)});
    Mask m(img);
    addPath(m, letters);
    // Speed bars trailing to the left.
    Mask bars(img);
    for (int i = 0; i < 4; ++i) {
        const float y = 60.0f + i * 42;
        addSlantRect(bars, 10.0f + i * 12, y, 90.0f + i * 8, y + 14, 4);
    }
    // The two grown copies are painted from large to small under the letters, which leaves a white
    // rim of 7 pixels and a dark one of 5 around it. The shadow has to go down before them, and
    // the speed bars lie between the dark and the white layer.
    Mask outer = dilated(m, 12);
    Mask white = dilated(m, 7);
    shadow(img, outer, 6, 8, 6, rgba(0, 0, 30, 170));
    paint(img, outer, INK);
    paint(img, bars, linear(10, 0, rgba(255, 146, 28, 0), 110, 0, rgba(255, 146, 28, 255)));
    paint(img, white, WHITE);
    // The letters span y 30 to 232, so the stops at 0.45 and 0.55 fall near y 121 and 141. The
    // quick change between them reads as a metallic horizon line.
    paint(img, m, linearStops(0, 30, 0, 232, {{0.0f, rgba(255, 240, 90)}, {0.45f, rgba(255, 160, 30)},
                                              {0.55f, rgba(245, 90, 30)}, {1.0f, rgba(210, 30, 60)}}));
    // Gloss over the upper half of the letters.
    Mask gloss(img);
    addRect(gloss, 0, 30, 660, 112);
    paint(img, intersected(gloss, m), rgba(255, 255, 255, 60));
    // Subtitle banner.
    Mask banner(img);
    addSlantRect(banner, 150, 248, 560, 286, 14);
    paint(img, dilated(banner, 3), INK);
    paint(img, banner, linear(150, 0, CYAN, 560, 0, BLUE));
    TextStyle sub = titleText(26);
    sub.outline = 2;
    sub.shadowOffset = 0;
    sub.spacing = 6;
    drawText(img, u8"SMALL CAR GRAND PRIX", 355, 251, sub, Align::Centre);
    return img;
}

Image makeTo(int) {
    Image img(420, 160);
    Mask ring(img);
    addRing(ring, 80, 80, 52, 66);
    Mask wedge(img);
    // The wedge's corners are at most 42 pixels from the ring's centre at (80, 80). Even with its
    // outline it stays clear of the ring, whose inner radius is 52 and whose own outline reaches
    // in to 48.
    addPolygon(wedge, {{56, 46}, {120, 80}, {56, 114}});
    paint(img, dilated(ring, 4), INK);
    paint(img, ring, WHITE);
    paint(img, dilated(wedge, 4), INK);
    paint(img, wedge, ORANGE);
    TextStyle st = titleText(64);
    st.shadowOffset = 0;
    drawText(img, u8"ZK", 164, 18, st);
    TextStyle small = labelText(28);
    small.spacing = 3;
    drawText(img, u8"TEAM WORKS", 166, 100, small);
    return img;
}

Image makeTitleMenu(int item) {
    static const char8_t* const en[] = {u8"NEW GAME", u8"CONTINUE", u8"FREE RUN", u8"SETTINGS"};
    static const char8_t* const jp[] = {u8"はじめから", u8"つづきから", u8"フリーラン", u8"設定"};
    // Indexed by item from 0, like the two text tables. The same tint colours the slab at the left
    // and the Japanese text.
    static const Colour tint[] = {rgba(255, 146, 28), rgba(48, 208, 255), rgba(56, 222, 96), rgba(200, 208, 228)};
    Image img(300, 44);
    Mask tag(img);
    addSlantRect(tag, 2, 3, 296, 41, 14);
    paint(img, dilated(tag, 2), rgba(255, 255, 255, 230));
    paint(img, tag, linear(0, 0, rgba(16, 24, 70, 235), 300, 0, rgba(40, 64, 160, 235)));
    Mask slab(img);
    addSlantRect(slab, 4, 5, 40, 39, 12);
    paint(img, slab, tint[item]);
    TextStyle st = titleText(24);
    st.shadowOffset = 0;
    st.outline = 2;
    // drawText returns a width, which places the Japanese text 14 pixels after the English,
    // however long that is.
    const float w = drawText(img, en[item], 50, 8, st);
    TextStyle j = labelText(15, tint[item]);
    drawText(img, jp[item], 50 + w + 14, 16, j);
    return img;
}

// ---- Main-menu tabs -------------------------------------------------------------------------

void drawTabIcon(Image& img, int tab, float cx, float cy) {
    // Draws one icon around the point (cx, cy); tab numbers other than 1 to 4 get the gear. The
    // branches paint a grown copy of the shape in INK first and the shape itself over it, so the
    // part that still shows forms the outline.
    Mask m(img);
    if (tab == 1) {  // checkered flag on a pole
        addRect(m, cx - 34, cy - 36, cx - 29, cy + 38);
        paint(img, dilated(m, 2), INK);
        paint(img, m, SILVER);
        Image flag(60, 40);
        checker(flag, 0, 0, 60, 40, 10, WHITE, INK);
        Image warped(img.width, img.height);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 62; ++x) {
                // Shifts each column by a sine of up to 6 pixels: at x = 15 the sine is 1, so the
                // flag's top row appears at y = 6. The test below also keeps x inside the 60 pixel
                // source, because the loop runs to 62. The pixels go straight into a canvas-sized
                // image, so (cx, cy) must leave room for the flag.
                const float v = float(y) - 6 * std::sin(float(x) / 60 * 2 * PI);
                if (v < 0 || v >= 40 || x >= 60) continue;
                const uint8_t* s = flag.at(x, int(v));
                uint8_t* d = warped.at(int(cx) - 29 + x, int(cy) - 36 + y);
                for (int k = 0; k < 4; ++k) d[k] = s[k];
            }
        blit(img, warped, 0, 0);
    } else if (tab == 2) {  // wrench
        Path p;
        // The parts are laid out upright around the origin, with negative y pointing up, and then
        // turned by 45 degrees and moved to (cx, cy). Handle, head and jaw have to use the same
        // angle to stay together.
        p.push_back(transformed({{-6, -30}, {6, -30}, {6, 26}, {-6, 26}}, cx, cy, 45));
        Contour head = circleContour(0, -34, 16);
        p.push_back(transformed(head, cx, cy, 45));
        addPath(m, p);
        Mask jaw(img);
        addPolygon(jaw, transformed({{-6, -54}, {6, -54}, {6, -36}, {-6, -36}}, cx, cy, 45));
        addCircle(jaw, cx + 24 * std::cos((45 + 90) * PI / 180) * -1, cy - 24 * std::sin(135 * PI / 180), 0);
        Mask hole(img);
        // This is the head's centre, (0, -34), turned by hand: 34 times the sine of 45 degrees is
        // about 24, so the hole lands at (cx + 24, cy - 24). It has to follow any change of the
        // head's offset or angle.
        addCircle(hole, cx - 34 * std::sin(45 * PI / 180) * -1, cy - 34 * std::cos(45 * PI / 180), 7);
        // The jaw and the hole are cut out before the shape is grown, so the dark outline also
        // runs around the notch and the hole.
        Mask wrench = subtracted(subtracted(m, jaw), hole);
        paint(img, dilated(wrench, 3), INK);
        paint(img, wrench, linear(cx - 30, cy - 30, WHITE, cx + 30, cy + 30, SILVER));
    } else if (tab == 3) {  // tyre with rim: the parts shop
        Mask tyre(img);
        addRing(tyre, cx, cy, 20, 36);
        Mask rim(img);
        addRing(rim, cx, cy, 8, 18);
        for (int i = 0; i < 5; ++i) {
            const float a = float(i) * 72.0f;
            addPolygon(rim, transformed({{-2.5f, -18}, {2.5f, -18}, {2.5f, -6}, {-2.5f, -6}}, cx, cy, a));
        }
        Mask tread(img);
        // Sixteen blocks at steps of 22.5 degrees complete the circle. They reach from radius 30
        // to 37, one pixel past the tyre, and are painted after it so that they show on its dark
        // rubber.
        for (int i = 0; i < 16; ++i) addPolygon(tread, transformed({{-3, -37}, {3, -37}, {3, -30}, {-3, -30}}, cx, cy, float(i) * 22.5f));
        Mask all(img);
        addCircle(all, cx, cy, 36);
        paint(img, dilated(all, 3), INK);
        paint(img, tyre, rgba(40, 42, 54));
        paint(img, tread, rgba(90, 92, 110));
        paint(img, rim, linear(cx - 18, cy - 18, WHITE, cx + 18, cy + 18, SILVER));
        fillCircle(img, cx, cy, 5, solid(rgba(255, 222, 40)));
    } else if (tab == 4) {  // spray can with a burst of paint
        Mask can(img);
        addRoundRect(can, cx - 22, cy - 18, cx + 6, cy + 38, 5);
        // The shoulder overlaps the body by 2 pixels and the nozzle meets the shoulder's top. As
        // all three are in one mask, the outline runs around the whole can and not around each
        // part.
        addRoundRect(can, cx - 16, cy - 28, cx, cy - 16, 3);
        addRect(can, cx - 11, cy - 34, cx - 5, cy - 28);
        paint(img, dilated(can, 3), INK);
        paint(img, can, linear(cx - 22, 0, WHITE, cx + 6, 0, SILVER));
        Mask label(img);
        addRect(label, cx - 22, cy - 2, cx + 6, cy + 20);
        paint(img, label, rgba(240, 56, 150));
        const Colour drops[] = {rgba(255, 222, 40), rgba(48, 208, 255), rgba(240, 56, 150), rgba(56, 222, 96)};
        for (int i = 0; i < 7; ++i) {
            Mask d(img);
            // The drops fan out from -60 to 48 degrees in steps of 18 around a point beside the
            // nozzle, with the distance cycling through 22, 29 and 36. For i = 1 that is -42
            // degrees, distance 29 and radius 6. Each drop has its own mask, since each needs its
            // own colour and outline.
            const float a = (-60.0f + float(i) * 18.0f) * PI / 180.0f;
            const float r = 22.0f + float(i % 3) * 7.0f;
            addCircle(d, cx + 4 + r * std::cos(a), cy - 30 + r * std::sin(a), 4.0f + float(i % 2) * 2);
            paint(img, dilated(d, 2), INK);
            paint(img, d, drops[i % 4]);
        }
    } else {  // gear
        Path p;
        Contour outer;
        for (int i = 0; i < 40; ++i) {
            const float a = float(i) / 40.0f * 2 * PI;
            // Each tooth takes 5 of the 40 points, two on the outer radius and three on the inner,
            // which makes 8 teeth. The point count has to stay a multiple of 5 or the teeth would
            // not meet evenly where the contour closes.
            const float r = (i % 5 < 2) ? 36.0f : 28.0f;
            outer.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        p.push_back(outer);
        p.push_back(circleContour(cx, cy, 11, false));
        addPath(m, p);
        paint(img, dilated(m, 3), INK);
        paint(img, m, linear(cx - 36, cy - 36, WHITE, cx + 36, cy + 36, SILVER));
    }
}

Image makeMenuTab(int tab) {
    static const char8_t* const en[] = {u8"RACE", u8"CUSTOMIZE", u8"PARTS SHOP", u8"PAINT SHOP", u8"SETTINGS"};
    static const char8_t* const jp[] = {u8"レース", u8"カスタマイズ", u8"パーツショップ", u8"ペイント", u8"セーブ・ロード・設定"};
    static const Colour top[] = {rgba(255, 120, 40), rgba(48, 150, 255), rgba(40, 200, 110), rgba(240, 70, 170),
                                 rgba(120, 130, 170)};
    static const Colour bottom[] = {rgba(190, 30, 50), rgba(30, 60, 180), rgba(20, 110, 70), rgba(140, 30, 130),
                                    rgba(50, 56, 90)};
    // Tabs are numbered from 1, the tables from 0. drawTabIcon below takes the tab number itself
    // and not this index.
    const int i = tab - 1;
    Image img(163, 145);
    Mask card(img);
    addRoundRect(card, 4, 4, 159, 141, 14);
    paint(img, dilated(card, 2), rgba(255, 255, 255, 240));
    paint(img, card, linear(0, 4, top[i], 0, 141, bottom[i]));
    // Shine and stripes.
    Mask shine(img);
    addPolygon(shine, {{4, 4}, {159, 4}, {159, 40}, {4, 70}});
    paint(img, intersected(shine, card), rgba(255, 255, 255, 40));
    Mask stripes(img);
    // The stripes lean 50 pixels to the right from bottom to top. The last one runs from x 156 to
    // 206, past the card's edge at 159, so the intersection below is needed to trim it.
    for (int k = 0; k < 5; ++k) addLine(stripes, 100.0f + k * 14, 141, 150.0f + k * 14, 4, 4);
    paint(img, intersected(stripes, card), rgba(255, 255, 255, 24));
    // The icon is centred at y 52. The spray can reaches lowest, 38 pixels plus an outline of 3,
    // so it ends at 93, just above the name band that starts at 96.
    drawTabIcon(img, tab, 81, 52);
    // Name band.
    Mask band(img);
    addRect(band, 4, 96, 159, 141);
    Mask bandCard = intersected(band, card);
    paint(img, bandCard, rgba(10, 14, 40, 170));
    TextStyle st = titleText(19);
    st.shadowOffset = 0;
    st.outline = 2;
    drawText(img, en[i], 81, 98, st, Align::Centre);
    TextStyle j = labelText(12, rgba(255, 236, 150));
    drawText(img, jp[i], 81, 122, j, Align::Centre);
    return img;
}

Image makeCir(int) {
    Image img(512, 512);
    const float c = 256;
    Mask m(img);
    // The circles, dashes, ticks and segments occupy separate radius bands between 120 and 252, so
    // the half-transparent layers do not cover each other. The outermost ring ends 4 pixels inside
    // the 512 pixel image.
    addRing(m, c, c, 238, 252);
    addRing(m, c, c, 200, 204);
    addRing(m, c, c, 120, 126);
    paint(img, m, rgba(255, 255, 255, 200));
    Mask dashes(img);
    for (int i = 0; i < 36; ++i) addArc(dashes, c, c, 212, 230, float(i) * 10.0f, float(i) * 10.0f + 6.0f);
    paint(img, dashes, rgba(180, 235, 255, 220));
    Mask ticks(img);
    for (int i = 0; i < 120; ++i) {
        const float a = float(i) * 3.0f;
        // A tick stands every 3 degrees, and every tenth, at 30 degree steps, is longer. All share
        // the outer end at radius 196; the long ones reach in to 160, the short ones to 176.
        const float r0 = (i % 10 == 0) ? 160 : 176;
        addPolygon(ticks, transformed({{-1.2f, -196}, {1.2f, -196}, {1.2f, -r0}, {-1.2f, -r0}}, c, c, a));
    }
    paint(img, ticks, rgba(255, 255, 255, 170));
    Mask segs(img);
    // Three arcs of 70 degrees with gaps of 50. Their spacing of 120 degrees makes this ring look
    // the same after a third of a turn.
    for (int i = 0; i < 3; ++i) addArc(segs, c, c, 132, 150, float(i) * 120.0f, float(i) * 120.0f + 70.0f);
    paint(img, segs, rgba(255, 200, 120, 200));
    return img;
}

Image makeGold(int) {
    Image img(240, 40);
    Mask plate(img);
    addSlantRect(plate, 2, 2, 238, 38, 10);
    paint(img, dilated(plate, 1.5f), rgba(255, 210, 90, 240));
    paint(img, plate, linear(0, 2, rgba(40, 34, 20, 230), 0, 38, rgba(16, 12, 8, 230)));
    Mask coin(img);
    addCircle(coin, 28, 20, 14);
    paint(img, dilated(coin, 1.5f), rgba(120, 70, 10));
    // The gradient's centre lies 4 pixels left of and 5 above the coin's centre, so the bright
    // spot looks like light from the upper left.
    paint(img, coin, radial(24, 15, 18, rgba(255, 246, 170), rgba(230, 150, 20)));
    TextStyle g = titleText(15);
    g.fillPaint = solid(rgba(150, 90, 10));
    g.outline = 0;
    g.shadowOffset = 0;
    g.italic = 0;
    drawText(img, u8"G", 28, 12, g, Align::Centre);
    TextStyle label = labelText(13, rgba(255, 214, 90));
    drawText(img, u8"GOLD", 48, 13, label);
    return img;
}

Image makeNotice(int) {
    Image img(430, 200);
    panel(img, 4, 4, 426, 196, YELLOW, 250);
    Mask head(img);
    addRoundRect(head, 6, 6, 424, 40, 10);
    paint(img, head, linear(0, 0, rgba(255, 190, 40, 230), 430, 0, rgba(255, 120, 30, 230)));
    TextStyle st = titleText(20);
    st.shadowOffset = 0;
    st.outline = 2;
    const float w = drawText(img, u8"NOTICE", 20, 11, st);
    drawText(img, u8"お知らせ", 20 + w + 12, 15, labelText(15));
    // Warning sign.
    Mask tri(img);
    addPolygon(tri, {{215, 52}, {250, 112}, {180, 112}});
    paint(img, dilated(tri, 4), INK);
    paint(img, tri, YELLOW);
    Mask bang(img);
    // The stroke of the exclamation mark narrows from 8 pixels to 4. Its dot ends at y 108, still
    // inside the triangle, whose base is at 112.
    addPolygon(bang, {{211, 68}, {219, 68}, {217, 95}, {213, 95}});
    addCircle(bang, 215, 104, 4);
    paint(img, bang, INK);
    // Text well for two lines at 130 and 150.
    Mask well(img);
    addRoundRect(well, 8, 124, 422, 174, 6);
    paint(img, well, rgba(0, 0, 0, 80));
    return img;
}

// ---- Class select, information panels -------------------------------------------------------

Image makeClassItem(int item) {
    // The entries follow the order of the classItems file names in menuPictureJobs: item 0 goes to
    // cc.png, item 5 to cex.png. A new class needs an entry in each table here and in that list.
    static const char8_t* const badge[] = {u8"C", u8"B", u8"A", u8"GP", u8"TA", u8"EX"};
    static const char8_t* const en[] = {u8"CLASS C", u8"CLASS B", u8"CLASS A", u8"GRAND PRIX", u8"TIME ATTACK",
                                        u8"EXTRA RACE"};
    static const char8_t* const jp[] = {u8"クラスC", u8"クラスB", u8"クラスA", u8"グランプリ", u8"タイムアタック",
                                        u8"追加レース"};
    static const Colour tint[] = {rgba(56, 210, 96), rgba(48, 150, 255), rgba(236, 50, 60), rgba(255, 196, 30),
                                  rgba(48, 220, 240), rgba(240, 70, 170)};
    Image img(240, 54);
    Mask tag(img);
    addSlantRect(tag, 2, 3, 238, 51, 16);
    paint(img, dilated(tag, 2), rgba(255, 255, 255, 235));
    paint(img, tag, linear(0, 0, rgba(14, 20, 60, 235), 240, 0, rgba(36, 56, 140, 235)));
    Mask slab(img);
    addSlantRect(slab, 4, 5, 64, 49, 14);
    paint(img, slab, linear(0, 5, mixColour(tint[item], WHITE, 0.3f), 0, 49, tint[item]));
    // The first three badges are single letters and get the large size. The others have two
    // letters, so they are set smaller to fit the slab and start 5 pixels lower to look centred in
    // it.
    TextStyle b = titleText(item < 3 ? 32 : 22);
    b.shadowOffset = 0;
    b.outline = 2;
    drawText(img, badge[item], 35, item < 3 ? 9 : 14, b, Align::Centre);
    TextStyle st = titleText(20);
    st.shadowOffset = 0;
    st.outline = 2;
    drawText(img, en[item], 72, 6, st);
    drawText(img, jp[item], 74, 30, labelText(14, mixColour(tint[item], WHITE, 0.4f)));
    return img;
}

Image makeCinfo1(int) {
    // The panel starts 74 pixels down (screen y 344 where it is drawn at 270; its shadow from 340):
    // above it the Grand Prix standings run their last rows (to y 337).
    Image img(288, 256);
    panel(img, 6, 74, 282, 250, CYAN);
    // The lambda is called on the spot, so the adjusted text style can be built inside the
    // argument list without a named variable.
    look::slantTag(img, 6, 76, 170, 104, 10, linear(0, 0, CYAN, 170, 0, BLUE), u8"RACE INFO", [] {
        TextStyle s = titleText(18);
        s.shadowOffset = 0;
        s.outline = 2;
        return s;
    }());
    // Labels above the best place (text at 50, 135) and the lap record (40, 197).
    const TextStyle lab = labelText(14, rgba(150, 220, 255));
    drawText(img, u8"BEST PLACE  最高順位", 24, 110, lab);
    drawText(img, u8"LAP RECORD  ラップレコード", 24, 172, lab);
    Mask wells(img);
    // Each well starts 5 pixels above the text it holds: 130 for the text at 135, 192 for the one
    // at 197. The labels sit 20 pixels above the wells, so each group of label, well and text has
    // to be moved as one.
    addRoundRect(wells, 20, 130, 268, 158, 5);
    addRoundRect(wells, 20, 192, 268, 220, 5);
    paint(img, wells, rgba(0, 0, 0, 90));
    // The area is 54 by 27 pixels, which fits 6 by 3 whole squares of 9.
    checker(img, 214, 80, 268, 107, 9, rgba(255, 255, 255, 120), rgba(0, 0, 0, 60));
    return img;
}

Image makeCinfo2(int) {
    Image img(512, 256);
    panel(img, 6, 6, 506, 250, YELLOW);
    look::slantTag(img, 6, 6, 220, 40, 10, linear(0, 0, YELLOW, 220, 0, ORANGE), u8"PRIZE MONEY", [] {
        TextStyle s = titleText(18);
        s.shadowOffset = 0;
        s.outline = 2;
        return s;
    }());
    // Trophy on the left half.
    Mask cup(img);
    Contour bowl;
    for (int i = 0; i <= 24; ++i) {
        const float a = PI * float(i) / 24.0f;
        // With y growing downward, angles from 0 to 180 degrees trace the lower half of an
        // ellipse: from (222, 96) through (160, 166) to (98, 96). The two points added after the
        // loop raise the sides to the rim at y 70.
        bowl.push_back({160 + 62 * std::cos(a), 96 + 70 * std::sin(a)});
    }
    bowl.push_back({98, 70});
    bowl.push_back({222, 70});
    addPolygon(cup, bowl);
    addRing(cup, 98, 110, 18, 26);
    addRing(cup, 222, 110, 18, 26);
    // The stem begins above the bowl's lowest point and ends 2 pixels inside the foot. These
    // overlaps merge the parts in the mask, so the outline has no seams between them.
    addRect(cup, 150, 160, 170, 196);
    addRoundRect(cup, 118, 194, 202, 208, 3);
    addRoundRect(cup, 106, 208, 214, 228, 4);
    paint(img, dilated(cup, 4), INK);
    paint(img, cup, linear(100, 70, rgba(255, 246, 170), 220, 230, rgba(220, 140, 20)));
    Mask star(img);
    Contour st;
    for (int i = 0; i < 10; ++i) {
        const float a = (-90.0f + float(i) * 36.0f) * PI / 180.0f;
        // Ten points, 36 degrees apart, alternate between radius 24 and 10 and give five tips.
        // Starting at -90 degrees puts the first tip straight up, at (160, 94).
        const float r = (i % 2 == 0) ? 24.0f : 10.0f;
        st.push_back({160 + r * std::cos(a), 118 + r * std::sin(a)});
    }
    addPolygon(star, st);
    paint(img, star, rgba(255, 255, 255, 220));
    // Rows for 1st to 3rd at local y 115..155 and the championship rows at 195..235.
    Mask rows(img);
    // The boxes repeat every 20 pixels but are 19 high, so a gap of 1 pixel separates the rows.
    // They start 3 pixels above the text positions.
    for (int r = 0; r < 3; ++r) addRoundRect(rows, 322, 112.0f + r * 20, 498, 131.0f + r * 20, 4);
    for (int r = 0; r < 3; ++r) addRoundRect(rows, 322, 192.0f + r * 20, 498, 211.0f + r * 20, 4);
    paint(img, rows, rgba(0, 0, 0, 80));
    const TextStyle lab = labelText(14, rgba(255, 226, 140));
    drawText(img, u8"RACE  レース賞金", 326, 90, lab);
    drawText(img, u8"SERIES  総合賞金", 326, 177, labelText(12, rgba(255, 226, 140)));
    return img;
}

// ---- Headings, shop categories, bars ---------------------------------------------------------

Image makeMenuTitle(int n) {
    struct Heading {
        const char8_t* en;
        const char8_t* jp;
        Colour accent;
    };
    // The position in this table decides the file: entries 1 to 10 become menu_title1 to
    // menu_title10, and entry 11 becomes menu_title_ex. Inserting a row in the middle would shift
    // the headings after it to other files.
    static const Heading headings[] = {
        {u8"MAIN MENU", u8"メインメニュー", rgba(48, 208, 255)},
        {u8"CUSTOMIZE", u8"カスタマイズ", rgba(48, 150, 255)},
        {u8"PARTS SHOP", u8"パーツショップ", rgba(56, 222, 96)},
        {u8"PAINT SHOP", u8"ペイントショップ", rgba(240, 70, 170)},
        {u8"SETTINGS", u8"セーブ・ロード・設定", rgba(170, 180, 220)},
        {u8"RACE SELECT", u8"レース選択", rgba(255, 146, 28)},
        {u8"TIME ATTACK", u8"タイムアタック", rgba(48, 220, 240)},
        {u8"RACE LIST", u8"レース一覧", rgba(255, 146, 28)},
        {u8"GRAND PRIX", u8"グランプリ 順位表", rgba(255, 200, 40)},
        {u8"GRAND PRIX", u8"グランプリ 次のレース", rgba(255, 200, 40)},
        {u8"EXTRA RACE", u8"追加レース", rgba(240, 70, 170)},
    };
    Image img(800, 600);
    const Heading& h = headings[n - 1];
    headingBand(img, h.en, h.jp, h.accent);
    return img;
}

Image makePartSet(int n) {
    static const char8_t* const en[] = {u8"BODY", u8"ENGINE", u8"TIRE", u8"TRANSMISSION", u8"STEERING", u8"BRAKE",
                                        u8"FUEL TANK", u8"TURBO", u8"TUNING", u8"WHEEL", u8"ASSIST"};
    static const char8_t* const jp[] = {u8"ボディ", u8"エンジン", u8"タイヤ", u8"ミッション", u8"ステアリング",
                                        u8"ブレーキ", u8"燃料タンク", u8"ターボ", u8"チューニング", u8"ホイール",
                                        u8"運転補助"};
    Image img(320, 50);
    Mask tag(img);
    addSlantRect(tag, 2, 3, 316, 47, 14);
    paint(img, dilated(tag, 2), rgba(255, 255, 255, 230));
    paint(img, tag, linear(0, 0, rgba(16, 24, 70, 235), 320, 0, rgba(40, 64, 160, 200)));
    Mask slab(img);
    addSlantRect(slab, 4, 5, 62, 45, 12);
    paint(img, slab, linear(0, 5, rgba(120, 240, 160), 0, 45, rgba(30, 170, 80)));
    // Builds the number as two digits with a leading zero, ended by a zero as drawText gets no
    // length: 7 gives 07 and 11 gives 11. It works up to 99.
    char8_t num[3] = {char8_t(u8'0' + n / 10), char8_t(u8'0' + n % 10), 0};
    TextStyle b = titleText(24);
    b.shadowOffset = 0;
    b.outline = 2;
    drawText(img, num, 34, 10, b, Align::Centre);
    TextStyle st = titleText(22);
    st.shadowOffset = 0;
    st.outline = 2;
    const float w = drawText(img, en[n - 1], 72, 3, st);
    (void)w;
    drawText(img, jp[n - 1], 74, 28, labelText(14, rgba(170, 255, 200)));
    return img;
}

Image makeBar(int kind) {
    Image img(1, 14);
    const Colour top = kind == 0 ? rgba(150, 240, 255) : rgba(255, 236, 120);
    const Colour bottom = kind == 0 ? rgba(20, 110, 230) : rgba(240, 110, 20);
    for (int y = 0; y < 14; ++y) {
        // Dividing by 13 and not by 14 makes the last row reach the bottom colour exactly. The
        // first and last rows are then mixed halfway to INK as a dark edge. The colour depends on
        // y alone, so the one pixel wide strip can be stretched sideways without changing its
        // look.
        Colour c = mixColour(top, bottom, float(y) / 13.0f);
        if (y == 0 || y == 13) c = mixColour(c, INK, 0.5f);
        uint8_t* p = img.at(0, y);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
    }
    return img;
}

}  // namespace

// buildPictures writes the files in the order of this list, whichever job finishes first. The int
// in each entry has to match how its generator counts, and a path used twice would be written
// twice.
void menuPictureJobs(std::vector<PictureJob>& jobs) {
    jobs.push_back({"image/back.png", makeBack, 0});
    jobs.push_back({"image/black.png", makeBlack, 0});
    jobs.push_back({"image/edge.png", makeEdge, 0});
    jobs.push_back({"image/title_pic.png", makeTitlePic, 0});
    jobs.push_back({"image/logo.png", makeLogo, 0});
    jobs.push_back({"image/to.png", makeTo, 0});
    // The generator counts from 0, the file names from 1: item 0 becomes title_menu1.png.
    for (int i = 0; i < 4; ++i) jobs.push_back({"image/title_menu" + std::to_string(i + 1) + ".png", makeTitleMenu, i});
    // The first tab's file carries no number, so it stands outside the loop, which covers tabs 2
    // to 5.
    jobs.push_back({"image/menutab.png", makeMenuTab, 1});
    for (int t = 2; t <= 5; ++t) jobs.push_back({"image/menutab" + std::to_string(t) + ".png", makeMenuTab, t});
    jobs.push_back({"image/cir.png", makeCir, 0});
    jobs.push_back({"image/gold.png", makeGold, 0});
    jobs.push_back({"image/notice.png", makeNotice, 0});
    const char* classItems[] = {"cc", "cb", "ca", "gp", "ta", "cex"};
    for (int i = 0; i < 6; ++i) jobs.push_back({std::string("image/") + classItems[i] + ".png", makeClassItem, i});
    jobs.push_back({"image/cinfo1.png", makeCinfo1, 0});
    jobs.push_back({"image/cinfo2.png", makeCinfo2, 0});
    for (int n = 1; n <= 10; ++n) jobs.push_back({"image/menu_title" + std::to_string(n) + ".png", makeMenuTitle, n});
    jobs.push_back({"image/menu_title_ex.png", makeMenuTitle, 11});
    for (int n = 1; n <= 11; ++n) jobs.push_back({"image/set_" + std::to_string(n) + ".png", makePartSet, n});
    jobs.push_back({"image/bar.png", makeBar, 0});
    jobs.push_back({"image/bar2.png", makeBar, 1});
}
