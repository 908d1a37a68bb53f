// The race lists' course pictures, drawn from the course's own layout.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "course.h"
#include "look.h"
#include "paint2d.h"
#include "raster.h"

namespace {

struct ThemeColours {
    Rgb top, bottom, road, edge, accent;
};

ThemeColours coloursOf(Theme t) {
    switch (t) {
        case Theme::Circuit: return {rgb(70, 150, 80), rgb(40, 110, 60), rgb(80, 84, 92), rgb(245, 245, 245), rgb(230, 40, 40)};
        case Theme::Oval: return {rgb(230, 150, 90), rgb(90, 60, 110), rgb(80, 84, 92), rgb(250, 230, 200), rgb(255, 200, 40)};
        case Theme::Lakeside: return {rgb(50, 110, 70), rgb(30, 70, 60), rgb(150, 120, 85), rgb(230, 220, 190), rgb(90, 170, 230)};
        case Theme::Island: return {rgb(60, 190, 220), rgb(20, 120, 180), rgb(235, 215, 165), rgb(255, 255, 240), rgb(255, 120, 60)};
        case Theme::NightHighway: return {rgb(20, 24, 60), rgb(6, 8, 24), rgb(70, 74, 90), rgb(255, 220, 120), rgb(120, 200, 255)};
        case Theme::TrainRoad: return {rgb(150, 170, 90), rgb(100, 120, 70), rgb(165, 150, 125), rgb(240, 235, 220), rgb(200, 70, 50)};
        case Theme::Desert: return {rgb(240, 190, 120), rgb(190, 120, 70), rgb(230, 195, 140), rgb(255, 245, 220), rgb(200, 60, 30)};
    }
    return {};
}

void gradient(Image& img, Rgb top, Rgb bottom) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float n = tileFbm(float(x) / 24, float(y) / 24, 64, 3, 17) - 0.5f;
            const Rgb c = mix(top, bottom, float(y) / float(img.height - 1));
            setPixel(img, x, y, rgb(c.r + n * 30, c.g + n * 30, c.b + n * 30));
        }
}

// The course seen from above, fitted into the box (x0, y0)-(x1, y1), in the map's orientation.
void drawLayout(Image& img, const CourseLayout& c, float x0, float y0, float x1, float y1, const ThemeColours& tc) {
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (const CentreSample& s : c.samples)
        minX = std::min(minX, s.x), maxX = std::max(maxX, s.x), minZ = std::min(minZ, s.z), maxZ = std::max(maxZ, s.z);
    const float sc = std::min((x1 - x0) / (maxX - minX), (y1 - y0) / (maxZ - minZ));
    const float ox = (x0 + x1) / 2 + sc * (minX + maxX) / 2, oy = (y0 + y1) / 2 - sc * (minZ + maxZ) / 2;
    auto px = [&](float x, float z) { return P2{ox - sc * x, oy + sc * z}; };
    std::vector<P2> line;
    for (size_t i = 0; i + 1 < c.samples.size(); ++i) line.push_back(px(c.samples[i].x, c.samples[i].z));
    const float w = std::max(4.0f, 2 * c.desc->halfWidth * sc * 1.6f);
    strokePolyline2d(img, line, w + 8, rgb(0, 0, 0), 0.35f, true);
    strokePolyline2d(img, line, w + 4, tc.edge, 1, true);
    strokePolyline2d(img, line, w, tc.road, 1, true);
    const V3 a = roadPoint(c, 0, -c.desc->halfWidth * 2), b = roadPoint(c, 0, c.desc->halfWidth * 2);
    strokePolyline2d(img, {px(a.x, a.z), px(b.x, b.z)}, 3, tc.accent, 1);
    // Direction arrow after the line.
    const V3 p0 = roadPoint(c, 2000, 0), p1 = roadPoint(c, 14000, 0);
    const P2 q0 = px(p0.x, p0.z), q1 = px(p1.x, p1.z);
    const float dx = q1.x - q0.x, dy = q1.y - q0.y, l = std::max(1e-3f, std::hypot(dx, dy));
    const P2 tip{q1.x, q1.y}, back{q1.x - dx / l * 7, q1.y - dy / l * 7};
    fillPolygon2d(img, {tip, {back.x - dy / l * 5, back.y + dx / l * 5}, {back.x + dy / l * 5, back.y - dx / l * 5}}, tc.accent);
}

