// The recurring pieces of the game's picture style.
#include "look.h"

#include <cmath>

namespace look {

// Measures follow the letter size, with floors that keep small titles legible: size 34 gives an
// outline of about 2.8 and a shadow offset of 2, while size 14 gets the minimum 1.5 and 2.
TextStyle titleText(float size, Face face) {
    TextStyle st;
    st.size = size;
    st.face = face;
    st.italic = 0.18f;
    st.bold = size / 28.0f;
    st.outline = std::max(1.5f, size / 12.0f);
    st.outlineColour = INK;
    st.shadowOffset = int(std::max(2.0f, size / 14.0f));
    st.shadowColour = rgba(0, 0, 0, 150);
    return st;
}

TextStyle labelText(float size, Colour fill) {
    TextStyle st;
    st.size = size;
    st.face = Face::PGothic;
    st.bold = size / 40.0f;
    st.fillPaint = solid(fill);
    st.outline = std::max(1.0f, size / 14.0f);
    st.outlineColour = rgba(8, 10, 30, 220);
    return st;
}

// Painted from back to front: shadow, body, hatching, rim, shine. Only the body takes the opacity
// argument.
void panel(Image& img, float x0, float y0, float x1, float y1, Colour accent, int opacity) {
    Mask body(img);
    addRoundRect(body, x0, y0, x1, y1, 12);
    shadow(img, body, 4, 5, 4, rgba(0, 0, 0, 110));
    paint(img, body, linear(0, y0, withAlpha(DEEP, opacity), 0, y1, withAlpha(NAVY, opacity)));
    // Faint diagonal hatching inside for texture.
    Mask hatch(img);
    // Lines rise at 45 degrees, so the first starts one panel height left of x0. In a panel 100
    // high it runs from x0 - 100 at the bottom to x0 at the top, which covers the upper left
    // corner.
    for (float x = x0 - (y1 - y0); x < x1; x += 14) addLine(hatch, x, y1, x + (y1 - y0), y0, 3);
    // Clipping to the body hides the ends that stick out past the panel and its round corners.
    paint(img, intersected(hatch, body), rgba(255, 255, 255, 10));
    strokeRoundRect(img, x0, y0, x1, y1, 12, 2.5f, solid(withAlpha(accent, 235)));
    Mask shine(img);
    addRoundRect(shine, x0 + 6, y0 + 3, x1 - 6, y0 + 6, 2);
    paint(img, shine, rgba(255, 255, 255, 70));
}

void headingBand(Image& img, std::u8string_view english, std::u8string_view japanese, Colour accent) {
    const float h = 58;
    Mask band(img);
    // The lower edge is level at 58 until 60 pixels from the right, then climbs to 44 at the
    // picture's edge. The accent rule stops at that same bend.
    addPolygon(band, {{0, 0}, {float(img.width), 0}, {float(img.width), h - 14}, {img.width - 60.0f, h}, {0, h}});
    shadow(img, band, 0, 4, 4, rgba(0, 0, 0, 120));
    paint(img, band, linear(0, 0, rgba(10, 14, 44, 240), 0, h, rgba(26, 40, 104, 240)));
    // Accent slab and speed stripes on the left.
    Mask slab(img);
    addSlantRect(slab, -20, 0, 16, h, 12);
    paint(img, slab, accent);
    Mask stripes(img);
    for (int i = 0; i < 3; ++i) addSlantRect(stripes, 22.0f + i * 11, 0, 28.0f + i * 11, h, 12);
    paint(img, stripes, withAlpha(accent, 170 - 50 * 0));
    // Thin accent rule under the band and a chevron row on the right.
    Mask rule(img);
    addRect(rule, 0, h, img.width - 60.0f, h + 3);
    paint(img, rule, accent);
    Mask chev(img);
    for (int i = 0; i < 6; ++i) {
        const float x = img.width - 210.0f + i * 26;
        addPolygon(chev, {{x, 14}, {x + 12, 14}, {x + 24, 29}, {x + 12, 44}, {x, 44}, {x + 12, 29}});
    }
    paint(img, chev, linear(img.width - 210.0f, 0, withAlpha(accent, 30), img.width - 60.0f, 0, withAlpha(accent, 200)));
    TextStyle en = titleText(34);
    en.fillPaint = linear(0, 10, WHITE, 0, 46, rgba(190, 230, 255));
    // The returned width places the Japanese name 18 pixels after the English one, whatever its
    // length.
    const float w = drawText(img, english, 68, 8, en);
    TextStyle jp = labelText(18, withAlpha(accent, 255));
    jp.outline = 2;
    drawText(img, japanese, 68 + w + 18, 24, jp);
}

void slantTag(Image& img, float x0, float y0, float x1, float y1, float slant, const Paint& fillPaint,
              std::u8string_view text, const TextStyle& st) {
    Mask m(img);
    addSlantRect(m, x0, y0, x1, y1, slant);
    paint(img, m, fillPaint);
    // Text is placed by its top, so this lifts it 0.55 of its size above the middle: size 20 in a
    // tag from 0 to 40 starts at 9.
    const float top = (y0 + y1) * 0.5f - st.size * 0.55f;
    drawText(img, text, (x0 + x1) * 0.5f, top, st, Align::Centre);
}

void checker(Image& img, float x0, float y0, float x1, float y1, float cell, Colour a, Colour b) {
    Mask ma(img), mb(img);
    int row = 0;
    // The 0.01 slack keeps rounding errors from adding a sliver of a row. Cells at the far edges
    // are cut to fit: height 20 with cell 8 gives rows of 8, 8 and 4.
    for (float y = y0; y < y1 - 0.01f; y += cell, ++row) {
        int col = 0;
        for (float x = x0; x < x1 - 0.01f; x += cell, ++col) {
            addRect(((row + col) % 2 == 0) ? ma : mb, x, y, std::min(x + cell, x1), std::min(y + cell, y1));
        }
    }
    paint(img, ma, a);
    paint(img, mb, b);
}

}  // namespace look
