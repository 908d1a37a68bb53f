// The desktop icon installed with the game: the team's red badge with "ZK".
#include <string>

#include "databuild.h"
#include "raster.h"

namespace {

// The badge drawn at n x n pixels: every measure is the 128-pixel design's, scaled.
Image badge(int n) {
    const float k = float(n) / 128.0f;
    Image icon(n, n);
    fillRoundRect(icon, 4 * k, 4 * k, n - 4 * k, n - 4 * k, 26 * k,
                  linear(0, 0, rgba(235, 60, 45), 0, float(n), rgba(150, 20, 30)));
    strokeRoundRect(icon, 4 * k, 4 * k, n - 4 * k, n - 4 * k, 26 * k, 5 * k, solid(rgba(255, 215, 0)));
    // A checkered band behind the letters.
    for (int i = 0; i < 8; ++i)
        for (int row = 0; row < 2; ++row)
            if ((i + row) % 2 == 0)
                fillRect(icon, (14.0f + i * 12.5f) * k, (92.0f + row * 9) * k, (26.5f + i * 12.5f) * k,
                         (101.0f + row * 9) * k, solid(rgba(255, 255, 255, 220)));
    Mask letters(n, n);
    const float size = 72 * k;
    const float width = textWidth(u8"ZK", size, Face::Gothic);
    addText(letters, u8"ZK", (n - width) / 2, 80 * k, size, Face::Gothic, 0.15f);
    const int off = n >= 64 ? int(3 * k + 0.5f) : 1;
    shadow(icon, letters, off, off, off, rgba(0, 0, 0, 140));
    paint(icon, letters, solid(rgba(255, 255, 255)));
    return icon;
}

}  // namespace

void buildDesktopIcon(BuildContext& ctx) {
    writePng(ctx, "icon/zk.png", badge(128));
    // The sizes of the desktop's icon theme, each drawn at its own size rather than scaled down.
    for (int n : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string name = "icon/hicolor/" + std::to_string(n) + "x" + std::to_string(n) + "/zk.png";
        writePng(ctx, name.c_str(), badge(n));
    }
    progress("icon", "icon/zk.png and icon/hicolor/*/zk.png");
}