constexpr int CARD_W = 110;  // width of the map card in the course picture

void frame(Image& img, Rgb colour) {
    const float w = float(img.width), h = float(img.height);
    strokePolyline2d(img, {{2, 2}, {w - 2, 2}, {w - 2, h - 2}, {2, h - 2}}, 3, colour, 1, true);
}

}  // namespace

std::vector<std::pair<std::string, Image>> coursePictures(const CourseLayout& c) {
    const CourseDesc& d = *c.desc;
    const ThemeColours tc = coloursOf(d.theme);
    std::vector<std::pair<std::string, Image>> out;
    {
        // The map card stands in the right part of the picture; the left part (screen x 188 to 278
        // where the picture is drawn) stays clear for the texts that the screens put there: the
        // Grand Prix standings' names and points, the extra race's name and rank rule.
        Image img(200, 176);
        Image card(CARD_W, 176);
        gradient(card, tc.top, tc.bottom);
        drawLayout(card, c, 10, 34, CARD_W - 10, 166, tc);
        frame(card, rgb(255, 255, 255));
        // Course number badge.
        fillDisc2d(card, {24, 24}, 16, tc.accent);
        char num[8];
        std::snprintf(num, sizeof num, "%d", d.number);
        TextStyle badge = look::titleText(18);
        badge.shadowOffset = 0;
        drawText(card, std::u8string(reinterpret_cast<const char8_t*>(num)), 24, 12, badge, Align::Centre);
        blit(img, card, 200 - CARD_W, 0);
        out.push_back({"image/c" + std::to_string(d.number) + ".png", std::move(img)});
    }
    {
        // Title: the course's name, its English name, a line of character, length and surfaces.
        // The lower right (from x 236, y 74) is left plain: the Grand Prix standings write the
        // race number, laps and rain chance there.
        Image img(384, 192);
        gradient(img, mix(tc.top, rgb(0, 0, 0), 0.35f), mix(tc.bottom, rgb(0, 0, 0), 0.5f));
        look::panel(img, 4, 4, 380, 188, rgba(int(tc.accent.r), int(tc.accent.g), int(tc.accent.b)), 150);
        TextStyle en = look::titleText(17);
        en.shadowOffset = 0;
        drawText(img, d.english, 16, 12, en);
        float size = 24;
        while (size > 14 && textWidth(d.name, size) > 350) size -= 1;
        drawText(img, d.name, 14, 38, look::titleText(size));
        const TextStyle small = look::labelText(13, rgba(230, 240, 255));
        // The blurb wraps before the plain lower right, in up to three lines.
        const std::vector<std::u8string_view> blurb = wrapLines(d.blurb, 13, 216, 3);
        for (size_t line = 0; line < blurb.size(); ++line) drawText(img, blurb[line], 16, 80.0f + 16.0f * float(line), small);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", double(c.length / UNITS_PER_METRE / 1000));
        const TextStyle fig = look::labelText(18, rgba(255, 236, 120));
        const TextStyle lab = look::labelText(13, rgba(180, 210, 255));
        drawText(img, u8"全長", 16, 132, lab);
        drawText(img, std::u8string(reinterpret_cast<const char8_t*>(buf)) + u8" km", 50, 128, fig);
        // The surfaces the course asks the tyres for.
        bool wet = false, snow = false, tarmac = d.road[0] == 'r', dirt = d.road[0] == 's';
        for (const Stretch& st : d.stretches) {
            wet |= st.material[0] == 'w';
            snow |= st.material[0] == 's' && st.material[1] == 'n';
            tarmac |= st.material[0] == 'r';
            dirt |= st.material[0] == 's' && st.material[1] != 'n';
        }
        std::u8string surface = tarmac && dirt ? u8"ミックス" : (dirt ? u8"ダート" : u8"ターマック");
        if (wet) surface += u8"・ウェット";
        if (snow) surface += u8"・雪";
        drawText(img, u8"路面", 16, 158, lab);
        drawText(img, surface, 50, 156, look::labelText(15, rgba(255, 236, 120)));
        if (!d.pits) drawText(img, u8"ピットなし", 150, 133, look::labelText(13, rgba(255, 170, 150)));
        out.push_back({"image/c" + std::to_string(d.number) + "l.png", std::move(img)});
    }
    return out;
}
